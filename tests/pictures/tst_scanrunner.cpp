/*
 * Tests TScanRunner, which searches for devices and acquires a scan into a picture file in the
 * background, against SANE's test back end. Each test configures that back end through a
 * TSaneTestBackend, and gets a temporary folder with a "Pictures" subfolder. The runner is built
 * on a TSaneScanner engine from the shared TEngineShare. Results come back through the
 * devicesFound, acquireProgress and acquireFinished signals, which the tests wait for with
 * QSignalSpy. cleanup() destroys the runner and waits until its engine is gone, so each test's
 * back end settings are read afresh. The tests check the file left in "Pictures", and that failed
 * or stopped scans leave nothing behind.
 */
#include "components/SaneScanner.h"
#include "pictures/TScanRunner.h"

#include "common/SaneTestBackend.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// A slow scan: a picture of 2,000 x 1,000 pixels whose data comes with pauses of 200 ms, some
// 7 seconds in all.
const QStringList kSlowScan{QStringLiteral("br_x 200"), QStringLiteral("br_y 100"),
                            QStringLiteral("read-delay true"),
                            QStringLiteral("read-delay-duration 200000")};

// Hidden and system entries are included, so a leftover temporary file also shows up in a
// comparison.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// An empty array when the file cannot be opened.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mean difference of the samples of two pictures of the same size and format.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    // Uses width times bytes per pixel rather than bytesPerLine, so row padding is skipped. For
    // example, a width of 10 at depth 24 gives 30 bytes.
    const int rowBytes = a.width() * (a.depth() / 8);
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < rowBytes; ++i)
            sum += std::abs(int(a.constScanLine(y)[i]) - int(b.constScanLine(y)[i]));
    }
    // Divided by the number of samples, so the result lies between 0 and 255 per sample.
    return sum / (double(rowBytes) * a.height());
}

} // namespace

// Lets QVariant hold these types, which value<T>() on the spies' arguments needs.
Q_DECLARE_METATYPE(TDeviceSearch)
Q_DECLARE_METATYPE(TAcquireResult)

// Searching and scanning on the scanner thread, with SANE's test back end.
class TstScanRunner : public QObject
{
    Q_OBJECT

    TEngineShare mEngines;
    // Made fresh in init() and removed in cleanup(), so no test sees another's files.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<TScanRunner> mRunner;

    QString pictures() const { return mDir->filePath(QStringLiteral("Pictures")); }
    // A fixed name, so the tests can compare the folder's contents exactly.
    QString target() const { return pictures() + QStringLiteral("/Twain05032025090703.JPG"); }

    TScanRunner& makeRunner()
    {
        // Replaces any earlier runner; its engine comes from mEngines, which cleanup() waits on.
        mRunner = std::make_unique<TScanRunner>(mEngines.make<TSaneScanner>());
        return *mRunner;
    }

    TAcquireResult acquire(const QString& device, const QString& file)
    {
        // The spy is attached before acquire() starts, so a quick finish cannot be missed.
        QSignalSpy finished(mRunner.get(), &TScanRunner::acquireFinished);
        // A refused start or a 20-second timeout gives a default TAcquireResult, which the callers
        // treat as a failure.
        if (!mRunner->acquire(device, file) || !finished.wait(20000))
            return {};
        // The first emission's single argument.
        return finished.first().first().value<TAcquireResult>();
    }

private slots:
    void initTestCase()
    {
        // Registered so the results can travel in queued signals and be recorded by the spies.
        qRegisterMetaType<TDeviceSearch>();
        qRegisterMetaType<TAcquireResult>();
    }

