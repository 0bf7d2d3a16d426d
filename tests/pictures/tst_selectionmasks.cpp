#include "pictures/SelectionMasks.h"

#include "PictureFixtures.h"

#include <QTest>

#include <opencv2/core.hpp>

namespace
{

const QSize kPicture(40, 30);

bool selected(const cv::Mat& mask, int x, int y)
{
    return mask.at<uchar>(y, x) != 0;
}

} // namespace

class TestSelectionMasks : public QObject
{
    Q_OBJECT

private slots:
    void rectangleFromEitherCorner_data()
    {
        QTest::addColumn<QPoint>("down");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("down right") << QPoint(5, 4) << QPoint(15, 10) << QRect(5, 4, 10, 6);
        QTest::newRow("up left") << QPoint(15, 10) << QPoint(5, 4) << QRect(5, 4, 10, 6);
        QTest::newRow("past the picture") << QPoint(30, -5) << QPoint(60, 8) << QRect(30, 0, 10, 8);
        QTest::newRow("no width") << QPoint(5, 4) << QPoint(5, 20) << QRect();
        QTest::newRow("outside") << QPoint(50, 50) << QPoint(60, 60) << QRect();
    }

    void rectangleFromEitherCorner()
    {
        QFETCH(QPoint, down);
        QFETCH(QPoint, pointer);
        QFETCH(QRect, bounds);
        const cv::Mat mask = rectangleMask(kPicture, down, pointer);
        QCOMPARE(mask.type(), CV_8UC1);
        QCOMPARE(mask.cols, kPicture.width());
        QCOMPARE(mask.rows, kPicture.height());
        QCOMPARE(selectionBounds(mask), bounds);
        QCOMPARE(cv::countNonZero(mask), bounds.width() * bounds.height());
    }

    void ellipseIsDrawnFromItsCentre()
    {
        // Centre (20, 15), pointer 16 to the right and 10 down: 16 wide and 10 high.
        const cv::Mat mask = ellipseMask(kPicture, QPoint(20, 15), QPoint(36, 25));
        QCOMPARE(selectionBounds(mask), QRect(12, 10, 16, 10));
        QVERIFY(selected(mask, 19, 14) && selected(mask, 20, 15));
        QVERIFY(!selected(mask, 12, 10)); // the bounding box's corner is outside the ellipse
        QVERIFY(!selected(mask, 36, 25)); // so is the pointer
        // About pi / 4 of the bounding box.
        const double area = cv::countNonZero(mask);
        QVERIFY(std::abs(area - 3.14159 * 8 * 5) < 12);
        // Dragging up and to the left gives the same ellipse.
        QCOMPARE(cv::countNonZero(mask != ellipseMask(kPicture, QPoint(20, 15), QPoint(4, 5))), 0);
    }

    void roundedRectangleCutsItsCorners()
    {
        const cv::Mat rounded = roundedRectangleMask(kPicture, QPoint(2, 2), QPoint(38, 28));
        const cv::Mat square = rectangleMask(kPicture, QPoint(2, 2), QPoint(38, 28));
        QCOMPARE(selectionBounds(rounded), QRect(2, 2, 36, 26));
        // Only corner pixels are cut, and each corner loses the same number.
        const cv::Mat cut = square & ~rounded;
        QCOMPARE(cv::countNonZero(rounded & ~square), 0);
        const int perCorner = cv::countNonZero(cut(cv::Rect(0, 0, 20, 15)));
        // A quarter of (12.5^2 - pi/4 * 12.5^2) is about 33 pixels.
        QVERIFY2(perCorner > 25 && perCorner < 42, qPrintable(QString::number(perCorner)));
        QCOMPARE(cv::countNonZero(cut), 4 * perCorner);
        QVERIFY(!selected(rounded, 2, 2) && !selected(rounded, 37, 27));
        QVERIFY(selected(rounded, 14, 2) && selected(rounded, 2, 14)); // past the rounding
        // A rectangle narrower than the corner is rounded by half its side.
        const cv::Mat narrow = roundedRectangleMask(kPicture, QPoint(10, 2), QPoint(16, 28));
        QVERIFY(selected(narrow, 13, 15) && !selected(narrow, 10, 2));
    }

    void magicWandTakesSimilarColours()
    {
        // Left half reddish with small variations, a red stripe of the same hue beyond a blue
        // wall, the rest blue.
        QImage picture = solidPicture(kPicture.width(), kPicture.height(), Qt::blue);
        for (int y = 0; y < kPicture.height(); ++y) {
            for (int x = 0; x < 20; ++x) {
                picture.setPixelColor(x, y, QColor(200 + (x + y) % 10, 20, 20));
            }
            picture.setPixelColor(30, y, QColor(205, 20, 20));
        }
        const cv::Mat mask = magicWandMask(picture, QPoint(5, 5), 16);
        QCOMPARE(selectionBounds(mask), QRect(0, 0, 20, 30));
        QCOMPARE(cv::countNonZero(mask), 20 * 30); // every variation inside the tolerance
        QVERIFY(!selected(mask, 30, 5));           // similar but not connected

        // Tolerance 0 takes only the seed's exact colour.
        const cv::Mat exact = magicWandMask(picture, QPoint(0, 0), 0);
        QCOMPARE(cv::countNonZero(exact), 1);
        // A seed outside the picture selects nothing.
        QCOMPARE(cv::countNonZero(magicWandMask(picture, QPoint(-1, 3))), 0);
    }

    void magicWandOnGreyAndTransparentPictures()
    {
        QImage grey = solidPicture(10, 10, QColor(50, 50, 50), QImage::Format_Grayscale8);
        grey.setPixelColor(9, 9, QColor(250, 250, 250));
        QCOMPARE(cv::countNonZero(magicWandMask(grey, QPoint(0, 0), 10)), 99);
        QImage clear = solidPicture(10, 10, QColor(50, 50, 50, 0), QImage::Format_ARGB32);
        QCOMPARE(cv::countNonZero(magicWandMask(clear, QPoint(4, 4), 10)), 100);
    }

    void selectionMaskDispatchesShapes()
    {
        const QImage picture = solidPicture(kPicture.width(), kPicture.height(), Qt::white);
        const QPoint down(20, 15);
        const QPoint pointer(30, 25);
        const auto same = [](const cv::Mat& a, const cv::Mat& b) {
            return cv::countNonZero(a != b) == 0;
        };
        QVERIFY(same(selectionMask(SelectionShape::Rectangle, picture, down, pointer),
                     rectangleMask(kPicture, down, pointer)));
        QVERIFY(same(selectionMask(SelectionShape::Ellipse, picture, down, pointer),
                     ellipseMask(kPicture, down, pointer)));
        QVERIFY(same(selectionMask(SelectionShape::RoundedRectangle, picture, down, pointer),
                     roundedRectangleMask(kPicture, down, pointer)));
        QCOMPARE(cv::countNonZero(
                     selectionMask(SelectionShape::UserDraw, picture, QPoint(-5, -5), pointer)),
                 kPicture.width() * kPicture.height());
    }

    void emptyPictures()
    {
        QVERIFY(rectangleMask(QSize(), QPoint(0, 0), QPoint(5, 5)).empty());
        QVERIFY(ellipseMask(QSize(0, 10), QPoint(0, 0), QPoint(5, 5)).empty());
        QVERIFY(magicWandMask(QImage(), QPoint(0, 0)).empty());
        QVERIFY(selectionBounds(cv::Mat()).isNull());
    }
};

QTEST_GUILESS_MAIN(TestSelectionMasks)
#include "tst_selectionmasks.moc"
