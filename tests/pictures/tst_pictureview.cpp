/*
 * Tests the picture view as a real shown window, driven through its scroll bars and through mouse
 * and wheel events sent to its viewport. Each test builds a fresh view with showView, which sets
 * the picture and zoom, shows the view and waits for it to be exposed. cleanup destroys that view
 * after every test, so no state carries over between tests. scrollArea fails the test when the
 * view is not a scroll area, and callers then return at once. The checks compare scroll bar
 * values, pictureRect in viewport coordinates, and the count and arguments of the pressed, moved
 * and released signals.
 */
#include "pictures/TPictureView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

// The picture view of the picture window, driven with real mouse and wheel events sent to its
// viewport.
class TstPictureView : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPictureView> mView;

    // Only the size of the picture matters to these tests, so it is filled with one colour.
    static QImage solid(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    }

    // A shown view of 600 x 400 with the picture at `zoomPercent`.
    TPictureView& showView(const QImage& picture, int zoomPercent = 100)
    {
        // Assigning a new view destroys any earlier one, though cleanup has normally reset it
        // already.
        mView = std::make_unique<TPictureView>();
        mView->resize(600, 400);
        mView->setPicture(picture);
        mView->showNormal(zoomPercent);
        mView->show();
        // Waiting for exposure lets the viewport take its real size, so scroll bar visibility is
        // settled before the checks. A failed wait only warns, and the test goes on.
        if (!QTest::qWaitForWindowExposed(mView.get()))
            qWarning("view not exposed");
        return *mView;
    }

    // The view as the scroll area it must be; null (and the test failed) when it is none.
    static QAbstractScrollArea* scrollArea(TPictureView& view)
    {
        // Casting through QWidget lets qobject_cast test the real class, whatever base
        // TPictureView declares. qFail records the failure but cannot leave the calling test,
        // hence the null return.
        auto* area = qobject_cast<QAbstractScrollArea*>(static_cast<QWidget*>(&view));
        if (!area)
            QTest::qFail("the picture view has no scroll bars", __FILE__, __LINE__);
        return area;
    }

    static void sendWheel(QWidget* viewport, QPoint angle)
    {
        // The wheel acts at the viewport's centre. The pixel delta is empty, so only the angle
        // delta counts, and 120 is one notch.
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

private slots:
    // Runs after every test function and after every data row.
    void cleanup() { mView.reset(); }

    void largePictureCanBeSeenWhole_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("zoom");
        // The zoomed size must exceed the viewport in both directions so both bars show, for
        // example 6000 x 4000 at 110 % gives 6600 x 4400.
        QTest::newRow("photo at 100 %") << QSize(6000, 4000) << 100;
        QTest::newRow("photo after Zoom") << QSize(6000, 4000) << 110;
        QTest::newRow("photo turned") << QSize(4000, 6000) << 100;
        // 400 x 300 at 300 % gives 1200 x 900, which is still larger than 600 x 400.
        QTest::newRow("small picture zoomed") << QSize(400, 300) << 300;
    }

    // Scrolled to one end the picture's top left corner is in view, scrolled to the other its
    // bottom right one.
    void largePictureCanBeSeenWhole()
    {
        QFETCH(QSize, picture);
        QFETCH(int, zoom);

        TPictureView& view = showView(solid(picture.width(), picture.height()), zoom);
        QAbstractScrollArea* area = scrollArea(view);
        if (!area)
            return;
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        QVERIFY(across->isVisible());
        QVERIFY(down->isVisible());
        // The viewport's own rectangle, which is the frame pictureRect is checked against.
        const QRectF shownArea(QPointF(0, 0), QSizeF(area->viewport()->size()));

        across->setValue(across->minimum());
        down->setValue(down->minimum());
        QRectF placed = view.pictureRect();
        // For the 110 % row this expects 6600 x 4400.
        QCOMPARE(placed.size(), QSizeF(picture) * zoom / 100.0);
        QVERIFY(shownArea.contains(placed.topLeft()));

        across->setValue(across->maximum());
        down->setValue(down->maximum());
        placed = view.pictureRect();
        // On failure the message shows where the bottom right corner ended up.
        QVERIFY2(shownArea.contains(placed.bottomRight()),
                 qPrintable(QStringLiteral("%1, %2").arg(placed.right()).arg(placed.bottom())));
    }

    // Fitted or stretched, the picture needs no scroll bars.
    void fittedPictureHasNoScrollBars()
    {
        TPictureView& view = showView(solid(6000, 4000), 100);
        QAbstractScrollArea* area = scrollArea(view);
        if (!area)
            return;
        view.fitOnce();
        // QTRY_VERIFY polls until a timeout, because the bars may hide only after a later layout
        // pass.
        QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        QVERIFY(QRectF(area->viewport()->rect()).contains(view.pictureRect()));
        view.showNormal(100);
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        view.setAutoStretch(true);
        QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
    }

    void draggingMovesThePicture_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("leftSelects");
        QTest::addColumn<bool>("moves");
        // The middle button always moves the picture, the left one only while selection is off,
        // and the right one never does.
        QTest::newRow("left, selection off") << int(Qt::LeftButton) << false << true;
        QTest::newRow("left, selection on") << int(Qt::LeftButton) << true << false;
        QTest::newRow("middle, selection off") << int(Qt::MiddleButton) << false << true;
        QTest::newRow("middle, selection on") << int(Qt::MiddleButton) << true << true;
        QTest::newRow("right") << int(Qt::RightButton) << false << false;
    }

    // A drag that moves the picture moves it with the pointer and reports nothing; any other
    // drag is reported in picture coordinates and leaves the picture where it is.
    void draggingMovesThePicture()
    {
        QFETCH(int, button);
        QFETCH(bool, leftSelects);
        QFETCH(bool, moves);

        TPictureView& view = showView(solid(6000, 4000));
        QAbstractScrollArea* area = scrollArea(view);
        if (!area)
            return;
        view.setLeftButtonSelects(leftSelects);
        area->horizontalScrollBar()->setValue(1000);
        area->verticalScrollBar()->setValue(1000);
        QSignalSpy pressed(&view, &TPictureView::pressed);
        QSignalSpy moved(&view, &TPictureView::moved);
        QSignalSpy released(&view, &TPictureView::released);

        QWidget* viewport = area->viewport();
        const auto mouseButton = Qt::MouseButton(button);
        QTest::mousePress(viewport, mouseButton, {}, QPoint(300, 200));
        QTest::mouseMove(viewport, QPoint(250, 180));
        QTest::mouseMove(viewport, QPoint(200, 150));
        QTest::mouseRelease(viewport, mouseButton, {}, QPoint(200, 150));

        // The drag goes from (300, 200) to (200, 150), 100 left and 50 up. Moving the picture with
        // the pointer adds that to the scroll values, giving 1100 and 1050.
        QCOMPARE(area->horizontalScrollBar()->value(), moves ? 1100 : 1000);
        QCOMPARE(area->verticalScrollBar()->value(), moves ? 1050 : 1000);
        QCOMPARE(pressed.size(), moves ? 0 : 1);
        // Each of the two mouse moves emits moved once.
        QCOMPARE(moved.size(), moves ? 0 : 2);
        QCOMPARE(released.size(), moves ? 0 : 1);
        if (!moves) {
            // 300 to the right of the viewport's edge, 8 of them margin, 1000 scrolled.
            QCOMPARE(pressed.first().at(0).toPoint(), QPoint(1292, 1192));
            // The release maps the same way: 200 - 8 + 1000 = 1192 and 150 - 8 + 1000 = 1142.
            QCOMPARE(released.first().at(0).toPoint(), QPoint(1192, 1142));
        }
    }

    void wheelScrolls()
    {
        TPictureView& view = showView(solid(6000, 4000));
        QAbstractScrollArea* area = scrollArea(view);
        if (!area)
            return;
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        // A negative vertical angle scrolls down from the top left, where a freshly shown view
        // starts.
        sendWheel(area->viewport(), QPoint(0, -120));
        QVERIFY(down->value() > 0);
        QCOMPARE(across->value(), 0);
        const int scrolled = down->value();
        sendWheel(area->viewport(), QPoint(0, 120));
        // Only the direction is checked, not a return to the exact start.
        QVERIFY(down->value() < scrolled);
        // A sideways wheel scrolls across only.
        across->setValue(1000);
        const int height = down->value();
        // A negative horizontal angle must change the across value, with no check on its amount or
        // direction.
        sendWheel(area->viewport(), QPoint(-120, 0));
        QVERIFY(across->value() != 1000);
        QCOMPARE(down->value(), height);
    }
};

// QTEST_MAIN supplies the QApplication that widgets need. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstPictureView)
#include "tst_pictureview.moc"