    void init()
    {
        mDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mDir->isValid());
        // Every test starts with an empty "Pictures" folder to scan into.
        QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("Pictures")));
    }

    void cleanup()
    {
        // The next test's SANE set-up is read once this engine has gone.
        if (mRunner) {
            mRunner.reset();
            // Waits for the engine to go before the next test's back end configuration takes
            // effect.
            QVERIFY(mEngines.waitUntilGone());
        }
        // Removes the folder only after the runner has stopped writing into it.
        mDir.reset();
    }

    void findsTheDevicesInTheBackground()
    {
        // The back end offers exactly two devices, named test:0 and test:1.
        const TSaneTestBackend backend({QStringLiteral("number_of_devices 2")});
        TScanRunner& runner = makeRunner();
        QSignalSpy found(&runner, &TScanRunner::devicesFound);
        runner.findDevices();
        // findDevices() returns at once, with the search still running until devicesFound arrives.
        QVERIFY(runner.isFindingDevices());
        QVERIFY(found.wait(20000));
        QVERIFY(!runner.isFindingDevices());
        const auto search = found.first().first().value<TDeviceSearch>();
        QVERIFY2(search.error.isEmpty(), qPrintable(search.error));
        QCOMPARE(search.devices.size(), 2);
        QCOMPARE(search.devices[0].name, QStringLiteral("test:0"));
        QCOMPARE(search.devices[1].name, QStringLiteral("test:1"));
    }

    void acquiresAJpegFile()
    {
        // Large black and white squares, which JPEG keeps well.
        const TSaneTestBackend backend({QStringLiteral("test-picture Grid"),
                                        QStringLiteral("read-limit true"),
                                        QStringLiteral("read-limit-size 6000")});
        TScanRunner& runner = makeRunner();
        QSignalSpy progress(&runner, &TScanRunner::acquireProgress);
        const TAcquireResult result = acquire(QStringLiteral("test:0"), target());
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.file, target());
        QVERIFY(!progress.isEmpty());
        // The last progress report is 100, showing the scan ran to its end.
        QCOMPARE(progress.last().first().toInt(), 100);

        // A JPEG file of the scanned size, nothing else in the folder.
        QCOMPARE(entries(pictures()), QStringList{QStringLiteral("Twain05032025090703.JPG")});
        QImageReader reader(target());
        // QImageReader tells the format from the file's contents, not from its suffix.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(TSaneTestBackend::kWidth, TSaneTestBackend::kHeight));
        // Converted so that its samples line up with scan.image in meanDifference, which needs the
        // same size and format.
        const QImage saved = reader.read().convertToFormat(QImage::Format_RGB888);

        // What the device scans, less what JPEG loses.
        TSaneScanner direct;
        // A second scan of the same device, made directly, gives the reference picture.
        const TScanResult scan = direct.scan(QStringLiteral("test:0"), {});
        QVERIFY2(scan.ok(), qPrintable(scan.error));
        QVERIFY(!scan.image.isNull());
        const double difference = meanDifference(saved, scan.image);
        // Less than 3 out of 255 per sample.
        QVERIFY2(difference < 3, qPrintable(QString::number(difference)));
    }

    void replacesAFileOfTheSameName()
    {
        // Two acquisitions within the same second get the same name.
        const TSaneTestBackend backend;
        // A file of the same name, holding text rather than a picture.
        QFile old(target());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier scan");
        old.close();
        makeRunner();
        const TAcquireResult result = acquire(QStringLiteral("test:1"), target());
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(QImageReader(target()).size(),
                 QSize(TSaneTestBackend::kWidth, TSaneTestBackend::kHeight));
        // Only the new picture is left, with no temporary file beside it.
        QCOMPARE(entries(pictures()), QStringList{QFileInfo(target()).fileName()});
    }

    void aFailedScanWritesNothing()
    {
        const TSaneTestBackend backend;
        // An earlier picture of the same name stays as it was.
        QFile earlier(target());
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier scan");
        earlier.close();
        makeRunner();
        // There is no device test:7, so opening it fails before any data is read.
        const TAcquireResult result = acquire(QStringLiteral("test:7"), target());
        QVERIFY(!result.ok());
        QVERIFY(!result.cancelled);
        QCOMPARE(result.error,
                 QStringLiteral("The scanner test:7 could not be opened: Invalid argument"));
        QCOMPARE(entries(pictures()), QStringList{QFileInfo(target()).fileName()});
        // The earlier file keeps its bytes unchanged.
        QCOMPARE(bytesOf(target()), QByteArray("an earlier scan"));
    }

    void aPictureThatCannotBeSavedLeavesNoFile()
    {
        const TSaneTestBackend backend;
        // "Pictures" is a file: nothing can be written under it.
        QVERIFY(QDir(pictures()).removeRecursively());
        // An empty file takes the folder's place, so the target's folder cannot exist.
        QFile blocker(pictures());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        makeRunner();
        const TAcquireResult result = acquire(QStringLiteral("test:0"), target());
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(target()), qPrintable(result.error));
        // Nothing was written next to the blocker either.
        QCOMPARE(entries(mDir->path()), QStringList{QStringLiteral("Pictures")});
        QVERIFY(QFileInfo(pictures()).isFile());
        QCOMPARE(QFileInfo(pictures()).size(), 0);
    }

    void closingStopsTheScanAndWritesNothing()
    {
        const TSaneTestBackend backend(kSlowScan);
        TScanRunner& runner = makeRunner();
        QSignalSpy progress(&runner, &TScanRunner::acquireProgress);
        QVERIFY(runner.acquire(QStringLiteral("test:0"), target()));
        QVERIFY(runner.isAcquiring());
        // Waits until progress is above 0, so the scan is really under way before the runner is
        // destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().first().toInt() > 0, 10000);
        QElapsedTimer clock;
        clock.start();
        // Destroying the runner is what stops the scan.
        mRunner.reset();
        QVERIFY(mEngines.waitUntilGone());
        // Stopped between two reads, well before the scan's end.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(entries(pictures()), QStringList());
    }

    void oneAcquisitionAtATime()
    {
        const TSaneTestBackend backend;
        TScanRunner& runner = makeRunner();
        QSignalSpy finished(&runner, &TScanRunner::acquireFinished);
        QVERIFY(runner.acquire(QStringLiteral("test:0"), target()));
        // Refused while the first acquisition runs, and it starts no second scan.
        QVERIFY(!runner.acquire(QStringLiteral("test:1"), target() + QStringLiteral("2")));
        QVERIFY(finished.wait(30000));
        // Exactly one finish, which belongs to the first acquisition.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!runner.isAcquiring());
        QCOMPARE(entries(pictures()), QStringList{QFileInfo(target()).fileName()});
    }
};

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(TstScanRunner)
#include "tst_scanrunner.moc"
