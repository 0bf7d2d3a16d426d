#include "PlayClips.h"
#include "components/MediaError.h"
#include "components/TltmmPlayCtrl.h"

#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace
{

// A web server on the loop-back address serving one file as "/clip.mkv" (every other path is
// not found), in a thread of its own: opening an address waits on the interface thread.
class LocalWebServer : public QThread
{
public:
    explicit LocalWebServer(QByteArray content) : mContent(std::move(content)) {}
    ~LocalWebServer() override
    {
        quit();
        wait();
    }

    // Starts the server; its port, 0 when it cannot listen.
    quint16 start()
    {
        QThread::start();
        while (!mReady)
            QThread::msleep(5);
        return mPort;
    }

protected:
    void run() override
    {
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost))
            mPort = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                serve(socket);
        });
        mReady = true;
        exec();
    }

private:
    void serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const QByteArray request = socket->peek(socket->bytesAvailable());
            if (!request.contains("\r\n\r\n"))
                return;
            socket->readAll();
            const bool found = request.startsWith("GET /clip.mkv ");
            const QByteArray body = found ? mContent : QByteArray("not found");
            socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                          QByteArray("Content-Type: video/x-matroska\r\nContent-Length: ") +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    }

    const QByteArray mContent;
    std::atomic_bool mReady{false};
    std::atomic<quint16> mPort{0};
};

} // namespace

