// What the file properties window tells about a picture file: bits per pixel, colour count,
// orientation estimate, size, resolution and format name, read from generated files.
#include "pictures/OrientationEstimate.h"
#include "pictures/PictureFacts.h"

#include "HandmadePictures.h"
#include "PictureSamples.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace
{

// Every row of factsOfAPicture, the handmade Dr. Halo and EPS samples included, must read back at
// this width and height, since the test compares facts.width and facts.height with these two
// constants.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Divides by 0.0254 metres per inch and rounds to a whole number, the unit QImage keeps resolution
// in: 300 dpi gives 300 / 0.0254 = 11811.02, kept as 11811, and 72 dpi gives 2834.6, kept as 2835.
int dotsPerMetre(int dpi)
{
    return int(std::lround(dpi / 0.0254));
}

// The image arrives by value, so the resolutions are set on this copy and the caller's picture
// keeps its own.
QImage withResolution(QImage image, int dpiX, int dpiY)
{
    image.setDotsPerMeterX(dotsPerMetre(dpiX));
    image.setDotsPerMeterY(dotsPerMetre(dpiY));
    return image;
}

// A picture of `format` filled with the first colour, with a stripe of each further colour.
QImage striped(QImage::Format format, const QList<QColor>& colours)
{
    // The stripes are single full-height columns at x = 4, 8, 12 and so on, one for each further
    // colour; three colours give a first-colour background with stripes at 4 and 8, three distinct
    // colours in all, and 40 columns leave room for at most nine further colours.
    QImage image(kWidth, kHeight, format);
    // The list needs at least one colour, as the background is its first entry; a single colour
    // gives a flat picture with no stripes, as the JPEG row uses.
    image.fill(colours.first());
    for (qsizetype i = 1; i < colours.size(); ++i) {
        for (int y = 0; y < kHeight; ++y)
            image.setPixelColor(int(i) * 4, y, colours[i]);
    }
    return image;
}

// Builds an 8-bit palette picture whose table holds exactly colourCount entries and whose pixels
// cycle through them by column, x % colourCount; with 5 the columns run 0, 1, 2, 3, 4, 0 and on,
// and the entries are (0, 255, 100), (40, 215, 100), (80, 175, 100), (120, 135, 100) and (160, 95,
// 100). colourCount must be at least 1, as it is the divisor.
QImage palettePicture(int colourCount)
{
    QImage image(kWidth, kHeight, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colourCount; ++i)
        table << qRgb(40 * i, 255 - 40 * i, 100);
    image.setColorTable(table);
    // Every pixel is set, so each table entry appears in the picture and the table size matches
    // the number of colours in use.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, uint(x % colourCount));
    }
    return image;
}

// Builds a 1-bit picture with a black and a white entry: the top 15 of the 30 rows are white and
// the rest black, so both entries are used.
QImage twoColourPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // On a mono image fill takes a table index, so 0 paints everything black before the top half
    // is set to index 1.
    image.fill(0);
    for (int y = 0; y < kHeight / 2; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, 1);
    }
    return image;
}

// Encodes through QImageWriter into memory; when the writer fails, for example because no plugin
// for the format is installed, the result is an empty array, which factsOfAPicture rejects before
// it reads anything.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

// A white page with dark bars like lines of text running across it.
QImage textPage(int width, int height)
{
    // Draws a white page with bars 30 pixels wide and 6 high, 37 pixels apart across and 16 apart
    // down, kept between a tenth and nine tenths of each side; a 600 × 800 page gets 40 rows, at y
    // = 80, 96 and on to 704, each of 13 bars at x = 60, 97 and on to 504, so the dark runs lie
    // across the page with white gaps between the rows.
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // A row is drawn only while the whole bar, y + 6, stays above nine tenths of the height.
    for (int y = height / 10; y + 6 < height * 9 / 10; y += 16) {
        // Words: short bars with gaps, as a line of text has.
        for (int x = width / 10; x < width * 9 / 10; x += 37)
            painter.fillRect(x, y, 30, 6, Qt::black);
    }
    return page;
}

// Turns the picture by 90 degrees, so a 600 × 800 page becomes 800 × 600 with its bars running
// down; the orientation tests expect 90 for such pictures.
QImage turned(const QImage& image)
{
    return image.transformed(QTransform().rotate(90));
}

} // namespace

