/*
 * Exercises the play control end to end on the headless engine, using clips that initTestCase
 * writes once into a temporary folder shared by every test. Most tests build their own control
 * through openPaused, which turns autoStart off and waits for sourceOpened; that signal's first
 * argument says whether the opening worked and its second carries the error text. Opening,
 * seeking, stepping and still capture finish later on the engine's side, so each check waits on a
 * signal spy or a QTRY macro with a timeout of up to 30 s rather than reading state at once. Calls
 * the control refuses outright throw MediaError, while failures found later arrive as error texts
 * in sourceOpened or stillPictureSaved.
 */
#include "PlayClips.h"
#include "common/LoopbackHttpServer.h"
#include "components/MediaError.h"
#include "components/TltmmPlayCtrl.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

// The play control on the real engine with its null outputs: clips made by ffmpeg are decoded
// and timed for real, nothing is shown or heard.
class TstPlayCtrl : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    // The tests read tracking positions as a share of the length out of 10000, so on this clip
    // 2500 is 1.0 s and 9900 is the last frame at 3.96 s. One frame lasts 0.04 s.
    QString mMotion; // 4 s test pattern with sound, 25 frames a second
    QString mShort;  // 1 s of the same
    // The tests pair tracking position 2000 with 0.4 s and 8000 with 1.6 s on this clip.
    QString mBlocks; // the colour blocks (PlayClips.h)

    // Each test gets a fresh control on the headless output, so no control state carries over from
    // one test to the next.
    static std::unique_ptr<TltmmPlayCtrl> newControl()
    {
        return std::make_unique<TltmmPlayCtrl>(PlayOutput::Headless);
    }

    // Sets the source and waits until it has opened: its error, or an empty text.
    static QString openAndWait(TltmmPlayCtrl& control, const QString& file)
    {
        // The spy is attached before setSourcefile, so an emission during or right after the call
        // is not missed.
        QSignalSpy opened(&control, &TltmmPlayCtrl::sourceOpened);
        control.setSourcefile(file);
        // 15 s bounds a hanging opening, and the text returned then is an error like any other, so
        // callers treat a timeout as a failed opening.
        if (!opened.wait(15000))
            return QStringLiteral("the opening did not end");
        // Only the first emission is read. Argument 0 is true when the opening worked; otherwise
        // argument 1 holds the error text.
        return opened.constFirst().at(0).toBool() ? QString()
                                                  : opened.constFirst().at(1).toString();
    }

    // A control with `file` open and paused at its start; null when it did not open.
    static std::unique_ptr<TltmmPlayCtrl> openPaused(const QString& file)
    {
        auto control = newControl();
        // With autoStart off, the opened file stays paused at its start, so positions stay put
        // until a test moves them.
        control->setAutoStart(false);
        if (const QString error = openAndWait(*control, file); !error.isEmpty()) {
            // The error goes only to the log, and the caller sees null, which each test checks
            // with QVERIFY.
            qWarning("%s", qPrintable(error));
            return nullptr;
        }
        return control;
    }

    // Asks for a still picture and waits for its report: the error, or an empty text.
    static QString savePicture(TltmmPlayCtrl& control, const QString& path, int flags = -1)
    {
        // As in openAndWait, the spy exists before the request so a quick report is still caught.
        QSignalSpy saved(&control, &TltmmPlayCtrl::stillPictureSaved);
        control.saveStillPicture(path, flags);
        if (!saved.wait(15000))
            return QStringLiteral("no picture was reported");
        // A second report, or one naming another path, means the result read below might not
        // belong to this request, so the helper returns a failure text instead.
        if (saved.count() != 1 || saved.constFirst().at(0).toString() != path)
            return QStringLiteral("another picture was reported");
        // Argument 1 is the error text, empty when the picture was written.
        return saved.constFirst().at(1).toString();
    }

    // Seeks to `position` and waits until the frame at `seconds` is the one shown.
    static bool showFrameAt(TltmmPlayCtrl& control, int position, double seconds)
    {
        // This only starts the seek; the wait below polls until it has finished.
        control.setCurrentTrackingPosition(position);
        // Both conditions must hold at the same poll. 0.002 s is far below the 0.04 s between
        // frames of these 25 frame-a-second clips, so only the frame at `seconds` passes.
        const bool shown = QTest::qWaitFor(
            [&] { return !control.seeking() && qAbs(control.position() - seconds) < 0.002; },
            15000);
        if (!shown)
            qWarning("at %f s instead of %f s (length %f s)", control.position(), seconds,
                     control.duration());
        return shown;
    }

    // Writes a fixture into the shared temporary folder and returns its path. qFatal ends the
    // whole run on a failed or short write, so no test runs on a partial file.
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
        // One error text serves every clip. QVERIFY2 stops the set-up at the first clip that
        // cannot be made and prints its error; a failure here skips every test, since they all
        // need these clips.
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
        // A control without a source starts NotReady.
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);
        QSignalSpy positions(control.get(), &TltmmPlayCtrl::OnTrackingPositionChanged);
        QSignalSpy states(control.get(), &TltmmPlayCtrl::stateChanged);

        control->setSourcefile(mMotion); // starts playing by itself
        QCOMPARE(control->sourcefile(), mMotion);
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Playing, 15000);
        // At least three reports are awaited so that the first and last can be compared.
        QTRY_VERIFY_WITH_TIMEOUT(positions.count() >= 3, 15000);
        QVERIFY(positions.first().at(0).toInt() < positions.last().at(0).toInt());
        // Positions stay within 10000, the end of the clip on this scale.
        QVERIFY(positions.last().at(0).toInt() <= 10000);
        // The spy stores each stateChanged as a list of its arguments, so a one-int list is one
        // report of Playing.
        QVERIFY(states.contains(QVariantList{int(TltmmPlayCtrl::Playing)}));

        control->pause();
        QTRY_COMPARE(control->state(), TltmmPlayCtrl::Paused);
        // The count is taken after the pause so that the check below shows stop moved the position
        // to 0 without emitting OnTrackingPositionChanged.
        const int reported = positions.count();
        control->stop();
        QCOMPARE(control->state(), TltmmPlayCtrl::Stopped);
        QTRY_COMPARE(control->currentTrackingPosition(), 0);
        QCOMPARE(positions.count(), reported); // positions are reported while playing only

        control->play();
        QTRY_COMPARE(control->state(), TltmmPlayCtrl::Playing);
        // Clearing the source takes effect at once, even while playing.
        control->setSourcefile(QString());
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);
    }

    void playCount_data()
    {
        QTest::addColumn<int>("playCount");
        QTest::addColumn<bool>("repeats");
        // 0 repeats without end and 1 plays once. A restart shows up as a position lower than the
        // one before it.
        QTest::newRow("0 repeats without end") << 0 << true;
        QTest::newRow("1 plays once") << 1 << false;
    }

    void playCount()
    {
        QFETCH(int, playCount);
        QFETCH(bool, repeats);
        // The 1 s clip lets several loops happen well within the 30 s waits.
        auto control = openPaused(mShort);
        QVERIFY(control);
        control->setPlayCount(playCount);
        QCOMPARE(control->playCount(), playCount);
        int last = -1;
        bool wrapped = false;
        connect(control.get(), &TltmmPlayCtrl::OnTrackingPositionChanged, this, [&](int position) {
            // wrapped latches as soon as any report falls below the previous one, which is how a
            // restart from the beginning shows.
            wrapped = wrapped || position < last;
            last = position;
        });
        control->play();
        if (repeats) {
            QTRY_VERIFY_WITH_TIMEOUT(wrapped, 30000);
            QCOMPARE(control->state(), TltmmPlayCtrl::Playing);
        } else {
            // With one play the control stops by itself, and unlike stop() it leaves the position
            // near the end, above 9000 of 10000.
            QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Stopped, 30000);
            QVERIFY(!wrapped);
            QVERIFY2(control->currentTrackingPosition() > 9000,
                     qPrintable(QString::number(control->currentTrackingPosition())));
            // At the end, play starts again from the beginning.
            control->play();
            QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Playing, 15000);
            QTRY_VERIFY(control->currentTrackingPosition() < 9000);
        }
        // A negative count is refused with an exception on both rows.
        QVERIFY_THROWS_EXCEPTION(MediaError, control->setPlayCount(-1));
    }

    void volumeReadsBack_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("readBack");
        // Levels are in hundredths of a decibel, from -10000 (silent) to 0 (full), as the row
        // names show: -2500 is -25 dB. Values outside are clamped, so -20000 reads back as -10000
        // and 500 as 0.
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
        // The same clamped value is read through the Qt property named Volume.
        QCOMPARE(control->property("Volume").toInt(), readBack);
    }

    void muteReadsBack()
    {
        auto control = openPaused(mMotion);
        QVERIFY(control);
        QCOMPARE(control->mute(), false);
        control->setMute(true);
        QCOMPARE(control->mute(), true);
        // Changing the volume while muted does not unmute, and unmuting brings back the volume set
        // while muted.
        control->setVolume(-3000); // the volume is kept apart from muting
        QCOMPARE(control->mute(), true);
        control->setMute(false);
        QCOMPARE(control->mute(), false);
        QCOMPARE(control->volume(), -3000);
    }

    void framesStepOneAtATime()
    {
        auto control = openPaused(mMotion);
        QVERIFY(control);
        // A step right after opening, and one right after a seek, wait for the engine to settle.
        control->nextFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 0.04) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
        // The step below is given before this seek ends and must still count from 1.0 s, giving
        // 1.04 s.
        control->setCurrentTrackingPosition(2500); // 1.0 s
        control->nextFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 1.04) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
        // Back at a settled 1.0 s, one step gives the same 1.04 s and a second gives 1.08 s.
        QVERIFY(showFrameAt(*control, 2500, 1.0));
        control->nextFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 1.04) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
        control->nextFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 1.08) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
        // Stepping leaves the control paused rather than starting playback.
        QCOMPARE(control->state(), TltmmPlayCtrl::Paused);
        // previousFrame moves one frame back: from 1.08 s to 1.04 s.
        control->previousFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(control->position() - 1.04) < 0.002,
                                  qPrintable(QString::number(control->position())), 15000);
    }

    void seeksAndMarks()
    {
        auto control = openPaused(mMotion);
        QVERIFY(control);
        // A new file is selected whole.
        QCOMPARE(control->selectionStart(), 0.0);
        // The end is checked against the 4 s length only to within 0.05 s.
        QVERIFY2(qAbs(control->selectionEnd() - 4.0) < 0.05,
                 qPrintable(QString::number(control->selectionEnd())));

        QVERIFY(showFrameAt(*control, 2500, 1.0));
        QCOMPARE(control->currentTrackingPosition(), 2500);
        // The marks take the position of the frame shown, in seconds: 2500 gives 1.0 s and 7500
        // gives 3.0 s.
        control->markSelectionStart();
        QVERIFY(showFrameAt(*control, 7500, 3.0));
        control->markSelectionEnd();
        QCOMPARE(control->selectionStart(), 1.0);
        QCOMPARE(control->selectionEnd(), 3.0);

        control->seekStart();
        // seekStart goes to 0 s, checked with the same single-frame tolerance.
        QTRY_VERIFY_WITH_TIMEOUT(control->position() < 0.002, 15000);
        control->seekEnd(); // the last frame, 3.96 s
        // On the 0 to 10000 scale, 3.96 s of 4 s is 9900, so at least 9900 means the last frame
        // was reached.
        QTRY_VERIFY2_WITH_TIMEOUT(control->currentTrackingPosition() >= 9900,
                                  qPrintable(QString::number(control->position())), 15000);
        // Seeking leaves the paused state as it was.
        QCOMPARE(control->state(), TltmmPlayCtrl::Paused);
        // Marks keep what they were given.
        QCOMPARE(control->selectionStart(), 1.0);
    }

    void capturesTheFrameShown()
    {
        auto control = openPaused(mBlocks);
        QVERIFY(control);
        // The extension is in mixed case; the reader below checks from the written content that
        // the file really is BMP.
        const QString path = mDir.filePath(QStringLiteral("a.Bmp"));

        QVERIFY(showFrameAt(*control, 2000, 0.4));
        // -1 is passed explicitly here and left to the default in later calls.
        QCOMPARE(savePicture(*control, path, -1), QString());
        QImageReader first(path);
        QCOMPARE(first.format(), QByteArray("bmp"));
        const QImage blocks = first.read();
        // The picture has the block clip's full size.
        QCOMPARE(blocks.size(), QSize(ColourBlocks::Width, ColourBlocks::Height));
        // One point in each of the four blocks is compared with its expected colour.
        QVERIFY(colourNear(blocks.pixelColor(80, 60), ColourBlocks::topLeft()));
        QVERIFY(colourNear(blocks.pixelColor(240, 60), ColourBlocks::topRight()));
        QVERIFY(colourNear(blocks.pixelColor(80, 180), ColourBlocks::bottomLeft()));
        QVERIFY(colourNear(blocks.pixelColor(240, 180), ColourBlocks::bottomRight()));

        // Right after a seek the capture waits for the frame sought; the same name is overwritten.
        control->setCurrentTrackingPosition(8000); // 1.6 s
        // There is no wait after the seek, so the capture itself must wait for the frame at 1.6 s;
        // it also replaces the earlier a.Bmp.
        QCOMPARE(savePicture(*control, path), QString());
        const QImage later(path);
        QCOMPARE(later.size(), QSize(ColourBlocks::Width, ColourBlocks::Height));
        // Two opposite points both show the later colour, so the whole picture changed and not
        // just one block.
        for (const QPoint point : {QPoint(80, 60), QPoint(240, 180)})
            QVERIFY2(colourNear(later.pixelColor(point), ColourBlocks::later()),
                     qPrintable(later.pixelColor(point).name()));

        const QString unknown = mDir.filePath(QStringLiteral("frame.xyz"));
        // An unknown extension is refused at once with an exception, and no file is written.
        QVERIFY_THROWS_EXCEPTION(MediaError, control->saveStillPicture(unknown));
        QVERIFY(!QFile::exists(unknown));
    }

    // A picture asked for while the file opens is its first frame.
    void capturesTheFirstFrameOfAFileBeingOpened()
    {
        auto control = newControl();
        // With autoStart off the file stays at its first frame, so that frame is the only one the
        // capture can show.
        control->setAutoStart(false);
        control->setSourcefile(mBlocks);
        // The opening is still under way when the capture is asked for below.
        QVERIFY(control->isOpening());
        const QString path = mDir.filePath(QStringLiteral("first.png"));
        QCOMPARE(savePicture(*control, path), QString());
        const QImage first(path);
        QCOMPARE(first.size(), QSize(ColourBlocks::Width, ColourBlocks::Height));
        QVERIFY(colourNear(first.pixelColor(80, 60), ColourBlocks::topLeft()));
        QVERIFY(colourNear(first.pixelColor(240, 180), ColourBlocks::bottomRight()));
    }

    // A picture that cannot be taken or written is reported, and any earlier file stays.
    void failedCapturesAreReported()
    {
        auto control = openPaused(mBlocks);
        QVERIFY(control);
        // The folder does not exist, so writing fails; this failure comes back through
        // stillPictureSaved rather than as an exception.
        const QString missingFolder = mDir.filePath(QStringLiteral("no such folder/a.bmp"));
        QVERIFY(!savePicture(*control, missingFolder).isEmpty());
        QVERIFY(!QFile::exists(missingFolder));

        // A picture asked for while the file opens fails when the opening does.
        const QString broken = writeFile(QStringLiteral("broken.mkv"), QByteArray(4096, 'x'));
        // 4096 bytes of 'x' are accepted as a name, so the failure comes only when the engine
        // opens it, and the capture asked for meanwhile fails with it.
        control->setSourcefile(broken);
        const QString path = mDir.filePath(QStringLiteral("never.bmp"));
        QVERIFY(!savePicture(*control, path).isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void soundOnlyHasNoPicture()
    {
        const QString sound = mDir.filePath(QStringLiteral("tone.wav"));
        QString error;
        // ffmpeg's lavfi sine source writes a 1 s, 440 Hz tone: a file with sound and no picture.
        QVERIFY2(runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:duration=1"), sound},
                           &error),
                 qPrintable(error));
        auto control = openPaused(sound);
        QVERIFY(control);
        const QString path = mDir.filePath(QStringLiteral("b.bmp"));
        // Without a video stream the capture is reported as failed and no file appears.
        QVERIFY(!savePicture(*control, path).isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // Names refused before any opening: the loaded file stays.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("source");
        // Each row is refused before an opening starts: a missing path, a folder, and addresses
        // with schemes other than the http ones played in playsWebAddresses.
        QTest::newRow("missing file") << mDir.filePath(QStringLiteral("missing.avi"));
        QTest::newRow("folder") << mDir.path();
        QTest::newRow("ftp address") << QStringLiteral("ftp://example.com/clip.avi");
        QTest::newRow("engine protocol") << QStringLiteral("av://lavfi:testsrc");
        QTest::newRow("memory protocol") << QStringLiteral("memory://abc");
    }

    void refusedNames()
    {
        QFETCH(QString, source);
        auto control = openPaused(mMotion);
        QVERIFY(control);
        // The spy is created after the good file opened, so it sees only what follows the refused
        // name.
        QSignalSpy opened(control.get(), &TltmmPlayCtrl::sourceOpened);
        // Refusal is synchronous: setSourcefile itself throws MediaError.
        QVERIFY_THROWS_EXCEPTION(MediaError, control->setSourcefile(source));
        QCOMPARE(control->sourcefile(), mMotion);
        QCOMPARE(control->state(), TltmmPlayCtrl::Paused);
        QVERIFY(!control->isOpening());
        // A short wait lets any queued sourceOpened arrive before checking that none was sent.
        QTest::qWait(100);
        QVERIFY(opened.isEmpty());
    }

    // Files the engine cannot open are reported when it gives up; the control stays usable.
    void unplayableFiles_data()
    {
        QTest::addColumn<QString>("source");
        // Plain text under a video extension is accepted as a name and fails only in the engine.
        QTest::newRow("not a media file")
            << writeFile(QStringLiteral("notes.avi"), "This is not a video at all.\n");
        // Files that only name other files are not followed.
        QTest::newRow("play list")
            << writeFile(QStringLiteral("list.m3u"), "#EXTM3U\n" + mMotion.toUtf8() + "\n");
        // Both lists point at mMotion, a playable file, so following them would make the opening
        // succeed and fail the test.
        QTest::newRow("edit list")
            << writeFile(QStringLiteral("cut.edl"), "# mpv EDL v0\n" + mMotion.toUtf8() + ",0,1\n");
    }

    void unplayableFiles()
    {
        QFETCH(QString, source);
        auto control = openPaused(mMotion);
        QVERIFY(control);
        // The error begins with "Cannot open ". The failed file is dropped, so sourcefile becomes
        // empty instead of staying mMotion.
        const QString error = openAndWait(*control, source);
        QVERIFY2(error.startsWith(QStringLiteral("Cannot open ")), qPrintable(error));
        QCOMPARE(control->sourcefile(), QString());
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);

        // The control is still usable: a good file opens and plays.
        control->setAutoStart(true);
        // autoStart is on again, so the good file should start playing by itself.
        QCOMPARE(openAndWait(*control, mShort), QString());
        QCOMPARE(control->sourcefile(), mShort);
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Playing, 15000);
    }

    void playsWebAddresses()
    {
        QFile clip(mMotion);
        QVERIFY(clip.open(QIODevice::ReadOnly));
        LoopbackHttpServer server;
        // The server answers /clip.mkv with the clip's bytes and a Matroska content type.
        server.pages.insert(QStringLiteral("/clip.mkv"), {"video/x-matroska", clip.readAll()});
        QVERIFY(server.start());

        auto control = newControl();
        QSignalSpy positions(control.get(), &TltmmPlayCtrl::OnTrackingPositionChanged);
        // newControl leaves autoStart on, so the address plays without a call to play().
        QCOMPARE(openAndWait(*control, server.url(QStringLiteral("/clip.mkv"))), QString());
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Playing, 15000);
        // Two position reports show playback actually advancing, beyond just being in the Playing
        // state.
        QTRY_VERIFY_WITH_TIMEOUT(positions.count() >= 2, 15000);

        const QString missing = server.url(QStringLiteral("/missing.mkv"));
        const QString error = openAndWait(*control, missing);
        // The error names the address itself right after "Cannot open ".
        QVERIFY2(error.startsWith(QStringLiteral("Cannot open ") + missing), qPrintable(error));
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);
    }

    // Setting the source returns at once: the interface thread keeps running while the engine
    // waits for an address that never answers, and the opening can be replaced or dropped.
    void openingAnAddressDoesNotWait()
    {
        // server.requested collects the paths asked for; the opening stays pending because no
        // reply is sent.
        SilentLoopbackHttpServer server;
        QVERIFY(server.start());
        const QString address = server.url(QStringLiteral("/clip.mkv"));
        auto control = newControl();
        QSignalSpy opening(control.get(), &TltmmPlayCtrl::openingChanged);
        QSignalSpy opened(control.get(), &TltmmPlayCtrl::sourceOpened);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        // A 20 ms timer on this thread counts how often the event loop gets to run while the
        // engine waits.
        ticker.start(20);

        QElapsedTimer clock;
        clock.start();
        control->setSourcefile(address);
        // setSourcefile must return well within 3 s even though the address never answers.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // openingChanged has fired exactly once, with true, by the time the call returns.
        QCOMPARE(opening, (QList<QVariantList>{{true}}));
        // The server, on this thread, hears the engine's request while the opening goes on.
        QTRY_VERIFY_WITH_TIMEOUT(server.requested.contains(QStringLiteral("/clip.mkv")), 10000);
        QTest::qWait(200);
        // In 200 ms a 20 ms timer fires about ten times, so five or more shows this thread was not
        // blocked.
        QVERIFY(ticks >= 5);
        QVERIFY(opened.isEmpty());
        QVERIFY(control->isOpening());
        QCOMPARE(control->sourcefile(), address);
        // While opening, the address is already the source but the state stays NotReady.
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);

        // Another file replaces the opening; only its own result is reported.
        control->setSourcefile(mShort);
        QVERIFY(opened.wait(15000));
        // Only the replacement's success is reported; the dropped opening sends no sourceOpened of
        // its own.
        QCOMPARE(opened, (QList<QVariantList>{{true, QString()}}));
        // openingChanged went true once and false once, with no extra pair for the abandoned
        // address.
        QCOMPARE(opening, (QList<QVariantList>{{true}, {false}}));
        QCOMPARE(control->sourcefile(), mShort);
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), TltmmPlayCtrl::Playing, 15000);

        // A control destroyed while it opens goes at once and reports nothing.
        control->setSourcefile(address);
        // A second request reaching the server shows the new opening is under way before the
        // control is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(server.requested.count() >= 2, 10000);
        // The spy outlives the control, so clearing it here leaves only reports sent after
        // destruction.
        opened.clear();
        clock.restart();
        control.reset();
        // Destruction must not wait for the silent address; here it must finish within 3 s.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(100);
        QVERIFY(opened.isEmpty());
    }

    // An opening that takes too long is given up and reported.
    void slowOpeningIsGivenUp()
    {
        SilentLoopbackHttpServer server;
        QVERIFY(server.start());
        const QString address = server.url(QStringLiteral("/clip.mkv"));
        auto control = newControl();
        // With these two limits, an address that never answers is given up well inside the 15 s
        // that openAndWait allows.
        control->setOpenTimeouts(std::chrono::seconds(10), std::chrono::milliseconds(500));
        const QString error = openAndWait(*control, address);
        // The exact text is compared: the address followed by ": it took too long."
        QCOMPARE(error, QStringLiteral("Cannot open %1: it took too long.").arg(address));
        QVERIFY(!control->isOpening());
        QCOMPARE(control->sourcefile(), QString());
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);
        // The same control then opens a local file normally.
        QCOMPARE(openAndWait(*control, mShort), QString());
    }

    // Play, pause and stop given while the file opens choose how it starts; the operations that
    // need the open file are refused until it is.
    void operationsWhileOpening_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("state");
        // Each row works against the autoStart setting (play with it off, pause and stop with it
        // on), so the resulting state shows the operation overrides the setting.
        QTest::newRow("play") << false << "play" << int(TltmmPlayCtrl::Playing);
        QTest::newRow("pause") << true << "pause" << int(TltmmPlayCtrl::Paused);
        QTest::newRow("stop") << true << "stop" << int(TltmmPlayCtrl::Stopped);
    }

    void operationsWhileOpening()
    {
        QFETCH(bool, autoStart);
        QFETCH(QString, operation);
        QFETCH(int, state);
        auto control = newControl();
        control->setAutoStart(autoStart);
        QSignalSpy opened(control.get(), &TltmmPlayCtrl::sourceOpened);
        control->setSourcefile(mMotion);
        QVERIFY(control->isOpening());
        // Member-function pointers let each row pick which of the three operations to call.
        const QHash<QString, void (TltmmPlayCtrl::*)()> operations{
            {QStringLiteral("play"), &TltmmPlayCtrl::play},
            {QStringLiteral("pause"), &TltmmPlayCtrl::pause},
            {QStringLiteral("stop"), &TltmmPlayCtrl::stop},
        };
        (control.get()->*operations.value(operation))();
        // While the file opens, stepping, seeking, marking and moving the position each throw, and
        // none of them moves the state off NotReady.
        for (const auto& refused : QList<std::function<void()>>{
                 [&] { control->nextFrame(); },
                 [&] { control->seekStart(); },
                 [&] { control->markSelectionStart(); },
                 [&] { control->setCurrentTrackingPosition(5000); },
             })
            QVERIFY_THROWS_EXCEPTION(MediaError, refused());
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);

        QVERIFY(opened.wait(15000));
        QCOMPARE(opened.constFirst().at(0).toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), state, 15000);
        // A paused or stopped start must hold: after 300 ms the state is unchanged and the
        // position is still 0, so the opening did not begin playback on its own.
        if (state != TltmmPlayCtrl::Playing) {
            QTest::qWait(300);
            QCOMPARE(control->state(), state);
            QCOMPARE(control->currentTrackingPosition(), 0);
        }
    }

    void operationsNeedAFile()
    {
        // With no source at all even play, pause and stop throw, unlike during an opening, where
        // they are kept for when it ends.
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
        // The refused calls leave the state NotReady.
        QCOMPARE(control->state(), TltmmPlayCtrl::NotReady);
    }

    void videoSizeModes()
    {
        auto control = newControl();
        // A new control fits video to the window by default.
        QCOMPARE(control->videoWindowSizeMode(), int(TltmmPlayCtrl::VideoFitToWindow));
        control->setVideoWindowSizeMode(TltmmPlayCtrl::VideoOwnSize);
        QCOMPARE(control->videoWindowSizeMode(), int(TltmmPlayCtrl::VideoOwnSize));
        // Mode 1 is refused with an exception and the earlier mode stays.
        QVERIFY_THROWS_EXCEPTION(MediaError, control->setVideoWindowSizeMode(1));
        QCOMPARE(control->videoWindowSizeMode(), int(TltmmPlayCtrl::VideoOwnSize));
    }
};

// Creates the application object and runs every private slot of TstPlayCtrl, with each _data
// function feeding the rows of its test.
QTEST_MAIN(TstPlayCtrl)
#include "tst_playctrl.moc"
