// The thumbnail sheet of a folder of photographs, against vipsthumbnail and a plain Qt loop, in
// one process.
//
//   vvi_bench_thumbs generate FOLDER JPEGS PNGS
//   vvi_bench_thumbs run FOLDER ROUNDS [VIPSTHUMBNAIL]
//
// generate writes JPEGS photo-like 4000 x 3000 JPEGs (photo_NNN.jpg, quality 90) and PNGS
// 1920 x 1080 screenshot-like PNGs (shot_NNN.png) into FOLDER, each of its own.
//
// run times, each round in rotating order, after one unmeasured pass that brings the files into
// the page cache:
//   - "plain Qt": every file read by QImageReader with setScaledSize() to fit 128 x 128, on a
//     pool of two threads, nothing written;
//   - "vipsthumbnail": two vipsthumbnail processes at once (VIPS_CONCURRENCY=1), each given half
//     of the files, writing 128 x 128 PNG thumbnails into a throwaway folder;
//   - "sheet, cold": a thumbnail window (800 x 600, 2.2 cm thumbnails) on the folder with an
//     empty thumbnail cache, from its making to its last thumbnail; with the time its first
//     screenful of places had their thumbnails (and, for comparison, the plain loop's time for as
//     many files), the time its making and showing took, and, once shown, the longest time the
//     interface thread did not come back to its event loop: the longest gap between the ticks of
//     a 5 ms timer, less 5 ms, and the most processor time the thread spent between two ticks
//     (the gap also counts the time other programs of a busy machine held the processor);
//   - "sheet, warm": the same window again, on the cache the cold one filled.
// Prints the medians, the rates in files per second and the ratios of the goals.

#include "BenchMedian.h"
#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "pictures/PicturePool.h"
#include "pictures/TChildWin5.h"
#include "pictures/TThumbnailFiller.h"
#include "pictures/TThumbnailModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageReader>
#include <QImageWriter>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

namespace
{

// What the thumbnail window asks of the main window: nothing the benchmark needs.
class TBenchHost : public TChildWindowHost
{
public:
    TGlobals g;

    TGlobals& globals() override { return g; }
    void setMainWindowCaption(const QString&) override {}
    void setLastViewedFile(const QString&) override {}
    void setStatusPanelWidths(const QList<int>&) override {}
    void setStatusText(int, const QString&) override {}
    void showHelpPage(const QString&) override {}
    void toggleHelpTopicFinder() override {}
    void openFile(const QString&) override {}
    void openThumbnails(const QString&) override {}
    void showTips() override {}
    void showAbout() override {}
    int selectedFileIndex() const override { return -1; }
    QStringList selectedListFiles() const override { return {}; }
    void advanceSelectedFile() override {}
    void rememberFetchedAddress() override {}
    bool execDialog(DialogId) override { return false; }
    QWidget* sharedDialog(DialogId) override { return nullptr; }
};

struct TRandom {
    std::uint64_t state;
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return std::uint32_t(state >> 16);
    }
};

