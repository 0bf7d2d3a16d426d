/*
 * Checks the pure conversions behind the play control and the check of what it may open: volume
 * levels to and from mpv's volume, tracking-scale positions to and from seconds, play counts to
 * mpv's loop-file value, and names to local files or web addresses. initTestCase makes an empty
 * file named clip:1.avi in a temporary folder and makes that folder current, and cleanupTestCase
 * puts the old folder back. The mediaSources rows that build paths from QDir::current depend on
 * that order, since data functions run after initTestCase.
 */
#include "components/MediaSource.h"
#include "components/PlayScales.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The play control's scales and the check of what it may open.
class TstPlayScales : public QObject
{
    Q_OBJECT

    // Relative names are taken from the working folder: the sandbox, while the test runs.
    QTemporaryDir mDir;
    // Lets cleanupTestCase restore the working folder once the tests end.
    QString mPreviousFolder;

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        // The colon makes the name look like it starts with an address scheme; the "relative path
        // with a colon" row expects it to be taken as a local file anyway. Opening for writing
        // creates the empty file.
        QFile clip(mDir.filePath(QStringLiteral("clip:1.avi")));
        QVERIFY(clip.open(QIODevice::WriteOnly));
        mPreviousFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(mDir.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(mPreviousFolder); }

    void volumeMapsOntoMpvsCubicCurve_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("mpvVolume");
        QTest::newRow("full") << 0 << 100.0;
        // Levels are hundredths of a decibel, and the rows follow 100 × 10^(level / 6000): -2000
        // gives 100 × 10^(-1/3), about 46.4, and -6000 gives 100 × 0.1 = 10.
        QTest::newRow("-20 dB") << -2000 << 100.0 * std::pow(10.0, -1.0 / 3.0);
        QTest::newRow("-60 dB is a tenth") << -6000 << 10.0;
        QTest::newRow("-99.99 dB") << -9999 << 100.0 * std::pow(10.0, -9999.0 / 6000.0);
        // By the curve, -10000 would give 100 × 10^(-10/6), about 2.15; the silent level and
        // anything below it give 0 instead, and levels above 0 are capped at 100.
        QTest::newRow("silent is off") << -10000 << 0.0;
        QTest::newRow("below silent") << -30000 << 0.0;
        QTest::newRow("above full") << 1000 << 100.0;
    }

    void volumeMapsOntoMpvsCubicCurve()
    {
        QFETCH(int, level);
        QFETCH(double, mpvVolume);
        // The failure message prints the value actually returned, to 12 significant digits.
        QVERIFY2(qAbs(mpvVolumeFromLevel(level) - mpvVolume) < 1e-9,
                 qPrintable(QString::number(mpvVolumeFromLevel(level), 'g', 12)));
    }

    void volumeReadsBackEveryLevel()
    {
        // Each integer level is checked, so an inverse that is off by one at any level fails the
        // test.
        for (int level = SilentVolume; level <= FullVolume; ++level) {
            if (levelFromMpvVolume(mpvVolumeFromLevel(level)) != level)
                QFAIL(qPrintable(QStringLiteral("level %1 reads back as %2")
                                     .arg(level)
                                     .arg(levelFromMpvVolume(mpvVolumeFromLevel(level)))));
        }
        QCOMPARE(levelFromMpvVolume(0.0), SilentVolume);
        QCOMPARE(levelFromMpvVolume(1.0), SilentVolume); // -120 dB, below the scale
        QCOMPARE(levelFromMpvVolume(130.0), FullVolume); // mpv's amplification
        // A NaN volume reads back as silent rather than as an arbitrary level.
        QCOMPARE(levelFromMpvVolume(std::nan("")), SilentVolume);
    }

    void trackingPositions()
    {
        // One second of four is a quarter of the scale, 2500, so the scale is 10000 positions.
        // Values outside the length are clamped to its ends, and a zero or NaN length gives 0.
        QCOMPARE(trackingPositionAt(1.0, 4.0), 2500);
        QCOMPARE(trackingPositionAt(4.0, 4.0), TrackingScale);
        QCOMPARE(trackingPositionAt(-1.0, 4.0), 0);
        QCOMPARE(trackingPositionAt(9.0, 4.0), TrackingScale);
        QCOMPARE(trackingPositionAt(1.0, 0.0), 0);
        QCOMPARE(trackingPositionAt(1.0, std::nan("")), 0);
        QCOMPARE(secondsAtTrackingPosition(2500, 4.0), 1.0);
        QCOMPARE(secondsAtTrackingPosition(20000, 4.0), 4.0);
        QCOMPARE(secondsAtTrackingPosition(-5, 4.0), 0.0);
        QCOMPARE(secondsAtTrackingPosition(5000, 0.0), 0.0);
    }

    void playCounts()
    {
        // 0 plays means endless, 1 play means no repeat, and n plays means n - 1 repeats, so 3
        // gives "2". A negative count gives no value.
        QCOMPARE(loopFileValueFor(0), QByteArray("inf"));
        QCOMPARE(loopFileValueFor(1), QByteArray("no"));
        QCOMPARE(loopFileValueFor(3), QByteArray("2"));
        QVERIFY(!loopFileValueFor(-1));
    }

    void mediaSources_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("address");

        const int local = int(MediaSource::Kind::LocalFile);
        const int web = int(MediaSource::Kind::WebAddress);
        // Built after initTestCase has made the temporary folder current, so this path names the
        // file created there.
        const QString clip = QDir::current().absoluteFilePath(QStringLiteral("clip:1.avi"));
        QTest::newRow("absolute path") << clip << true << local << clip;
        QTest::newRow("relative path with a colon")
            << QStringLiteral("clip:1.avi") << true << local << clip;
        QTest::newRow("file address")
            << QUrl::fromLocalFile(clip).toString() << true << local << clip;
        QTest::newRow("missing file")
            << QDir::current().absoluteFilePath(QStringLiteral("none.avi")) << false << 0
            << QString();
        QTest::newRow("folder") << QDir::currentPath() << false << 0 << QString();
        QTest::newRow("empty") << QString() << false << 0 << QString();
        // Accepted web addresses come back normalised: the space is percent-encoded and the scheme
        // is lower-cased.
        QTest::newRow("http") << QStringLiteral("http://example.com/a b.mp4") << true << web
                              << QStringLiteral("http://example.com/a%20b.mp4");
        QTest::newRow("https, any case") << QStringLiteral("HTTPS://example.com/v.webm") << true
                                         << web << QStringLiteral("https://example.com/v.webm");
        // Only http and https addresses with a host are accepted. Other schemes, such as ftp, lavf
        // and edl, are refused even when the rest would name a file.
        QTest::newRow("http without host")
            << QStringLiteral("http:///v.mp4") << false << 0 << QString();
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com/v.mp4") << false << 0
                             << QString();
        QTest::newRow("engine protocol")
            << QStringLiteral("lavf://file:/etc/passwd") << false << 0 << QString();
        QTest::newRow("edit list protocol")
            << QStringLiteral("edl://a.mkv,0,1") << false << 0 << QString();
    }

    void mediaSources()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QFETCH(int, kind);
        QFETCH(QString, address);

        // A name is accepted exactly when a source is set and the error text is empty; kind and
        // address are compared only then.
        const MediaSourceCheck check = checkMediaSource(name);
        QCOMPARE(check.source.has_value(), accepted);
        QCOMPARE(check.error.isEmpty(), accepted);
        if (accepted) {
            QCOMPARE(int(check.source->kind), kind);
            QCOMPARE(check.source->address, address);
        }
    }
};

QTEST_GUILESS_MAIN(TstPlayScales)
#include "tst_playscales.moc"
