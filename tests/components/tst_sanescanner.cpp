/*
 * Tests TSaneScanner, which lists SANE devices and scans from them, on SANE's test back end,
 * configured for each test by a TSaneTestBackend from option lines such as "depth 16". Where
 * scanimage can write the same picture, it is run under the same configuration, and readPnm turns
 * its PNM output into the expected QImage. The remaining tests check results built by hand,
 * progress reports, stopping and scanning again, error text, and two engines alive at once. Each
 * TSaneTestBackend object is created first and lives to the end of its test, so scanimage and the
 * engine read the same configuration.
 */
#include "components/SaneScanner.h"

#include "common/SaneTestBackend.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

namespace
{

// Runs SANE's own command-line front end on the set-up SANE_CONFIG_DIR names.
QByteArray runScanimage(const QStringList& arguments)
{
    // findExecutable searches PATH. qFatal ends the whole run rather than failing one test, since
    // no comparison is possible without scanimage.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("scanimage"));
    if (program.isEmpty())
        qFatal("scanimage (sane-utils) is needed");
    QProcess process;
    // The current process environment is handed on, so the configuration set up for the test
    // reaches scanimage.
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(program, arguments);
    // Allows 60 seconds. A timeout or a non-zero exit ends the run and prints scanimage's error
    // output.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("scanimage failed: %s", process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// Reads the PNM picture scanimage writes (P4, P5 or P6; 16-bit samples big-endian) into 8 bits
// per sample, 16-bit samples keeping their high byte. scanimage writes each row as the scanner
// sent it, padding included: `rowPixels` is the pixels a row's bytes would hold, when more than
// the width.
QImage readPnm(const QByteArray& pnm, int rowPixels = 0)
{
    qsizetype at = 0;
    // Skips blanks and '#' comments up to the end of their line, then returns the next run of
    // non-blank bytes, leaving `at` just after it.
    const auto token = [&]() {
        for (;;) {
            while (at < pnm.size() && std::isspace(uchar(pnm[at])))
                ++at;
            if (at < pnm.size() && pnm[at] == '#') {
                while (at < pnm.size() && pnm[at] != '\n')
                    ++at;
                continue;
            }
            break;
        }
        const qsizetype start = at;
        while (at < pnm.size() && !std::isspace(uchar(pnm[at])))
            ++at;
        return pnm.mid(start, at - start);
    };
    const QByteArray magic = token();
    const int width = token().toInt();
    const int height = token().toInt();
    // P4 headers carry no maximum, because a bitmap's samples are single bits.
    const int maximum = magic == "P4" ? 1 : token().toInt();
    // Exactly one blank separates the header from the samples. Skipping more would eat samples
    // whose values happen to be whitespace bytes.
    ++at; // the one blank before the samples
    const uchar* data = reinterpret_cast<const uchar*>(pnm.constData()) + at;
    // A maximum above 255 means two bytes a sample. Reading at the doubled offset takes the first
    // byte, the high one in big-endian order, so the sample 0x12 0x34 becomes 0x12.
    const int bytes = maximum > 255 ? 2 : 1;
    if (magic == "P4") {
        QImage image(width, height, QImage::Format_Grayscale8);
        // Rows are padded to whole bytes, so a width of 10 takes 2 bytes a row.
        const int rowBytes = (width + 7) / 8;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Bits are read most significant first, and a set bit is black, so a set bit gives
                // 0 and a clear bit gives 255.
                const bool black = (data[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
                image.scanLine(y)[x] = black ? 0 : 255;
            }
        }
        return image;
    }
    const int channels = magic == "P6" ? 3 : 1;
    // The stride counts samples, not bytes. With rowPixels 100 and width 93 in grey, each row
    // spans 100 samples, of which the first 93 are copied.
    const qsizetype stride = qsizetype(std::max(rowPixels, width)) * channels;
    QImage image(width, height, channels == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width * channels; ++i)
            image.scanLine(y)[i] = data[(y * stride + i) * bytes];
    }
    return image;
}

} // namespace

