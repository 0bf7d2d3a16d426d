// The shared thumbnail cache and the making of one thumbnail: file URIs as the desktop's other
// programs write them, thumbnails stored with their keys and modes and used again while their
// picture is unchanged, the fail folder, reduced decoding and EXIF orientation.
#include "pictures/PictureReader.h"
#include "pictures/ThumbnailCache.h"
#include "pictures/ThumbnailMaker.h"

#include "HandmadePictures.h"
#include "PictureSamples.h"
#include "common/TestFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace
{

// Program name the cache is built with. It becomes the subfolder under fail/ in every expected
// failure path below, so changing it changes those expectations.
const QString kProgram = QStringLiteral("vvi-4.1");

// Encodes the image in memory in the given format so that tests can write picture files byte for
// byte. The quality of 90 matters only for lossy formats such as jpeg. A format that cannot be
// written ends the whole run through qFatal rather than failing one test.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    if (!writer.write(image))
        qFatal("cannot encode a %s picture", format);
    return bytes;
}

// A picture with some detail: a gradient with a dark square in its top left corner.
QImage photo(int width, int height)
{
    // Red grows with x and green with y while blue stays 160, so the bottom right corner is light,
    // near (255, 255, 160).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(x * 255 / width, y * 255 / height, 160);
    }
    // The dark square spans a quarter of each side, e.g. 400 x 300 of a 1600 x 1200 photo. Its
    // grey of 20 is what the corner checks below test with "< 40".
    for (int y = 0; y < height / 4; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width / 4; ++x)
            row[x] = qRgb(20, 20, 20);
    }
    return image;
}

// Returns only the permission bits, e.g. 0600, and -1 when stat fails, so a missing file fails a
// comparison against a mode.
int modeOf(const QString& path)
{
    struct stat status {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 0777);
}

// Sets the modification time that the cache writes as Thumb::MTime in whole seconds and compares
// to decide whether a stored thumbnail or failure mark still holds.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Every file under `folder`, relative to it.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show.
    // Folders are not listed, so an empty folder goes unnoticed. Sorting makes comparisons with a
    // fixed list independent of directory order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Builds the expected cache file name independently of ThumbnailCache: the hex MD5 of the URI's
// UTF-8 bytes plus ".png", the same name in the normal, large and fail folders.
QString md5Name(const QString& uri)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

} // namespace

// Each test gets a fresh picture folder and a fresh cache root through init, so no test sees the
// thumbnails or failure marks of another.
class TstThumbnailCache : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mPictures;
    std::unique_ptr<QTemporaryDir> mCacheDir;

    // The "thumbnails" folder does not exist yet; tests check that the cache creates it and its
    // subfolders with mode 0700.
    QString cacheRoot() const { return mCacheDir->filePath(QStringLiteral("thumbnails")); }
    // A new ThumbnailCache on each call; the tests read back what it wrote from disk.
    ThumbnailCache cache() const { return ThumbnailCache(cacheRoot(), kProgram); }

    // One file's order with 24 colour bits and this test's cache. The default box of 88 x 88 with
    // the normal size is what most tests use.
    TThumbnailOrder order(const QString& path, QSize box = {88, 88},
                          ThumbnailSize size = ThumbnailSize::Normal) const
    {
        TThumbnailOrder o;
        o.path = path;
        o.box = box;
        o.colorBits = 24;
        o.cacheSize = size;
        o.cache = cache();
        return o;
    }

