#include "PlayClips.h"
#include "components/TltmmPlayCtrl.h"

#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The play control drawing through OpenGL on a real X server (Xvfb, Mesa's software renderer):
// what reaches the screen is read back from the video view's framebuffer.
class TstPlayCtrlRender : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    QString mBlocks; // the colour blocks (PlayClips.h), 320 x 240

    static QOpenGLWidget* videoView(TltmmPlayCtrl& control)
    {
        return control.findChild<QOpenGLWidget*>();
    }

    // Whether the view shows `expected` at `point` (the view is drawn again for each look).
    static bool showsColour(TltmmPlayCtrl& control, QPoint point, const QColor& expected)
    {
        QColor seen;
        const bool shown = QTest::qWaitFor(
            [&] {
                seen = videoView(control)->grabFramebuffer().pixelColor(point);
                return colourNear(seen, expected);
            },
            15000);
        if (!shown)
            qWarning("at (%d, %d): %s instead of %s", point.x(), point.y(), qPrintable(seen.name()),
                     qPrintable(expected.name()));
        return shown;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        mBlocks = mDir.filePath(QStringLiteral("blocks.mkv"));
        QString error;
        QVERIFY2(makeColourBlocksClip(mBlocks, &error), qPrintable(error));
    }

    // The media window opens the file before it is shown: the picture comes once it is.
    void drawsFileOpenedBeforeShown()
    {
        TltmmPlayCtrl control(PlayOutput::Screen);
        control.setAutoStart(false);
        control.setSourcefile(mBlocks);
        QSignalSpy frames(&control, &TltmmPlayCtrl::frameShown);
        control.resize(640, 480); // twice the video's size, same proportions
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QVERIFY(videoView(control));
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, 15000);

        // Fitted to the window (the initial mode): the blocks fill it, the right way up.
        QVERIFY(showsColour(control, {160, 120}, ColourBlocks::topLeft()));
        QVERIFY(showsColour(control, {480, 120}, ColourBlocks::topRight()));
        QVERIFY(showsColour(control, {160, 360}, ColourBlocks::bottomLeft()));
        QVERIFY(showsColour(control, {480, 360}, ColourBlocks::bottomRight()));
        QVERIFY(showsColour(control, {20, 20}, ColourBlocks::topLeft()));

        // The video's own size, centred: 320 x 240 in the middle, black around it.
        control.setVideoWindowSizeMode(TltmmPlayCtrl::VideoOwnSize);
        QVERIFY(showsColour(control, {20, 20}, Qt::black));
        QVERIFY(showsColour(control, {160 + 80, 120 + 60}, ColourBlocks::topLeft()));
        QVERIFY(showsColour(control, {160 + 240, 120 + 180}, ColourBlocks::bottomRight()));
        control.setVideoWindowSizeMode(TltmmPlayCtrl::VideoFitToWindow);
        QVERIFY(showsColour(control, {20, 20}, ColourBlocks::topLeft()));

        // Playing on shows the later frames.
        control.play();
        QVERIFY(showsColour(control, {20, 20}, ColourBlocks::later()));
    }

    void reportsMouseMovesOverTheVideo()
    {
        TltmmPlayCtrl control(PlayOutput::Screen);
        control.resize(320, 240);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QSignalSpy moves(&control, &TltmmPlayCtrl::OnMouseMove);
        QTest::mouseMove(videoView(control), QPoint(100, 50));
        QTRY_VERIFY(!moves.isEmpty());
        QCOMPARE(moves.last().at(0).toPoint(), QPoint(100, 50));
    }

    // Moving the control to another window replaces its OpenGL context; the picture survives.
    void drawsAfterMovingToAnotherWindow()
    {
        QWidget first;
        first.resize(640, 480);
        auto* control = new TltmmPlayCtrl(PlayOutput::Screen, &first);
        control->resize(640, 480);
        control->setAutoStart(false);
        control->setSourcefile(mBlocks);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QVERIFY(showsColour(*control, {160, 120}, ColourBlocks::topLeft()));

        QWidget second;
        second.resize(640, 480);
        auto* layout = new QVBoxLayout(&second);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(control);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QVERIFY(showsColour(*control, {160, 120}, ColourBlocks::topLeft()));
        QVERIFY(showsColour(*control, {480, 360}, ColourBlocks::bottomRight()));
    }
};

QTEST_MAIN(TstPlayCtrlRender)
#include "tst_playctrlrender.moc"