// A photograph's look: broad areas of colour blending into each other, and fine grain over it.
QImage photoLike(int width, int height, int seed, int grain)
{
    TRandom random{0x9E3779B97F4A7C15ULL * std::uint64_t(seed + 1)};
    constexpr int kGridWidth = 9;
    constexpr int kGridHeight = 7;
    std::vector<std::array<float, 3>> grid(kGridWidth * kGridHeight);
    for (auto& cell : grid) {
        for (float& channel : cell)
            channel = float(random.next() % 256);
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const float gy = float(y) * (kGridHeight - 1) / float(height);
        const int y0 = int(gy);
        const float fy = gy - float(y0);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float gx = float(x) * (kGridWidth - 1) / float(width);
            const int x0 = int(gx);
            const float fx = gx - float(x0);
            const auto& a = grid[y0 * kGridWidth + x0];
            const auto& b = grid[y0 * kGridWidth + x0 + 1];
            const auto& c = grid[(y0 + 1) * kGridWidth + x0];
            const auto& d = grid[(y0 + 1) * kGridWidth + x0 + 1];
            int rgb[3];
            const std::uint32_t noise = random.next();
            for (int i = 0; i < 3; ++i) {
                const float top = a[i] + (b[i] - a[i]) * fx;
                const float bottom = c[i] + (d[i] - c[i]) * fx;
                const int n =
                    grain ? int((noise >> (i * 8)) % std::uint32_t(2 * grain + 1)) - grain : 0;
                rgb[i] = std::clamp(int(top + (bottom - top) * fy) + n, 0, 255);
            }
            row[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return image;
}

// A screenshot's look: flat panels with a few gradients.
QImage screenshotLike(int width, int height, int seed)
{
    QImage image = photoLike(width, height, seed, 0);
    TRandom random{std::uint64_t(seed) * 7919 + 3};
    for (int panel = 0; panel < 12; ++panel) {
        const int left = int(random.next() % std::uint32_t(width));
        const int top = int(random.next() % std::uint32_t(height));
        const int w = std::min(width - left, 100 + int(random.next() % 600));
        const int h = std::min(height - top, 40 + int(random.next() % 300));
        const QRgb colour =
            qRgb(int(random.next() % 256), int(random.next() % 256), int(random.next() % 256));
        for (int y = top; y < top + h; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + left, w, colour);
    }
    return image;
}

int generate(const QString& folder, int jpegs, int pngs)
{
    if (!QDir().mkpath(folder))
        return 1;
    std::vector<int> items(std::size_t(jpegs + pngs));
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = int(i);
    std::atomic<int> failures{0};
    QtConcurrent::blockingMap(items, [&](int item) {
        const bool jpeg = item < jpegs;
        const int n = jpeg ? item : item - jpegs;
        const QString path =
            folder + (jpeg ? QStringLiteral("/photo_%1.jpg") : QStringLiteral("/shot_%1.png"))
                         .arg(n, 3, 10, QLatin1Char('0'));
        const QImage image =
            jpeg ? photoLike(4000, 3000, item, 10) : screenshotLike(1920, 1080, item);
        QImageWriter writer(path);
        writer.setQuality(90);
        if (!writer.write(image))
            ++failures;
    });
    return failures.load() == 0 ? 0 : 1;
}

QStringList picturesOf(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

double plainQt(QStringList files)
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    std::atomic<int> read{0};
    QElapsedTimer clock;
    clock.start();
    QtConcurrent::blockingMap(&pool, files, [&read](const QString& file) {
        QImageReader reader(file);
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(size.scaled(128, 128, Qt::KeepAspectRatio));
        if (!reader.read().isNull())
            ++read;
    });
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return read.load() == files.size() ? ms : -1;
}

double vipsThumbnail(const QString& program, const QStringList& files)
{
    QTemporaryDir out;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
    const qsizetype half = files.size() / 2;
    std::array<QProcess, 2> processes;
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < processes.size(); ++i) {
        processes[i].setProcessEnvironment(environment);
        processes[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList part = i == 0 ? files.mid(0, half) : files.mid(half);
        processes[i].start(program, QStringList{QStringLiteral("-s"), QStringLiteral("128x128"),
                                                QStringLiteral("-o"),
                                                out.filePath(QStringLiteral("%s.png"))} +
                                        part);
    }
    bool ok = true;
    for (QProcess& process : processes) {
        ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
             process.exitCode() == 0 && ok;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    ok = ok && QDir(out.path()).entryList(QDir::Files).size() == files.size();
    return ok ? ms : -1;
}

// Processor time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct TSheetRun {
    double opening = -1;
    double firstScreen = -1;
    double filled = -1;
    double longestStall = -1;
    double longestWork = -1;
    int firstScreenPlaces = 0;
    int fromCache = 0;
};

TSheetRun openSheet(TBenchHost& host, const QString& folder, int expected)
{
    TSheetRun run;
    constexpr int kTick = 5;
    QElapsedTimer clock;
    clock.start();
    double lastTick = -1;
    double lastCpu = 0;
    double longestGap = 0;
    double longestWork = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTick);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        const double cpu = threadCpuMs();
        // Counted from the first tick after the window is shown.
        if (lastTick >= 0) {
            longestGap = std::max(longestGap, now - lastTick);
            longestWork = std::max(longestWork, cpu - lastCpu);
        }
        lastTick = now;
        lastCpu = cpu;
    });

    auto* window = new TChildWin5(
        host, TChildWindowRequest{.file = folder, .masks = QStringLiteral("*.JPG;*.PNG")});
    window->resize(800, 600);
    QEventLoop loop;
    int madeInFirstScreen = 0;
    QObject::connect(window, &TChildWin5::listed, [&] {
        // The places of the first screenful: the rows of the grid the viewport shows.
        const QListView* view = window->view();
        const int gridRows = (view->viewport()->height() + view->gridSize().height() - 1) /
                             view->gridSize().height();
        run.firstScreenPlaces = std::min(window->model()->rowCount(), window->columns() * gridRows);
        QObject::connect(window->model(), &QAbstractItemModel::dataChanged,
                         [&](const QModelIndex& place) {
                             if (place.row() < run.firstScreenPlaces &&
                                 ++madeInFirstScreen == run.firstScreenPlaces)
                                 run.firstScreen = double(clock.nsecsElapsed()) / 1e6;
                         });
    });
    QObject::connect(window, &TChildWin5::filled, [&] {
        run.filled = double(clock.nsecsElapsed()) / 1e6;
        run.fromCache = window->filler()->fromCache();
        run.longestStall = std::max(0.0, longestGap - kTick);
        run.longestWork = longestWork;
        if (window->model()->rowCount() != expected)
            run.filled = -1;
        loop.quit();
    });
    window->show();
    run.opening = double(clock.nsecsElapsed()) / 1e6;
    ticker.start();
    loop.exec();
    window->close();
    delete window;
    thumbnailPool().waitForDone();
    return run;
}