// The scanner engine over SANE, on SANE's own test back end, checked against SANE's own
// command-line front end where it can read the same picture.
class TstSaneScanner : public QObject
{
    Q_OBJECT

private slots:
    void listsTheDevicesInSanesOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("four") << 4;
    }

    void listsTheDevicesInSanesOrder()
    {
        QFETCH(int, count);
        const TSaneTestBackend backend({QStringLiteral("number_of_devices %1").arg(count)});
        // scanimage -f "%d%n" prints each device name on its own line, in the order SANE reports
        // them; the engine must give the same names in the same order.
        const QStringList reported =
            QString::fromLocal8Bit(runScanimage({QStringLiteral("-f"), QStringLiteral("%d%n")}))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(reported.size(), count);

        TSaneScanner engine;
        QString error;
        const QList<TScanDevice> devices = engine.devices(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList names;
        for (const TScanDevice& device : devices)
            names << device.name;
        QCOMPARE(names, reported);
        // The vendor, model and type are fixed by the test back end. The caption combines vendor
        // and model, followed by the device name in parentheses.
        QCOMPARE(devices.first().vendor, QStringLiteral("Noname"));
        QCOMPARE(devices.first().model, QStringLiteral("frontend-tester"));
        QCOMPARE(devices.first().type, QStringLiteral("virtual device"));
        QCOMPARE(devices.first().caption(), QStringLiteral("Noname frontend-tester (test:0)"));
    }

    void noBackEndFindsNoDeviceWithoutAnError()
    {
        const TSaneTestBackend backend;
        // Emptying dll.conf after the back end has written its configuration leaves SANE no back
        // end to load. The engine must then return an empty list with no error text.
        QFile dll(TSaneTestBackend::path() + QStringLiteral("/dll.conf"));
        QVERIFY(dll.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dll.close();
        TSaneScanner engine;
        QString error;
        QVERIFY(engine.devices(&error).isEmpty());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void scansWhatScanimageScans_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("rowPixels");
        const QSize small(TSaneTestBackend::kWidth, TSaneTestBackend::kHeight);
        // Each row's size is what both scanimage and the engine must produce. rowPixels is
        // non-zero only where rows carry padding.
        QTest::newRow("colour, 8 bits") << QStringList() << small << 0;
        // Small pictures fit the back end's pipe: its reader thread has ended before the scan.
        QTest::newRow("colour, 16 bits")
            << QStringList{QStringLiteral("depth 16"), QStringLiteral("br_x 10")}
            << QSize(TSaneTestBackend::kWidth / 2, TSaneTestBackend::kHeight) << 0;
        QTest::newRow("grey, 8 bits") << QStringList{QStringLiteral("mode Gray")} << small << 0;
        QTest::newRow("grey, 16 bits")
            << QStringList{QStringLiteral("mode Gray"), QStringLiteral("depth 16")} << small << 0;
        // The 1-bit grid comes from scanimage as a P4 bitmap; readPnm widens it to 8-bit grey of 0
        // and 255, and the engine must match that.
        QTest::newRow("grey, 1 bit, grid")
            << QStringList{QStringLiteral("mode Gray"), QStringLiteral("depth 1"),
                           QStringLiteral("test-picture Grid")}
            << small << 0;
        QTest::newRow("three frames, blue first")
            << QStringList{QStringLiteral("three-pass true"),
                           QStringLiteral("three-pass-order BRG")}
            << small << 0;
        // With ppl-loss 7, each row holds 7 fewer picture pixels than its bytes span, so rowPixels
        // tells readPnm to skip the trailing ones.
        QTest::newRow("padded rows")
            << QStringList{QStringLiteral("ppl-loss 7")}
            << QSize(TSaneTestBackend::kWidth - 7, TSaneTestBackend::kHeight)
            << TSaneTestBackend::kWidth;
        QTest::newRow("seven bytes a read")
            << QStringList{QStringLiteral("read-limit true"), QStringLiteral("read-limit-size 7")}
            << small << 0;
        // A hand scanner gives no height in advance. The engine must still produce the full 173 ×
        // 267 picture that scanimage writes at resolution 40.
        QTest::newRow("hand scanner: height unknown until the end")
            << QStringList{QStringLiteral("mode Gray"), QStringLiteral("hand-scanner true"),
                           QStringLiteral("resolution 40")}
            << QSize(173, 267) << 0;
    }

    void scansWhatScanimageScans()
    {
        QFETCH(QStringList, settings);
        QFETCH(QSize, size);
        QFETCH(int, rowPixels);
        const TSaneTestBackend backend(settings);
        const QImage expected =
            readPnm(runScanimage({QStringLiteral("-d"), QStringLiteral("test:1"),
                                  QStringLiteral("--format=pnm")}),
                    rowPixels);
        QCOMPARE(expected.size(), size);

        TSaneScanner engine;
        const TScanResult result = engine.scan(QStringLiteral("test:1"), {});
        QVERIFY2(result.ok(), qPrintable(result.error));
        // Both the format and the pixels must match, so the engine also reduces 16-bit samples to
        // their high byte.
        QCOMPARE(result.image.format(), expected.format());
        QCOMPARE(result.image, expected);
    }

    void oneBitColourIsFullIntensity_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("white") << "Solid white" << qRgb(255, 255, 255);
        QTest::newRow("black") << "Solid black" << qRgb(0, 0, 0);
    }

    void oneBitColourIsFullIntensity()
    {
        // scanimage cannot write this kind; the solid test pictures tell what it must be.
        QFETCH(QString, picture);
        QFETCH(QRgb, color);
        // The picture name is quoted because it contains a space.
        const TSaneTestBackend backend(
            {QStringLiteral("depth 1"), QStringLiteral("test-picture \"%1\"").arg(picture)});
        TSaneScanner engine;
        const TScanResult result = engine.scan(QStringLiteral("test:0"), {});
        QVERIFY2(result.ok(), qPrintable(result.error));
        // Each 1-bit colour channel must come out as 0 or 255, so the solid test pictures become
        // pure black or pure white RGB888 images.
        QImage expected(TSaneTestBackend::kWidth, TSaneTestBackend::kHeight, QImage::Format_RGB888);
        expected.fill(color);
        QCOMPARE(result.image, expected);
    }

    void reportsProgressToTheEnd()
    {
        // read-limit-size 1000 caps each read at 1000 bytes, which makes the number of progress
        // steps predictable.
        const TSaneTestBackend backend(
            {QStringLiteral("read-limit true"), QStringLiteral("read-limit-size 1000")});
        TSaneScanner engine;
        QList<int> percents;
        TScanMonitor monitor;
        monitor.progress = [&percents](int percent) {
            percents << percent;
        };
        const TScanResult result = engine.scan(QStringLiteral("test:0"), monitor);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // 60,000 bytes in pieces of 1,000: every piece is a step.
        QCOMPARE(percents.size(), 60);
        // Percentages must never go down, and the last report must be 100.
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE(percents.last(), 100);
    }

    void stopsWhenAskedAndScansAgainAfterwards()
    {
        // A picture larger than the back end's pipe: its reader thread waits to write while the
        // scan is stopped.
        const TSaneTestBackend backend({QStringLiteral("br_x 200"), QStringLiteral("br_y 100")});
        TSaneScanner engine;
        int last = 0;
        TScanMonitor monitor;
        monitor.progress = [&last](int percent) {
            last = percent;
        };
        // Stops once progress reaches 5 percent. The scan must then report cancellation, give no
        // image and never reach 100.
        monitor.stopRequested = [&last] {
            return last >= 5;
        };
        const TScanResult stopped = engine.scan(QStringLiteral("test:0"), monitor);
        QVERIFY(!stopped.ok());
        QVERIFY(stopped.cancelled);
        QVERIFY(stopped.image.isNull());
        QVERIFY(last < 100);

        last = 0;
        // An empty function means no stop is ever asked. The same engine must finish a full scan,
        // which shows the stopped scan left it usable.
        monitor.stopRequested = {};
        const TScanResult again = engine.scan(QStringLiteral("test:0"), monitor);
        QVERIFY2(again.ok(), qPrintable(again.error));
        QCOMPARE(last, 100);
    }

    void anUnknownDeviceSaysWhatFailed()
    {
        const TSaneTestBackend backend;
        TSaneScanner engine;
        const TScanResult result = engine.scan(QStringLiteral("test:9"), {});
        QVERIFY(!result.ok());
        QVERIFY(result.image.isNull());
        QVERIFY(!result.cancelled);
        // The error text names the device and appends SANE's own status text.
        QCOMPARE(result.error,
                 QStringLiteral("The scanner test:9 could not be opened: Invalid argument"));
    }

    void enginesShareOneSane()
    {
        // A second engine while the first lives, and the first going before the second.
        const TSaneTestBackend backend;
        auto first = std::make_unique<TSaneScanner>();
        // The back end's default configuration lists three devices, test:0 to test:2.
        QCOMPARE(first->devices(nullptr).size(), 3);
        TSaneScanner second;
        QCOMPARE(second.devices(nullptr).size(), 3);
        // Destroying the first engine must not shut SANE down for the second, which must still
        // scan afterwards.
        first.reset();
        const TScanResult result = second.scan(QStringLiteral("test:2"), {});
        QVERIFY2(result.ok(), qPrintable(result.error));
    }
};

QTEST_GUILESS_MAIN(TstSaneScanner)
#include "tst_sanescanner.moc"
