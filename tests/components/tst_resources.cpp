// The pictures the program ships: icons built into it and the button pictures of its folder.

#include "components/TImageList.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The size every icon is rendered at; verifyDrawn's thresholds derive from it.
constexpr int iconSize = 24;
constexpr int buttonPictureSize = 24;
// Magenta. The button pictures must carry it at their bottom-left pixel, and
// TImageList::buttonPicture must turn it transparent.
const QRgb keyColour = qRgb(0xff, 0x00, 0xff);

QImage render(const QIcon& icon)
{
    // Converting to ARGB32 gives every rendering the same format, so qAlpha and whole-image
    // comparisons do not depend on how the pixmap stores its pixels.
    return icon.pixmap(iconSize, iconSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels at least half covered by the drawing.
int paintedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) >= 128 ? 1 : 0;
    return count;
}

// The bit count field of a Windows bitmap's information header; -1 when it cannot be read.
int bitsPerPixel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The 14-byte file header starts with "BM". The information header follows, and its 16-bit
    // little-endian bit count sits 14 bytes into it, at file offset 28, so 30 bytes reach past it.
    // For example, the bytes 0x18 0x00 read as 24.
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM"))
        return -1;
    return quint8(header.at(28)) | quint8(header.at(29)) << 8;
}

// A drawing that rendered: not empty, and not a filled square either.
void verifyDrawn(const QImage& image)
{
    QCOMPARE(image.size(), QSize(iconSize, iconSize));
    const int painted = paintedPixels(image);
    // 24 × 24 = 576 pixels, so more than 576 / 20 = 28 must be painted, and fewer than all 576.
    QVERIFY2(painted > iconSize * iconSize / 20, "the drawing is (nearly) empty");
    QVERIFY2(painted < iconSize * iconSize, "the drawing covers the whole square");
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void toolIcons_data();
    void toolIcons();
    void unknownToolIconIsEmpty_data();
    void unknownToolIconIsEmpty();
    void programIcon();
    void mainImages_data();
    void mainImages();
    void buttonPictures_data();
    void buttonPictures();
    void keyColourTransparency_data();
    void keyColourTransparency();
    void unreadableButtonPicture_data();
    void unreadableButtonPicture();
};

void TestResources::toolIcons_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"open", "find", "next", "stop", "save", "print", "close", "cascade",
                             "tile", "help", "email", "internet", "options", "colors"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestResources::toolIcons()
{
    QFETCH(QString, name);
    // A null icon would mean the name is unknown; a non-null one must also render a real drawing
    // at 24 × 24.
    const QIcon icon = TImageList::toolIcon(name);
    QVERIFY(!icon.isNull());
    verifyDrawn(render(icon));
}

void TestResources::unknownToolIconIsEmpty_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("unknown") << QStringLiteral("no-such-icon");
    // Lookup is by exact bare name only: another case, a file suffix or any path form gives a null
    // icon.
    QTest::newRow("wrong case") << QStringLiteral("Open");
    QTest::newRow("with suffix") << QStringLiteral("open.svg");
    QTest::newRow("path") << QStringLiteral("../icons/open");
    QTest::newRow("folder") << QStringLiteral("/open");
}

void TestResources::unknownToolIconIsEmpty()
{
    QFETCH(QString, name);
    QVERIFY(TImageList::toolIcon(name).isNull());
}

void TestResources::programIcon()
{
    // Checking the resource first tells a missing resource apart from a lookup in
    // TImageList::programIcon that fails to find it.
    QVERIFY(!QIcon(QStringLiteral(":/icons/vvi.svg")).isNull());
    const QIcon icon = TImageList::programIcon();
    QVERIFY(!icon.isNull());
    verifyDrawn(render(icon));
}

void TestResources::mainImages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected"); // icon name, empty for no image

    // Indexes map to named icons in the :/icons resource. Indexes in the gaps between them, such
    // as 6, 7, 9, 80, 82 and 84, and indexes out of range, such as -1 and 1000, must give a null
    // icon.
    QTest::newRow("0 folder") << 0 << "folder";
    QTest::newRow("1 picture") << 1 << "picture";
    QTest::newRow("2 video") << 2 << "video";
    QTest::newRow("3 sound") << 3 << "sound";
    QTest::newRow("4 text") << 4 << "text";
    QTest::newRow("5 day") << 5 << "day";
    QTest::newRow("8 today") << 8 << "today";
    QTest::newRow("47 thumbnails") << 47 << "thumbnails";
    QTest::newRow("81 continuous play on") << 81 << "repeat-on";
    QTest::newRow("83 continuous play off") << 83 << "repeat-off";

    // addRow formats the row name printf-style, for example "46 none".
    for (int index : {-1, 6, 7, 9, 46, 48, 80, 82, 84, 1000})
        QTest::addRow("%d none", index) << index << QString();
}

