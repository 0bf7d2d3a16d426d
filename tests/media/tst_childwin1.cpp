#include "components/TltmmConvertCtrl.h"
#include "components/TltmmPlayCtrl.h"
#include "media/TChildWin1.h"

#include "common/MessageBoxAnswer.h"
#include "common/TestChildWindowHost.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The media player window on real clips, played by the real engine without picture or sound.
class TestChildWin1 : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    TestChildWindowHost mHost;
    QString mClip;

    std::unique_ptr<TChildWin1> openWindow(const QString& file, bool cdAudio = false)
    {
        auto window = std::make_unique<TChildWin1>(
            mHost, TChildWindowRequest{.file = file, .cdAudio = cdAudio}, PlayOutput::Headless);
        window->resize(640, 480);
        window->show();
        return window;
    }

    void press(TChildWin1& window, const char* name)
    {
        QAction* tool = window.command(QLatin1String(name));
        QVERIFY2(tool, name);
        QVERIFY2(tool->isEnabled(), name);
        tool->trigger();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        // The program folder with the button pictures the build places beside the programs.
        mHost.g.ProgramFolder = mHost.g.ResourceFolder = mDir.path();
        const QDir built(QCoreApplication::applicationDirPath() + QStringLiteral("/Bmps"));
        QVERIFY(QDir(mDir.path()).mkpath(QStringLiteral("Bmps")));
        for (const QString& name : built.entryList(QDir::Files))
            QVERIFY(QFile::copy(built.filePath(name), mDir.filePath("Bmps/" + name)));
        mClip = mDir.filePath(QStringLiteral("clip.avi"));
        QProcess ffmpeg;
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
        QVERIFY(ffmpeg.waitForFinished(60000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());
    }

    void showFillsTheStatusBarAndStartsAtTheStoredVolume()
    {
        mHost.g.MediaVolume = -2000;
        auto window = openWindow(mClip);
        QCOMPARE(window->windowTitle(), mClip);
        QCOMPARE(window->tag(), 1);
        QCOMPARE(window->player()->sourcefile(), mClip);
        QCOMPARE(window->volumeBar()->value(), -2000);
        QCOMPARE(mHost.panels.value(0), QStringLiteral("clip.avi"));
        QCOMPARE(mHost.panels.value(2),
                 QLocale(QLocale::English).toString(QFileInfo(mClip).size()) + " Bytes");
        QCOMPARE(mHost.widths, (QList<int>{200, 100, 100, 200, 125}));
        QCOMPARE(mHost.lastViewed, mClip);
        QCOMPARE(mHost.g.TipTopic, quint16(77));

        window->volumeBar()->setValue(-5000);
        QCOMPARE(mHost.g.MediaVolume, window->player()->volume());
        QVERIFY(std::abs(mHost.g.MediaVolume + 5000) <= 100);
    }

    void togglesFollowTheirState()
    {
        auto window = openWindow(mClip);
        TltmmPlayCtrl* player = window->player();
        QAction* continuous = window->command(QStringLiteral("ContinousPlay1"));

        press(*window, "MedMaxBtn");
        QCOMPARE(player->videoWindowSizeMode(), 0);
        press(*window, "MedMaxBtn");
        QCOMPARE(player->videoWindowSizeMode(), 2);

        press(*window, "ReptBtn");
        QCOMPARE(player->playCount(), 0);
        QCOMPARE(continuous->text(), QStringLiteral("Do Not Play Continously"));
        QVERIFY(continuous->isChecked());
        continuous->trigger(); // the menu item toggles as the button does
        QCOMPARE(player->playCount(), 1);
        QCOMPARE(continuous->text(), QStringLiteral("Continous Play"));
        QVERIFY(!continuous->isChecked());

        press(*window, "MuteBtn");
        QVERIFY(player->mute());
        QVERIFY(window->isMuted());
        press(*window, "MuteBtn");
        QVERIFY(!player->mute());
    }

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
        QFile::remove(picture);
        mHost.opened.clear();
        press(*window, "CaptureBtn");
        press(*window, "CaptureBtn");
        QCOMPARE(mHost.opened, (QStringList{picture, picture}));
        QImageReader reader(picture);
        QCOMPARE(reader.format(), QByteArray("bmp"));
        QCOMPARE(reader.size(), QSize(160, 120));
    }

    void savesTheSelectionAsAvi()
    {
        auto window = openWindow(mClip);
        TltmmPlayCtrl* player = window->player();
        player->setSelectionStart(1.0);
        player->setSelectionEnd(3.0);
        const QString target = mDir.filePath(QStringLiteral("cut.AVI"));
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
        window->saveAsAvi(mDir.filePath(QStringLiteral("no such folder/cut.AVI")));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.constFirst().constFirst().toBool(), false);
        QVERIFY2(mHost.panels.value(3).startsWith(QStringLiteral("AVI File Not Saved - ")),
                 qPrintable(mHost.panels.value(3)));
    }

    void unreadableFileShowsAnErrorAndLeavesTheWindowUsable()
    {
        const QString broken = mDir.filePath(QStringLiteral("broken.avi"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QString asked;
        answerNextMessageBox(QMessageBox::Ok, &asked);
        auto window = openWindow(broken);
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 15000);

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

    void cdAudioWithoutADriveSaysSo()
    {
        mHost.fileIndex = 3;
        QString asked;
        answerNextMessageBox(QMessageBox::Ok, &asked);
        auto window = openWindow(mDir.filePath(QStringLiteral("Track04.cda")), true);
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 15000);
        QVERIFY2(asked.contains(QStringLiteral("CD")), qPrintable(asked));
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
};

QTEST_MAIN(TestChildWin1)
#include "tst_childwin1.moc"
