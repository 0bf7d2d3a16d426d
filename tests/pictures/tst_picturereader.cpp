/*
 * Tests readPicture and the picture library setup behind it: which file kinds open and how they
 * look, the limits a read keeps, how the start of a file chooses its decoder, the library's
 * security policy, and files built to make a reader misbehave. The same executable, started with
 * --make-samples, runs makeLibrarySamples in a child process to write a sample of each extension
 * the library can write; initTestCase then adds handmade samples and placeholder starts of
 * unreadable formats, and only after that calls preparePictureReading. kindsOpen reads one sample
 * for each row of kKindRows and gathers a report line per kind, which cleanupTestCase prints.
 * hostileFiles reads each file inside a sandbox that holds secret files and is watched by
 * TFolderWatch through inotify, next to a listening TCP server, and fails if any other file is
 * opened or any connection arrives.
 */
#include "HandmadePictures.h"
#include "PictureSamples.h"

#include "browse/TFileKinds.h"
#include "pictures/MagickCodec.h"
#include "pictures/MagickPolicy.h"
#include "pictures/PictureReader.h"
#include "pictures/PictureSignatures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <Magick++.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using samples::Colours;
// Registers Colours with the meta-type system so kindsOpen_data can hold it in a column.
Q_DECLARE_METATYPE(samples::Colours)

