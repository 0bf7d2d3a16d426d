// Times the folder pane's file list until it shows every file of a large folder with its size
// and date, against `ls -l` of the same folder, and times a change of mask on the loaded list.
//
//   vvi_bench_folderlist FOLDER FILES ROUNDS
//
// FILES is the number of entries the folder holds. Each measurement runs once untimed to warm
// the caches, then ROUNDS times; the medians are printed.

#include "BenchMedian.h"
#include "base/TGlobals.h"
#include "browse/TFolderPane.h"
#include "browse/TMaskFilterModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// Runs the event loop until `done` holds, checking every millisecond.
void waitUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    if (!done())
        loop.exec();
}

double timeLsMs(const QString& folder)
{
    QProcess ls;
    ls.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    ls.start(QStringLiteral("ls"), {QStringLiteral("-l"), folder});
    if (!ls.waitForFinished(-1) || ls.exitCode() != 0) {
        std::fprintf(stderr, "ls -l failed\n");
        std::exit(1);
    }
    return clock.nsecsElapsed() / 1e6;
}

bool rowFilled(const QAbstractItemModel* model, const QModelIndex& root, int row)
{
    return !model->index(row, 1, root).data().toString().isEmpty() &&
           !model->index(row, 3, root).data().toString().isEmpty();
}

struct PaneTimes {
    double listMs = 0;
    double maskMs = 0;
};

// A fresh pane, so that nothing of the folder is cached in a model.
PaneTimes timePane(const QString& folder, int files)
{
    TGlobals globals;
    TMainWindowState state;
    auto pane = std::make_unique<TFolderPane>(globals, state);
    pane->resize(420, 700);
    pane->show();
    QAbstractItemView* view = pane->fileList();
    const QAbstractItemModel* model = view->model();
    bool loaded = false;
    QObject::connect(pane->fileModel()->fileSystemModel(), &QFileSystemModel::directoryLoaded,
                     pane.get(), [&](const QString& path) { loaded = loaded || path == folder; });

    PaneTimes times;
    QElapsedTimer clock;
    clock.start();
    pane->setFolder(folder);
    waitUntil([&] {
        const QModelIndex root = view->rootIndex();
        const int rows = model->rowCount(root);
        return loaded && rows == files && rowFilled(model, root, 0) &&
               rowFilled(model, root, rows - 1);
    });
    // Let the last sort and the paint of the list happen.
    QCoreApplication::processEvents();
    view->viewport()->repaint();
    times.listMs = clock.nsecsElapsed() / 1e6;

    // One file in five is a PNG file (see run.sh).
    const int pngFiles = files / 5;
    clock.restart();
    pane->setMask(QStringLiteral("*.PNG"));
    waitUntil([&] { return model->rowCount(view->rootIndex()) == pngFiles; });
    view->viewport()->repaint();
    times.maskMs = clock.nsecsElapsed() / 1e6;
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER FILES ROUNDS\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int files = std::atoi(argv[2]);
    const int rounds = std::max(1, std::atoi(argv[3]));

    timeLsMs(folder);
    timePane(folder, files);
    std::vector<double> ls;
    std::vector<double> list;
    std::vector<double> mask;
    for (int round = 0; round < rounds; ++round) {
        ls.push_back(timeLsMs(folder));
        const PaneTimes pane = timePane(folder, files);
        list.push_back(pane.listMs);
        mask.push_back(pane.maskMs);
        std::printf("round %d: ls -l %.0f ms, file list %.0f ms, mask %.0f ms\n", round + 1,
                    ls.back(), list.back(), mask.back());
        std::fflush(stdout);
    }
    const double lsMedian = median(ls);
    const double listMedian = median(list);
    std::printf("ls -l of %d files: %.0f ms (median of %d)\n", files, lsMedian, rounds);
    std::printf("file list with sizes and dates: %.0f ms (median of %d)\n", listMedian, rounds);
    std::printf("ratio: %.2f (goal: at most 3)\n", listMedian / lsMedian);
    std::printf("mask change on the loaded list: %.0f ms (median of %d)\n", median(mask), rounds);
    return 0;
}
