/*
 * Tests blurring, median filtering, sharpening, noise removal and edge detection, with settings
 * given through ShenCastanParameters. filterNamed maps a row name to a lambda with fixed
 * arguments, and squarePicture builds a dark square on a light ground for the sharpening and edge
 * checks. The slots check how much noise each smoothing filter leaves, that the median filter
 * removes isolated pixels, edge overshoot after sharpening, and a two-valued edge map close to the
 * square's outline. Further slots check that alpha and format are kept, that masked filtering
 * changes only selected pixels and matches whole-picture filtering there, the error codes for bad
 * input and parameters, and pictures smaller than any filter window.
 */
#include "pictures/FilterOperations.h"
#include "pictures/SelectionMasks.h"

#include "PictureFixtures.h"

#include <QTest>

#include <functional>

namespace
{

using Filter = std::function<ImageResult(const QImage&, const cv::Mat&)>;

// Names are checked in turn. Anything else, including "edges", gets edge detection with default
// parameters.
Filter filterNamed(const QString& name)
{
    if (name == "blur") {
        return [](const QImage& p, const cv::Mat& m) {
            return blurPicture(p, 2, m);
        };
    }
    if (name == "median") {
        return [](const QImage& p, const cv::Mat& m) {
            return medianFilter(p, 5, m);
        };
    }
    if (name == "sharpen") {
        return [](const QImage& p, const cv::Mat& m) {
            return sharpenPicture(p, 10, 4, m);
        };
    }
    if (name == "remove noise") {
        return [](const QImage& p, const cv::Mat& m) {
            return removeNoise(p, 20, m);
        };
    }
    return [](const QImage& p, const cv::Mat& m) {
        return detectEdges(p, {}, m);
    };
}

// A dark square on a light background.
QImage squarePicture(int side, QRect square, QImage::Format format = QImage::Format_RGB32)
{
    // QRect's right() and bottom() are inclusive, hence the <= in both loops. The square is 40 and
    // the background 200 in every channel.
    QImage picture = solidPicture(side, side, QColor(200, 200, 200), format);
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            picture.setPixelColor(x, y, QColor(40, 40, 40));
        }
    }
    return picture;
}

} // namespace