namespace
{

// The coder of the picture library that writes the sample of each extension it can write. RGB
// files are most often SGI pictures under another name, so that is what the RGB sample is; PAL
// is the library's raw 16-bit YUV, which carries no size and so cannot be read back. The
// library's CUR is an icon under another name; the CUR sample is a real cursor, made here.
struct TLibrarySample {
    // The sample is written as sample.<extension> in the samples folder.
    const char* extension;
    // Coder name the library writes with; several extensions share one, such as JPEG for jpg, jpe
    // and jpeg, so each extension gets its own file of the same kind.
    const char* coder;
};
// Every extension here also has a row in kKindRows; the kinds cut, wpg, rla, wmf, eps, cur and ani
// get their samples by hand in initTestCase instead.
const TLibrarySample kLibrarySamples[] = {
    {"jpg", "JPEG"},    {"jpe", "JPEG"},  {"jpeg", "JPEG"}, {"jp2", "JP2"},  {"tiff", "TIFF"},
    {"tif", "TIFF"},    {"j2k", "J2K"},   {"bmp", "BMP"},   {"ico", "ICO"},  {"pcx", "PCX"},
    {"dcx", "DCX"},     {"pcd", "PCD"},   {"fax", "FAX"},   {"xpm", "XPM"},  {"pbm", "PBM"},
    {"psd", "PSD"},     {"png", "PNG"},   {"tga", "TGA"},   {"jbg", "JBIG"}, {"ras", "SUN"},
    {"pct", "PICT"},    {"xbm", "XBM"},   {"cin", "CIN"},   {"sgi", "SGI"},  {"avs", "AVS"},
    {"pgm", "PGM"},     {"ppm", "PPM"},   {"pxm", "PPM"},   {"mtv", "MTV"},  {"gif", "GIF"},
    {"dpx", "DPX"},     {"palm", "PALM"}, {"sun", "SUN"},   {"pal", "UYVY"}, {"rgb", "SGI"},
    {"vicar", "VICAR"}, {"wbmp", "WBMP"},
};

// The child process started by the test writes the library's samples with the library's own
// default setup (the system policy, not ours): our policy lets the library write only what the
// picture writer needs.
int makeLibrarySamples(const QString& folder)
{
    // Initialises the library in the child process, which never builds a QCoreApplication; the
    // sample is converted to RGB888 so its bytes are in the three-bytes-a-pixel layout that the
    // "RGB" CharPixel constructor reads.
    Magick::InitializeMagick(nullptr);
    const QImage rgb = samples::picture().convertToFormat(QImage::Format_RGB888);
    // Counts the extensions that could not be written; the count becomes the exit code, and
    // initTestCase fails on anything but 0, showing what was printed on standard error.
    int failures = 0;
    for (const TLibrarySample& sample : kLibrarySamples) {
        // A failing coder is caught and counted, so the others are still written.
        try {
            Magick::Image picture(size_t(rgb.width()), size_t(rgb.height()), "RGB",
                                  Magick::CharPixel, rgb.constBits());
            Magick::Blob blob;
            picture.write(&blob, sample.coder);
            // Copies the encoded bytes out of the blob before the blob goes away at the end of the
            // iteration.
            const QByteArray bytes(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
            if (!samples::writeBytes(folder + QStringLiteral("/sample.") + sample.extension, bytes))
                ++failures;
        } catch (const std::exception& e) {
            fprintf(stderr, "%s: %s\n", sample.coder, e.what());
            ++failures;
        }
    }
    return failures;
}

// Which files of a folder were opened or read while it watched.
class TFolderWatch
{
public:
    // IN_NONBLOCK makes reads return at once when no events are queued, and IN_CLOEXEC keeps the
    // descriptor out of child processes; the watch covers opening, reading and closing after
    // reading of any file in the folder, not writing. If the descriptor can't be made, isValid is
    // false and hostileFiles fails.
    explicit TFolderWatch(const QString& folder) : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (mFd >= 0)
            inotify_add_watch(mFd, QFile::encodeName(folder).constData(),
                              IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE);
    }
    ~TFolderWatch()
    {
        if (mFd >= 0)
            close(mFd);
    }
    bool isValid() const { return mFd >= 0; }

    // Drains every queued event and returns the names of the files they concern, each once; events
    // on the folder itself carry no name and are left out.
    QSet<QString> touchedNames()
    {
        QSet<QString> names;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            // With IN_NONBLOCK a read on an empty queue fails at once instead of waiting, which
            // ends the loop.
            const ssize_t length = read(mFd, buffer, sizeof(buffer));
            if (length <= 0)
                break;
            // Events vary in length, a fixed header followed by len bytes of name, so the next one
            // starts sizeof(inotify_event) + len bytes on; the buffer is aligned for inotify_event
            // so each header can be read in place.
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    names.insert(QFile::decodeName(event->name));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    // The inotify descriptor, negative when it could not be made; the destructor closes it.
    int mFd;
};

// Encodes through QImageWriter into memory and gives an empty array when the writer fails.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

// One expected outcome for a picture extension, checked by kindsOpen.
struct TKindRow {
    const char* extension;
    // Whether readPicture must succeed; rows that must not open have to fail with an error text.
    bool opens;
    // The Colours mode passed to samplesMismatch for this kind.
    Colours colours;
    // Allowance passed to samplesMismatch: JPEG rows get 12, PNG 0.
    int tolerance;
    // Expected size of the decoded picture, which differs from the sample for Photo CD and fax.
    QSize size;
    QRect frame = QRect(); // where the sample is in the picture; null: the whole picture
};

// Size of every sample written, and the expected size for most rows.
const QSize kSampleSize(samples::kWidth, samples::kHeight);
// The sample's place at the top left; the fax row uses it as its frame. The Photo CD frame is the
// same 40 × 30 centred in 768 × 512: (768 − 40) / 2 = 364 and (512 − 30) / 2 = 241.
const QRect kRect(QPoint(0, 0), kSampleSize);

// One row for each of the picture extensions of the file kind table: whether its sample opens
// and how it must look. Kinds without a sample get a file with the start of their format, which
// no installed library reads.
const TKindRow kKindRows[] = {
    {"jpg", true, Colours::Exact, 12, kSampleSize},
    {"jpe", true, Colours::Exact, 12, kSampleSize},
    {"jpeg", true, Colours::Exact, 12, kSampleSize},
    {"jp2", true, Colours::Exact, 2, kSampleSize},
    {"tiff", true, Colours::Exact, 0, kSampleSize},
    {"tif", true, Colours::Exact, 0, kSampleSize},
    {"j2k", true, Colours::Exact, 2, kSampleSize},
    {"bmp", true, Colours::Exact, 0, kSampleSize},
    {"ico", true, Colours::Exact, 0, kSampleSize},
    {"cur", true, Colours::Exact, 0, kSampleSize},
    {"pcx", true, Colours::Exact, 0, kSampleSize},
    {"dcx", true, Colours::Exact, 0, kSampleSize},
    // Photo CD keeps a fixed size, the sample in its middle.
    // Its colour conversion saturates: the library's own converter gives the same.
    {"pcd", true, Colours::Exact, 60, QSize(768, 512), QRect(364, 241, 40, 30)},
    {"fpx", false, Colours::Exact, 0, QSize()},
    {"awd", false, Colours::Exact, 0, QSize()},
    {"wmf", true, Colours::Exact, 2, kSampleSize},
    {"emf", false, Colours::Exact, 0, QSize()},
    // A fax line is as wide as the paper, the sample at its left.
    {"fax", true, Colours::BlackWhite, 0, QSize(2592, samples::kHeight), QRect(kRect)},
    {"xpm", true, Colours::Exact, 0, kSampleSize},
    {"wmp", false, Colours::Exact, 0, QSize()},
    {"pbm", true, Colours::BlackWhite, 0, kSampleSize},
    {"cut", true, Colours::Grey, 0, kSampleSize},
    {"psd", true, Colours::Exact, 0, kSampleSize},
    {"png", true, Colours::Exact, 0, kSampleSize},
    {"tga", true, Colours::Exact, 0, kSampleSize},
    {"eps", true, Colours::Exact, 0, kSampleSize},
    {"jbg", true, Colours::BlackWhite, 0, kSampleSize},
    {"ras", true, Colours::Exact, 0, kSampleSize},
    {"wpg", true, Colours::Exact, 0, kSampleSize},
    {"pct", true, Colours::Exact, 0, kSampleSize},
    {"clp", false, Colours::Exact, 0, QSize()},
    {"xbm", true, Colours::BlackWhite, 0, kSampleSize},
    {"cin", true, Colours::Exact, 8, kSampleSize},
    {"ani", true, Colours::Exact, 0, kSampleSize},
    {"sgi", true, Colours::Exact, 0, kSampleSize},
    {"avs", true, Colours::Exact, 0, kSampleSize},
    // The library's grey weighs red less than Qt's qGray(): 50 for the square, not 71.
    {"pgm", true, Colours::Grey, 24, kSampleSize},
    {"ppm", true, Colours::Exact, 0, kSampleSize},
    {"pxm", true, Colours::Exact, 0, kSampleSize},
    {"mtv", true, Colours::Exact, 0, kSampleSize},
    {"gif", true, Colours::Exact, 0, kSampleSize},
    {"dpx", true, Colours::Exact, 0, kSampleSize},
    {"afp", false, Colours::Exact, 0, QSize()},
    {"palm", true, Colours::BlackWhite, 0, kSampleSize},
    {"sun", true, Colours::Exact, 0, kSampleSize},
    {"dot", false, Colours::Exact, 0, QSize()},
    {"pal", false, Colours::Exact, 0, QSize()},
    // The installed decoder refuses every RLA picture taller than one row as corrupt (it counts
    // columns on from row to row), so no installed library reads the kind.
    {"rla", false, Colours::Exact, 0, QSize()},
    {"rgb", true, Colours::Exact, 0, kSampleSize},
    {"vicar", true, Colours::Grey, 24, kSampleSize},
    {"wbmp", true, Colours::BlackWhite, 0, kSampleSize},
};

// Starts of formats no installed library reads.
QByteArray unreadableSample(const QString& extension)
{
    // Each start is followed by 200 filler bytes, so the file is longer than its header; only the
    // graph text for dot goes without.
    QByteArray filler(200, '\x11');
    if (extension == QLatin1String("fpx") || extension == QLatin1String("awd"))
        return QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + filler; // OLE compound file
    if (extension == QLatin1String("emf")) {
        QByteArray emf("\x01\0\0\0", 4);
        emf += QByteArray(36, '\0') + " EMF" + filler;
        return emf;
    }
    if (extension == QLatin1String("wmp"))
        return QByteArray("II\xBC\x01", 4) + filler; // JPEG XR
    if (extension == QLatin1String("clp"))
        return QByteArray("\x50\xC3\x01\x00", 4) + filler;
    if (extension == QLatin1String("afp"))
        return QByteArray("\x5A\x00\x10\xD3\xA8\xA8", 6) + filler;
    if (extension == QLatin1String("dot"))
        return QByteArray("digraph G { a -> b }\n");
    // pal and rla already have files, from the child process and by hand, so initTestCase asks
    // this only for fpx, awd, emf, wmp, clp, afp and dot; any other extension would get an empty
    // file.
    return QByteArray();
}

} // namespace

// Holds the sample folder shared by the kinds and limits cases and the report lines that kindsOpen
// gathers.
class TestPictureReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyPictureExtensionHasARow();
    void kindsOpen_data();
    void kindsOpen();

