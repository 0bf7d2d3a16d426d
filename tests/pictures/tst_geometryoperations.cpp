/*
 * Exercises the geometry operations (flip, rotate, wave, resample, canvas resize and crop). Each
 * test builds a small picture from the fixtures, runs one operation and reads pixels back out of
 * the returned ImageResult. A good call must report ok() with an image, and bad input must instead
 * carry an error and a null image. Selection masks from the mask helpers limit flips and waves to
 * part of the picture, and sameOutside checks that pixels outside the mask stay untouched. Colour
 * sets gathered by colorsOf show where an operation may only move pixels and never blend them.
 */
#include "pictures/GeometryOperations.h"
#include "pictures/SelectionMasks.h"

#include "PictureFixtures.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <numbers>

// Registering the enums lets QTest::addColumn and QFETCH carry them as data-driven test columns.
Q_DECLARE_METATYPE(FlipDirection)
Q_DECLARE_METATYPE(ImageError)

namespace
{

// Two colours that are neither white nor each other, so one marked pixel or the uncovered fill can
// be found by exact comparison.
const QColor kMark(250, 10, 10);
const QColor kFill(0, 128, 255);

// Gathers every distinct pixel value. Duplicates collapse, so the set tells which colours occur
// but not how often.
QSet<QRgb> colorsOf(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

} // namespace

// Each private slot is one QTest case, and a slot with a _data twin runs once per row of that
// table.
class TestGeometryOperations : public QObject
{
    Q_OBJECT

private slots:
    void flipMovesAMarkedPixel_data()
    {
        QTest::addColumn<FlipDirection>("direction");
        QTest::addColumn<QPoint>("expected");
        // On a 7 x 6 picture the mark at (1, 1) goes to y = 6 - 1 - 1 = 4 when flipped vertically,
        // and to x = 7 - 1 - 1 = 5 when flipped horizontally.
        QTest::newRow("vertical") << FlipDirection::Vertical << QPoint(1, 4);
        QTest::newRow("horizontal") << FlipDirection::Horizontal << QPoint(5, 1);
    }

    void flipMovesAMarkedPixel()
    {
        QFETCH(FlipDirection, direction);
        QFETCH(QPoint, expected);
        QImage picture = solidPicture(7, 6, Qt::white);
        picture.setPixelColor(1, 1, kMark);
        const ImageResult result = flipPicture(picture, direction);
        QVERIFY(result.ok());
        QCOMPARE(result.image.size(), picture.size());
        QCOMPARE(result.image.pixelColor(expected), kMark);
        // The mark's old place must now hold white, so the pixel was moved and not copied.
        QCOMPARE(result.image.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(1, 1), kMark); // the input is not touched
    }

    void flipInsideASelection()
    {
        // The selection's rectangle (x 2..5) is mirrored in place; the rest stays.
        QImage picture = gradientPicture(10, 4);
        // The mask covers columns 2 to 5 on every row. A horizontal flip inside it maps column x
        // to 2 + 5 - x = 7 - x, which the loop below checks.
        const cv::Mat mask = rectangleMask(picture.size(), QPoint(2, 0), QPoint(6, 4));
        const ImageResult result = flipPicture(picture, FlipDirection::Horizontal, mask);
        QVERIFY(result.ok());
        QVERIFY(sameOutside(result.image, picture, mask));
        for (int x = 2; x < 6; ++x) {
            QCOMPARE(result.image.pixel(x, 1), picture.pixel(7 - x, 1));
        }
    }

    void quarterTurnsAreExact_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("mark");
        // A 6 x 4 picture with the mark at (1, 0), turned counter-clockwise.
        QTest::newRow("90") << 90.0 << QSize(4, 6) << QPoint(0, 4);
        // A counter-clockwise quarter turn sends (x, y) of a W x H picture to (y, W - 1 - x), so
        // (1, 0) becomes (0, 4). A half turn gives (W - 1 - x, H - 1 - y) = (4, 3), and three
        // quarters give (H - 1 - y, x) = (3, 1). Negative angles and angles past 360 must reduce
        // to these same turns.
        QTest::newRow("180") << 180.0 << QSize(6, 4) << QPoint(4, 3);
        QTest::newRow("270") << 270.0 << QSize(4, 6) << QPoint(3, 1);
        QTest::newRow("-90 is 270") << -90.0 << QSize(4, 6) << QPoint(3, 1);
        QTest::newRow("360") << 360.0 << QSize(6, 4) << QPoint(1, 0);
        QTest::newRow("450 is 90") << 450.0 << QSize(4, 6) << QPoint(0, 4);
    }

