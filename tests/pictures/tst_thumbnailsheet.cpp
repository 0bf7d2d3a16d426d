// What the thumbnail sheet shows and how: thumbnail sizes, columns, the files of a folder by
// their masks, and the colour depth of the shown thumbnails.
#include "pictures/ColorDepth.h"
#include "pictures/ThumbnailSheet.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace
{

// Converts to ARGB32 first so that indexed, 16-bit and 32-bit results are counted as the same kind
// of value, then collects the distinct pixels.
QSet<QRgb> coloursOf(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(argb.pixel(x, y));
    }
    return colours;
}

// Many colours: a gradient over the whole cube.
QImage rainbow()
{
    // Red follows x, green y and blue x + y, each scaled to reach 255 at (95, 63), where x + y is
    // 158. Since x and y map to distinct red and green values, every pixel has its own colour: 96
    // x 64 = 6144 colours, black at (0, 0) and white at (95, 63).
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 95, y * 255 / 63, (x + y) * 255 / 158));
    }
    return image;
}

} // namespace

class TstThumbnailSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Names are sorted as the file list sorts them, by the locale's rules: numbers by value
        // need a locale other than C.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Rows show 40 pixels per centimetre rounded to the nearest pixel (1.23 gives 49.2, so 49;
    // 1.24 gives 49.6, so 50), clamped to 20..200. Zero, negative and NaN input give the smallest
    // size.
    void thumbnailSizesComeFromCentimetres_data()
    {
        QTest::addColumn<double>("centimetres");
        QTest::addColumn<int>("pixels");
        QTest::newRow("2.2 cm") << 2.2 << 88;
        QTest::newRow("rounded down") << 1.23 << 49;
        QTest::newRow("rounded up") << 1.24 << 50;
        QTest::newRow("smallest") << 0.5 << 20;
        QTest::newRow("largest") << 5.0 << 200;
        QTest::newRow("zero") << 0.0 << 20;
        QTest::newRow("negative") << -3.0 << 20;
        QTest::newRow("too large") << 100.0 << 200;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 20;
    }

    void thumbnailSizesComeFromCentimetres()
    {
        QFETCH(double, centimetres);
        QFETCH(int, pixels);
        QCOMPARE(thumbnailPixels(centimetres), pixels);
    }

    // Rows show at least one column for any width, including a zero view or thumbnail width. They
    // also show counts below the plain quotient: 800 / 88 gives 8, 840 / 88 gives 9, and an exact
    // 440 / 88 = 5 gives 4.
    void columnsFollowTheViewWidth_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<int>("thumbnailWidth");
        QTest::addColumn<int>("columns");
        QTest::newRow("800 / 88 = 9.1") << 800 << 88 << 8;
        QTest::newRow("840 / 88 = 9.5") << 840 << 88 << 9;
        QTest::newRow("exact") << 440 << 88 << 4;
        QTest::newRow("one thumbnail wide") << 130 << 88 << 1;
        QTest::newRow("narrower than one") << 40 << 88 << 1;
        QTest::newRow("no width") << 0 << 88 << 1;
        QTest::newRow("no thumbnail width") << 800 << 0 << 1;
    }

    void columnsFollowTheViewWidth()
    {
        QFETCH(int, viewWidth);
        QFETCH(int, thumbnailWidth);
        QFETCH(int, columns);
        QCOMPARE(thumbnailColumns(viewWidth, thumbnailWidth), columns);
    }

    // Masks are separated by semicolons, trimmed and matched without regard to case. Results are
    // sorted case-insensitively with numbers by value (img9 before img10), hidden files included.
    // "*.*" and no mask both give every file with a dot in its name, so README and Makefile never
    // appear, and ZIP archives stay out even under "*.ZIP".
    void filesAreChosenByMaskAndExtension_data()
    {
        QTest::addColumn<QString>("masks");
        QTest::addColumn<QStringList>("names");
        const QStringList all{".hidden.jpg", "A.JPG",     "b.jpg",     "c.Png",
                              "img9.jpg",    "img10.jpg", "notes.txt", "trailing."};
        QTest::newRow("one mask") << "*.JPG"
                                  << QStringList{".hidden.jpg", "A.JPG", "b.jpg", "img9.jpg",
                                                 "img10.jpg"};
        QTest::newRow("two masks") << "*.PNG;*.TXT" << QStringList{"c.Png", "notes.txt"};
        QTest::newRow("blanks around a mask")
            << "*.PNG; *.TXT " << QStringList{"c.Png", "notes.txt"};
        QTest::newRow("a name pattern") << "img?.jpg;b*" << QStringList{"b.jpg", "img9.jpg"};
        QTest::newRow("every file") << "*.*" << all;
        QTest::newRow("no mask") << "" << all;
        QTest::newRow("ZIP files never") << "*.ZIP" << QStringList();
        QTest::newRow("nothing matches") << "*.GIF" << QStringList();
    }

    void filesAreChosenByMaskAndExtension()
    {
        QFETCH(QString, masks);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        // Files are created in an order unlike the expected one, so the comparison also checks the
        // sorting.
        for (const char* name :
             {"b.jpg", "A.JPG", "c.Png", "img10.jpg", "img9.jpg", ".hidden.jpg", "notes.txt",
              "trailing.", "archive.zip", "OLD.ZIP", "README", "Makefile"})
            writeTestFile(dir, QLatin1String(name), "x");
        // Folders are no files, whatever their name.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
        QStringList expected;
        for (const QString& name : std::as_const(names))
            expected << dir.filePath(name);
        // The result holds full paths, so the expected names are joined to the folder.
        QCOMPARE(thumbnailFiles(dir.path(), masks), expected);
    }

    void aFolderOfOnlyAZipArchiveGivesNothing()
    {
        QTemporaryDir dir;
        writeTestFile(dir, QStringLiteral("pictures.zip"), "PK");
        // A folder that does not exist also gives an empty list.
        QVERIFY(thumbnailFiles(dir.path(), QStringLiteral("*.*")).isEmpty());
        QVERIFY(
            thumbnailFiles(dir.filePath(QStringLiteral("none")), QStringLiteral("*.*")).isEmpty());
    }

    // Rows give the format and the most distinct colours for each depth. 1 to 8 bits give an
    // indexed image of at most 2^bits colours, 16 bits give RGB16, and 24, 32 or no depth (0) keep
    // RGB32 with all 6144 rainbow colours.
    void colourDepthIsApplied_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("mostColours");
        QTest::newRow("1 bit") << 1 << int(QImage::Format_Indexed8) << 2;
        QTest::newRow("2 bits") << 2 << int(QImage::Format_Indexed8) << 4;
        QTest::newRow("4 bits") << 4 << int(QImage::Format_Indexed8) << 16;
        QTest::newRow("8 bits") << 8 << int(QImage::Format_Indexed8) << 256;
        QTest::newRow("16 bits") << 16 << int(QImage::Format_RGB16) << 65536;
        QTest::newRow("24 bits") << 24 << int(QImage::Format_RGB32) << 96 * 64;
        QTest::newRow("32 bits") << 32 << int(QImage::Format_RGB32) << 96 * 64;
        QTest::newRow("none chosen") << 0 << int(QImage::Format_RGB32) << 96 * 64;
    }

    void colourDepthIsApplied()
    {
        QFETCH(int, bits);
        QFETCH(int, format);
        QFETCH(int, mostColours);
        const QImage picture = rainbow();
        const QImage reduced = reduceColorDepth(picture, bits);
        QCOMPARE(reduced.size(), picture.size());
        QCOMPARE(int(reduced.format()), format);
        const qsizetype colours = coloursOf(reduced).size();
        QVERIFY2(colours <= mostColours, qPrintable(QString::number(colours)));
        // Every depth keeps the picture recognisable: its colours spread the way they did.
        if (bits >= 2 || bits <= 0) {
            // One bit is left out of this check. From two bits on, and with no reduction, at least
            // four colours remain, and the black and white corners stay dark and light.
            QVERIFY(colours >= std::min(mostColours, 4));
            const QRgb corner = reduced.pixel(0, 0);
            const QRgb far = reduced.pixel(95, 63);
            QVERIFY(qGray(corner) < 80);
            QVERIFY(qGray(far) > 170);
        }
        if (bits > 0 && bits <= 8) {
            // Every pixel lies near its own colour.
            for (const QPoint p : {QPoint(10, 10), QPoint(50, 30), QPoint(90, 60)}) {
                const QColor was = picture.pixelColor(p);
                const QColor now = reduced.pixelColor(p);
                // The distance is the sum of the channel differences, at most 765. The limit
                // shrinks from 400 at 1 bit to 240 at 2 bits and 80 at 4 and 8 bits.
                const int distance = std::abs(was.red() - now.red()) +
                                     std::abs(was.green() - now.green()) +
                                     std::abs(was.blue() - now.blue());
                QVERIFY2(distance <= (bits == 1   ? 400
                                      : bits == 2 ? 240
                                                  : 80),
                         qPrintable(QString::number(distance)));
            }
        }
    }

    void fewColoursSurviveExactly()
    {
        // Each 4 x 4 quadrant gets one colour: (x / 4) + 2 * (y / 4) picks red top left, green top
        // right, blue bottom left and near white bottom right. Two bits allow exactly four
        // colours, so every pixel must come back unchanged.
        QImage four(8, 8, QImage::Format_RGB32);
        const QList<QRgb> colours{qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200),
                                  qRgb(250, 250, 250)};
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                four.setPixel(x, y, colours[(x / 4) + 2 * (y / 4)]);
        }
        const QImage reduced = reduceColorDepth(four, 2);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                QCOMPARE(reduced.pixel(x, y), four.pixel(x, y));
        }
    }

    void transparencyKeepsAColourOfItsOwn()
    {
        // The top five rows are opaque red and the rest transparent. At 1 bit the two colours must
        // be fully transparent and the exact red.
        QImage picture(10, 10, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 10; ++x)
                picture.setPixel(x, y, qRgba(255, 0, 0, 255));
        }
        const QImage reduced = reduceColorDepth(picture, 1);
        QCOMPARE(qAlpha(reduced.pixel(2, 8)), 0);
        QCOMPARE(reduced.pixel(2, 2), qRgba(255, 0, 0, 255));
        // A null image comes back null.
        QVERIFY(reduceColorDepth(QImage(), 4).isNull());
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication; colour reduction here needs no GUI
// application.
QTEST_GUILESS_MAIN(TstThumbnailSheet)
#include "tst_thumbnailsheet.moc"