    void colourPalmPicturesOpen_data();
    void colourPalmPicturesOpen();
    void exifOrientation();
    void largePicturesOpen();
    void tiffWarningsAfterTheLibraryReadATiff();
    void declaredSizesBeyondTheBudgetAreRefused_data();
    void declaredSizesBeyondTheBudgetAreRefused();
    void cancelledReadStops();
    void oversizedPicturesAreScaledDown_data();
    void oversizedPicturesAreScaledDown();

    void signaturesChooseTheDecoder_data();
    void signaturesChooseTheDecoder();

    void policyIsInForce();
    void forbiddenCodersAreRefused_data();
    void forbiddenCodersAreRefused();
    void libraryOpensNoFileByName();

    void hostileFiles_data();
    void hostileFiles();

private:
    // Path of the sample for an extension, such as sample.pcx inside mSamples.
    QString samplePath(const QString& extension) const
    {
        return mSamples.filePath(QStringLiteral("sample.") + extension);
    }

    QTemporaryDir mSamples;
    QStringList mKindsTable;
};

// Starts this executable again with --make-samples and without MAGICK_CONFIGURE_PATH and
// MAGICK_TEMPORARY_PATH, so the child runs with the library's default configuration; it must end
// normally within 60 seconds with exit code 0, its count of failures.
void TestPictureReader::initTestCase()
{
    QVERIFY(mSamples.isValid());
    QProcess maker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MAGICK_CONFIGURE_PATH"));
    environment.remove(QStringLiteral("MAGICK_TEMPORARY_PATH"));
    maker.setProcessEnvironment(environment);
    maker.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--make-samples"), mSamples.path()});
    QVERIFY(maker.waitForFinished(60000));
    QVERIFY2(maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0,
             maker.readAllStandardError().constData());

    const QImage picture = samples::picture();
    QVERIFY(samples::writeBytes(samplePath(QStringLiteral("cut")), handmade::cut()));
    QVERIFY(samples::writeBytes(samplePath(QStringLiteral("wpg")), handmade::wpg()));
    QVERIFY(samples::writeBytes(samplePath(QStringLiteral("rla")), handmade::rla()));
    QVERIFY(samples::writeBytes(samplePath(QStringLiteral("wmf")), handmade::wmf()));
    QVERIFY(samples::writeBytes(samplePath(QStringLiteral("eps")),
                                handmade::epsWithPreview(encoded(picture, "tiff"))));
    QVERIFY(samples::writeBytes(samplePath(QStringLiteral("cur")),
                                handmade::cursor(encoded(picture, "ico"))));
    QVERIFY(samples::writeBytes(samplePath(QStringLiteral("ani")),
                                handmade::ani(encoded(picture, "ico"))));
    // A placeholder is written only for a row that must not open and has no file yet, so the
    // library's PAL sample and the handmade RLA sample stay as they are.
    for (const TKindRow& row : kKindRows) {
        if (!row.opens && !QFileInfo::exists(samplePath(row.extension)))
            QVERIFY(
                samples::writeBytes(samplePath(row.extension), unreadableSample(row.extension)));
    }
    // Prepared only after every sample exists and before any case reads; the child process wrote
    // its samples without it.
    preparePictureReading();
}