private slots:
    // QTest runs init before every test function; replacing the pointers deletes the previous
    // temporary folders with their contents.
    void init()
    {
        mPictures = std::make_unique<QTemporaryDir>();
        mCacheDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mPictures->isValid() && mCacheDir->isValid());
    }

    // Rows pair a path with the URI the thumbnail name is hashed from. Blanks, hashes, percent
    // signs and non-ASCII letters are escaped, the latter as UTF-8 bytes (ü as %C3%BC). The listed
    // punctuation stays, and dot segments are resolved.
    void urisAreEscapedAsTheDesktopDoes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        QTest::newRow("plain") << "/home/jens/photos/me.png"
                               << "file:///home/jens/photos/me.png";
        QTest::newRow("blank, hash, percent and umlaut")
            << QStringLiteral("/tmp/a b#%\u00fc.jpg") << "file:///tmp/a%20b%23%25%C3%BC.jpg";
        QTest::newRow("characters left as they are") << "/t/!$&'()*+,-.:=@_~x.jpg"
                                                     << "file:///t/!$&'()*+,-.:=@_~x.jpg";
        QTest::newRow("characters escaped")
            << "/t/[x];?{}^`\"<>|\\.jpg"
            << "file:///t/%5Bx%5D%3B%3F%7B%7D%5E%60%22%3C%3E%7C%5C.jpg";
        QTest::newRow("dot segments") << "/t/./a/../b.jpg"
                                      << "file:///t/b.jpg";
    }

    void urisAreEscapedAsTheDesktopDoes()
    {
        QFETCH(QString, path);
        QFETCH(QString, uri);
        QCOMPARE(thumbnailUri(path), uri);
    }

    // The hash is the same for both sizes and only the folder differs; the fail path adds the
    // program's own subfolder.
    void thumbnailsAreNamedByTheMd5OfTheirUri()
    {
        // The example of the shared thumbnail standard.
        const ThumbnailCache shared(QStringLiteral("/c/thumbnails"), kProgram);
        QCOMPARE(shared.thumbnailPath(QStringLiteral("file:///home/jens/photos/me.png"),
                                      ThumbnailSize::Normal),
                 QStringLiteral("/c/thumbnails/normal/c6ee772d9e49320e97ec29a7eb5b1697.png"));
        QCOMPARE(shared.thumbnailPath(QStringLiteral("file:///home/jens/photos/me.png"),
                                      ThumbnailSize::Large),
                 QStringLiteral("/c/thumbnails/large/c6ee772d9e49320e97ec29a7eb5b1697.png"));
        QCOMPARE(shared.failurePath(QStringLiteral("file:///home/jens/photos/me.png")),
                 QStringLiteral("/c/thumbnails/fail/vvi-4.1/c6ee772d9e49320e97ec29a7eb5b1697.png"));
    }

    // An absolute XDG_CACHE_HOME is used as it is; a relative or empty value is ignored in favour
    // of .cache in the home folder.
    void theCacheFollowsXdgCacheHome_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("root");
        QTest::newRow("absolute") << QByteArray("/var/tmp/c") << "/var/tmp/c/thumbnails";
        QTest::newRow("relative") << QByteArray("c") << QDir::homePath() + "/.cache/thumbnails";
        QTest::newRow("empty") << QByteArray() << QDir::homePath() + "/.cache/thumbnails";
    }

    void theCacheFollowsXdgCacheHome()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, root);
        // The old value is put back before the comparison, so a failing row does not leave the
        // variable changed for later tests.
        const QByteArray before = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", value);
        const QString found = defaultThumbnailRoot();
        qputenv("XDG_CACHE_HOME", before);
        QCOMPARE(found, root);
    }

    // Rows give the requested box, the cache size, its folder and the stored size. A 1600 x 1200
    // photo is stored fitted to 128 (128 x 96) in normal and to 256 (256 x 192) in large, whatever
    // the smaller box.
    void aThumbnailIsStoredWithItsKeysAndModes_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("normal") << QSize(88, 88) << int(ThumbnailSize::Normal) << "normal"
                                << QSize(128, 96);
        QTest::newRow("large") << QSize(200, 200) << int(ThumbnailSize::Large) << "large"
                               << QSize(256, 192);
    }

    void aThumbnailIsStoredWithItsKeysAndModes()
    {
        QFETCH(QSize, box);
        QFETCH(int, size);
        QFETCH(QString, folder);
        QFETCH(QSize, stored);
        const QString path = writeTestFile(*mPictures, QStringLiteral("beach photo.jpg"),
                                           encoded(photo(1600, 1200), "jpeg"));
        // A fixed time in whole seconds, so Thumb::MTime can be compared as the exact string
        // "1500000000".
        const QDateTime modified = QDateTime::fromSecsSinceEpoch(1500000000);
        setModified(path, modified);

        // Passing nullptr gives the order no cancel flag; aCancelledOrderRecordsNothing passes one
        // that is set.
        const TThumbnail made = makeThumbnail(order(path, box, ThumbnailSize(size)), nullptr);
        QVERIFY2(made.ok(), qPrintable(made.error));
        QVERIFY(!made.fromCache);
        // The returned image fits the requested box, not the stored size: 1600 x 1200 into 88 x 88
        // gives 88 x 66, and into 200 x 200 gives 200 x 150.
        QCOMPARE(made.image.size(), box.width() == 88 ? QSize(88, 66) : QSize(200, 150));

        const QString uri = thumbnailUri(path);
        // The blank in the file name must appear as %20 in the URI that is hashed.
        QVERIFY(uri.contains(QLatin1String("beach%20photo.jpg")));
        const QString file = cacheRoot() + "/" + folder + "/" + md5Name(uri);
        // Nothing but the thumbnail: the temporary file it was written to is gone.
        QCOMPARE(filesUnder(cacheRoot()), QStringList({folder + "/" + md5Name(uri)}));
        // The thumbnail is readable only by its owner, and the folders above it are 0700.
        QCOMPARE(modeOf(file), 0600);
        QCOMPARE(modeOf(cacheRoot()), 0700);
        QCOMPARE(modeOf(cacheRoot() + "/" + folder), 0700);
        QImage thumbnail;
        QVERIFY(thumbnail.load(file, "png"));
        QCOMPARE(thumbnail.size(), stored);
        QCOMPARE(thumbnail.text(QStringLiteral("Thumb::URI")), uri);
        QCOMPARE(thumbnail.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1500000000"));
        // Thumb::Size is the byte size of the picture file. The width and height keys hold the
        // full picture size, 1600 x 1200, not the thumbnail's.
        QCOMPARE(thumbnail.text(QStringLiteral("Thumb::Size")),
                 QString::number(QFileInfo(path).size()));
        QCOMPARE(thumbnail.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("1600"));
        QCOMPARE(thumbnail.text(QStringLiteral("Thumb::Image::Height")), QStringLiteral("1200"));
        // The dark corner of the picture is the dark corner of the thumbnail.
        QVERIFY(qGray(thumbnail.pixel(4, 4)) < 40);
        // Four pixels in from the far corner lies in the light part of the gradient.
        QVERIFY(qGray(thumbnail.pixel(stored.width() - 4, stored.height() - 4)) > 100);
    }

    void aStoredThumbnailServesUntilItsPictureChanges()
    {
        const QString path =
            writeTestFile(*mPictures, QStringLiteral("a.jpg"), encoded(photo(800, 600), "jpeg"));
        setModified(path, QDateTime::fromSecsSinceEpoch(1500000000));
        // The first call decodes the picture and stores its thumbnail.
        QVERIFY(makeThumbnail(order(path), nullptr).ok());
        const QString file = cache().thumbnailPath(thumbnailUri(path), ThumbnailSize::Normal);
        QVERIFY(QFileInfo::exists(file));

        // Marked so that a second reading shows where it came from.
        QImage marked;
        QVERIFY(marked.load(file, "png"));
        // Painting the stored thumbnail green and writing back its URI and time makes the next
        // result traceable: a green pixel can only come from this file.
        marked.fill(Qt::green);
        marked.setText(QStringLiteral("Thumb::URI"), thumbnailUri(path));
        marked.setText(QStringLiteral("Thumb::MTime"), QStringLiteral("1500000000"));
        QVERIFY(marked.save(file, "png"));
        const TThumbnail again = makeThumbnail(order(path), nullptr);
        QVERIFY(again.ok());
        // fromCache together with the green pixel shows the stored file was used instead of the
        // picture.
        QVERIFY(again.fromCache);
        QCOMPARE(QColor(again.image.pixel(5, 5)), QColor(Qt::green));

        // A newer picture gets a new thumbnail, with its own time.
        setModified(path, QDateTime::fromSecsSinceEpoch(1600000000));
        // The stored Thumb::MTime no longer matches, so the thumbnail is made anew and the file is
        // overwritten with the new time.
        const TThumbnail changed = makeThumbnail(order(path), nullptr);
        QVERIFY(changed.ok());
        QVERIFY(!changed.fromCache);
        QVERIFY(QColor(changed.image.pixel(5, 5)) != QColor(Qt::green));
        QImage stored;
        QVERIFY(stored.load(file, "png"));
        QCOMPARE(stored.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1600000000"));
    }

    // Rows plant a 2:1 thumbnail as another program would and say whether it is used. Only the URI
    // and time keys are set, so a match needs no more. A large one serves a normal order; a
    // different URI, a different time or no time means the picture is decoded again.
    void thumbnailsOfOtherProgramsAreUsedWhenTheyMatch_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("uri"); // empty: the picture's own
        QTest::addColumn<QString>("mtime");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QSize>("shown");
        // A used thumbnail keeps its own 2:1 shape, 88 x 44. A new one has the picture's 4:3
        // shape, 88 x 66, which is how the shown size tells the two apart.
        QTest::newRow("normal") << "normal" << QString() << "1500000000" << true << QSize(88, 44);
        QTest::newRow("large, for a normal one")
            << "large" << QString() << "1500000000" << true << QSize(88, 44);
        QTest::newRow("another uri") << "normal"
                                     << "file:///elsewhere.jpg"
                                     << "1500000000" << false << QSize(88, 66);
        QTest::newRow("another time")
            << "normal" << QString() << "1400000000" << false << QSize(88, 66);
        QTest::newRow("no time") << "normal" << QString() << QString() << false << QSize(88, 66);
    }

    void thumbnailsOfOtherProgramsAreUsedWhenTheyMatch()
    {
        QFETCH(QString, folder);
        QFETCH(QString, uri);
        QFETCH(QString, mtime);
        QFETCH(bool, used);
        QFETCH(QSize, shown);
        const QString path =
            writeTestFile(*mPictures, QStringLiteral("b.jpg"), encoded(photo(400, 300), "jpeg"));
        setModified(path, QDateTime::fromSecsSinceEpoch(1500000000));
        // Another viewer's thumbnail: 2:1, where the picture is 4:3.
        QImage theirs(folder == "large" ? 256 : 128, folder == "large" ? 128 : 64,
                      QImage::Format_RGB32);
        theirs.fill(Qt::magenta);
        theirs.setText(QStringLiteral("Thumb::URI"), uri.isEmpty() ? thumbnailUri(path) : uri);
        if (!mtime.isEmpty())
            theirs.setText(QStringLiteral("Thumb::MTime"), mtime);
        // The file always gets the name of this picture's URI, even in the "another uri" row, so
        // only the key inside it differs.
        const QString file = cacheRoot() + "/" + folder + "/" + md5Name(thumbnailUri(path));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(theirs.save(file, "png"));

        const TThumbnail made = makeThumbnail(order(path), nullptr);
        QVERIFY(made.ok());
        QCOMPARE(made.fromCache, used);
        QCOMPARE(made.image.size(), shown);
        // Pixel (40, 20) lies inside both 88 x 44 and 88 x 66, and is magenta only when the
        // planted thumbnail was used.
        QCOMPARE(QColor(made.image.pixel(40, 20)) == QColor(Qt::magenta), used);
    }

    void anUnreadableFileGoesToTheFailFolderAndIsNotTriedAgain()
    {
        // Bytes that cannot be decoded as a picture, under a .jpg name.
        const QString path = writeTestFile(*mPictures, QStringLiteral("broken.jpg"),
                                           QByteArray("\xFF\xD8\xFF no picture"));
        const QDateTime modified = QDateTime::fromSecsSinceEpoch(1500000000);
        setModified(path, modified);
        const TThumbnail made = makeThumbnail(order(path), nullptr);
        // The failure is not a cancellation. It leaves only a mark under fail/<program>/, named
        // like a thumbnail, and no normal thumbnail.
        QVERIFY(!made.ok());
        QVERIFY(!made.cancelled);
        const QString uri = thumbnailUri(path);
        QCOMPARE(filesUnder(cacheRoot()), QStringList({"fail/vvi-4.1/" + md5Name(uri)}));
        const QString mark = cache().failurePath(uri);
        QCOMPARE(modeOf(mark), 0600);
        QCOMPARE(modeOf(cacheRoot() + "/fail/vvi-4.1"), 0700);
        QImage failure;
        // The mark is a PNG carrying the same URI and time keys as a thumbnail, which lets a later
        // call decide whether it still applies.
        QVERIFY(failure.load(mark, "png"));
        QCOMPARE(failure.text(QStringLiteral("Thumb::URI")), uri);
        QCOMPARE(failure.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1500000000"));

        // The file is now a picture, but with the same time it is not read again.
        writeTestFile(*mPictures, QStringLiteral("broken.jpg"), encoded(photo(40, 30), "jpeg"));
        setModified(path, modified);
        // The mark's URI and time still match, so the call fails even though the file now holds a
        // picture.
        QVERIFY(!makeThumbnail(order(path), nullptr).ok());
        // Once it changes it is.
        setModified(path, modified.addSecs(60));
        // A modification time one minute later makes the mark stale, and the picture is read.
        QVERIFY(makeThumbnail(order(path), nullptr).ok());
    }

    void sixteenBitPicturesGetEightBitThumbnails()
    {
        const QString path = mPictures->filePath(QStringLiteral("deep.png"));
        // The 16-bit-per-channel format survives saving as PNG; the reader check below confirms
        // that the test starts from a deep picture.
        QVERIFY(photo(300, 200).convertToFormat(QImage::Format_RGBX64).save(path, "png"));
        QCOMPARE(QImageReader(path).imageFormat(), QImage::Format_RGBX64);
        QVERIFY(makeThumbnail(order(path), nullptr).ok());
        const QString stored = cache().thumbnailPath(thumbnailUri(path), ThumbnailSize::Normal);
        // The stored thumbnail reads back with 8 bits per channel.
        QCOMPARE(QImageReader(stored).imageFormat(), QImage::Format_RGB32);
    }

    void theCachesOwnFilesGetNoThumbnails()
    {
        // A picture inside the cache's own normal folder still gives a result, but nothing new is
        // written: the listing holds only the picture itself.
        QVERIFY(QDir().mkpath(cacheRoot() + "/normal"));
        const QString inside = cacheRoot() + "/normal/picture.png";
        QVERIFY(photo(300, 200).save(inside, "png"));
        const TThumbnail made = makeThumbnail(order(inside), nullptr);
        QVERIFY(made.ok());
        QCOMPARE(filesUnder(cacheRoot()), QStringList({"normal/picture.png"}));
    }

    void aCancelledOrderRecordsNothing()
    {
        const QString path =
            writeTestFile(*mPictures, QStringLiteral("c.jpg"), encoded(photo(400, 300), "jpeg"));
        // The flag is already set before the call, so the order is cancelled from the start.
        const auto cancel = std::make_shared<std::atomic_bool>(true);
        const TThumbnail made = makeThumbnail(order(path), cancel);
        QVERIFY(made.cancelled);
        QVERIFY(!made.ok());
        // No file at all is written under the cache folder; empty folders would not show in this
        // listing.
        QVERIFY(filesUnder(mCacheDir->path()).isEmpty());
    }

    // Rows give an EXIF orientation, the stored size of a 2048 x 1024 picture fitted to 128, and
    // where its dark corner must land. A quarter turn swaps the sides to 64 x 128. With 6, the
    // dark square, 32 x 16 after scaling by 16, becomes 16 x 32 at the top right, so (59, 4) lies
    // inside it.
    void exifOrientationIsApplied_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QPoint>("darkCorner"); // in the stored thumbnail
        QTest::newRow("as stored") << 1 << QSize(128, 64) << QPoint(4, 4);
        QTest::newRow("quarter turn right") << 6 << QSize(64, 128) << QPoint(59, 4);
        QTest::newRow("half turn") << 3 << QSize(128, 64) << QPoint(123, 59);
        QTest::newRow("quarter turn left") << 8 << QSize(64, 128) << QPoint(4, 123);
    }

    void exifOrientationIsApplied()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, stored);
        QFETCH(QPoint, darkCorner);
        // Large enough that the decoder scales it down while decoding.
        const QString path =
            writeTestFile(*mPictures, QStringLiteral("turned.jpg"),
                          handmade::withExifOrientation(encoded(photo(2048, 1024), "jpeg"),
                                                        quint16(orientation)));
        const TThumbnail made = makeThumbnail(order(path, {128, 128}), nullptr);
        QVERIFY2(made.ok(), qPrintable(made.error));
        QImage thumbnail;
        QVERIFY(thumbnail.load(cache().thumbnailPath(thumbnailUri(path), ThumbnailSize::Normal)));
        // Both the stored file and the returned image are already turned.
        QCOMPARE(thumbnail.size(), stored);
        QCOMPARE(made.image.size(), stored);
        QVERIFY2(qGray(thumbnail.pixel(darkCorner)) < 40,
                 qPrintable(QColor(thumbnail.pixel(darkCorner)).name()));
        // The opposite corner is light.
        const QPoint opposite(stored.width() - 1 - darkCorner.x(),
                              stored.height() - 1 - darkCorner.y());
        // The opposite point mirrors the dark corner through the centre, e.g. (4, 123) for (59, 4)
        // in 64 x 128.
        QVERIFY(qGray(thumbnail.pixel(opposite)) > 100);
        // The width key holds the turned picture's full width, 16 times the stored width: 2048 as
        // stored and 1024 after a quarter turn.
        QCOMPARE(thumbnail.text(QStringLiteral("Thumb::Image::Width")),
                 QString::number(stored.width() * 16));
    }

    // Rows give the decoded size when the longer side is fitted to side, keeping the aspect ratio:
    // 4000 x 3000 to 128 gives 128 x 96, and 300 x 1200 to 256 gives 64 x 256. A smaller picture
    // is not enlarged. A thin line keeps one row (3000 x 2 gives 128 x 1). A side of 0 reads the
    // full size.
    void picturesAreReadScaledToFit_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("read");
        QTest::newRow("jpeg, wide") << "jpeg" << QSize(4000, 3000) << 128 << QSize(128, 96);
        QTest::newRow("jpeg, tall") << "jpeg" << QSize(300, 1200) << 256 << QSize(64, 256);
        QTest::newRow("png") << "png" << QSize(1000, 500) << 128 << QSize(128, 64);
        QTest::newRow("small stays") << "png" << QSize(40, 30) << 128 << QSize(40, 30);
        QTest::newRow("a line") << "png" << QSize(3000, 2) << 128 << QSize(128, 1);
        QTest::newRow("no fitting") << "jpeg" << QSize(600, 400) << 0 << QSize(600, 400);
    }

    void picturesAreReadScaledToFit()
    {
        QFETCH(QString, format);
        QFETCH(QSize, picture);
        QFETCH(int, side);
        QFETCH(QSize, read);
        const QString path =
            writeTestFile(*mPictures, QStringLiteral("p.") + format,
                          encoded(photo(picture.width(), picture.height()), qPrintable(format)));
        TPictureReadLimits limits;
        limits.fitSide = side;
        const TPictureReadResult result = readPicture(path, limits);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.image.size(), read);
        // In every row sourceSize is the full picture size, whatever size was decoded.
        QCOMPARE(result.sourceSize, picture);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, so everything here runs without a GUI
// application.
QTEST_GUILESS_MAIN(TstThumbnailCache)
#include "tst_thumbnailcache.moc"
