// Times a document window opening a large text file until the text shows (read on the documents
// pool, then laid out by the view), against loading the same file into a bare QTextEdit (read,
// decode, set, show) in the same run.
//
//   vvi_bench_textopen FILE ROUNDS
//
// Each measurement runs once untimed to warm the caches, then ROUNDS times; the medians are
// printed. The bare QTextEdit is timed twice: with its default line wrapping, and without
// wrapping as the document window shows text.

#include "BenchMedian.h"
#include "common/TestChildWindowHost.h"
#include "documents/TMDIChild3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr QSize kWindowSize{900, 700};

// Milliseconds until `open` has shown its widget and it is painted; the widget is then freed.
double timeOpening(const std::function<QWidget*()>& open,
                   const std::function<QWidget*(QWidget*)>& paintedPart)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QWidget> widget(open());
    widget->resize(kWindowSize);
    widget->show();
    QCoreApplication::processEvents();
    paintedPart(widget.get())->repaint();
    const double ms = clock.nsecsElapsed() / 1e6;
    widget.reset();
    QCoreApplication::processEvents();
    return ms;
}

QWidget* bareTextEdit(const QString& file, bool wrap)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        std::exit(1);
    }
    auto* edit = new QTextEdit;
    if (!wrap)
        edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setPlainText(QString::fromUtf8(source.readAll()));
    return edit;
}

QWidget* textEditViewport(QWidget* widget)
{
    return static_cast<QTextEdit*>(widget)->viewport();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vvi_bench_textopen FILE ROUNDS\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int rounds = std::max(1, std::atoi(argv[2]));

    TestChildWindowHost host;
    const auto documentWindow = [&host, &file]() -> QWidget* {
        return new TMDIChild3(host, TChildWindowRequest{.file = file});
    };
    const auto documentText = [](QWidget* widget) -> QWidget* {
        auto* window = static_cast<TMDIChild3*>(widget);
        // The window reads the file away from the interface thread once shown.
        if (window->isReading()) {
            QEventLoop loop;
            QObject::connect(window, &TMDIChild3::readingFinished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (window->richEdit()->document()->isEmpty()) {
            std::fprintf(stderr, "the document window did not load the file\n");
            std::exit(1);
        }
        return window->richEdit()->viewport();
    };
    const auto bareWrapped = [&file] {
        return bareTextEdit(file, true);
    };
    const auto bareUnwrapped = [&file] {
        return bareTextEdit(file, false);
    };

    std::vector<double> ours, wrapped, unwrapped;
    for (int round = 0; round <= rounds; ++round) {
        const double a = timeOpening(documentWindow, documentText);
        const double b = timeOpening(bareWrapped, textEditViewport);
        const double c = timeOpening(bareUnwrapped, textEditViewport);
        if (round == 0)
            continue; // warming up
        ours.push_back(a);
        wrapped.push_back(b);
        unwrapped.push_back(c);
    }
    const double oursMs = median(ours);
    const double wrappedMs = median(wrapped);
    const double unwrappedMs = median(unwrapped);
    std::printf("document window            %9.1f ms\n", oursMs);
    std::printf("bare QTextEdit             %9.1f ms   ratio %.2f (goal 1.5)\n", wrappedMs,
                oursMs / wrappedMs);
    std::printf("bare QTextEdit, no wrap    %9.1f ms   ratio %.2f\n", unwrappedMs,
                oursMs / unwrappedMs);
    return 0;
}