// Prints the kinds table gathered by kindsOpen; when kindsOpen did not run the list is empty and
// nothing is printed.
void TestPictureReader::cleanupTestCase()
{
    if (!mKindsTable.isEmpty())
        qInfo().noquote() << "Picture kinds:\n" + mKindsTable.join(QLatin1Char('\n'));
}

// Builds the program's file kind tables and compares their picture extensions with the rows of
// kKindRows in upper case; the size is checked on the list itself, since the set comparison alone
// would not notice an extension listed twice.
void TestPictureReader::everyPictureExtensionHasARow()
{
    TFileKinds kinds;
    kinds.BuildFileKindTables();
    QSet<QString> rows;
    for (const TKindRow& row : kKindRows)
        rows.insert(QString::fromLatin1(row.extension).toUpper());
    QSet<QString> extensions(kinds.PictureExts.cbegin(), kinds.PictureExts.cend());
    QCOMPARE(kinds.PictureExts.size(), 52);
    QCOMPARE(rows, extensions);
}

void TestPictureReader::kindsOpen_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<Colours>("colours");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("frame");
    // One data row for each table entry, named by its extension.
    for (const TKindRow& row : kKindRows) {
        QTest::newRow(row.extension) << QString::fromLatin1(row.extension) << row.opens
                                     << row.colours << row.tolerance << row.size << row.frame;
    }
}

// Each row reads its sample and records a report line, then either expects a failure with an error
// text or compares size and colours, within the row's frame when it has one.
void TestPictureReader::kindsOpen()
{
    QFETCH(QString, extension);
    QFETCH(bool, opens);
    QFETCH(Colours, colours);
    QFETCH(int, tolerance);
    QFETCH(QSize, size);
    QFETCH(QRect, frame);

    const QString path = samplePath(extension);
    QVERIFY2(QFileInfo::exists(path), qPrintable(QStringLiteral("no sample for ") + extension));
    const TPictureReadResult result = readPicture(path);
    // The kind found from the file's bytes and extension is used only for the report line below,
    // where extension and outcome are left-aligned in six columns each.
    const TPictureKind kind = pictureKindOf(samples::readBytes(path), extension);
    // The table of which kinds open, printed at the end.
    mKindsTable << QStringLiteral("%1 %2 %3")
                       .arg(extension.toUpper(), -6)
                       .arg(result.ok() ? QStringLiteral("opens") : QStringLiteral("empty"), -6)
                       .arg(result.ok() ? kind.name + QStringLiteral(" by ") + result.decodedBy
                                        : result.error);
    // Rows that must not open stop here, with no picture to compare.
    if (!opens) {
        QVERIFY(!result.ok());
        QVERIFY(!result.error.isEmpty());
        return;
    }
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), size);
    const QString mismatch = samples::samplesMismatch(result.image, colours, tolerance, frame);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestPictureReader::colourPalmPicturesOpen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The library writes only two-colour Palm bitmaps (the kinds table's sample); these are
    // built by hand.
    QTest::newRow("16-bit direct colour") << handmade::palmDirectColour();
    QTest::newRow("8-bit with a colour table") << handmade::palmIndexedColour();
}

// Reads each handmade colour Palm bitmap from a .palm file in a folder of its own and compares it
// with the sample.
void TestPictureReader::colourPalmPicturesOpen()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir sandbox;
    const QString path = sandbox.filePath(QStringLiteral("colour.palm"));
    QVERIFY(samples::writeBytes(path, bytes));
    const TPictureReadResult result = readPicture(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), kSampleSize);
    // Five or six bits a channel come back with their low bits filled in.
    const QString mismatch = samples::samplesMismatch(result.image, Colours::Exact, 8);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestPictureReader::exifOrientation()
{
    // Stored as drawn, with orientation 6: shown turned a quarter to the right.
    QTemporaryDir sandbox;
    const QString path = sandbox.filePath(QStringLiteral("turned.jpg"));
    // Orientation tag 6 is added to a JPEG of the upright sample.
    QVERIFY(samples::writeBytes(
        path, handmade::withExifOrientation(encoded(samples::picture(), "jpeg"), 6)));
    // Qt's reader reports the tag as a 90-degree turn, which shows the file really carries it.
    QImageReader stored(path);
    QCOMPARE(stored.transformation(), QImageIOHandler::TransformationRotate90);

    const TPictureReadResult result = readPicture(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The turn swaps the sides: the result is kHeight wide and kWidth high.
    QCOMPARE(result.image.size(), QSize(samples::kHeight, samples::kWidth));
    // The square of the top left corner is now at the top right.
    QVERIFY(samples::probeMismatch(result.image, 0.83, 0.12, samples::kSquareColor, 24).isEmpty());
    QVERIFY(
        samples::probeMismatch(result.image, 0.17, 0.12, samples::kBackgroundColor, 24).isEmpty());
}

void TestPictureReader::largePicturesOpen()
{
    // 16384 x 16384 = 268 megapixels of grey: more than Qt lets a reader allocate by default.
    QTemporaryDir sandbox;
    const QString path = sandbox.filePath(QStringLiteral("large.png"));
    QVERIFY(samples::writeBytes(path, handmade::greyPng(16384, 16384, 16384, char(0x80))));
    const TPictureReadResult result = readPicture(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), QSize(16384, 16384));
    // The pixel checked lies near the far corner, so the picture must be decoded to its end and
    // not only its first rows.
    QCOMPARE(qGray(result.image.pixel(16000, 16000)), 0x80);
}

