/*
 * Tests the colour operations and the colour counting on small fixture pictures. operationNamed
 * maps a row name to a lambda that calls one operation with fixed arguments, so the data-driven
 * slots can run every entry of kOperations through the same checks. Those checks cover exact pixel
 * results in three formats, exact identity at neutral settings, the slider extremes, alpha
 * retention, grey input, confinement to a mask, and the error codes for out-of-range values, empty
 * pictures and mismatched masks. The last slot checks unique and reported colour counts and the
 * text built from the reported one.
 */
#include "pictures/ColorCount.h"
#include "pictures/ColorOperations.h"
#include "pictures/SelectionMasks.h"

#include "PictureFixtures.h"

#include <QTest>

#include <functional>

// Registers ImageError with Qt's meta-type system, so it can be held in a QVariant alongside the
// other test data types.
Q_DECLARE_METATYPE(ImageError)

namespace
{

using Operation = std::function<ImageResult(const QImage&, const cv::Mat&)>;

// Each colour operation with typical values, by name.
Operation operationNamed(const QString& name)
{
    // Names are compared one at a time and the first match wins, so the strings here must match
    // kOperations and the row names exactly.
    if (name == "fill") {
        return [](const QImage& p, const cv::Mat& m) {
            return fillPicture(p, Qt::yellow, m);
        };
    }
    if (name == "red eye") {
        return [](const QImage& p, const cv::Mat& m) {
            return removeRedEye(p, m);
        };
    }
    if (name == "invert") {
        return [](const QImage& p, const cv::Mat& m) {
            return invertColors(p, m);
        };
    }
    if (name == "brightness") {
        return [](const QImage& p, const cv::Mat& m) {
            return brightenPicture(p, m);
        };
    }
    if (name == "contrast") {
        return [](const QImage& p, const cv::Mat& m) {
            return adjustContrast(p, 50, m);
        };
    }
    if (name == "hue") {
        return [](const QImage& p, const cv::Mat& m) {
            return adjustHsl(p, 120, 0, 0, m);
        };
    }
    if (name == "saturation") {
        return [](const QImage& p, const cv::Mat& m) {
            return adjustHsl(p, 0, -50, 0, m);
        };
    }
    if (name == "luminosity") {
        return [](const QImage& p, const cv::Mat& m) {
            return adjustHsl(p, 0, 0, 40, m);
        };
    }
    if (name == "intensity") {
        return [](const QImage& p, const cv::Mat& m) {
            return stretchIntensity(p, 60, 0, -60, m);
        };
    }
    if (name == "gamma") {
        return [](const QImage& p, const cv::Mat& m) {
            return gammaCorrect(p, 2, m);
        };
    }
    // Any name not matched above falls through to grey conversion, including "grey" itself, so a
    // misspelt name quietly tests convertToGray instead of failing.
    return [](const QImage& p, const cv::Mat& m) {
        return convertToGray(p, m);
    };
}

// The eleven names that drive alphaIsKept, operationsChangeOnlyTheSelection and
// emptyPicturesAndBadMasks, so a new operation needs an entry both here and in operationNamed.
const char* const kOperations[] = {"fill",      "red eye", "invert",     "brightness",
                                   "contrast",  "hue",     "saturation", "luminosity",
                                   "intensity", "gamma",   "grey"};

} // namespace

