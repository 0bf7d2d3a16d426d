/*
 * Drives the media player child window against a short clip that ffmpeg generates in a temporary
 * folder. Every test except one uses the headless play output. A TestChildWindowHost records what
 * the window reports: status panel texts and widths, files it opens, and its settings struct g,
 * which the window both reads (volume, play list flags) and writes back. initTestCase must run
 * first, because it fills the program folder with button pictures and writes the clip. Commands
 * are reached by object name through command(), and background results are awaited with signal
 * spies or QTRY timeouts.
 */
#include "components/TltmmConvertCtrl.h"
#include "components/TltmmPlayCtrl.h"
#include "media/TChildWin1.h"
#include "organizer/TOrganizerModel.h"
#include "organizer/TOrganizerPanel.h"

#include "common/LoopbackHttpServer.h"
#include "common/MessageBoxAnswer.h"
#include "common/TestChildWindowHost.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// The media player window on real clips, played by the real engine without picture or sound.
class TestChildWin1 : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    // Shared by every test. Its panels, opened list and g settings carry over between tests unless
    // a test resets them, which is why the last test puts back what it changed.
    TestChildWindowHost mHost;
    // Path of the generated clip: a 160x120 test pattern at 25 frames a second with a 440 Hz tone,
    // four seconds long, written by initTestCase.
    QString mClip;

    // Returns as soon as the window is shown, without waiting for its file to open. Several tests
    // rely on the file still opening at this point (busy cursor, isOpening). cdAudio selects the
    // CD branch of the request.
    std::unique_ptr<TChildWin1> openWindow(const QString& file, bool cdAudio = false)
    {
        auto window = std::make_unique<TChildWin1>(
            mHost, TChildWindowRequest{.file = file, .cdAudio = cdAudio}, PlayOutput::Headless);
        window->resize(640, 480);
        window->show();
        return window;
    }

    // A shown window whose file has opened; null when it did not open.
    std::unique_ptr<TChildWin1> openWindowAndWait(const QString& file)
    {
        // The spy is attached after construction returns, so it catches sourceOpened only when
        // that is emitted later. The signal's first argument is the success flag.
        auto window = openWindow(file);
        QSignalSpy opened(window->player(), &TltmmPlayCtrl::sourceOpened);
        // Either a 15 second timeout or a false flag yields null, which callers check with QVERIFY
        // before using the window.
        if (!opened.wait(15000) || !opened.constFirst().at(0).toBool()) {
            qWarning("%s did not open", qPrintable(file));
            return nullptr;
        }
        return window;
    }

    // A failing QVERIFY2 here returns from this helper only: the test is already marked failed,
    // but the caller's next lines still run.
    void press(TChildWin1& window, const char* name)
    {
        // Triggering the action runs the same handler as the toolbar button of that name.
        QAction* tool = window.command(QLatin1String(name));
        QVERIFY2(tool, name);
        // A disabled command counts as a failure instead of being triggered anyway.
        QVERIFY2(tool->isEnabled(), name);
        tool->trigger();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        // The program folder with the button pictures the build places beside the programs.
        mHost.g.ProgramFolder = mHost.g.ResourceFolder = mDir.path();
        // The Bmps folder beside the test executable is copied into the temporary program folder,
        // so the window finds its button pictures where g.ProgramFolder points.
        const QDir built(QCoreApplication::applicationDirPath() + QStringLiteral("/Bmps"));
        QVERIFY(QDir(mDir.path()).mkpath(QStringLiteral("Bmps")));
        for (const QString& name : built.entryList(QDir::Files))
            QVERIFY(QFile::copy(built.filePath(name), mDir.filePath("Bmps/" + name)));
        mClip = mDir.filePath(QStringLiteral("clip.avi"));
        QProcess ffmpeg;
        // Two lavfi sources generate the picture and the tone, and -t 4 limits the clip to four
        // seconds. The video is encoded as mpeg4 and the audio as 16-bit PCM; -y overwrites any
        // earlier clip.
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-v",
                                                "error",
                                                "-y",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "testsrc=size=160x120:rate=25",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "sine=frequency=440",
                                                "-t",
                                                "4",
                                                "-c:v",
                                                "mpeg4",
                                                "-q:v",
                                                "3",
                                                "-c:a",
                                                "pcm_s16le",
                                                mClip});
        // ffmpeg gets up to a minute. A nonzero exit fails the test with ffmpeg's standard error
        // as the message.
        QVERIFY(ffmpeg.waitForFinished(60000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());
    }

    void showFillsTheStatusBarAndStartsAtTheStoredVolume()
    {
        // Set before the window opens, so the check on the volume bar shows the window starts from
        // the stored level.
        mHost.g.MediaVolume = -2000;
        auto window = openWindow(mClip);
        QCOMPARE(window->windowTitle(), mClip);
        QCOMPARE(window->tag(), 1);
        QCOMPARE(window->player()->sourcefile(), mClip);
        QCOMPARE(window->volumeBar()->value(), -2000);
        // Panel 0 holds the file name, and panel 2 the size grouped in the English locale with "
        // Bytes" appended. The widths are the five panel widths the window sets.
        QCOMPARE(mHost.panels.value(0), QStringLiteral("clip.avi"));
        QCOMPARE(mHost.panels.value(2),
                 QLocale(QLocale::English).toString(QFileInfo(mClip).size()) + " Bytes");
        QCOMPARE(mHost.widths, (QList<int>{200, 100, 100, 200, 125}));
        QCOMPARE(mHost.lastViewed, mClip);
        QCOMPARE(mHost.g.TipTopic, quint16(77));

        // Moving the bar writes the player's volume back into g.MediaVolume. The stored value must
        // equal the player's and lie within 100 of the bar's -5000.
        window->volumeBar()->setValue(-5000);
        QCOMPARE(mHost.g.MediaVolume, window->player()->volume());
        QVERIFY(std::abs(mHost.g.MediaVolume + 5000) <= 100);
    }

    void togglesFollowTheirState()
    {
        auto window = openWindow(mClip);
        TltmmPlayCtrl* player = window->player();
        QAction* continuous = window->command(QStringLiteral("ContinousPlay1"));

        // Each press of MedMaxBtn flips videoWindowSizeMode between 0 and 2.
        press(*window, "MedMaxBtn");
        QCOMPARE(player->videoWindowSizeMode(), 0);
        press(*window, "MedMaxBtn");
        QCOMPARE(player->videoWindowSizeMode(), 2);

        // ReptBtn turns continuous play on: playCount becomes 0 and the menu item is checked with
        // its "Do Not" text. Triggering the menu item then goes back to a count of 1, which shows
        // that button and menu share one state.
        press(*window, "ReptBtn");
        QCOMPARE(player->playCount(), 0);
        QCOMPARE(continuous->text(), QStringLiteral("Do Not Play Continously"));
        QVERIFY(continuous->isChecked());
        continuous->trigger(); // the menu item toggles as the button does
        QCOMPARE(player->playCount(), 1);
        QCOMPARE(continuous->text(), QStringLiteral("Continous Play"));
        QVERIFY(!continuous->isChecked());

        // Mute is held both by the player and by the window's own isMuted, and both must follow
        // the button.
        press(*window, "MuteBtn");
        QVERIFY(player->mute());
        QVERIFY(window->isMuted());
        press(*window, "MuteBtn");
        QVERIFY(!player->mute());
    }

    // While the player is in state 3, moving the bar to 9000 must not seek, so the position stays
    // under 8000. Once pausing takes the player out of state 3, the bar does seek, to within 300
    // of 5000.
    void positionBarSeeksOnlyWhenNotPlaying()
    {
        auto window = openWindow(mClip);
        TltmmPlayCtrl* player = window->player();
        press(*window, "PlayBtn");
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), 3, 10000);
        window->positionBar()->setValue(9000);
        QVERIFY(player->currentTrackingPosition() < 8000);

        press(*window, "PauseBtn");
        QTRY_VERIFY_WITH_TIMEOUT(player->state() != 3, 10000);
        window->positionBar()->setValue(5000);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(player->currentTrackingPosition() - 5000) < 300, 10000);
    }

    void captureWritesTheFrameAndOpensIt()
    {
        auto window = openWindow(mClip);
        const QString picture = mHost.g.ProgramFolder + QStringLiteral("/Pictures/a.Bmp");
        // The old picture is removed first, so the checks below can only pass on a file this test
        // wrote.
        QFile::remove(picture);
        mHost.opened.clear();
        // Pressed while the file still opens: the first frame is taken once it is open.
        QVERIFY(window->player()->isOpening());
        // Two presses give two open requests for the same Pictures/a.Bmp path. The file read back
        // must be a BMP at the clip's 160x120 frame size.
        press(*window, "CaptureBtn");
        press(*window, "CaptureBtn");
        QTRY_COMPARE_WITH_TIMEOUT(mHost.opened, (QStringList{picture, picture}), 15000);
        QImageReader reader(picture);
        QCOMPARE(reader.format(), QByteArray("bmp"));
        QCOMPARE(reader.size(), QSize(160, 120));
    }

    void savesTheSelectionAsAvi()
    {
        // This test waits for the open before cutting, unlike openWindow. The selection from 1.0
        // to 3.0 is what saveAsAvi writes.
        auto window = openWindowAndWait(mClip);
        QVERIFY(window);
        TltmmPlayCtrl* player = window->player();
        player->setSelectionStart(1.0);
        player->setSelectionEnd(3.0);
        const QString target = mDir.filePath(QStringLiteral("cut.AVI"));
        // conversionFinished carries the success flag as its first argument. On success, panel 3
        // names the target file.
        QSignalSpy finished(window.get(), &TChildWin1::conversionFinished);
        window->saveAsAvi(target);
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.constFirst().constFirst().toBool(), true);
        QVERIFY(QFileInfo(target).size() > 0);
        QCOMPARE(mHost.panels.value(3), QStringLiteral("AVI File Saved - cut.AVI"));
    }

    void failedSaveIsReportedInTheStatusBar()
    {
        auto window = openWindow(mClip);
        QSignalSpy finished(window.get(), &TChildWin1::conversionFinished);
        // The target folder does not exist, so the conversion must finish with false. Panel 3 must
        // then start with the "Not Saved" report.
        window->saveAsAvi(mDir.filePath(QStringLiteral("no such folder/cut.AVI")));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.constFirst().constFirst().toBool(), false);
        QVERIFY2(mHost.panels.value(3).startsWith(QStringLiteral("AVI File Not Saved - ")),
                 qPrintable(mHost.panels.value(3)));
    }

    void unreadableFileShowsAnErrorAndLeavesTheWindowUsable()
    {
        // 4096 bytes of 'x' are not a readable media file, so the background open fails.
        const QString broken = mDir.filePath(QStringLiteral("broken.avi"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QString asked;
        // The answer is armed before the window exists, because the error box comes from the open
        // that starts with the window.
        answerNextMessageBox(QMessageBox::Ok, &asked);
        auto window = openWindow(broken);
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 15000);
        QVERIFY2(asked.startsWith(QStringLiteral("Cannot open ") + broken), qPrintable(asked));
        // After the failure the busy cursor must be gone.
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);

        // The window still works: another file plays in its player.
        window->player()->setSourcefile(mClip);
        press(*window, "PlayBtn");
        QTRY_COMPARE_WITH_TIMEOUT(window->player()->state(), 3, 10000);
    }

    void screenOutputWithoutOpenGLStillPlays()
    {
        // The offscreen platform has no OpenGL: the window must paint and play all the same.
        TChildWin1 window(mHost, TChildWindowRequest{.file = mClip}, PlayOutput::Screen);
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.grab().isNull());
        window.player()->play();
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->state(), 3, 10000);
        window.repaint();
    }

    // Activation keeps the conversion's report in panel 3 while it runs, and clears it after.
    void activationKeepsTheSaveReportWhileConverting()
    {
        auto window = openWindowAndWait(mClip);
        QVERIFY(window);
        QSignalSpy finished(window.get(), &TChildWin1::conversionFinished);
        window->saveAsAvi(mDir.filePath(QStringLiteral("kept.AVI")));
        QVERIFY(window->converter()->isConverting());
        // While converting, activation leaves "Saving AVI File - " in panel 3. After the
        // conversion ends, the saved report stays until the next activation clears it.
        window->activated();
        QVERIFY2(mHost.panels.value(3).startsWith(QStringLiteral("Saving AVI File - ")),
                 qPrintable(mHost.panels.value(3)));
        QVERIFY(finished.wait(60000));
        QCOMPARE(mHost.panels.value(3), QStringLiteral("AVI File Saved - kept.AVI"));
        window->activated();
        QCOMPARE(mHost.panels.value(3), QString());
    }

    // Activation shows the window's file size in panel 2, or empties it when there is none.
    void activationShowsTheFileSize_data()
    {
        // true opens a URL on a local HTTP server instead of the clip, and an address has no file
        // size.
        QTest::addColumn<bool>("address");
        QTest::newRow("file") << false;
        QTest::newRow("web address") << true;
    }

    void activationShowsTheFileSize()
    {
        QFETCH(bool, address);
        SilentLoopbackHttpServer server;
        QVERIFY(server.start());
        auto window = openWindow(address ? server.url(QStringLiteral("/clip.mkv")) : mClip);
        // Panel 2 is pre-filled so the check proves activation overwrites it: with the clip's size
        // for a file, or with an empty string for an address.
        mHost.panels[2] = QStringLiteral("another window's size");
        window->activated();
        QCOMPARE(mHost.panels.value(2),
                 address ? QString()
                         : QLocale(QLocale::English).toString(QFileInfo(mClip).size()) + " Bytes");
    }

    // A good clip opens in the background under the busy cursor, then plays.
    void aGoodClipOpensAndPlays()
    {
        // Opening happens in the background: right after construction the player is still opening
        // under the busy cursor. The arrow cursor returns when the open ends, and playback then
        // reaches state 3 without any press.
        auto window = openWindow(mClip);
        QVERIFY(window->player()->isOpening());
        QCOMPARE(window->cursor().shape(), Qt::BusyCursor);
        QTRY_VERIFY_WITH_TIMEOUT(!window->player()->isOpening(), 15000);
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QTRY_COMPARE_WITH_TIMEOUT(window->player()->state(), 3, 10000);
    }

    // The window shows at once while its file opens, with the busy cursor, and may be closed
    // before the opening ends.
    void closingWhileTheFileOpens()
    {
        SilentLoopbackHttpServer server;
        QVERIFY(server.start());
        QElapsedTimer clock;
        clock.start();
        // The constructor must return within three seconds even though the file comes from a URL,
        // so the open cannot block the interface thread.
        auto window = openWindow(server.url(QStringLiteral("/clip.mkv")));
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // Waiting for the request proves the open is under way before the window is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(server.requested.contains(QStringLiteral("/clip.mkv")), 10000);
        QCOMPARE(window->cursor().shape(), Qt::BusyCursor);
        QCOMPARE(mHost.panels.value(2), QString()); // an address has no size
        // Destroying the window mid-open; the 300 ms wait gives any queued result time to arrive,
        // and no modal box may appear.
        window.reset();
        // Nothing arrives for the closed window.
        QTest::qWait(300);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void cdAudioWithoutADriveSaysSo()
    {
        // The host reports list position 3 for the CD file before the window opens it.
        mHost.fileIndex = 3;
        QString asked;
        answerNextMessageBox(QMessageBox::Ok, &asked);
        // The test expects no CD drive, so the search must fail with a message that mentions CD.
        // That message comes only after the busy cursor, not during construction.
        auto window = openWindow(mDir.filePath(QStringLiteral("Track04.cda")), true);
        // The drive is looked for away from the interface thread, under the busy cursor.
        QVERIFY2(asked.isEmpty(), qPrintable(asked));
        QCOMPARE(window->cursor().shape(), Qt::BusyCursor);
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 15000);
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QVERIFY2(asked.contains(QStringLiteral("CD")), qPrintable(asked));
        // Once no disc is found, these commands and both bars are disabled. StopBtn stays enabled
        // (press checks that) and repeats the message.
        for (const char* name :
             {"PrevBtn", "NextBtn", "CaptureBtn", "MedMaxBtn", "MedBtnSave", "ReptBtn", "MuteBtn"})
            QVERIFY2(!window->command(QLatin1String(name))->isEnabled(), name);
        QVERIFY(!window->volumeBar()->isEnabled());
        QVERIFY(!window->positionBar()->isEnabled());

        // Stop with no disc reports the same and breaks nothing.
        asked.clear();
        answerNextMessageBox(QMessageBox::Ok, &asked);
        press(*window, "StopBtn");
        QVERIFY(!asked.isEmpty());
    }

    void playListPanelAddsThisFileAndChangesSides()
    {
        QTemporaryDir sandbox;
        // A separate sandbox for this test only, so the organizer files it writes stay out of
        // mDir. The program folder is pointed back at mDir at the end.
        mHost.g.ProgramFolder = sandbox.path();
        QFile lists(sandbox.filePath(QStringLiteral("Organizer.Ini")));
        QVERIFY(lists.open(QIODevice::WriteOnly));
        // One video play list, "Films", with no entries, as a |@| separated line ended by CR LF.
        lists.write("Films|@| |@||@|V\r\n");
        lists.close();

        // With ShowPlayLists false the panel starts hidden. The store still loads in the
        // background, hence the QTRY on the list count.
        mHost.g.ShowPlayLists = false;
        auto window = openWindow(mClip);
        TOrganizerPanel* panel = window->playListPanel();
        QVERIFY(!panel->isVisible());
        QTRY_COMPARE(panel->model()->tree().categories[0].lists.size(), 1);
        window->command(QStringLiteral("TogglePlayListView1"))->trigger();
        QVERIFY(panel->isVisible());
        window->command(QStringLiteral("TogglePlayListView1"))->trigger();
        QVERIFY(!panel->isVisible());

        // AddMedBtn shows the panel and adds the window's file to the first list. The entry takes
        // kind V, the same kind as the list.
        press(*window, "AddMedBtn");
        QVERIFY(panel->isVisible());
        const TOrganizerList& films = panel->model()->tree().categories[0].lists[0];
        QCOMPARE(films.items.size(), 1);
        QCOMPARE(films.items[0].record.Path, mClip);
        QCOMPARE(films.items[0].record.Kind, QStringLiteral("V"));

        // Switch moves the panel right and remembers it for the next window.
        auto* splitter = window->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        QCOMPARE(splitter->indexOf(panel), 0);
        QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("ORSwitchBtn")),
                          Qt::LeftButton);
        QCOMPARE(splitter->indexOf(panel), 1);
        QVERIFY(mHost.g.PlayListPanelRight);
        mHost.g.ShowPlayLists = true;
        auto next = openWindow(mClip);
        auto* nextSplitter = next->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        QVERIFY(next->playListPanel()->isVisible());
        QCOMPARE(nextSplitter->indexOf(next->playListPanel()), 1);

        // Closing with an unsaved entry writes it.
        QSignalSpy saved(panel, &TOrganizerPanel::saved);
        // Closing the window makes the panel save its unsaved entry. The item file's line starts
        // with the list name and the file name.
        window->close();
        QVERIFY(saved.wait(5000));
        QFile items(sandbox.filePath(QStringLiteral("OrganizerD.Ini")));
        QVERIFY(items.open(QIODevice::ReadOnly));
        QVERIFY(items.readAll().startsWith("Films|@|clip.avi|@|"));
        // Shared settings are put back so the host is left as the earlier tests found it.
        mHost.g.ShowPlayLists = mHost.g.PlayListPanelRight = false;
        mHost.g.ProgramFolder = mDir.path();
    }
};

QTEST_MAIN(TestChildWin1)
#include "tst_childwin1.moc"