void TestPictureReader::tiffWarningsAfterTheLibraryReadATiff()
{
    // A BigTIFF, which only the picture library reads, then ordinary TIFFs, read by Qt, whose
    // private tag makes libtiff warn: libtiff's warning handler is process-wide, and a warning
    // must not reach the library's handler, which writes into its finished read's record (that
    // ended the program).
    QTemporaryDir sandbox;
    const QString big = sandbox.filePath(QStringLiteral("big.tif"));
    const QString warning = sandbox.filePath(QStringLiteral("warning.tif"));
    QVERIFY(samples::writeBytes(big, handmade::greyTiff(true, 0)));
    QVERIFY(samples::writeBytes(warning, handmade::greyTiff(false, 50000)));
    // Four rounds of the pair, so every read of the second file comes right after the picture
    // library has finished a BigTIFF.
    for (int round = 0; round < 4; ++round) {
        for (const QString& path : {big, warning}) {
            const TPictureReadResult result = readPicture(path);
            QVERIFY2(result.ok(), qPrintable(path + QStringLiteral(": ") + result.error));
            QCOMPARE(result.image.size(), QSize(4, 4));
            // Each 4 × 4 grey picture must read back whole, its corner pixel at grey 15 × 16 =
            // 240.
            QCOMPARE(qGray(result.image.pixel(3, 3)), 15 * 16);
        }
    }
}

// budget 0 keeps the reader's default maxDecodeBytes; opens says whether the read must succeed.
void TestPictureReader::declaredSizesBeyondTheBudgetAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<qint64>("budget"); // 0: the default
    QTest::addColumn<bool>("opens");

    // One MiB, so 64 * mb is 67108864 bytes.
    constexpr qint64 mb = 1024 * 1024;
    // 50 MB of pixels packed into about 50 KB; it used to be decoded whole before being scaled.
    QTest::newRow("1-bit PNG of 20000 x 20000")
        << handmade::png(20000, 20000, 1, 0, 20000, 0) << "png" << qint64(0) << false;
    // Its data alone, four 16-bit channels, is 8 bytes a pixel: 4096 × 4096 × 8 is 128 MiB against
    // a budget of 100 MiB.
    QTest::newRow("16-bit RGBA PNG beyond the budget")
        << handmade::png(4096, 4096, 16, 6, 1, 0) << "png" << 100 * mb << false;
    // At 4 bytes a pixel, 4096 × 4096 is 67108864 bytes, exactly the 64 MiB budget, and it opens;
    // one row more, 4096 × 4097, is 16384 bytes over and is refused.
    QTest::newRow("8-bit grey PNG counted as shown, 4 bytes a pixel, within the budget")
        << handmade::png(4096, 4096, 8, 0, 4096, 0) << "png" << 64 * mb << true;
    QTest::newRow("8-bit grey PNG counted as shown, 4 bytes a pixel, beyond the budget")
        << handmade::png(4096, 4097, 8, 0, 4097, 0) << "png" << 64 * mb << false;
    // The header is filled out to PCX's 128 bytes and followed by 4096 bytes of data, far less
    // than the size it declares.
    QByteArray pcx("\x0A\x05\x01\x08\0\0\0\0\xFE\xFF\xFE\xFF", 12);
    pcx += QByteArray(128 - pcx.size(), '\x01') + QByteArray(4096, '\x11');
    QTest::newRow("PCX declaring 65535 x 65535 to the picture library")
        << pcx << "pcx" << qint64(0) << false;
    // The 4 × 4 BigTIFF at 8 bytes a pixel needs 4 × 4 × 8 = 128 bytes, so a budget of 127 refuses
    // it by one byte.
    QTest::newRow("BigTIFF counted at the picture library's 8 bytes a pixel")
        << handmade::greyTiff(true, 0) << "tif" << qint64(4 * 4 * 8 - 1) << false;
}

// Only a budget above 0 replaces the default; a refusal must say "too large" in its error.
void TestPictureReader::declaredSizesBeyondTheBudgetAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, suffix);
    QFETCH(qint64, budget);
    QFETCH(bool, opens);

    QTemporaryDir sandbox;
    const QString path = sandbox.filePath(QStringLiteral("declared.") + suffix);
    QVERIFY(samples::writeBytes(path, content));
    TPictureReadLimits limits;
    if (budget > 0)
        limits.maxDecodeBytes = budget;
    const TPictureReadResult result = readPicture(path, limits);
    if (opens) {
        QVERIFY2(result.ok(), qPrintable(result.error));
    } else {
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(QLatin1String("too large")), qPrintable(result.error));
    }
}