double rate(int files, double ms)
{
    return ms > 0 ? files * 1000.0 / ms : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("4.1"));
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() >= 5 && arguments.at(1) == QLatin1String("generate"))
        return generate(arguments.at(2), arguments.at(3).toInt(), arguments.at(4).toInt());
    if (arguments.size() < 4 || arguments.at(1) != QLatin1String("run")) {
        err << "usage: vvi_bench_thumbs generate FOLDER JPEGS PNGS\n"
               "       vvi_bench_thumbs run FOLDER ROUNDS [VIPSTHUMBNAIL]\n";
        return 2;
    }
    const QString folder = arguments.at(2);
    const int rounds = std::max(1, arguments.at(3).toInt());
    const QString vips = arguments.value(4);
    const QStringList files = picturesOf(folder);
    if (files.isEmpty()) {
        err << "no pictures in " << folder << "\n";
        return 1;
    }

    TBenchHost host;
    host.g.ThumbWidthCm = 2.2;
    host.g.ThumbHeightCm = 2.2;
    host.g.ThumbColorBits = 8;
    host.g.ProgramTitle = QStringLiteral("Vantorell Virar Izezar 4.1");

    // Every file once through the page cache, and the decoders loaded.
    if (plainQt(files) < 0) {
        err << "the plain loop could not read every file\n";
        return 1;
    }

    std::vector<double> plain;
    std::vector<double> vipsTimes;
    std::vector<double> coldFilled;
    std::vector<double> coldFirst;
    std::vector<double> coldStall;
    std::vector<double> coldWork;
    std::vector<double> opening;
    std::vector<double> warmFilled;
    std::vector<double> warmFirst;
    std::vector<double> warmStall;
    std::vector<double> warmWork;
    int firstScreenPlaces = 0;
    bool warmFromCache = true;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir cache;
        std::vector<std::function<bool()>> sides;
        sides.emplace_back([&] {
            plain.push_back(plainQt(files));
            return plain.back() >= 0;
        });
        if (!vips.isEmpty()) {
            sides.emplace_back([&] {
                vipsTimes.push_back(vipsThumbnail(vips, files));
                return vipsTimes.back() >= 0;
            });
        }
        sides.emplace_back([&] {
            qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
            const TSheetRun cold = openSheet(host, folder, int(files.size()));
            const TSheetRun warm = openSheet(host, folder, int(files.size()));
            coldFilled.push_back(cold.filled);
            coldFirst.push_back(cold.firstScreen);
            coldStall.push_back(cold.longestStall);
            coldWork.push_back(cold.longestWork);
            opening.push_back(cold.opening);
            opening.push_back(warm.opening);
            warmFilled.push_back(warm.filled);
            warmFirst.push_back(warm.firstScreen);
            warmStall.push_back(warm.longestStall);
            warmWork.push_back(warm.longestWork);
            firstScreenPlaces = cold.firstScreenPlaces;
            warmFromCache = warmFromCache && warm.fromCache == files.size() && cold.fromCache == 0;
            return cold.filled >= 0 && warm.filled >= 0;
        });
        for (std::size_t i = 0; i < sides.size(); ++i) {
            if (!sides[(i + std::size_t(round)) % sides.size()]()) {
                err << "round " << round + 1 << " failed\n";
                return 1;
            }
        }
    }

    const int n = int(files.size());
    const double plainMs = median(plain);
    const double coldMs = median(coldFilled);
    const double warmMs = median(warmFilled);
    out << Qt::fixed;
    out.setRealNumberPrecision(1);
    out << n << " pictures, " << rounds << " rounds, medians:\n";
    out << "  plain Qt loop (2 threads)      " << plainMs << " ms  " << rate(n, plainMs)
        << " files/s\n";
    if (!vipsTimes.empty()) {
        const double vipsMs = median(vipsTimes);
        out << "  vipsthumbnail (2 processes)    " << vipsMs << " ms  " << rate(n, vipsMs)
            << " files/s\n";
        out << "  sheet ahead of vipsthumbnail:  " << QString::number(vipsMs / coldMs, 'f', 2)
            << "x\n";
    }
    out << "  sheet, cold cache              " << coldMs << " ms  " << rate(n, coldMs)
        << " files/s  (rate " << QString::number(plainMs / coldMs, 'f', 2)
        << "x the plain loop's)\n";
    const auto worst = [](const std::vector<double>& values) {
        return *std::max_element(values.begin(), values.end());
    };
    out << "    first screenful (" << firstScreenPlaces << " places)   " << median(coldFirst)
        << " ms  (the plain loop's time for as many files: " << plainMs * firstScreenPlaces / n
        << " ms)\n";
    out << "    longest gap in the event loop " << median(coldStall) << " ms (worst round "
        << worst(coldStall) << ")\n";
    out << "    longest work between ticks   " << median(coldWork) << " ms (worst round "
        << worst(coldWork) << ")\n";
    out << "  sheet, warm cache              " << warmMs << " ms  " << rate(n, warmMs)
        << " files/s  (" << coldMs / warmMs << "x faster than cold)\n";
    out << "    first screenful              " << median(warmFirst) << " ms\n";
    out << "    longest gap in the event loop " << median(warmStall) << " ms (worst round "
        << worst(warmStall) << ")\n";
    out << "    longest work between ticks   " << median(warmWork) << " ms (worst round "
        << worst(warmWork) << ")\n";
    out << "  making and showing the window  " << median(opening) << " ms (worst " << worst(opening)
        << ")\n";
    if (!warmFromCache) {
        err << "the warm sheet did not take every thumbnail from the cache\n";
        return 1;
    }
    return 0;
}