void TestResources::mainImages()
{
    QFETCH(int, index);
    QFETCH(QString, expected);

    const QIcon icon = TImageList::mainImage(index);
    if (expected.isEmpty()) {
        QVERIFY(icon.isNull());
        return;
    }
    QVERIFY(!icon.isNull());
    const QImage image = render(icon);
    verifyDrawn(image);
    // Rendered at the same size, the image must match the resource icon named in the row pixel for
    // pixel, so an index mapped to the wrong picture fails even when the picture itself renders.
    QCOMPARE(image, render(QIcon(QStringLiteral(":/icons/%1.svg").arg(expected))));
}

void TestResources::buttonPictures_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"search16_h.bmp", "Stop.bmp", "Sound.Bmp", "Undo.Bmp", "Undo3.Bmp",
                             "ETIRER.BMP", "Video.BMP"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestResources::buttonPictures()
{
    QFETCH(QString, name);
    const QString path = QDir(QStringLiteral(VVI_BUTTON_PICTURE_DIR)).filePath(name);
    // The exact spelling matters: the program folder may be on a case-sensitive file system.
    QVERIFY2(QDir(QStringLiteral(VVI_BUTTON_PICTURE_DIR)).entryList(QDir::Files).contains(name),
             qPrintable(path));

    QImageReader reader(path);
    // Deciding the format by content, not by suffix, makes a file named .bmp that holds another
    // format fail the next check.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage picture = reader.read();
    QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(picture.size(), QSize(buttonPictureSize, buttonPictureSize));
    // The pictures must be plain 24-bit bitmaps with no alpha channel, so any transparency can
    // only come from the key colour at the bottom-left pixel.
    QVERIFY(!picture.hasAlphaChannel());
    QCOMPARE(bitsPerPixel(path), 24);
    QCOMPARE(picture.pixel(0, picture.height() - 1), keyColour);

    // Loaded as a button picture, the key colour is gone and the drawing remains.
    const QImage shown = render(TImageList::buttonPicture(path));
    // Zero alpha at the bottom-left corner shows the key colour was removed, and verifyDrawn shows
    // the rest of the drawing is still there.
    QCOMPARE(qAlpha(shown.pixel(0, shown.height() - 1)), 0);
    verifyDrawn(shown);
}

void TestResources::keyColourTransparency_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QColor>("key");

    QTest::newRow("bmp magenta") << "bmp" << QColor(Qt::magenta);
    // Olive checks a key other than magenta, and the png row checks a format other than bitmap
    // with no alpha channel.
    QTest::newRow("bmp olive") << "bmp" << QColor(0x80, 0x80, 0x00);
    QTest::newRow("png without alpha") << "png" << QColor(Qt::white);
}

void TestResources::keyColourTransparency()
{
    QFETCH(QString, format);
    QFETCH(QColor, key);

    // A 4 x 3 picture: key colour on the left half, a drawing colour on the right half.
    const QRgb paint = qRgb(0x20, 0x40, 0x60);
    // RGB32 has no alpha, so any transparency in the result must come from buttonPicture.
    QImage picture(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < 2 ? key.rgb() : paint);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picture.") + format);
    QVERIFY(picture.save(path, qPrintable(format)));

    const QIcon icon = TImageList::buttonPicture(path);
    QVERIFY(!icon.isNull());
    // Asking for the picture's own size avoids scaling, which could blend the key and drawing
    // colours at the border between x = 1 and x = 2.
    const QImage shown =
        icon.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), picture.size());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The left two columns must be fully transparent, and the right two must keep the
            // drawing colour exactly, including its full alpha from qRgb.
            if (x < 2)
                QCOMPARE(qAlpha(shown.pixel(x, y)), 0);
            else
                QCOMPARE(shown.pixel(x, y), paint);
        }
    }
}

void TestResources::unreadableButtonPicture_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: the file is not created

    QTest::newRow("missing") << QByteArray();
    // Starts with the bitmap signature but has no valid header after it.
    QTest::newRow("not a picture") << QByteArray("BM this is no bitmap");
    // The explicit length 6 keeps the embedded zero bytes, which the const char* constructor would
    // stop at.
    QTest::newRow("truncated header") << QByteArray("BM\x36\x00\x00\x00", 6);
}

void TestResources::unreadableButtonPicture()
{
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("broken.bmp"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // write returns the number of bytes written, so a short write fails here rather than
        // producing an unintended test case.
        QCOMPARE(file.write(content), content.size());
    }
    // Each case, whether missing, not a picture or truncated, must give a null icon rather than a
    // partly read picture.
    QVERIFY(TImageList::buttonPicture(path).isNull());
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