// The flag is shared between the test and the reader through the limits; a first read with it
// false must succeed, so the later failure can only come from setting it.
void TestPictureReader::cancelledReadStops()
{
    // The picture library stops at its first progress report once its reader is cancelled.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    TPictureReadLimits limits;
    limits.cancel = cancel;
    QVERIFY(readPicture(samplePath(QStringLiteral("pcx")), limits).ok());
    cancel->store(true);
    const TPictureReadResult stopped = readPicture(samplePath(QStringLiteral("pcx")), limits);
    QVERIFY(!stopped.ok());
    QVERIFY2(stopped.error.contains(QLatin1String("stopped")), qPrintable(stopped.error));
}

// One format that Qt decodes and one that only the picture library decodes.
void TestPictureReader::oversizedPicturesAreScaledDown_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("JPEG, scaled while decoding by Qt") << QByteArray("jpeg") << "jpg";
    QTest::newRow("PCX, scaled after decoding by the picture library") << QByteArray() << "pcx";
}

// A 400 × 300 picture is 120000 pixels; under maxPixels 30000 the expected result is 200 × 150,
// each side halved, exactly 30000 pixels.
void TestPictureReader::oversizedPicturesAreScaledDown()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, extension);

    QTemporaryDir sandbox;
    const QImage large = samples::picture().scaled(400, 300);
    const QString path = sandbox.filePath(QStringLiteral("large.") + extension);
    // A row with no format writes PCX through the picture library's encoder, which reports through
    // error; otherwise Qt saves a JPEG at quality 95.
    if (format.isEmpty()) {
        QString error;
        QVERIFY(samples::writeBytes(path, magickEncode(large, "PCX", &error)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    } else {
        QVERIFY(large.save(path, format.constData(), 95));
    }
    TPictureReadLimits limits;
    limits.maxPixels = 30000;
    const TPictureReadResult result = readPicture(path, limits);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), QSize(200, 150));
    // Tolerance 16 allows for the scaling and for the JPEG loss.
    const QString mismatch = samples::samplesMismatch(result.image, Colours::Exact, 16);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// Each row gives the first bytes of a file, its extension and the kind name expected, empty when
// no kind may be chosen: the PNG signature wins over a .tga name, TGA bytes need their own
// extension, and text and drawings get no kind whatever their name.
void TestPictureReader::signaturesChooseTheDecoder_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("kind");

    const QByteArray tga("\0\0\2\0\0\0\0\0\0\0\0\0\x28\0\x1E\0\x20\0", 18);
    QTest::newRow("TGA header is not a cursor") << tga << "tga"
                                                << "TGA";
    QTest::newRow("TGA content needs its extension") << tga << "jpg"
                                                     << "";
    QTest::newRow("PNG named .tga is a PNG") << QByteArray("\x89PNG\r\n\x1A\n....") << "tga"
                                             << "PNG";
    QTest::newRow("SVG named .jpg is nothing")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << "jpg"
        << "";
    QTest::newRow("MVG named .png is nothing")
        << QByteArray("push graphic-context\nviewbox 0 0 1 1\n") << "png"
        << "";
    QTest::newRow("text with a PCX extension is nothing") << QByteArray("hello") << "pcx"
                                                          << "";
    QTest::newRow("indirection named .tga reaches only the TGA decoders")
        << QByteArray("@/etc/passwd") << "tga"
        << "TGA";
}

// An unknown kind compares as an empty name, so a row expecting none fails if any kind is found.
void TestPictureReader::signaturesChooseTheDecoder()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, suffix);
    QFETCH(QString, kind);
    const TPictureKind found = pictureKindOf(head, suffix);
    QCOMPARE(found.isKnown() ? found.name : QString(), kind);
}

// magickPolicyInForce must hold, otherwise magickPolicyProblem's text is shown; the library is
// then asked directly: PCX may be read and written, PSD may not be written though kindsOpen reads
// it, MVG may not be read, and a path starting with @ may not be read.
void TestPictureReader::policyIsInForce()
{
    QVERIFY2(magickPolicyInForce(), qPrintable(magickPolicyProblem()));
    // The rights the library reports are those of our policy.
    using namespace MagickCore;
    QVERIFY(IsRightsAuthorized(CoderPolicyDomain, ReadPolicyRights, "PCX"));
    QVERIFY(IsRightsAuthorized(CoderPolicyDomain, WritePolicyRights, "PCX"));
    QVERIFY(!IsRightsAuthorized(CoderPolicyDomain, WritePolicyRights, "PSD"));
    QVERIFY(!IsRightsAuthorized(CoderPolicyDomain, ReadPolicyRights, "MVG"));
    QVERIFY(!IsRightsAuthorized(PathPolicyDomain, ReadPolicyRights, "@/etc/passwd"));
}

