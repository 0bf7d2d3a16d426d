// Opens one huge text file, once, and reports how long until its first text shows, the longest
// time the interface thread did not turn its event loop meanwhile, and the memory the process
// took: either in a document window or in a bare QTextEdit (read whole, decoded, set, shown
// without line wrapping as the document window shows text). Each way runs in a process of its
// own, so that the peak memory is that way's alone.
//
//   vvi_bench_hugetext FILE window|bare
//
// Prints one line of "name value" pairs: appear_ms (until the widget was shown), text_ms (until
// its first text was painted), stall_ms (the longest gap between two turns of the event loop up
// to then, the show included), laid_out_ms (until the view had laid out the whole text, which it
// does in steps after the first text shows: its size no longer changed for a second),
// settle_stall_ms (the longest gap while it did), rss_mb (memory in use then), peak_rss_mb (the
// most the process ever held).

#include "common/TestChildWindowHost.h"
#include "documents/TMDIChild3.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

constexpr QSize kWindowSize{900, 700};
constexpr int kTickMs = 5;
constexpr int kQuietMs = 1000;
constexpr int kLayoutLimitMs = 600000;

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

double rssMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Turns the event loop until `done` holds (checked every few milliseconds) or `limitMs` passes;
// returns the longest gap between two turns, counted from `since`.
double turnUntil(const std::function<bool()>& done, int limitMs, QElapsedTimer& since)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    double longest = since.nsecsElapsed() / 1e6;
    qint64 last = since.nsecsElapsed();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = since.nsecsElapsed();
        longest = std::max(longest, (now - last) / 1e6);
        last = now;
        if ((done && done()) || clock.elapsed() >= limitMs)
            loop.quit();
    });
    tick.start(kTickMs);
    loop.exec();
    return longest;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[2], "window") != 0 && std::strcmp(argv[2], "bare") != 0)) {
        std::fprintf(stderr, "usage: vvi_bench_hugetext FILE window|bare\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const bool window = std::strcmp(argv[2], "window") == 0;

    TestChildWindowHost host;
    std::unique_ptr<QWidget> widget;
    QTextEdit* edit = nullptr;
    QElapsedTimer clock;
    clock.start();
    if (window) {
        auto* documentWindow = new TMDIChild3(host, TChildWindowRequest{.file = file});
        widget.reset(documentWindow);
        edit = documentWindow->richEdit();
    } else {
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
            return 1;
        }
        edit = new QTextEdit;
        widget.reset(edit);
        edit->setLineWrapMode(QTextEdit::NoWrap);
        edit->setPlainText(QString::fromUtf8(source.readAll()));
    }
    widget->resize(kWindowSize);
    widget->show();
    const double appearMs = clock.nsecsElapsed() / 1e6;

    // The gaps are measured from the start: a window that reads in its show counts that too.
    QElapsedTimer gaps;
    gaps.start();
    const double stallMs =
        std::max(appearMs, turnUntil([edit] { return !edit->document()->isEmpty(); },
                                     std::numeric_limits<int>::max(), gaps));
    edit->viewport()->repaint();
    const double textMs = clock.nsecsElapsed() / 1e6;
    if (edit->document()->isEmpty()) {
        std::fprintf(stderr, "no text was shown\n");
        return 1;
    }
    QElapsedTimer settle;
    settle.start();
    QElapsedTimer sinceGrown;
    sinceGrown.start();
    QObject::connect(edit->document()->documentLayout(),
                     &QAbstractTextDocumentLayout::documentSizeChanged, edit,
                     [&sinceGrown] { sinceGrown.restart(); });
    const double settleStallMs = turnUntil(
        [&sinceGrown] { return sinceGrown.elapsed() >= kQuietMs; }, kLayoutLimitMs, settle);
    const double laidOutMs = clock.nsecsElapsed() / 1e6 - kQuietMs;
    std::printf("%-7s appear_ms %.1f text_ms %.1f stall_ms %.1f laid_out_ms %.1f "
                "settle_stall_ms %.1f rss_mb %.0f peak_rss_mb %.0f\n",
                window ? "window" : "bare", appearMs, textMs, stallMs, laidOutMs, settleStallMs,
                rssMb(), peakRssMb());
    return 0;
}