    void quarterTurnsAreExact()
    {
        QFETCH(double, degrees);
        QFETCH(QSize, size);
        QFETCH(QPoint, mark);
        QImage picture = solidPicture(6, 4, Qt::white);
        picture.setPixelColor(1, 0, kMark);
        const ImageResult result = rotatePicture(picture, degrees, kFill);
        QVERIFY(result.ok());
        // An exact quarter turn swaps width and height and leaves no corner uncovered, so kFill
        // must not appear anywhere.
        QCOMPARE(result.image.size(), size);
        QCOMPARE(result.image.pixelColor(mark), kMark);
        // Nothing uncovered, nothing lost: one mark, the rest white.
        QCOMPARE(colorsOf(result.image), QSet<QRgb>({kMark.rgb(), QColor(Qt::white).rgb()}));
    }

    void rotateByThirtyGrowsAndFillsTheCorners()
    {
        const int width = 60;
        const int height = 40;
        QImage picture = gradientPicture(width, height);
        const ImageResult result = rotatePicture(picture, 30, kFill);
        QVERIFY(result.ok());
        const double radians = 30 * std::numbers::pi / 180;
        // This is the bounding box of the turned 60 x 40 picture. 60 cos 30 + 40 sin 30 = 71.96
        // and 60 sin 30 + 40 cos 30 = 64.64, rounded up to a 72 x 65 canvas.
        const QSize grown(int(std::ceil(width * std::cos(radians) + height * std::sin(radians))),
                          int(std::ceil(width * std::sin(radians) + height * std::cos(radians))));
        QCOMPARE(result.image.size(), grown);
        const QImage& turned = result.image;
        const int right = turned.width() - 1;
        const int bottom = turned.height() - 1;
        // Each corner of the grown canvas lies outside the turned picture, so it must hold the
        // fill colour.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
            QCOMPARE(turned.pixelColor(corner), kFill);
        }
        // The centre of the canvas lies inside the turned picture, so it must be fully opaque.
        QCOMPARE(turned.pixelColor(turned.width() / 2, turned.height() / 2).alpha(), 255);