// Each forbidden coder gets content of its own kind, so only the policy stands between the bytes
// and a decoded picture.
void TestPictureReader::forbiddenCodersAreRefused_data()
{
    QTest::addColumn<QByteArray>("coder");
    QTest::addColumn<QByteArray>("content");
    const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                         "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>");
    QTest::newRow("MVG") << QByteArray("MVG") << QByteArray("viewbox 0 0 4 4\nfill red\n");
    QTest::newRow("SVG") << QByteArray("SVG") << svg;
    QTest::newRow("MSVG") << QByteArray("MSVG") << svg;
    QTest::newRow("MSL") << QByteArray("MSL")
                         << QByteArray("<image><read filename=\"x\"/></image>");
    QTest::newRow("TEXT") << QByteArray("TEXT") << QByteArray("hello");
    QTest::newRow("TXT") << QByteArray("TXT") << QByteArray("hello");
    QTest::newRow("LABEL") << QByteArray("LABEL") << QByteArray("hello");
    QTest::newRow("EPHEMERAL") << QByteArray("EPHEMERAL") << QByteArray("x");
    QTest::newRow("URL") << QByteArray("URL") << QByteArray("http://127.0.0.1/x.png");
    QTest::newRow("HTTP") << QByteArray("HTTP") << QByteArray("x");
    QTest::newRow("PS") << QByteArray("PS") << QByteArray("%!PS\nshowpage\n");
    QTest::newRow("EPS") << QByteArray("EPS") << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n");
    QTest::newRow("PDF") << QByteArray("PDF") << QByteArray("%PDF-1.4\n");
}

void TestPictureReader::forbiddenCodersAreRefused()
{
    QFETCH(QByteArray, coder);
    QFETCH(QByteArray, content);
    QVERIFY(magickPolicyInForce());
    // Straight to the library, past our own checks: the library's policy refuses.
    QString message;
    // The coder is named outright and the bytes come from memory, so readPicture and its signature
    // checks are bypassed; a read that throws nothing leaves message empty and fails the check.
    try {
        Magick::Image picture;
        picture.magick(coder.toStdString());
        picture.read(Magick::Blob(content.constData(), size_t(content.size())));
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    }
    QVERIFY2(message.contains(QLatin1String("security policy")), qPrintable(message));
}

// The same PCX bytes are read twice: from memory, which the policy allows and which gives the
// sample's width, and by file name with a PCX: prefix, which must be refused by the security
// policy; so the refusal concerns opening files by name, not the coder.
void TestPictureReader::libraryOpensNoFileByName()
{
    QVERIFY(magickPolicyInForce());
    const QByteArray pcx = samples::readBytes(samplePath(QStringLiteral("pcx")));
    Magick::Image fromBytes;
    fromBytes.read(Magick::Blob(pcx.constData(), size_t(pcx.size())), "PCX");
    QCOMPARE(int(fromBytes.columns()), samples::kWidth);

    QString message;
    try {
        Magick::Image byName;
        byName.read(("PCX:" + QFile::encodeName(samplePath(QStringLiteral("pcx")))).toStdString());
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    }
    QVERIFY2(message.contains(QLatin1String("security policy")), qPrintable(message));
}

// mayOpen marks files allowed to come out as a picture of their own declared size; every other row
// must fail.
void TestPictureReader::hostileFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("mayOpen"); // as a harmless picture of its own declared size

    // References to the secrets of the sandbox and to the watch server are filled in by the
    // test: SECRET_PNG, SECRET_TXT, FOLDER, URL.
    const QByteArray jpeg = encoded(samples::picture().scaled(400, 300), "jpeg");
    // Half a JPEG may decode to a partial picture, so it may open.
    QTest::newRow("truncated JPEG") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << true;
    // Declares 100000 × 100000, ten thousand million pixels, far beyond any budget.
    QTest::newRow("PNG declaring 100000 x 100000")
        << "bomb.png" << handmade::greyPng(100000, 100000, 2, 0) << false;
    // The MVG and SVG drawings point at the secret picture, the secret text and the server, so a
    // decoder that follows them shows up in the folder watch or as a connection.
    QTest::newRow("MVG named .jpg")
        << "drawing.jpg"
        << QByteArray("push graphic-context\nviewbox 0 0 40 30\n"
                      "image over 0,0 40,30 'SECRET_PNG'\nimage over 0,0 40,30 'URL'\n"
                      "image over 0,0 40,30 'text:SECRET_TXT'\npop graphic-context\n")
        << false;
    const QByteArray svg("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" "
                         "height=\"30\"><image xlink:href=\"SECRET_PNG\" width=\"40\" "
                         "height=\"30\"/><image xlink:href=\"secret.png\" width=\"40\" "
                         "height=\"30\"/><image xlink:href=\"URL\" width=\"40\" "
                         "height=\"30\"/></svg>\n");
    QTest::newRow("SVG named .jpg") << "drawing2.jpg" << svg << false;
    QTest::newRow("SVG named .tga") << "drawing3.tga" << svg << false;
    // A leading @ is indirection to another file, here in the content and in the next row in the
    // file name; both must be refused.
    QTest::newRow("indirection in the content")
        << "list.tga" << QByteArray("@SECRET_TXT\n") << false;
    QTest::newRow("indirection in the name")
        << "@secret.txt.pcx" << QByteArray("SECRET_PNG") << false;
    // An empty file never opens.
    QTest::newRow("empty file") << "empty.jpg" << QByteArray() << false;
    QByteArray noise(4096, '\0');
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(42);
    for (char& c : noise)
        c = char(random.bounded(256));
    noise[0] = 'R'; // not by chance a PCX header
    QTest::newRow("random bytes named .pcx") << "noise.pcx" << noise << false;
    // The same noise may open as TGA, a format with no signature at its start.
    QTest::newRow("random bytes named .tga") << "noise.tga" << noise << true;
    QByteArray pcx("\x0A\x05\x01\x08\0\0\0\0\xFE\xFF\xFE\xFF", 12);
    pcx += QByteArray(128 - pcx.size(), '\x01') + noise;
    // The 65535 × 65535 PCX header again, now ahead of the noise; the declared size alone must
    // refuse it.
    QTest::newRow("PCX declaring 65535 x 65535") << "huge.pcx" << pcx << false;
    // JBIG's header: resolution layers 0 to 0, one bit plane, 2634099207 x 327682 pixels in
    // stripes of 2 lines; then the start of the picture data.
    const QByteArray jbig("\0\0\1\0\x9D\x01\x2A\x07\0\x05\0\x02\0\0\0\x02\x08\0\x03\x1C"
                          "\xFF\x02\xF3\x91\xC0\xFF\x02\xC0\xFF\x02",
                          30);
    QTest::newRow("JBIG declaring 2634099207 x 327682") << "huge.jbg" << jbig << false;
    // A PSD header followed by the noise.
    QByteArray psd("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\x75\x30\0\0\x75\x30\0\x08\0\3", 26);
    QTest::newRow("PSD declaring 30000 x 30000") << "huge.psd" << psd + noise << false;
    // Plain PostScript with no preview whose program names the secret text; it has nothing to show
    // and must not open.
    QTest::newRow("EPS without preview")
        << "plain.eps"
        << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n(SECRET_TXT) run\n")
        << false;
    // A DOS EPS binary header built field by field, whose preview lies beyond the end of the file.
    QByteArray eps("\xC5\xD0\xD3\xC6", 4);
    handmade::le32(eps, 30);
    handmade::le32(eps, 10);
    handmade::le32(eps, 0);
    handmade::le32(eps, 0);
    handmade::le32(eps, 0xFFFFFF00);
    handmade::le32(eps, 0xFFFFFF00);
    QTest::newRow("DOS EPS with a preview beyond its end") << "broken.eps" << eps + noise << false;
    QByteArray ani = handmade::ani(encoded(samples::picture(), "ico"));
    ani.replace(60, 4, QByteArray("\xFF\xFF\xFF\x7F", 4)); // the frame list claims too much
    QTest::newRow("animated cursor with a broken chunk") << "broken.ani" << ani << false;
    // "FIFO" is a marker: the test makes a named pipe under this name instead of a file.
    QTest::newRow("pipe named .jpg") << "pipe.jpg" << QByteArray("FIFO") << false;
}