// Each case writes the bytes of its row into mDir, which lasts for the whole run and is removed
// with the test object.
class TstPictureFacts : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;

    // Writes bytes as name inside mDir and returns the full path; a failed write aborts the whole
    // run with qFatal, since every later step of the case would read a file that isn't there.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = mDir.filePath(name);
        if (!samples::writeBytes(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // If the temporary folder could not be made, the run stops here before any case writes into
    // it.
    void initTestCase() { QVERIFY(mDir.isValid()); }

    // Each row names a file, gives its bytes and lists the facts readPictureFacts must report; the
    // grey and the 16-bit rows expect a colour count of 0 although their pictures hold two and
    // three colours.
    void factsOfAPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("bits");
        QTest::addColumn<qint64>("colours");
        QTest::addColumn<QString>("format");
        // Resolutions the file declares; 0 where it declares none (not checked).
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");

        const QList<QColor> three{QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200)};
        // Different horizontal and vertical resolutions, 300 and 150, so facts that swap the two
        // axes fail.
        QTest::newRow("two colours")
            << "mono.png" << encoded(withResolution(twoColourPicture(), 300, 150), "png") << 1
            << qint64(2) << "PNG" << 300 << 150;
        QTest::newRow("palette of five") << "palette.png" << encoded(palettePicture(5), "png") << 8
                                         << qint64(5) << "PNG" << 0 << 0;
        QTest::newRow("grey") << "grey.png"
                              << encoded(striped(QImage::Format_Grayscale8,
                                                 {QColor(10, 10, 10), QColor(200, 200, 200)}),
                                         "png")
                              << 8 << qint64(0) << "PNG" << 0 << 0;
        // An RGB32 picture is stored four bytes a pixel, but the row expects 24 bits, the PNG
        // holding three channels.
        QTest::newRow("true colour")
            << "rgb.png"
            << encoded(withResolution(striped(QImage::Format_RGB32, three), 72, 72), "png") << 24
            << qint64(3) << "PNG" << 72 << 72;
        // Only the middle colour gets alpha 100, so the picture keeps three distinct colours while
        // part of it is see-through.
        QList<QColor> seeThrough = three;
        seeThrough[1].setAlpha(100);
        QTest::newRow("with alpha")
            << "argb.png" << encoded(striped(QImage::Format_ARGB32, seeThrough), "png") << 32
            << qint64(3) << "PNG" << 0 << 0;
        // RGBX64 becomes a PNG of three 16-bit colour channels, 3 × 16 = 48 bits a pixel.
        QTest::newRow("16 bits a channel")
            << "deep.png" << encoded(striped(QImage::Format_RGBX64, three), "png") << 48
            << qint64(0) << "PNG" << 0 << 0;
        // A flat grey survives the compression unchanged: one colour.
        QTest::newRow("jpeg") << "flat.jpg"
                              << encoded(withResolution(
                                             striped(QImage::Format_RGB32, {QColor(128, 128, 128)}),
                                             96, 120),
                                         "jpeg")
                              << 24 << qint64(1) << "JPEG" << 96 << 120;
        QTest::newRow("bmp") << "rgb.bmp" << encoded(striped(QImage::Format_RGB32, three), "bmp")
                             << 24 << qint64(3) << "BMP" << 0 << 0;
        // The picture library reads this one; the sample is in two grey levels.
        QTest::newRow("dr halo") << "sample.cut" << handmade::cut() << 24 << qint64(2) << "Dr. Halo"
                                 << 0 << 0;
        // Shown by its TIFF preview, named as what the file is.
        QTest::newRow("eps with a preview")
            << "sample.eps"
            << handmade::epsWithPreview(encoded(striped(QImage::Format_RGB32, three), "tiff")) << 24
            << qint64(3) << "EPS" << 0 << 0;
    }
    // Writes the row's bytes under its file name, reads the facts from that file and compares
    // each; width and height are compared with kWidth and kHeight for every row.
    void factsOfAPicture()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, bits);
        QFETCH(qint64, colours);
        QFETCH(QString, format);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        // An empty row means the encoder failed, which is reported here rather than as a read
        // error further on.
        QVERIFY(!bytes.isEmpty());
        const TPictureFacts facts = readPictureFacts(write(name, bytes));
        QVERIFY2(facts.ok(), qPrintable(facts.error));
        QCOMPARE(facts.bitsPerPixel, bits);
        QCOMPARE(facts.colorCount, colours);
        QCOMPARE(facts.format, format);
        QCOMPARE(facts.width, kWidth);
        QCOMPARE(facts.height, kHeight);
        // Rows with dpiX 0 skip both resolution checks, dpiY included.
        if (dpiX) {
            QCOMPARE(facts.dpiX, dpiX);
            QCOMPARE(facts.dpiY, dpiY);
        }
    }

    // Rows give the bits that carry a pixel's colour, not the bits it is stored in: RGB32 and
    // RGBX8888 take 32 bits of storage but expect 24.
    void bitsPerPixelByPixelFormat_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<int>("bits");
        QTest::newRow("mono") << QImage::Format_Mono << 1;
        QTest::newRow("mono lsb") << QImage::Format_MonoLSB << 1;
        QTest::newRow("indexed") << QImage::Format_Indexed8 << 8;
        QTest::newRow("grey") << QImage::Format_Grayscale8 << 8;
        QTest::newRow("grey 16") << QImage::Format_Grayscale16 << 16;
        QTest::newRow("rgb32: the fourth byte holds nothing") << QImage::Format_RGB32 << 24;
        QTest::newRow("argb32") << QImage::Format_ARGB32 << 32;
        QTest::newRow("rgb888") << QImage::Format_RGB888 << 24;
        QTest::newRow("rgb16") << QImage::Format_RGB16 << 16;
        QTest::newRow("rgbx8888") << QImage::Format_RGBX8888 << 24;
        QTest::newRow("rgba64") << QImage::Format_RGBA64 << 64;
    }
    // Only the format matters, so the 4 × 4 pixels are left unset; an Indexed8 QImage starts with
    // an empty colour table and is given a one-entry table here.
    void bitsPerPixelByPixelFormat()
    {
        QFETCH(QImage::Format, format);
        QFETCH(int, bits);
        QImage image(4, 4, format);
        if (format == QImage::Format_Indexed8)
            image.setColorTable({qRgb(0, 0, 0)});
        QCOMPARE(pictureBitsPerPixel(image), bits);
        // A null image has no format to go by and must give 0; this is checked again in every row.
        QCOMPARE(pictureBitsPerPixel(QImage()), 0);
    }

    // Tall and wide pages of bars must come out as 0 upright and as 90 when turned; a flat grey
    // picture and a null image have nothing to judge by and expect 0.
    void orientationOfTheContent_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("degrees");
        QTest::newRow("lines across a page") << textPage(600, 800) << 0;
        QTest::newRow("the page on its side") << turned(textPage(600, 800)) << 90;
        QTest::newRow("lines across a wide page") << textPage(900, 500) << 0;
        QTest::newRow("a wide page on its side") << turned(textPage(900, 500)) << 90;
        // Reduced before it is looked at.
        QTest::newRow("a large page on its side") << turned(textPage(2400, 3200)) << 90;
        QImage blank(300, 200, QImage::Format_RGB32);
        blank.fill(Qt::gray);
        QTest::newRow("nothing to go by") << blank << 0;
        QTest::newRow("null") << QImage() << 0;
    }
    // Calls estimateOrientation on the picture directly, with no file in between.
    void orientationOfTheContent()
    {
        QFETCH(QImage, picture);
        QFETCH(int, degrees);
        QCOMPARE(estimateOrientation(picture), degrees);
    }

    // The same estimate reached through files: two 300 × 400 PNG pages, each of 20 rows of 7 bars,
    // one of them turned, must give facts.orientation 0 and 90.
    void orientationOfAFile()
    {
        const QString page = write(QStringLiteral("page.png"), encoded(textPage(300, 400), "png"));
        const QString side =
            write(QStringLiteral("side.png"), encoded(turned(textPage(300, 400)), "png"));
        QCOMPARE(readPictureFacts(page).orientation, 0);
        QCOMPARE(readPictureFacts(side).orientation, 90);
    }

    // Three ways for a path to hold no picture: text named .jpg, an empty file, and an empty name,
    // for which no file is written at all.
    void aFileThatIsNoPictureSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << "notes.jpg" << QByteArray("just some words\n");
        QTest::newRow("empty") << "empty.png" << QByteArray();
        QTest::newRow("missing") << "" << QByteArray();
    }
    void aFileThatIsNoPictureSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // An empty name leads to missing.png in mDir, which no row creates, so the read meets a
        // path that does not exist.
        const QString path =
            name.isEmpty() ? mDir.filePath(QStringLiteral("missing.png")) : write(name, bytes);
        const TPictureFacts facts = readPictureFacts(path);
        // A failed read must carry an error text and leave the facts empty: width 0 and no format
        // name.
        QVERIFY(!facts.ok());
        QVERIFY(!facts.error.isEmpty());
        QCOMPARE(facts.width, 0);
        QCOMPARE(facts.format, QString());
    }
};

QTEST_GUILESS_MAIN(TstPictureFacts)
#include "tst_picturefacts.moc"
