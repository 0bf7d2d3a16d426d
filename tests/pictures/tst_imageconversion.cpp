/*
 * Checks the conversions between QImage and OpenCV Mat. matFromImage builds a Mat with channels in
 * blue, green, red order, and imageFromMat turns a Mat back into a picture. readView and writeView
 * wrap a picture's own pixel buffer without copying it. workingFormat and toWorkingFormat map any
 * QImage format onto the few formats those views accept.
 */
#include "pictures/ImageConversion.h"

#include "PictureFixtures.h"

#include <QTest>

// Lets QImage::Format travel through QTest data columns.
Q_DECLARE_METATYPE(QImage::Format)

class TestImageConversion : public QObject
{
    Q_OBJECT

private slots:
    void matFromImageOrdersChannels_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<int>("channels");
        // Width 5 leaves padding at the end of RGB888, BGR888 and Grayscale8 rows.
        QTest::newRow("RGB32") << QImage::Format_RGB32 << 4;
        QTest::newRow("ARGB32") << QImage::Format_ARGB32 << 4;
        QTest::newRow("RGB888") << QImage::Format_RGB888 << 3;
        QTest::newRow("BGR888") << QImage::Format_BGR888 << 3;
        QTest::newRow("Grayscale8") << QImage::Format_Grayscale8 << 1;
        QTest::newRow("Indexed8") << QImage::Format_Indexed8 << 4;
        QTest::newRow("premultiplied") << QImage::Format_ARGB32_Premultiplied << 4;
    }

    void matFromImageOrdersChannels()
    {
        QFETCH(QImage::Format, format);
        QFETCH(int, channels);
        QImage image = solidPicture(5, 3, Qt::black).convertToFormat(format);
        if (format == QImage::Format_Indexed8) {
            // Index 1 of the two-entry table is the marked colour; every other pixel keeps index
            // 0, black.
            image.setColorTable({qRgb(0, 0, 0), qRgb(200, 100, 50)});
            image.setPixel(2, 1, 1);
        } else {
            image.setPixelColor(2, 1, QColor(200, 100, 50));
        }
        // For Grayscale8 the stored grey level becomes red, green and blue alike, so comparing red
        // alone suffices below.
        const QColor expected = image.pixelColor(2, 1);

        const cv::Mat mat = matFromImage(image);
        QCOMPARE(mat.cols, 5);
        QCOMPARE(mat.rows, 3);
        QCOMPARE(mat.channels(), channels);
        // Row 1 starts at ptr(1), so column 2 is 2 * channels bytes further on. Mat channels run
        // blue, green, red.
        const uchar* pixel = mat.ptr<uchar>(1) + 2 * channels;
        if (channels == 1) {
            QCOMPARE(int(pixel[0]), expected.red());
        } else {
            QCOMPARE(int(pixel[0]), expected.blue());
            QCOMPARE(int(pixel[1]), expected.green());
            QCOMPARE(int(pixel[2]), expected.red());
        }
        // The first pixel of row 1 must be black; a row misread by its padding would shift other
        // bytes into it.
        QCOMPARE(int(mat.ptr<uchar>(1)[0]), 0);

        // Converting back must reproduce every pixel, so the round trip loses nothing for these
        // formats.
        const QImage back = imageFromMat(mat);
        QCOMPARE(back.size(), image.size());
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                QCOMPARE(back.pixelColor(x, y).rgb(), image.pixelColor(x, y).rgb());
            }
        }
    }

    void imageFromMatReadsStridedMats()
    {
        // A column range of a wider Mat: rows are not contiguous.
        cv::Mat wide(2, 6, CV_8UC3, cv::Scalar(0, 0, 0));
        // colRange(3, 6) keeps columns 3 to 5 with the parent's row step, so parent column 4
        // becomes column 1 of the slice.
        wide.at<cv::Vec3b>(1, 4) = cv::Vec3b(10, 20, 30); // B, G, R
        const QImage image = imageFromMat(wide.colRange(3, 6));
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(image.format(), QImage::Format_RGB888);
        // The Mat's blue, green, red bytes come out as a red, green, blue QColor.
        QCOMPARE(image.pixelColor(1, 1), QColor(30, 20, 10));
        QCOMPARE(image.pixelColor(0, 1), QColor(0, 0, 0));
    }

    void imageFromMatRefusesOtherTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("two channels") << CV_8UC2;
        QTest::newRow("16-bit") << CV_16UC3;
        QTest::newRow("float") << CV_32FC1;
    }

    void imageFromMatRefusesOtherTypes()
    {
        QFETCH(int, type);
        // Unsupported types and an empty Mat give a null image.
        QVERIFY(imageFromMat(cv::Mat(4, 4, type, cv::Scalar(0))).isNull());
        QVERIFY(imageFromMat(cv::Mat()).isNull());
    }

    void viewsShareThePixels()
    {
        const QImage original = solidPicture(4, 4, Qt::white);
        const cv::Mat read = readView(original);
        // The view points at the image's own bytes with the image's row stride, so no copy is
        // made.
        QCOMPARE(static_cast<const void*>(read.data),
                 static_cast<const void*>(original.constBits()));
        QCOMPARE(read.step[0], std::size_t(original.bytesPerLine()));

        // Writing through the view of a shared copy leaves the original alone.
        QImage copy = original;
        // Asking a shared QImage for writable bits detaches it first, so the view writes into
        // copy's own buffer.
        cv::Mat write = writeView(copy);
        // Vec4b holds blue, green, red, alpha, so this is opaque red.
        write.at<cv::Vec4b>(0, 0) = cv::Vec4b(0, 0, 255, 255);
        QCOMPARE(copy.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(original.pixelColor(0, 0), QColor(Qt::white));
    }

    void viewsNeedAWorkingFormat()
    {
        // RGB888 maps to BGR888, not to itself, so a view of it is refused, as is a view of a null
        // picture.
        QVERIFY(readView(solidPicture(4, 4, Qt::white, QImage::Format_RGB888)).empty());
        QVERIFY(readView(QImage()).empty());
        QImage null;
        QVERIFY(writeView(null).empty());
    }

    void workingFormats_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QImage::Format>("working");
        QTest::newRow("RGB32") << QImage::Format_RGB32 << QImage::Format_RGB32;
        QTest::newRow("ARGB32") << QImage::Format_ARGB32 << QImage::Format_ARGB32;
        // Each format maps onto one of RGB32, ARGB32, BGR888 or Grayscale8; premultiplied alpha is
        // undone into ARGB32.
        QTest::newRow("RGB888") << QImage::Format_RGB888 << QImage::Format_BGR888;
        QTest::newRow("Grayscale16") << QImage::Format_Grayscale16 << QImage::Format_Grayscale8;
        QTest::newRow("premultiplied")
            << QImage::Format_ARGB32_Premultiplied << QImage::Format_ARGB32;
        QTest::newRow("RGB16") << QImage::Format_RGB16 << QImage::Format_RGB32;
        QTest::newRow("mono") << QImage::Format_Mono << QImage::Format_RGB32;
    }

    void workingFormats()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QImage::Format, working);
        QCOMPARE(workingFormat(format), working);
        QCOMPARE(toWorkingFormat(solidPicture(3, 3, Qt::white, format)).format(), working);
    }

    void transparentPaletteKeepsAlpha()
    {
        QImage indexed(2, 2, QImage::Format_Indexed8);
        // Index 0 is fully transparent, so the palette carries alpha and the working format must
        // be ARGB32, not RGB32.
        indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0)});
        indexed.fill(0);
        const QImage working = toWorkingFormat(indexed);
        QCOMPARE(working.format(), QImage::Format_ARGB32);
        QCOMPARE(working.pixelColor(0, 0).alpha(), 0);
    }
};

QTEST_GUILESS_MAIN(TestImageConversion)
#include "tst_imageconversion.moc"
