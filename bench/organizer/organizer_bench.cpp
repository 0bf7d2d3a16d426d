// Loading and saving a large organizer store against only reading or writing the same bytes, in
// one process.
//
//   vvi_bench_organizer FOLDER [ROUNDS]
//
// FOLDER holds the four organizer files. Each round times, in alternating order, after one
// unmeasured warm-up of each (which also brings the files into the page cache):
//   - reading the four files and splitting their lines;
//   - loading them into the Organize tab's tree (both pairs, play lists first);
//   - the Organize tab usable: the same load, the tree handed to the item model, a shown tree
//     view with every node expanded, painted;
//   - writing the bytes of a list file and an item file for that tree with the data file writer;
//   - saving the tree (the same two files, into FOLDER/saved).
// What a side built is freed outside its timing. Prints the medians and their ratios.

#include "BenchMedian.h"
#include "base/DataFileReader.h"
#include "base/DataFileWriter.h"
#include "organizer/OrganizerFiles.h"
#include "organizer/TOrganizerModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QTextStream>
#include <QTreeView>

#include <malloc.h>

#include <algorithm>
#include <array>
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

// The six starting images of the main window's image list.
QList<QIcon> baseImages()
{
    QList<QIcon> images;
    for (const Qt::GlobalColor colour :
         {Qt::black, Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::yellow}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        images << QIcon(pixmap);
    }
    return images;
}

// One benchmark: what is timed, and what runs untimed before it (emptying what the last run built).
struct TSide {
    const char* name;
    std::function<bool()> work;
    std::function<void()> reset;
    std::vector<double> times;
};

} // namespace