// The play control on the real engine with its null outputs: clips made by ffmpeg are decoded
// and timed for real, nothing is shown or heard.
class TstPlayCtrl : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    QString mMotion; // 4 s test pattern with sound, 25 frames a second
    QString mShort;  // 1 s of the same
    QString mBlocks; // the colour blocks (PlayClips.h)

    static std::unique_ptr<TltmmPlayCtrl> newControl()
    {
        return std::make_unique<TltmmPlayCtrl>(PlayOutput::Headless);
    }

    static std::unique_ptr<TltmmPlayCtrl> openPaused(const QString& file)
    {
        auto control = newControl();
        control->setAutoStart(false);
        control->setSourcefile(file);
        return control;
    }

    // Seeks to `position` and waits until the frame at `seconds` is the one shown.
    static bool showFrameAt(TltmmPlayCtrl& control, int position, double seconds)
    {
        control.setCurrentTrackingPosition(position);
        const bool shown = QTest::qWaitFor(
            [&] { return !control.seeking() && qAbs(control.position() - seconds) < 0.002; },
            15000);
        if (!shown)
            qWarning("at %f s instead of %f s (length %f s)", control.position(), seconds,
                     control.duration());
        return shown;
    }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = mDir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        QString error;
        mMotion = mDir.filePath(QStringLiteral("motion.mkv"));
        QVERIFY2(makeTestPatternClip(mMotion, QStringLiteral("320x240"), 4, &error),
                 qPrintable(error));
        mShort = mDir.filePath(QStringLiteral("short.mkv"));
        QVERIFY2(makeTestPatternClip(mShort, QStringLiteral("160x120"), 1, &error),
                 qPrintable(error));
        mBlocks = mDir.filePath(QStringLiteral("blocks.mkv"));
        QVERIFY2(makeColourBlocksClip(mBlocks, &error), qPrintable(error));
    }

    void statesFollowTheOperations()
    {
        auto control = newControl();
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);
        QSignalSpy positions(control.get(), &TltmmPlayCtrl::OnTrackingPositionChanged);
        QSignalSpy states(control.get(), &TltmmPlayCtrl::stateChanged);

        control->setSourcefile(mMotion); // starts playing by itself
        QCOMPARE(control->sourcefile(), mMotion);
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Playing, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(positions.count() >= 3, 15000);
        QVERIFY(positions.first().at(0).toInt() < positions.last().at(0).toInt());
        QVERIFY(positions.last().at(0).toInt() <= 10000);
        QVERIFY(states.contains(QVariantList{int(TltmmPlayCtrl::Playing)}));

        control->pause();
        QTRY_COMPARE(control->state(), TltmmPlayCtrl::Paused);
        const int reported = positions.count();
        control->stop();
        QCOMPARE(control->state(), TltmmPlayCtrl::Stopped);
        QTRY_COMPARE(control->currentTrackingPosition(), 0);
        QCOMPARE(positions.count(), reported); // positions are reported while playing only

        control->play();
        QTRY_COMPARE(control->state(), TltmmPlayCtrl::Playing);
        control->setSourcefile(QString());
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);
    }

    void playCount_data()
    {
        QTest::addColumn<int>("playCount");
        QTest::addColumn<bool>("repeats");
        QTest::newRow("0 repeats without end") << 0 << true;
        QTest::newRow("1 plays once") << 1 << false;
    }

    void playCount()
    {
        QFETCH(int, playCount);
        QFETCH(bool, repeats);
        auto control = openPaused(mShort);
        control->setPlayCount(playCount);
        QCOMPARE(control->playCount(), playCount);
        int last = -1;
        bool wrapped = false;
        connect(control.get(), &TltmmPlayCtrl::OnTrackingPositionChanged, this, [&](int position) {
            wrapped = wrapped || position < last;
            last = position;
        });
        control->play();
        if (repeats) {
            QTRY_VERIFY_WITH_TIMEOUT(wrapped, 30000);
            QCOMPARE(control->state(), TltmmPlayCtrl::Playing);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Stopped, 30000);
            QVERIFY(!wrapped);
            QVERIFY2(control->currentTrackingPosition() > 9000,
                     qPrintable(QString::number(control->currentTrackingPosition())));
            // At the end, play starts again from the beginning.
            control->play();
            QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Playing, 15000);
            QTRY_VERIFY(control->currentTrackingPosition() < 9000);
        }
        QVERIFY_THROWS_EXCEPTION(MediaError, control->setPlayCount(-1));
    }

    void volumeReadsBack_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("readBack");
        QTest::newRow("silent") << -10000 << -10000;
        QTest::newRow("just above silent") << -9999 << -9999;
        QTest::newRow("-60 dB") << -6000 << -6000;
        QTest::newRow("-25 dB") << -2500 << -2500;
        QTest::newRow("-0.01 dB") << -1 << -1;
        QTest::newRow("full") << 0 << 0;
        QTest::newRow("below silent") << -20000 << -10000;
        QTest::newRow("above full") << 500 << 0;
    }

    void volumeReadsBack()
    {
        QFETCH(int, level);
        QFETCH(int, readBack);
        auto control = newControl();
        control->setVolume(level);
        QCOMPARE(control->volume(), readBack);
        QCOMPARE(control->property("Volume").toInt(), readBack);
    }

    void muteReadsBack()
    {
        auto control = openPaused(mMotion);
        QCOMPARE(control->mute(), false);
        control->setMute(true);
        QCOMPARE(control->mute(), true);
        control->setVolume(-3000); // the volume is kept apart from muting
        QCOMPARE(control->mute(), true);
        control->setMute(false);
        QCOMPARE(control->mute(), false);
        QCOMPARE(control->volume(), -3000);
    }

    void framesStepOneAtATime()
    {
        auto control = openPaused(mMotion);
        // A step right after opening, and one right after a seek, wait for the engine to settle.
        control->nextFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 0.04) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
        control->setCurrentTrackingPosition(2500); // 1.0 s
        control->nextFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 1.04) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
        QVERIFY(showFrameAt(*control, 2500, 1.0));
        control->nextFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 1.04) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
        control->nextFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 1.08) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
        QCOMPARE(control->state(), TltmmPlayCtrl::Paused);
        control->previousFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 1.04) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
    }

    void seeksAndMarks()
    {
        auto control = openPaused(mMotion);
        // A new file is selected whole.
        QCOMPARE(control->selectionStart(), 0.0);
        QVERIFY2(qAbs(control->selectionEnd() - 4.0) < 0.05,
                 qPrintable(QString::number(control->selectionEnd())));

        QVERIFY(showFrameAt(*control, 2500, 1.0));
        QCOMPARE(control->currentTrackingPosition(), 2500);
        control->markSelectionStart();
        QVERIFY(showFrameAt(*control, 7500, 3.0));
        control->markSelectionEnd();
        QCOMPARE(control->selectionStart(), 1.0);
        QCOMPARE(control->selectionEnd(), 3.0);

        control->seekStart();
        QTRY_VERIFY_WITH_TIMEOUT(control->position() < 0.002, 15000);
        control->seekEnd(); // the last frame, 3.96 s
        QTRY_VERIFY2_WITH_TIMEOUT(control->currentTrackingPosition() >= 9900,
                                  qPrintable(QString::number(control->position())), 15000);
        QCOMPARE(control->state(), TltmmPlayCtrl::Paused);
        // Marks keep what they were given.
        QCOMPARE(control->selectionStart(), 1.0);
    }

    void capturesTheFrameShown()
    {
        auto control = openPaused(mBlocks);
        const QString path = mDir.filePath(QStringLiteral("a.Bmp"));

        QVERIFY(showFrameAt(*control, 2000, 0.4));
        control->saveStillPicture(path, -1);
        QImageReader first(path);
        QCOMPARE(first.format(), QByteArray("bmp"));
        const QImage blocks = first.read();
        QCOMPARE(blocks.size(), QSize(ColourBlocks::Width, ColourBlocks::Height));
        QVERIFY(colourNear(blocks.pixelColor(80, 60), ColourBlocks::topLeft()));
        QVERIFY(colourNear(blocks.pixelColor(240, 60), ColourBlocks::topRight()));
        QVERIFY(colourNear(blocks.pixelColor(80, 180), ColourBlocks::bottomLeft()));
        QVERIFY(colourNear(blocks.pixelColor(240, 180), ColourBlocks::bottomRight()));

        // Right after a seek the capture waits for the frame sought; the same name is overwritten.
        control->setCurrentTrackingPosition(8000); // 1.6 s
        control->saveStillPicture(path);
        const QImage later(path);
        QCOMPARE(later.size(), QSize(ColourBlocks::Width, ColourBlocks::Height));
        for (const QPoint point : {QPoint(80, 60), QPoint(240, 180)})
            QVERIFY2(colourNear(later.pixelColor(point), ColourBlocks::later()),
                     qPrintable(later.pixelColor(point).name()));

        const QString unknown = mDir.filePath(QStringLiteral("frame.xyz"));
        QVERIFY_THROWS_EXCEPTION(MediaError, control->saveStillPicture(unknown));
        QVERIFY(!QFile::exists(unknown));
    }

    void soundOnlyHasNoPicture()
    {
        const QString sound = mDir.filePath(QStringLiteral("tone.wav"));
        QString error;
        QVERIFY2(runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:duration=1"), sound},
                           &error),
                 qPrintable(error));
        auto control = openPaused(sound);
        QVERIFY_THROWS_EXCEPTION(MediaError,
                                 control->saveStillPicture(mDir.filePath(QStringLiteral("b.bmp"))));
    }

    void refusedSources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("missing file") << mDir.filePath(QStringLiteral("missing.avi"));
        QTest::newRow("folder") << mDir.path();
        QTest::newRow("not a media file")
            << writeFile(QStringLiteral("notes.avi"), "This is not a video at all.\n");
        // Files that only name other files are not followed.
        QTest::newRow("play list")
            << writeFile(QStringLiteral("list.m3u"), "#EXTM3U\n" + mMotion.toUtf8() + "\n");
        QTest::newRow("edit list")
            << writeFile(QStringLiteral("cut.edl"), "# mpv EDL v0\n" + mMotion.toUtf8() + ",0,1\n");
        QTest::newRow("ftp address") << QStringLiteral("ftp://example.com/clip.avi");
        QTest::newRow("engine protocol") << QStringLiteral("av://lavfi:testsrc");
        QTest::newRow("memory protocol") << QStringLiteral("memory://abc");
    }

    void refusedSources()
    {
        QFETCH(QString, source);
        auto control = newControl();
        control->setSourcefile(mMotion);
        QVERIFY_THROWS_EXCEPTION(MediaError, control->setSourcefile(source));
        QVERIFY(control->sourcefile() != source);
        QVERIFY(control->state() == TltmmPlayCtrl::NotReady || control->sourcefile() == mMotion);

        // The control is still usable: a good file opens and plays.
        control->setSourcefile(mShort);
        QCOMPARE(control->sourcefile(), mShort);
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Playing, 15000);
    }

    void playsWebAddresses()
    {
        QFile clip(mMotion);
        QVERIFY(clip.open(QIODevice::ReadOnly));
        LocalWebServer server(clip.readAll());
        const quint16 port = server.start();
        QVERIFY(port != 0);
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);

        auto control = newControl();
        QSignalSpy positions(control.get(), &TltmmPlayCtrl::OnTrackingPositionChanged);
        control->setSourcefile(base + QStringLiteral("clip.mkv"));
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Playing, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(positions.count() >= 2, 15000);

        QVERIFY_THROWS_EXCEPTION(MediaError,
                                 control->setSourcefile(base + QStringLiteral("missing.mkv")));
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);
    }

    void operationsNeedAFile()
    {
        auto control = newControl();
        const QList<std::function<void()>> operations{
            [&] { control->play(); },
            [&] { control->pause(); },
            [&] { control->stop(); },
            [&] { control->nextFrame(); },
            [&] { control->previousFrame(); },
            [&] { control->markSelectionStart(); },
            [&] { control->markSelectionEnd(); },
            [&] { control->seekStart(); },
            [&] { control->seekEnd(); },
            [&] { control->setCurrentTrackingPosition(5000); },
            [&] { control->saveStillPicture(mDir.filePath(QStringLiteral("c.bmp"))); },
        };
        for (const auto& operation : operations)
            QVERIFY_THROWS_EXCEPTION(MediaError, operation());
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);
    }

    void videoSizeModes()
    {
        auto control = newControl();
        QCOMPARE(control->videoWindowSizeMode(), int(TltmmPlayCtrl::VideoFitToWindow));
        control->setVideoWindowSizeMode(TltmmPlayCtrl::VideoOwnSize);
        QCOMPARE(control->videoWindowSizeMode(), int(TltmmPlayCtrl::VideoOwnSize));
        QVERIFY_THROWS_EXCEPTION(MediaError, control->setVideoWindowSizeMode(1));
        QCOMPARE(control->videoWindowSizeMode(), int(TltmmPlayCtrl::VideoOwnSize));
    }
};

QTEST_MAIN(TstPlayCtrl)
#include "tst_playctrl.moc"