class TestFilterOperations : public QObject
{
    Q_OBJECT

private slots:
    void smoothingReducesNoise_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<double>("mostLeft"); // the deviation left, as a fraction of before
        // Each filter has its own bound: blur must leave under half the deviation, median under a
        // tenth, and noise removal under 0.3.
        QTest::newRow("blur") << "blur" << 0.5;
        QTest::newRow("median") << "median" << 0.1;
        QTest::newRow("remove noise") << "remove noise" << 0.3;
    }

    void smoothingReducesNoise()
    {
        QFETCH(QString, filter);
        QFETCH(double, mostLeft);
        const QImage noisy = noisyPicture(64, 48, 128, 0.15);
        // The deviation is measured around 128, the same value passed to noisyPicture, both before
        // and after filtering.
        const double before = deviationFrom(noisy, 128);
        const ImageResult result = filterNamed(filter)(noisy, {});
        QVERIFY(result.ok());
        QCOMPARE(result.image.size(), noisy.size());
        const double after = deviationFrom(result.image, 128);
        QVERIFY2(after < before * mostLeft,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    }

    void medianRemovesSalt()
    {
        QImage salted = solidPicture(20, 20, QColor(90, 90, 90));
        // Each salt pixel, including the one in the corner at (0, 19), is at most 1 of 25 values
        // in a 5-by-5 window, so the median is the background. The result must match a clean
        // picture exactly.
        for (const QPoint p : {QPoint(3, 3), QPoint(10, 4), QPoint(15, 15), QPoint(0, 19)}) {
            salted.setPixelColor(p, Qt::white);
        }
        salted.setPixelColor(7, 12, Qt::black);
        const ImageResult result = medianFilter(salted, 5);
        QVERIFY(result.ok());
        QCOMPARE(result.image, solidPicture(20, 20, QColor(90, 90, 90)));
    }

    void sharpenRaisesEdgeContrast()
    {
        // Across the square's left edge the dark side gets darker and the light side lighter;
        // flat areas far from edges stay.
        const QImage picture = squarePicture(40, QRect(20, 0, 20, 40));
        const ImageResult result = sharpenPicture(picture, 10, 4);
        QVERIFY(result.ok());
        QVERIFY(result.image.pixelColor(19, 20).red() > 200);
        QVERIFY(result.image.pixelColor(20, 20).red() < 40);
        // Columns 5 and 34 lie 15 and 14 pixels from that edge and must keep their exact values,
        // 200 and 40.
        QCOMPARE(result.image.pixelColor(5, 20).red(), 200);
        QCOMPARE(result.image.pixelColor(34, 20).red(), 40);
    }

    void edgesFollowTheSquareBorder()
    {
        // The square covers x and y from 16 to 47.
        const QRect square(16, 16, 32, 32);
        const ImageResult result = detectEdges(squarePicture(64, square));
        QVERIFY(result.ok());
        const QImage& edges = result.image;
        int onBorder = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int value = edges.pixelColor(x, y).red();
                QVERIFY(value == 0 || value == 255);
                if (value == 0) {
                    continue;
                }
                // Every edge pixel lies within one pixel of the square's outline.
                const bool nearOutline = square.adjusted(-1, -1, 1, 1).contains(x, y) &&
                                         !square.adjusted(1, 1, -1, -1).contains(x, y);
                QVERIFY2(nearOutline, qPrintable(QStringLiteral("edge at %1, %2").arg(x).arg(y)));
                ++onBorder;
            }
        }
        // The outline is found nearly all the way round (corners may be cut).
        QVERIFY2(onBorder >= 4 * 30 - 8, qPrintable(QString::number(onBorder)));
        // Sides are found in full: every row of the left side has an edge pixel.
        for (int y = square.top() + 2; y <= square.bottom() - 2; ++y) {
            const bool found = edges.pixelColor(square.left() - 1, y).red() == 255 ||
                               edges.pixelColor(square.left(), y).red() == 255;
            QVERIFY2(found, qPrintable(QString::number(y)));
        }
    }

    void edgesKeepAlphaAndFormat()
    {
        QImage picture = squarePicture(32, QRect(8, 8, 16, 16), QImage::Format_ARGB32);
        picture.setPixelColor(0, 0, QColor(200, 200, 200, 30));
        const ImageResult result = detectEdges(picture);
        QVERIFY(result.ok());
        QCOMPARE(result.image.format(), QImage::Format_ARGB32);
        QCOMPARE(result.image.pixelColor(0, 0).alpha(), 30);
        // (16, 16) is the centre of the 8-to-23 square, far from its outline, so it must be black:
        // non-edge pixels come out black.
        QCOMPARE(result.image.pixelColor(16, 16), QColor(Qt::black));
    }

    void filtersChangeOnlyTheSelection_data()
    {
        QTest::addColumn<QString>("filter");
        for (const char* name : {"blur", "median", "sharpen", "remove noise", "edges"}) {
            QTest::newRow(name) << name;
        }
    }

    void filtersChangeOnlyTheSelection()
    {
        QFETCH(QString, filter);
        const QImage picture = noisyPicture(48, 40, 100, 0.3);
        // The sample points below are asserted to lie inside this rounded rectangle before they
        // are compared.
        const cv::Mat mask = roundedRectangleMask(picture.size(), QPoint(8, 6), QPoint(40, 34));
        const ImageResult result = filterNamed(filter)(picture, mask);
        QVERIFY(result.ok());
        QVERIFY(sameOutside(result.image, picture, mask));
        QVERIFY(result.image != picture);

        // Inside, the result is that of the whole-picture filter: selected pixels see their
        // real neighbours. (OpenCV's fixed-point paths may round a value the other way when the
        // filtered area is narrower.)
        const QImage whole = filterNamed(filter)(picture, {}).image;
        // The samples sit near the left, middle and right of the selection and near its top, where
        // a filter window reaches past the mask.
        for (const QPoint p : {QPoint(9, 20), QPoint(24, 20), QPoint(39, 20), QPoint(24, 7)}) {
            QVERIFY(mask.at<uchar>(p.y(), p.x()) != 0);
            if (filter != "edges") { // edge thresholds depend on the area examined
                QVERIFY(closeColors(result.image.pixelColor(p), whole.pixelColor(p), 1));
            }
        }
    }

    void badInputGivesErrors_data()
    {
        QTest::addColumn<QString>("filter");
        for (const char* name : {"blur", "median", "sharpen", "remove noise", "edges"}) {
            QTest::newRow(name) << name;
        }
    }

    void badInputGivesErrors()
    {
        QFETCH(QString, filter);
        const Filter run = filterNamed(filter);
        QCOMPARE(run(QImage(), {}).error, ImageError::EmptyPicture);
        const QImage picture = noisyPicture(8, 8, 100, 0.5);
        // The first mask is 8 rows by 9 columns against an 8-by-8 picture. The second has the
        // right size but a float type. Both must be rejected.
        QCOMPARE(run(picture, cv::Mat(8, 9, CV_8UC1)).error, ImageError::BadMask);
        QCOMPARE(run(picture, cv::Mat(8, 8, CV_32FC1)).error, ImageError::BadMask);
    }

    void parametersOutOfRange()
    {
        const QImage picture = noisyPicture(8, 8, 100, 0.5);
        QCOMPARE(blurPicture(picture, 0).error, ImageError::BadValue);
        QCOMPARE(medianFilter(picture, 4).error, ImageError::BadValue);
        QCOMPARE(sharpenPicture(picture, 0, 4).error, ImageError::BadValue);
        QCOMPARE(sharpenPicture(picture, 10, 51).error, ImageError::BadValue);
        QCOMPARE(removeNoise(picture, 0).error, ImageError::BadValue);
        // Each of these two parameter sets must be rejected. They differ from each other in the
        // first and third fields.
        QCOMPARE(detectEdges(picture, ShenCastanParameters{1.0, 0.9, 7, 0, true}).error,
                 ImageError::BadValue);
        QCOMPARE(detectEdges(picture, ShenCastanParameters{0.99, 0.9, 6, 0, true}).error,
                 ImageError::BadValue);
    }

    void smallestPictures()
    {
        // One pixel and one row: every filter copes with windows larger than the picture.
        for (const QSize size : {QSize(1, 1), QSize(7, 1)}) {
            for (const char* name : {"blur", "median", "sharpen", "remove noise", "edges"}) {
                const ImageResult result =
                    filterNamed(name)(solidPicture(size.width(), size.height(), Qt::gray), {});
                QVERIFY2(result.ok(), name);
                QCOMPARE(result.image.size(), size);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestFilterOperations)
#include "tst_filteroperations.moc"