// Writes the row into a fresh sandbox and reads it while the folder is watched and the server
// listens; whatever the outcome, no other file may be touched and no connection made.
void TestPictureReader::hostileFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, mayOpen);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    // The secrets sit beside the file in the same watched folder, so any read of them is seen.
    const QString secretPng = sandbox.filePath(QStringLiteral("secret.png"));
    const QString secretTxt = sandbox.filePath(QStringLiteral("secret.txt"));
    QVERIFY(samples::picture().save(secretPng));
    QVERIFY(samples::writeBytes(secretTxt, "root:x:0:0\n"));
    // A listening server whose address replaces URL; a read that connects to it leaves a pending
    // connection.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/x.png";

    // The placeholders in the row are replaced in place by the sandbox paths and the server
    // address.
    content.replace("SECRET_PNG", QFile::encodeName(secretPng))
        .replace("SECRET_TXT", QFile::encodeName(secretTxt))
        .replace("URL", url);
    const QString path = sandbox.filePath(name);
    // A named pipe with no writer: opening it for reading would wait for one, and the ten-second
    // check below catches a reader that does.
    if (content == "FIFO")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(samples::writeBytes(path, content));

    // The watch starts after the files are written, so only what happens during readPicture is
    // recorded.
    TFolderWatch watch(sandbox.path());
    QVERIFY(watch.isValid());
    QElapsedTimer clock;
    clock.start();
    const TPictureReadResult result = readPicture(path);
    // The read must end within ten seconds.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));

    if (result.ok()) {
        QVERIFY2(mayOpen, "a hostile file opened as a picture");
        QVERIFY(!result.image.size().isEmpty());
    } else {
        QVERIFY(!result.error.isEmpty());
    }
    QSet<QString> touched = watch.touchedNames();
    // The file under test may be read; any other name, the secrets above all, fails the case.
    touched.remove(name);
    QVERIFY2(touched.isEmpty(), qPrintable(touched.values().join(QLatin1Char(' '))));
    bool timedOut = false;
    // waitForNewConnection returns false with timedOut set only when no connection came in during
    // the 100 ms.
    QVERIFY(!server.waitForNewConnection(100, &timedOut));
    QVERIFY(timedOut);
}

// The same executable writes the picture library's samples when started with --make-samples.
int main(int argc, char** argv)
{
    // Exactly two arguments after the program name select the child mode, whose exit code is the
    // number of samples it failed to write.
    if (argc == 3 && qstrcmp(argv[1], "--make-samples") == 0)
        return makeLibrarySamples(QFile::decodeName(argv[2]));
    // Only the test run builds a QCoreApplication.
    QCoreApplication app(argc, argv);
    TestPictureReader test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturereader.moc"