int main(int argc, char** argv)
{
    // Memory freed between rounds stays with the process, so that no round pays again for the
    // kernel handing out fresh pages (see bench/history).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, -1);

    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() < 2) {
        err << "usage: vvi_bench_organizer FOLDER [ROUNDS]\n";
        return 2;
    }
    const QString folder = arguments.at(1);
    const int rounds = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 5;
    const TOrganizerShape& shape = organizeTabShape();
    const TOrganizerFilePair playLists = playListFiles(folder);
    const TOrganizerFilePair albums = albumFiles(folder);
    const std::array<QString, 4> paths{playLists.listFile, playLists.itemFile, albums.listFile,
                                       albums.itemFile};

    // The lines of the four files: the node count a load must reach.
    qint64 bytes = 0;
    int lineCount = 0;
    for (const QString& path : paths) {
        const std::optional<QStringList> lines = readDataLines(path);
        if (!lines) {
            err << "cannot read " << path << "\n";
            return 1;
        }
        lineCount += int(lines->size());
        bytes += QFileInfo(path).size();
    }
    const int nodeCount = int(shape.categories.size()) + lineCount;

    // Reading the same bytes.
    std::array<std::optional<QStringList>, 4> readResult;
    const auto readLines = [&] {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            readResult[i] = readDataLines(paths[i]);
            if (!readResult[i])
                return false;
        }
        return true;
    };
    const auto forgetLines = [&] {
        readResult.fill(std::nullopt);
    };

    // Loading both pairs into the Organize tab's tree.
    TOrganizerTree loaded;
    const auto load = [&] {
        TOrganizerTree tree = emptyOrganizerTree(shape);
        const bool ok = readOrganizerFiles(tree, shape, playLists).ok &&
                        readOrganizerFiles(tree, shape, albums).ok;
        loaded = std::move(tree);
        return ok && organizerNodeCount(loaded) == nodeCount;
    };
    const auto forgetTree = [&] {
        loaded = {};
    };

    // The same load shown in the tab's tree, every node expanded.
    TOrganizerModel model(baseImages());
    QTreeView view;
    view.setHeaderHidden(true);
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(400, 800);
    view.show();
    QCoreApplication::processEvents();
    const auto emptyView = [&] {
        model.setTree(emptyOrganizerTree(shape));
        QCoreApplication::processEvents();
    };
    const auto usable = [&] {
        if (!load())
            return false;
        model.setTree(std::move(loaded));
        view.expandAll();
        QCoreApplication::processEvents();
        // Paints now: the view lays its rows out first.
        view.viewport()->repaint();
        const QModelIndex lastList =
            model.index(model.rowCount(model.index(2, 0)) - 1, 0, model.index(2, 0));
        return model.rowCount() == 3 && view.isExpanded(lastList);
    };

    // The first load of the process, as at start-up, is reported but not counted. Its tree is
    // the one saved to FOLDER/saved, against its bytes written to FOLDER/written.
    const double firstLoad = timed(load);
    if (firstLoad < 0 || !QDir(folder).mkpath("saved") || !QDir(folder).mkpath("written")) {
        err << "cannot load " << folder << " or make its output folders\n";
        return 1;
    }
    const TOrganizerTree tree = std::move(loaded);
    forgetTree();
    const TOrganizerFileContents contents = organizerFileContents(tree);
    const TOrganizerFilePair saved{folder + "/saved/Organizer.Ini",
                                   folder + "/saved/OrganizerD.Ini"};
    const TOrganizerFilePair written{folder + "/written/Organizer.Ini",
                                     folder + "/written/OrganizerD.Ini"};
    const auto writeBytes = [&] {
        return writeDataFile(written.listFile, contents.lists) &&
               writeDataFile(written.itemFile, contents.items);
    };
    const auto save = [&] {
        return writeOrganizerFiles(tree, saved);
    };

    std::vector<TSide> sides{{"read and split lines", readLines, forgetLines, {}},
                             {"load both pairs", load, forgetTree, {}},
                             {"Organize tab usable", usable, emptyView, {}},
                             {"write the bytes", writeBytes, [] {}, {}},
                             {"save the tree", save, [] {}, {}}};
    for (TSide& side : sides) {
        side.reset();
        if (timed(side.work) < 0) {
            err << side.name << " failed\n";
            return 1;
        }
    }
    for (int round = 0; round < rounds; ++round) {
        const auto runSide = [&](TSide& side) {
            side.reset();
            side.times.push_back(timed(side.work));
        };
        if (round % 2) {
            std::for_each(sides.rbegin(), sides.rend(), runSide);
        } else {
            std::for_each(sides.begin(), sides.end(), runSide);
        }
    }
    forgetLines();
    emptyView();
    for (const TSide& side : sides) {
        if (std::any_of(side.times.begin(), side.times.end(), [](double ms) { return ms < 0; })) {
            err << side.name << " failed in a round\n";
            return 1;
        }
    }
    if (readDataLines(saved.itemFile) != readDataLines(written.itemFile)) {
        err << "the saved item file differs from the bytes written\n";
        return 1;
    }

    const auto medianOf = [&sides](int side) {
        return median(sides[side].times);
    };
    const double read = medianOf(0);
    const double loadMs = medianOf(1);
    const double usableMs = medianOf(2);
    const double write = medianOf(3);
    const double saveMs = medianOf(4);
    const auto ratio = [](double a, double b) {
        return b > 0 ? a / b : 0.0;
    };
    const auto verdict = [](bool met) {
        return met ? "met" : "missed";
    };
    out << "nodes: " << nodeCount << ", icons: " << tree.icons.size() << ", bytes: " << bytes
        << ", rounds: " << rounds << "\n";
    out << QString::asprintf("read and split lines (median):  %8.1f ms\n", read);
    out << QString::asprintf("load both pairs (median):       %8.1f ms  ratio %.2fx (goal: "
                             "within 5x: %s)\n",
                             loadMs, ratio(loadMs, read), verdict(ratio(loadMs, read) <= 5.0));
    out << QString::asprintf("Organize tab usable (median):   %8.1f ms  ratio %.2fx (goal: "
                             "within 300 ms: %s)\n",
                             usableMs, ratio(usableMs, read), verdict(usableMs <= 300.0));
    out << QString::asprintf("write the bytes (median):       %8.1f ms\n", write);
    out << QString::asprintf("save the tree (median):         %8.1f ms  ratio %.2fx (goal: "
                             "within 3x: %s)\n",
                             saveMs, ratio(saveMs, write), verdict(ratio(saveMs, write) <= 3.0));
    out << QString::asprintf("first load of the process (not counted): %.1f ms\n", firstLoad);
    return 0;
}