class TestColorOperations : public QObject
{
    Q_OBJECT

private slots:
    void pixelResults_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QColor>("before");
        QTest::addColumn<QColor>("after");
        QTest::newRow("fill") << "fill" << QColor(1, 2, 3) << QColor(Qt::yellow);
        QTest::newRow("invert") << "invert" << QColor(0, 100, 255) << QColor(255, 155, 0);
        // The expected values fit a factor of 1.1 with clamping: 100 becomes 110, 200 becomes 220,
        // and 240 would give 264, which is clamped to 255.
        QTest::newRow("brightness")
            << "brightness" << QColor(100, 200, 240) << QColor(110, 220, 255);
        // Contrast 50: distance from 127.5 times 1.5.
        QTest::newRow("contrast") << "contrast" << QColor(27, 128, 228) << QColor(0, 128, 255);
        QTest::newRow("hue +120: red to green") << "hue" << QColor(255, 0, 0) << QColor(0, 255, 0);
        QTest::newRow("hue +120: green to blue") << "hue" << QColor(0, 200, 0) << QColor(0, 0, 200);
        // A grey has no hue to rotate, so a 120-degree shift must leave it exactly as it was.
        QTest::newRow("hue of grey") << "hue" << QColor(90, 90, 90) << QColor(90, 90, 90);
        // S 1 -> 0.5 at L 0.5: channels 0.75 and 0.25.
        QTest::newRow("saturation") << "saturation" << QColor(255, 0, 0) << QColor(191, 64, 64);
        // L 0.5 -> 0.7 at S 1: channels 1 and 0.4.
        QTest::newRow("luminosity") << "luminosity" << QColor(255, 0, 0) << QColor(255, 102, 102);
        // Red +60: 0..195 onto 0..255; blue -60: 60..255 onto 0..255; green as it was.
        QTest::newRow("intensity") << "intensity" << QColor(100, 100, 100) << QColor(131, 100, 52);
        // Gamma 2: 255 (v / 255)^(1 / 2).
        QTest::newRow("gamma") << "gamma" << QColor(0, 64, 255) << QColor(0, 128, 255);
        // 0.299 * 255 = 76.2, which rounds to 76 in all three channels.
        QTest::newRow("grey") << "grey" << QColor(255, 0, 0) << QColor(76, 76, 76);
        // The expected red, 50, is the mean of the green and blue channels (40 and 60).
        QTest::newRow("red eye, red") << "red eye" << QColor(200, 40, 60) << QColor(50, 40, 60);
        // A skin tone and a dark red are both expected to come back unchanged, so only strongly
        // red pixels count for the red-eye operation.
        QTest::newRow("red eye, skin")
            << "red eye" << QColor(220, 160, 130) << QColor(220, 160, 130);
        QTest::newRow("red eye, dark red") << "red eye" << QColor(50, 5, 5) << QColor(50, 5, 5);
    }

    void pixelResults()
    {
        QFETCH(QString, operation);
        QFETCH(QColor, before);
        QFETCH(QColor, after);
        // The same expected colour must come out of 32-bit, 32-bit-with-alpha and packed 24-bit
        // RGB888 input.
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
            // The mask is empty here and the pixel is still expected to change, so an empty mask
            // means the whole picture is processed.
            const ImageResult result =
                operationNamed(operation)(solidPicture(3, 2, before, format), {});
            QVERIFY(result.ok());
            QCOMPARE(result.image.size(), QSize(3, 2));
            // Pixel (2, 1) is the last pixel of the last row, so its value depends on the
            // operation reaching the end of every row.
            QCOMPARE(result.image.pixelColor(2, 1), after);
        }
    }

    void neutralValuesChangeNothing()
    {
        const QImage picture = gradientPicture(16, 16);
        // Exact equality is required: each identity setting must return every pixel bit for bit,
        // with no rounding drift.
        QCOMPARE(adjustContrast(picture, 0).image, picture);
        QCOMPARE(adjustHsl(picture, 0, 0, 0).image, picture);
        QCOMPARE(stretchIntensity(picture, 0, 0, 0).image, picture);
        QCOMPARE(gammaCorrect(picture, 1).image, picture);
        QCOMPARE(scaleChannels(picture, 1, 1, 1).image, picture);
        // Inversion is its own inverse, so applying it twice must give back the original exactly.
        QCOMPARE(invertColors(invertColors(picture).image).image, picture);
    }

    void extremesOfTheTrackBar()
    {
        const QImage picture = gradientPicture(16, 16);
        // Saturation -100 must make every pixel grey, and luminosity -100 and +100 must make every
        // pixel pure black and pure white.
        const QImage grey = adjustHsl(picture, 0, -100, 0).image;
        const QImage black = adjustHsl(picture, 0, 0, -100).image;
        const QImage white = adjustHsl(picture, 0, 0, 100).image;
        // A hue shift of +180 followed by -180 goes round the full circle. Rounding through HSL is
        // allowed up to 2 per channel.
        const QImage fullCircle = adjustHsl(adjustHsl(picture, 180, 0, 0).image, -180, 0, 0).image;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QColor g = grey.pixelColor(x, y);
                QVERIFY(g.red() == g.green() && g.green() == g.blue());
                QCOMPARE(black.pixelColor(x, y), QColor(Qt::black));
                QCOMPARE(white.pixelColor(x, y), QColor(Qt::white));
                QVERIFY(closeColors(fullCircle.pixelColor(x, y), picture.pixelColor(x, y), 2));
            }
        }
    }

    void greyHasEqualChannels()
    {
        // ARGB32 input is used to check that grey conversion keeps the input format instead of
        // switching to a grey format.
        const QImage picture = gradientPicture(20, 10, QImage::Format_ARGB32);
        const ImageResult result = convertToGray(picture);
        QVERIFY(result.ok());
        QCOMPARE(result.image.format(), QImage::Format_ARGB32);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                const QColor c = result.image.pixelColor(x, y);
                QVERIFY(c.red() == c.green() && c.green() == c.blue());
                const QColor was = picture.pixelColor(x, y);
                const double luminance =
                    0.299 * was.red() + 0.587 * was.green() + 0.114 * was.blue();
                // The grey level must be within 1 of the luma weighting 0.299, 0.587 and 0.114 of
                // the original channels.
                QVERIFY(std::abs(c.red() - luminance) <= 1);
            }
        }
    }

    void alphaIsKept_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* name : kOperations) {
            QTest::newRow(name) << name;
        }
    }

    void alphaIsKept()
    {
        QFETCH(QString, operation);
        // The alpha of 77 must survive every operation, including fill, which replaces the colour.
        const QImage picture = solidPicture(4, 4, QColor(200, 50, 50, 77), QImage::Format_ARGB32);
        const ImageResult result = operationNamed(operation)(picture, {});
        QVERIFY(result.ok());
        QCOMPARE(result.image.pixelColor(1, 1).alpha(), 77);
    }

    void greyPictures()
    {
        const QImage grey = solidPicture(4, 4, QColor(100, 100, 100), QImage::Format_Grayscale8);
        // Operations that keep grey grey keep the format; colour ones give RGB32.
        const ImageResult inverted = invertColors(grey);
        QCOMPARE(inverted.image.format(), QImage::Format_Grayscale8);
        // Inverting 100 gives 255 - 100 = 155, and the result stays Grayscale8.
        QCOMPARE(inverted.image.pixelColor(0, 0), QColor(155, 155, 155));
        const ImageResult reddened = stretchIntensity(grey, 60, 0, 0);
        QCOMPARE(reddened.image.format(), QImage::Format_RGB32);
        // Stretching red maps 0..195 onto 0..255, so 100 * 255 / 195 = 130.8 rounds to 131. Green
        // and blue stay at 100, which makes the pixel coloured and the output RGB32.
        QCOMPARE(reddened.image.pixelColor(0, 0), QColor(131, 100, 100));
        const ImageResult filled = fillPicture(grey, Qt::red);
        QCOMPARE(filled.image.pixelColor(0, 0), QColor(Qt::red));
    }

    void operationsChangeOnlyTheSelection_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* name : kOperations) {
            QTest::newRow(name) << name;
        }
    }

    void operationsChangeOnlyTheSelection()
    {
        QFETCH(QString, operation);
        QImage picture = gradientPicture(30, 20);
        // Red-eye needs reddish pixels: a red band across the picture.
        for (int x = 0; x < 30; ++x) {
            picture.setPixelColor(x, 10, QColor(210, 30, 40));
        }
        // The ellipse spans (15, 10) to (25, 18), so it covers part of the red band on row 10 and
        // part of the gradient.
        const cv::Mat mask = ellipseMask(picture.size(), QPoint(15, 10), QPoint(25, 18));
        const ImageResult result = operationNamed(operation)(picture, mask);
        QVERIFY(result.ok());
        // sameOutside catches changes leaking past the mask. The inequality on the next line makes
        // an operation that changes nothing fail too.
        QVERIFY(sameOutside(result.image, picture, mask));
        QVERIFY(result.image != picture);
    }

    void redEyeChangesOnlyRedPixelsInside()
    {
        QImage picture = solidPicture(20, 10, QColor(220, 170, 140)); // skin
        // Columns 3 and 16 fall outside the rectangle from x 6 to 14, while 9 and 10 fall inside.
        // Only the inside pair is expected to change.
        for (const int x : {3, 9, 10, 16}) {
            picture.setPixelColor(x, 5, QColor(200, 30, 30));
        }
        const cv::Mat mask = rectangleMask(picture.size(), QPoint(6, 0), QPoint(14, 10));
        const ImageResult result = removeRedEye(picture, mask);
        QVERIFY(result.ok());
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool changes = y == 5 && (x == 9 || x == 10);
                // A red pixel of (200, 30, 30) is expected to become (30, 30, 30), and every other
                // pixel, skin or red, must stay as it was.
                const QColor expected = changes ? QColor(30, 30, 30) : picture.pixelColor(x, y);
                QCOMPARE(result.image.pixelColor(x, y), expected);
            }
        }
    }

    void valuesOutOfRange_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("contrast 101") << 0;
        QTest::newRow("contrast -1") << 1;
        QTest::newRow("hue 181") << 2;
        QTest::newRow("saturation -101") << 3;
        QTest::newRow("luminosity 101") << 4;
        QTest::newRow("intensity 256") << 5;
        QTest::newRow("gamma 0") << 6;
        QTest::newRow("gamma 51") << 7;
        QTest::newRow("factor -1") << 8;
        QTest::newRow("invalid fill colour") << 9;
    }

    void valuesOutOfRange()
    {
        QFETCH(int, which);
        const QImage p = gradientPicture(4, 4);
        // All ten calls run for every row, and the row's index picks the one to check, so this
        // order must match the row order in valuesOutOfRange_data.
        const ImageResult results[] = {
            adjustContrast(p, 101),   adjustContrast(p, -1),   adjustHsl(p, 181, 0, 0),
            adjustHsl(p, 0, -101, 0), adjustHsl(p, 0, 0, 101), stretchIntensity(p, 0, 256, 0),
            gammaCorrect(p, 0),       gammaCorrect(p, 51),     scaleChannels(p, 1, -1, 1),
            fillPicture(p, QColor()),
        };
        QCOMPARE(results[which].error, ImageError::BadValue);
        // A rejected value must also give a null image, not a partial result.
        QVERIFY(results[which].image.isNull());
    }

    void emptyPicturesAndBadMasks_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* name : kOperations) {
            QTest::newRow(name) << name;
        }
    }

    void emptyPicturesAndBadMasks()
    {
        QFETCH(QString, operation);
        const Operation run = operationNamed(operation);
        // A null image and a zero-width image must both report EmptyPicture.
        QCOMPARE(run(QImage(), {}).error, ImageError::EmptyPicture);
        QCOMPARE(run(QImage(0, 5, QImage::Format_RGB32), {}).error, ImageError::EmptyPicture);
        // The mask has 5 rows against a 4-row picture, so only its size is wrong, and BadMask is
        // expected.
        QCOMPARE(run(gradientPicture(4, 4), cv::Mat(5, 4, CV_8UC1)).error, ImageError::BadMask);
    }

    void colourCount_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<qint64>("unique");
        // reported follows the format: it is 2 for a one-bit picture even when one colour is used,
        // 0 for the grey and 16-bit rows, and equals unique in the other rows here.
        QTest::addColumn<qint64>("reported");
        QImage four = solidPicture(10, 10, Qt::white);
        four.setPixelColor(1, 1, Qt::red);
        four.setPixelColor(2, 2, QColor(0, 0, 1));
        // Two pixels share (0, 0, 1), so white, red and two near-blacks make four unique colours.
        four.setPixelColor(3, 3, QColor(0, 0, 1));
        four.setPixelColor(4, 4, QColor(1, 0, 0));
        QTest::newRow("true colour") << four << qint64(4) << qint64(4);
        QTest::newRow("RGB888") << four.convertToFormat(QImage::Format_RGB888) << qint64(4)
                                << qint64(4);
        // Alpha is not part of the colour.
        QImage alpha = solidPicture(4, 4, QColor(10, 20, 30, 255), QImage::Format_ARGB32);
        alpha.setPixelColor(0, 0, QColor(10, 20, 30, 100));
        QTest::newRow("alpha ignored") << alpha << qint64(1) << qint64(1);
        QImage mono(16, 16, QImage::Format_Mono);
        mono.fill(0);
        QTest::newRow("two-colour, one used") << mono << qint64(1) << qint64(2);
        QImage grey = solidPicture(4, 4, QColor(9, 9, 9), QImage::Format_Grayscale8);
        grey.setPixelColor(1, 1, QColor(200, 200, 200));
        grey.setPixelColor(2, 2, QColor(201, 201, 201));
        // Three grey levels are counted as unique colours, but a grey picture reports 0.
        QTest::newRow("grey") << grey << qint64(3) << qint64(0);
        QTest::newRow("indexed") << four.convertToFormat(QImage::Format_Indexed8) << qint64(4)
                                 << qint64(4);
        // 5 bits of blue and of red: (0, 0, 1) and (1, 0, 0) both become black.
        QTest::newRow("16-bit") << four.convertToFormat(QImage::Format_RGB16) << qint64(3)
                                << qint64(0);
        // A null picture gives 0 for both counts.
        QTest::newRow("null") << QImage() << qint64(0) << qint64(0);
        QTest::newRow("every colour once") << [] {
            // 4096 * 4096 = 2^24 pixels, and y * 4096 + x gives each one a different 24-bit value,
            // so every RGB colour appears exactly once.
            QImage all(4096, 4096, QImage::Format_RGB32);
            for (int y = 0; y < 4096; ++y) {
                auto* row = reinterpret_cast<QRgb*>(all.scanLine(y));
                for (int x = 0; x < 4096; ++x) {
                    // 0xFF000000 sets full alpha, and the low 24 bits carry the colour.
                    row[x] = 0xFF000000u | QRgb(y * 4096 + x);
                }
            }
            return all;
        }() << (qint64(1) << 24) << (qint64(1) << 24);
    }

    void colourCount()
    {
        QFETCH(QImage, picture);
        QFETCH(qint64, unique);
        QFETCH(qint64, reported);
        QCOMPARE(uniqueColorCount(picture), unique);
        QCOMPARE(reportedColorCount(picture), reported);
        // The text must carry the reported count, not the unique one.
        QCOMPARE(colorCountText(picture),
                 QStringLiteral("Image Total Number of Colors - %1").arg(reported));
    }
};

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestColorOperations)
#include "tst_coloroperations.moc"
