/*
 * Tests the picture writer: the table of save formats and the dialog filters built from it,
 * picking a format from a path's extension, adding a default extension, writing a sample picture
 * in each format and reading it back, turning the inverted JPEG setting into an encoder quality,
 * and keeping an existing file when a write fails. Format numbers are positions in
 * pictureSaveFormats(), in the order of the filter string checked in formatTable: 0 JPEG, 2 TIFF,
 * 4 PNG, 5 and 6 the two bitmaps, 14 DCX. Each _data function feeds rows to the test of the same
 * name through QFETCH.
 */
#include "PictureSamples.h"

#include "pictures/PictureReader.h"
#include "pictures/PictureWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using samples::Colours;
// Registering Colours with the meta-type system lets it be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(samples::Colours)

namespace
{

// The first value of the luminance quantisation table of a JPEG file: libjpeg scales its
// standard table (which starts with 16) by the quality, so quality 91 gives 3 and quality 50
// gives 16. -1 when there is no table.
int firstLuminanceQuantiser(const QByteArray& jpeg)
{
    // Starts after the two-byte start-of-image marker and walks the marker segments; each step
    // needs four bytes from `at` on for the marker and its big-endian length.
    for (qsizetype at = 2; at + 4 < jpeg.size();) {
        // A byte other than 0xFF where a marker should start means the walk has left the marker
        // segments, so no table was found.
        if (quint8(jpeg[at]) != 0xFF)
            return -1;
        const quint8 marker = quint8(jpeg[at + 1]);
        // The length counts its own two bytes, so a segment at 2 with length 16 puts the next
        // marker at 2 + 2 + 16 = 20.
        const int length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        // 0xDB marks a quantisation table; the low four bits of the byte after the length pick the
        // table, and table 0 is the luminance one, whose first entry follows at at + 5.
        if (marker == 0xDB && at + 5 < jpeg.size() && (quint8(jpeg[at + 4]) & 0x0F) == 0)
            return quint8(jpeg[at + 5]);
        at += 2 + length;
    }
    return -1;
}

} // namespace

class TestPictureWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { preparePictureReading(); }

    void formatTable();
    void formatOfPath_data();
    void formatOfPath();
    void defaultExtension_data();
    void defaultExtension();

    void roundTrip_data();
    void roundTrip();

    void jpegQuality_data();
    void jpegQuality();
    void jpegQualitySettingIsInverted();

    void failedWriteKeepsPreviousFile_data();
    void failedWriteKeepsPreviousFile();
};

void TestPictureWriter::formatTable()
{
    // Captions and extensions alternate, joined by '|', one pair per format in table order; the
    // two bitmap formats share *.bmp.
    QCOMPARE(pictureSaveFilter(),
             QStringLiteral("JPEG Bitmap (JPG)|*.jpg|CompuServe Bitmap (GIF)|*.gif|TIFF Bitmap "
                            "(TIF)|*.tif|PaintBrush (PCX)|*.pcx|Portable Network Graphics "
                            "(PNG)|*.png|Windows Bitmap (BMP)|*.bmp|OS/2 Bitmap (BMP)|*.bmp|Targa "
                            "Bitmap (TGA)|*.tga|Portable PixMap (PXM)|*.pxm|Portable PixMap "
                            "(PPM)|*.ppm|Portable GreyMap (PGM)|*.pgm|Portable Bitmap "
                            "(PBM)|*.pbm|JPEG2000 (JP2)|*.jp2|JPEG2000 Code Stream "
                            "(J2K)|*.j2k|Multipage PCX (DCX)|*.dcx"));
    const QStringList filters = pictureSaveDialogFilters();
    // One dialog filter per format, written as "caption (*.ext)"; index 6 checks that the OS/2
    // bitmap keeps its own entry despite the shared extension.
    QCOMPARE(filters.size(), 15);
    QCOMPARE(filters.first(), QStringLiteral("JPEG Bitmap (JPG) (*.jpg)"));
    QCOMPARE(filters.at(6), QStringLiteral("OS/2 Bitmap (BMP) (*.bmp)"));
    QCOMPARE(filters.last(), QStringLiteral("Multipage PCX (DCX) (*.dcx)"));
}