        // No antialiasing: every colour is the fill or one of the picture's.
        QSet<QRgb> allowed = colorsOf(picture);
        allowed.insert(kFill.rgb());
        // subtract leaves any colour that is not allowed. An empty remainder means no blended
        // pixel was made.
        QVERIFY(colorsOf(turned).subtract(allowed).isEmpty());
    }

    void rotateTurnsCounterClockwise()
    {
        // A red block at the top right of a 60 x 40 picture: turned counter-clockwise by 30
        // degrees its centre (25, -15 from the picture's centre) lands near (50, 7) of the
        // 72 x 65 canvas; clockwise it would land near (65, 32).
        QImage picture = solidPicture(60, 40, Qt::white);
        // Fills the 10 x 10 block at columns 50 to 59 and rows 0 to 9: 100 pixels whose centre is
        // (55, 5).
        for (int y = 0; y < 10; ++y) {
            for (int x = 50; x < 60; ++x) {
                picture.setPixelColor(x, y, kMark);
            }
        }
        const QImage turned = rotatePicture(picture, 30, kFill).image;
        // Averages the pixel centres (hence + 0.5) of every exact kMark pixel in the result, to
        // find where the block landed.
        double sumX = 0;
        double sumY = 0;
        int count = 0;
        for (int y = 0; y < turned.height(); ++y) {
            for (int x = 0; x < turned.width(); ++x) {
                if (turned.pixelColor(x, y) == kMark) {
                    sumX += x + 0.5;
                    sumY += y + 0.5;
                    ++count;
                }
            }
        }
        // Most of the 100 marked pixels must survive the turn unblended. Their centroid must lie
        // within 1.5 pixels of the counter-clockwise target, far from the clockwise one.
        QVERIFY(count > 80);
        QVERIFY(std::abs(sumX / count - 50.2) < 1.5);
        QVERIFY(std::abs(sumY / count - 7.5) < 1.5);
    }

    void rotateKeepsGreyForAGreyFill()
    {
        // A grey fill fits Grayscale8, so the result keeps that format. A coloured fill does not,
        // so the result becomes RGB32 and its corner shows the fill exactly.
        const QImage grey = solidPicture(10, 10, Qt::white, QImage::Format_Grayscale8);
        QCOMPARE(rotatePicture(grey, 45, QColor(90, 90, 90)).image.format(),
                 QImage::Format_Grayscale8);
        const ImageResult coloured = rotatePicture(grey, 45, kFill);
        QCOMPARE(coloured.image.format(), QImage::Format_RGB32);
        QCOMPARE(coloured.image.pixelColor(0, 0), kFill);
    }

    void waveMovesPixels()
    {
        const QImage picture = gradientPicture(40, 30);
        const ImageResult result = applyWave(picture);
        QVERIFY(result.ok());
        QCOMPARE(result.image.size(), picture.size());
        // Row 2 is pushed sideways by 10 sin(72 deg) = 9.51 columns (column 10 has no vertical
        // shift): red grows along x, so the red at (10, 2) is read between columns 19 and 20.
        const double sideways = 10 * std::sin(2 * std::numbers::pi * 2 / 10);
        // Interpolates red linearly between the two columns around x. At x = 19.51 it weights
        // column 19 by 0.49 and column 20 by 0.51.
        const auto interpolatedRed = [&](double x, int y) {
            const int left = int(x);
            const double part = x - left;
            return picture.pixelColor(left, y).red() * (1 - part) +
                   picture.pixelColor(left + 1, y).red() * part;
        };
        QVERIFY(std::abs(result.image.pixelColor(10, 2).red() - interpolatedRed(10 + sideways, 2)) <
                1.5);
        // Column 2 is pushed down the same 9.51 rows at row 5 (no sideways shift there): green
        // grows along y.
        const double up = picture.pixelColor(2, 14).green();
        const double down = picture.pixelColor(2, 15).green();
        // Row 5 + 9.51 = 14.51, so green is read between rows 14 and 15, with weight 0.51 on row
        // 15.
        const double part = sideways - 9;
        QVERIFY(std::abs(result.image.pixelColor(2, 5).green() - (up * (1 - part) + down * part)) <
                1.5);
        QVERIFY(result.image != picture);

        // With the first field 0 and a wavelength of 10 nothing moves, so the result must equal
        // the input exactly.
        const ImageResult still = applyWave(picture, WaveParameters{0, 10, 0, false});
        QVERIFY(still.ok());
        QCOMPARE(still.image, picture);
    }

    void waveInsideASelection()
    {
        const QImage picture = gradientPicture(40, 30);
        // Pixels outside the elliptical selection must match the input, while something inside it
        // must still change.
        const cv::Mat mask = ellipseMask(picture.size(), QPoint(20, 15), QPoint(36, 27));
        const ImageResult result = applyWave(picture, {}, mask);
        QVERIFY(result.ok());
        QVERIFY(sameOutside(result.image, picture, mask));
        QVERIFY(result.image != picture);
    }

    void resampleGivesTheSizeWithoutNewColours_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller") << QSize(13, 7);
        QTest::newRow("larger") << QSize(100, 81);
        QTest::newRow("one pixel") << QSize(1, 1);
        // The rows cover shrinking, enlarging, the one-pixel extreme, and unequal scales on the
        // two axes.
        QTest::newRow("stretched") << QSize(90, 5);
    }

    void resampleGivesTheSizeWithoutNewColours()
    {
        QFETCH(QSize, size);
        const QImage picture = gradientPicture(30, 20);
        const ImageResult result = resamplePicture(picture, size);
        QVERIFY(result.ok());
        QCOMPARE(result.image.size(), size);
        // Every output colour must already occur in the input, so resampling picks source pixels
        // instead of blending them.
        QVERIFY(colorsOf(result.image).subtract(colorsOf(picture)).isEmpty());
    }

    void resampleDoublingRepeatsPixels()
    {
        const QImage picture = gradientPicture(5, 4);
        const QImage doubled = resamplePicture(picture, QSize(10, 8)).image;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Doubling both sides makes output (x, y) read source (x / 2, y / 2) by integer
                // division, so each source pixel becomes a 2 x 2 block.
                QCOMPARE(doubled.pixel(x, y), picture.pixel(x / 2, y / 2));
            }
        }
    }

    void canvasKeepsThePictureTopLeft_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(30, 25);
        QTest::newRow("smaller") << QSize(5, 4);
        // Wider but lower grows the width and cuts the height in the same call.
        QTest::newRow("wider, lower") << QSize(30, 6);
    }

    void canvasKeepsThePictureTopLeft()
    {
        QFETCH(QSize, size);
        QImage picture = gradientPicture(12, 10, QImage::Format_ARGB32);
        // A half-transparent pixel shows the kept area is copied as is, alpha included, and not
        // blended with the fill.
        picture.setPixelColor(0, 0, QColor(1, 2, 3, 40));
        const ImageResult result = resizeCanvas(picture, size, kFill);
        QVERIFY(result.ok());
        QCOMPARE(result.image.size(), size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QColor expected =
                    x < 12 && y < 10 ? picture.pixelColor(x, y) : QColor(kFill.rgb());
                QCOMPARE(result.image.pixelColor(x, y), expected);
            }
        }
    }

    void cropGivesTheRectangle_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("kept");
        QTest::newRow("inside") << QRect(3, 2, 10, 5) << QRect(3, 2, 10, 5);
        // The request spans x -4 to 5 and y 15 to 64. Clipped to the 30 x 20 picture it keeps x 0
        // to 5 and y 15 to 19, a 6 x 5 rectangle.
        QTest::newRow("clipped") << QRect(-4, 15, 10, 50) << QRect(0, 15, 6, 5);
        QTest::newRow("whole") << QRect(0, 0, 30, 20) << QRect(0, 0, 30, 20);
    }

    void cropGivesTheRectangle()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, kept);
        const QImage picture = gradientPicture(30, 20);
        const ImageResult result = cropPicture(picture, rect);
        QVERIFY(result.ok());
        QCOMPARE(result.image, picture.copy(kept));
    }

    void badInputGivesErrors_data()
    {
        QTest::addColumn<QImage>("picture");
        // The operation number picks one call in run() below. Numbers 0 to 5 feed each operation a
        // null picture.
        QTest::addColumn<int>("operation");
        QTest::addColumn<ImageError>("error");
        const QImage good = gradientPicture(8, 8);
        const ImageError empty = ImageError::EmptyPicture;
        QTest::newRow("flip, null") << QImage() << 0 << empty;
        QTest::newRow("rotate, null") << QImage() << 1 << empty;
        QTest::newRow("wave, null") << QImage() << 2 << empty;
        QTest::newRow("resample, null") << QImage() << 3 << empty;
        QTest::newRow("canvas, null") << QImage() << 4 << empty;
        QTest::newRow("crop, null") << QImage() << 5 << empty;
        QTest::newRow("rotate by NaN") << good << 6 << ImageError::BadValue;
        QTest::newRow("resample to zero") << good << 7 << ImageError::BadSize;
        QTest::newRow("canvas too large") << good << 8 << ImageError::BadSize;
        // The 8 x 8 picture has no pixel in a rectangle starting at (20, 20), so nothing is left
        // to crop.
        QTest::newRow("crop outside") << good << 9 << ImageError::BadSize;
        QTest::newRow("wave of wavelength 0") << good << 10 << ImageError::BadValue;
        // A 4 x 4 mask does not match the 8 x 8 picture, and a three-channel mask is not a
        // single-channel selection.
        QTest::newRow("flip with a small mask") << good << 11 << ImageError::BadMask;
        QTest::newRow("wave with a colour mask") << good << 12 << ImageError::BadMask;
    }

    void badInputGivesErrors()
    {
        QFETCH(QImage, picture);
        QFETCH(int, operation);
        QFETCH(ImageError, error);
        // Dispatches on the row's number. Any number not listed, here 12, falls to the colour-mask
        // case.
        const auto run = [&]() -> ImageResult {
            switch (operation) {
            case 0:
                return flipPicture(picture, FlipDirection::Vertical);
            case 1:
                return rotatePicture(picture, 30, kFill);
            case 2:
                return applyWave(picture);
            case 3:
                return resamplePicture(picture, QSize(4, 4));
            case 4:
                return resizeCanvas(picture, QSize(4, 4), kFill);
            case 5:
                return cropPicture(picture, QRect(0, 0, 4, 4));
            case 6:
                return rotatePicture(picture, std::nan(""), kFill);
            case 7:
                return resamplePicture(picture, QSize(0, 10));
            case 8:
                return resizeCanvas(picture, QSize(10, kMaxPictureSide + 1), kFill);
            case 9:
                return cropPicture(picture, QRect(20, 20, 5, 5));
            case 10:
                return applyWave(picture, WaveParameters{10, 0, 0, false});
            case 11:
                return flipPicture(picture, FlipDirection::Vertical, cv::Mat(4, 4, CV_8UC1));
            default:
                return applyWave(picture, {}, cv::Mat(8, 8, CV_8UC3, cv::Scalar(255, 255, 255)));
            }
        };
        const ImageResult result = run();
        QCOMPARE(result.error, error);
        // Every failure must come with a null image, never a partial result.
        QVERIFY(result.image.isNull());
    }
};

QTEST_GUILESS_MAIN(TestGeometryOperations)
#include "tst_geometryoperations.moc"
