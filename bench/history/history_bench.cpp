// Loading a long History.Ini into the History page's tree against only reading and splitting the
// same file's lines, in one process.
//
//   vvi_bench_history FILE [ROUNDS]
//
// Each round times both, in alternating order, after one unmeasured warm-up of each (which also
// brings the file into the page cache). What a side built is freed outside its timing, and the
// tree is empty before each load, as at start-up. Prints the median of each, their ratio and the
// time of the first load in the process.

#include "BenchMedian.h"
#include "base/DataFileReader.h"
#include "browse/TFileKinds.h"
#include "browse/THistoryModel.h"
#include "browse/THistoryPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{

// Runs `work` once and returns its time in milliseconds; -1 when it reports a failure.
double timed(const std::function<bool()>& work)
{
    QElapsedTimer timer;
    timer.start();
    const bool ok = work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // Memory freed between rounds stays with the process. Otherwise each round would pay again
    // for the kernel handing out fresh pages (about 10 microseconds a page on a virtual machine,
    // 60 ms for the lines alone), depending on what the allocator happened to give back before,
    // and the figures would measure that instead of the work.
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest value glibc accepts
    mallopt(M_TRIM_THRESHOLD, -1);

    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() < 2) {
        err << "usage: vvi_bench_history FILE [ROUNDS]\n";
        return 2;
    }
    const QString path = arguments.at(1);
    const int rounds = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 5;

    const std::optional<QStringList> lines = readDataLines(path);
    if (!lines) {
        err << "cannot read " << path << "\n";
        return 1;
    }
    const int lineCount = static_cast<int>(lines->size());

    TFileKinds kinds;
    kinds.BuildFileKindTables();
    THistoryPane pane(kinds);
    pane.resize(300, 600);
    pane.show();
    QCoreApplication::processEvents();

    // What each side builds is freed outside the timing, as the tree stays loaded.
    std::optional<QStringList> readResult;
    const auto forgetLines = [&] {
        readResult.reset();
    };
    const auto readLines = [&] {
        readResult = readDataLines(path);
        return readResult && readResult->size() == lineCount;
    };
    // Loading is done when the model holds every node and the shown view has taken the new
    // contents in. The tree is empty before, as at start-up.
    const auto emptyTree = [&] {
        pane.clearHistory();
        QCoreApplication::processEvents();
    };
    const auto loadTree = [&] {
        if (!pane.LoadHistory(path))
            return false;
        QCoreApplication::processEvents();
        return pane.nodeCount() == lineCount;
    };

    // The first load of the process, as at start-up, is reported but not counted.
    const double firstLoad = timed(loadTree);
    const bool warmedUp = firstLoad >= 0 && timed(readLines) >= 0;
    forgetLines();
    if (!warmedUp) {
        err << "the tree does not hold all " << lineCount << " lines of " << path << "\n";
        return 1;
    }
    std::vector<double> readTimes;
    std::vector<double> loadTimes;
    for (int round = 0; round < rounds; ++round) {
        const bool loadFirst = round % 2;
        if (loadFirst) {
            emptyTree();
            loadTimes.push_back(timed(loadTree));
        }
        readTimes.push_back(timed(readLines));
        forgetLines();
        if (!loadFirst) {
            emptyTree();
            loadTimes.push_back(timed(loadTree));
        }
    }

    const auto failed = [](double ms) {
        return ms < 0;
    };
    if (std::any_of(readTimes.begin(), readTimes.end(), failed) ||
        std::any_of(loadTimes.begin(), loadTimes.end(), failed)) {
        err << "a round did not read or load every line\n";
        return 1;
    }

    const double read = median(readTimes);
    const double load = median(loadTimes);
    out << "lines: " << lineCount << ", days: " << pane.model()->rowCount()
        << ", rounds: " << rounds << "\n";
    out << QString::asprintf("read and split lines (median): %8.1f ms\n", read);
    out << QString::asprintf("load into the tree (median):   %8.1f ms\n", load);
    const double ratio = read > 0 ? load / read : 0.0;
    out << QString::asprintf("ratio: %.2fx (goal: within 5x: %s)\n", ratio,
                             ratio <= 5.0 ? "met" : "missed");
    out << QString::asprintf("first load of the process (not counted): %.1f ms\n", firstLoad);
    return 0;
}