void TestPictureWriter::formatOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("preferred");
    QTest::addColumn<int>("format");

    QTest::newRow("jpg") << "/p/a.jpg" << -1 << 0;
    // Extensions match without regard to case and include alternatives such as jpeg and jpe for
    // format 0.
    QTest::newRow("JPEG in capitals") << "/p/a.JPEG" << -1 << 0;
    QTest::newRow("jpe") << "/p/a.jpe" << -1 << 0;
    QTest::newRow("tiff") << "/p/a.tiff" << -1 << 2;
    QTest::newRow("bmp is Windows") << "/p/a.bmp" << -1 << 5;
    // When the extension fits more than one format, the preferred one is taken if it is among
    // them; with -1 the first, the Windows bitmap, wins.
    QTest::newRow("bmp with OS/2 chosen") << "/p/a.bmp" << 6 << 6;
    // A preferred format whose extension differs from the path's is ignored: png gives 4, not 6.
    QTest::newRow("extension wins over the chosen filter") << "/p/a.png" << 6 << 4;
    QTest::newRow("dcx") << "/p/a.dcx" << -1 << 14;
    // With no known extension the result is -1 even when a format is preferred.
    QTest::newRow("unknown extension") << "/p/a.xyz" << 0 << -1;
    QTest::newRow("no extension") << "/p/a" << 0 << -1;
}

void TestPictureWriter::formatOfPath()
{
    QFETCH(QString, path);
    QFETCH(int, preferred);
    QFETCH(int, format);
    QCOMPARE(pictureSaveFormatOf(path, preferred), format);
}

void TestPictureWriter::defaultExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("result");

    QTest::newRow("no extension, JPEG chosen") << "/p/holiday" << 0 << "/p/holiday.jpg";
    QTest::newRow("no extension, DCX chosen") << "/p/holiday" << 14 << "/p/holiday.dcx";
    // Only a dot in the file name counts as an extension; the folder's "p.d" does not.
    QTest::newRow("dot in the folder name only") << "/p.d/holiday" << 0 << "/p.d/holiday.jpg";
    // A trailing dot is replaced rather than kept, giving holiday.jpg, not holiday..jpg.
    QTest::newRow("name ending in a dot") << "/p/holiday." << 0 << "/p/holiday.jpg";
    QTest::newRow("extension kept") << "/p/holiday.png" << 0 << "/p/holiday.png";
    // With no format (-1) there is no extension to add, so the path comes back unchanged.
    QTest::newRow("no format chosen") << "/p/holiday" << -1 << "/p/holiday";
}

void TestPictureWriter::defaultExtension()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    QFETCH(QString, result);
    QCOMPARE(withDefaultExtension(path, format), result);
}

void TestPictureWriter::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("magic"); // how the written file starts
    QTest::addColumn<Colours>("colours");
    QTest::addColumn<int>("tolerance");

    // The expectations below follow the order of this list, one per format.
    const QList<TPictureSaveFormat>& formats = pictureSaveFormats();
    struct TExpectation {
        QByteArray magic;
        Colours colours;
        int tolerance;
    };
    const TExpectation expectations[] = {
        {"\xFF\xD8\xFF", Colours::Exact, 12},
        {"GIF8", Colours::Exact, 0},
        {QByteArray("II*\0", 4), Colours::Exact, 0},
        {"\x0A\x05\x01", Colours::Exact, 0},
        {"\x89PNG", Colours::Exact, 0},
        {"BM", Colours::Exact, 0},
        {"BM", Colours::Exact, 0},
        {QByteArray("\0\0", 2), Colours::Exact, 0},
        {"P6", Colours::Exact, 0},
        {"P6", Colours::Exact, 0},
        // Qt's grey is the luminance of linear light: 89 for the square, not qGray()'s 71.
        {"P5", Colours::Grey, 24},
        {"P4", Colours::BlackWhite, 0},
        {QByteArray("\0\0\0\x0CjP  ", 8), Colours::Exact, 0},
        {"\xFF\x4F\xFF\x51", Colours::Exact, 0},
        {"\xB1\x68\xDE\x3A", Colours::Exact, 0},
    };
    // Fails when a format is added or removed without its expectation, which would otherwise shift
    // every later row onto the wrong format.
    QCOMPARE(formats.size(), qsizetype(std::size(expectations)));
    for (int i = 0; i < formats.size(); ++i) {
        // Rows are named by caption and carry the format's index, which roundTrip passes to
        // writePicture.
        QTest::newRow(qPrintable(formats.at(i).caption))
            << i << expectations[i].magic << expectations[i].colours << expectations[i].tolerance;
    }
}

void TestPictureWriter::roundTrip()
{
    QFETCH(int, format);
    QFETCH(QByteArray, magic);
    QFETCH(Colours, colours);
    QFETCH(int, tolerance);

    QTemporaryDir sandbox;
    // The path gets the format's own extension, e.g. "saved.jpg" for 0, so the file name and the
    // requested format agree.
    const QString path = withDefaultExtension(sandbox.filePath(QStringLiteral("saved")), format);
    // Setting 9 means JPEG quality 91 (see jpegQuality), which is why JPEG gets a tolerance of 12.
    const TPictureWriteResult written = writePicture(samples::picture(), path, 9, format);
    QVERIFY2(written.ok(), qPrintable(written.error));
    const QByteArray bytes = samples::readBytes(path);
    // On a mismatch the first 16 bytes are printed in hex.
    QVERIFY2(bytes.startsWith(magic), bytes.left(16).toHex().constData());
    if (format == 5 || format == 6) {
        // Windows bitmaps have a 40-byte (or longer) header, OS/2 ones the 12-byte one.
        const quint32 header = qFromLittleEndian<quint32>(bytes.constData() + 14);
        QVERIFY(format == 6 ? header == 12 : header >= 40);
    }

    // Reading back checks size and colours with the format's tolerance: the lossy format gets
    // slack, and the grey and black-and-white formats are compared in their own colour mode.
    const TPictureReadResult read = readPicture(path);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.image.size(), QSize(samples::kWidth, samples::kHeight));
    const QString mismatch = samples::samplesMismatch(read.image, colours, tolerance);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestPictureWriter::jpegQuality_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("quality");
    // The setting runs opposite to quality: quality is 100 minus the setting, so 9 gives 91 and 50
    // stays 50.
    QTest::newRow("default 9") << 9 << 91;
    QTest::newRow("50") << 50 << 50;
    QTest::newRow("1, the best") << 1 << 99;
    QTest::newRow("99, the smallest") << 99 << 1;
    // Settings are first held to 1..99, so 0 acts as 1 (quality 99) and 100 as 99 (quality 1).
    QTest::newRow("0 taken as 1") << 0 << 99;
    QTest::newRow("100 taken as 99") << 100 << 1;
}

void TestPictureWriter::jpegQuality()
{
    QFETCH(int, setting);
    QFETCH(int, quality);
    QCOMPARE(jpegEncoderQuality(setting), quality);
}

void TestPictureWriter::jpegQualitySettingIsInverted()
{
    // A detailed picture, so that the quality shows in the size.
    QImage picture(200, 150, QImage::Format_RGB32);
    // Each channel follows a different pattern of x and y, so the picture is full of detail and a
    // stronger compression shrinks it noticeably.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
    }
    QTemporaryDir sandbox;
    const QString best = sandbox.filePath(QStringLiteral("nine.jpg"));
    const QString middle = sandbox.filePath(QStringLiteral("fifty.jpg"));
    // No format is passed, so the .jpg extension picks JPEG.
    QVERIFY(writePicture(picture, best, 9).ok());
    QVERIFY(writePicture(picture, middle, 50).ok());
    QCOMPARE(firstLuminanceQuantiser(samples::readBytes(best)), 3);    // quality 91
    QCOMPARE(firstLuminanceQuantiser(samples::readBytes(middle)), 16); // quality 50
    // In integer arithmetic: the quality-91 file must be more than one and a half times the size
    // of the quality-50 one.
    QVERIFY(QFileInfo(best).size() > QFileInfo(middle).size() * 3 / 2);
}

void TestPictureWriter::failedWriteKeepsPreviousFile_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("name");

    // A null image has nothing to write.
    QTest::newRow("no picture") << QImage() << "old.jpg";
    // libjpeg refuses sides over 65500 pixels.
    QTest::newRow("too wide for JPEG") << QImage(70000, 1, QImage::Format_RGB32) << "old.jpg";
    // With an unknown extension no format can be chosen.
    QTest::newRow("unknown extension") << samples::picture() << "old.xyz";
}

void TestPictureWriter::failedWriteKeepsPreviousFile()
{
    QFETCH(QImage, picture);
    QFETCH(QString, name);
    QTemporaryDir sandbox;
    const QString path = sandbox.filePath(name);
    QVERIFY(samples::writeBytes(path, "previous contents"));
    // The null image cannot be filled; the wide one starts uninitialised, so it gets grey pixels
    // before the write.
    if (!picture.isNull())
        picture.fill(Qt::gray);

    const TPictureWriteResult result = writePicture(picture, path, 9);
    QVERIFY(!result.ok());
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(samples::readBytes(path), QByteArray("previous contents"));
    // Hidden files are counted too, so any file the failed write left beside the old one makes the
    // count exceed one.
    QCOMPARE(QDir(sandbox.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The writer tests need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestPictureWriter)
#include "tst_picturewriter.moc"
