/*
 * Reads and writes thumbnails in a shared on-disk cache. Thumbnails are PNG files named by the MD5
 * hex of a file URI, kept in "normal" or "large" folders under a root, and failure marks go under
 * "fail/" plus the program name. A TThumbnailKey holds a file's URI, modification time in whole
 * seconds and size. find() and hasFailed() accept a stored image only when its Thumb::URI and
 * Thumb::MTime texts match the key, so a file that changed since is a miss. store() and
 * storeFailure() write those texts into the PNG through writePng(), which writes a temporary file
 * in the target folder and renames it over the target.
 */
#include "pictures/ThumbnailCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QUrl>

#include <cmath>
#include <cstdio>

namespace
{

const QString kUriKey = QStringLiteral("Thumb::URI");
const QString kMTimeKey = QStringLiteral("Thumb::MTime");

// No thumbnail of the cache is larger than this; a bigger file there is not one of ours to read.
constexpr int kLargestStoredSide = 1024;

// Creates `folder` and whatever of its parents is missing, each with mode 0700 as the cache's
// folders must have.
bool makeFolder(const QString& folder)
{
    // Recursion stops at a folder that exists, or at the top, where QFileInfo::path() gives back
    // the folder itself.
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !makeFolder(parent))
        return false;
    // A failed mkdir still succeeds if the folder exists by then, for example when another process
    // made it in between.
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(folder).isDir();
}

QString folderName(ThumbnailSize size)
{
    return size == ThumbnailSize::Large ? QStringLiteral("large") : QStringLiteral("normal");
}

// The stored thumbnail at `path` when its keys name `key`.
QImage readMatching(const QString& path, const TThumbnailKey& key)
{
    // Most lookups find no file: that costs one failed open and nothing else.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The format is fixed to PNG without sniffing, so a file of any other type fails to read.
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    // The size comes from the header before decoding, so an oversized file is turned away without
    // loading its pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestStoredSide || size.height() > kLargestStoredSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    if (image.text(kUriKey) != key.uri)
        return {};
    // Whole seconds; a writer that stored a fraction is taken by its whole part.
    bool ok = false;
    const double mtime = image.text(kMTimeKey).toDouble(&ok);
    // A stored fraction is floored; for example, a stored 12.9 matches a key mtime of 12.
    if (!ok || qint64(std::floor(mtime)) != key.mtime)
        return {};
    return image;
}

QImage fittedInto(const QImage& image, int side)
{
    if (image.width() <= side && image.height() <= side)
        return image;
    // Only shrinks: a 256×192 image fitted into 128 becomes 128×96, and a smaller or null image
    // comes back unchanged.
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

int thumbnailSidePixels(ThumbnailSize size)
{
    return size == ThumbnailSize::Large ? 256 : 128;
}

ThumbnailSize thumbnailSizeFor(int side)
{
    // Sides up to 128 use Normal; for example, 100 gives Normal and 129 gives Large.
    return side <= thumbnailSidePixels(ThumbnailSize::Normal) ? ThumbnailSize::Normal
                                                              : ThumbnailSize::Large;
}

QString thumbnailUri(const QString& absolutePath)
{
    // The cleaned path is turned into local file-name bytes first, so the URI carries the bytes
    // the file system uses.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(absolutePath));
    return QStringLiteral("file://") +
           QString::fromLatin1(QUrl::toPercentEncoding(path, "!$&'()*+,/:=@"));
}

QString defaultThumbnailRoot()
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative or unset XDG_CACHE_HOME is passed over in favour of the .cache folder in the home
    // folder.
    const QString base =
        QDir::isAbsolutePath(cache) ? cache : QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(base) + QStringLiteral("/thumbnails");
}

TThumbnailKey TThumbnailKey::of(const QString& path)
{
    const QFileInfo info(path);
    TThumbnailKey key;
    // For something that is not a file, such as a missing path or a folder, the key comes back
    // with nothing filled in.
    if (!info.isFile())
        return key;
    key.uri = thumbnailUri(info.absoluteFilePath());
    // Whole seconds, the unit readMatching() compares stored times in.
    key.mtime = info.lastModified().toSecsSinceEpoch();
    key.fileSize = info.size();
    return key;
}

ThumbnailCache::ThumbnailCache(QString root, QString program)
    : mRoot(QDir::cleanPath(root)), mProgram(std::move(program))
{
}

QString ThumbnailCache::thumbnailPath(const QString& uri, ThumbnailSize size) const
{
    // The name hashes the URI's UTF-8 bytes, so a given URI always maps to the same file name.
    const QByteArray md5 = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5);
    return mRoot + QLatin1Char('/') + folderName(size) + QLatin1Char('/') +
           QString::fromLatin1(md5.toHex()) + QStringLiteral(".png");
}

QString ThumbnailCache::failurePath(const QString& uri) const
{
    const QByteArray md5 = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5);
    // Failure marks sit in a folder of their own for each program name.
    return mRoot + QStringLiteral("/fail/") + mProgram + QLatin1Char('/') +
           QString::fromLatin1(md5.toHex()) + QStringLiteral(".png");
}

QImage ThumbnailCache::find(const TThumbnailKey& key, ThumbnailSize size) const
{
    if (!key.isValid())
        return {};
    const QImage image = readMatching(thumbnailPath(key.uri, size), key);
    // A miss in the normal size falls back to the large thumbnail shrunk to 128 pixels; a miss in
    // the large size returns the null image, which fittedInto() passes through.
    if (!image.isNull() || size == ThumbnailSize::Large)
        return fittedInto(image, thumbnailSidePixels(size));
    return fittedInto(readMatching(thumbnailPath(key.uri, ThumbnailSize::Large), key),
                      thumbnailSidePixels(size));
}

bool ThumbnailCache::hasFailed(const TThumbnailKey& key) const
{
    // A failure mark counts when its texts match the key; its pixels play no part.
    return key.isValid() && !readMatching(failurePath(key.uri), key).isNull();
}

bool ThumbnailCache::store(const QImage& thumbnail, const TThumbnailKey& key, ThumbnailSize size,
                           QSize pictureSize) const
{
    if (!key.isValid() || thumbnail.isNull())
        return false;
    // The texts go on a copy, so the caller's image stays as it was.
    QImage image = thumbnail;
    image.setText(kUriKey, key.uri);
    image.setText(kMTimeKey, QString::number(key.mtime));
    image.setText(QStringLiteral("Thumb::Size"), QString::number(key.fileSize));
    // The picture's dimensions are written only when they are known.
    if (pictureSize.isValid()) {
        image.setText(QStringLiteral("Thumb::Image::Width"), QString::number(pictureSize.width()));
        image.setText(QStringLiteral("Thumb::Image::Height"),
                      QString::number(pictureSize.height()));
    }
    image.setText(QStringLiteral("Software"), QStringLiteral("Vantorell Virar Izezar"));
    return writePng(image, thumbnailPath(key.uri, size));
}

bool ThumbnailCache::storeFailure(const TThumbnailKey& key) const
{
    if (!key.isValid())
        return false;
    // A 1×1 transparent image carries the key texts, so readMatching() reads it like any
    // thumbnail.
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    mark.setText(kUriKey, key.uri);
    mark.setText(kMTimeKey, QString::number(key.mtime));
    mark.setText(QStringLiteral("Software"), QStringLiteral("Vantorell Virar Izezar"));
    return writePng(mark, failurePath(key.uri));
}

bool ThumbnailCache::contains(const QString& absolutePath) const
{
    // The added '/' keeps a sibling path such as the root plus "x" from counting as inside the
    // cache.
    return QDir::cleanPath(absolutePath).startsWith(mRoot + QLatin1Char('/'));
}

bool ThumbnailCache::writePng(const QImage& image, const QString& path) const
{
    const QString folder = QFileInfo(path).path();
    // A hidden name of our own that no reader takes for a thumbnail; QTemporaryFile makes it
    // with mode 0600.
    QTemporaryFile file(folder + QStringLiteral("/.vvi-XXXXXX.png"));
    // The first open fails when the folder is missing; only then are the folders made and the open
    // tried again.
    if (!file.open()) {
        if (!makeFolder(folder) || !file.open())
            return false;
    }
    QImageWriter writer(&file, "png");
    // PNG quality 80 is zlib level 1: a thumbnail is small either way, and it is written for
    // every picture of a folder.
    writer.setQuality(80);
    // Flushing before the close reports a write error here, before a short file could be renamed
    // into place.
    if (!writer.write(image) || !file.flush())
        return false;
    file.close();
    // Replaces an older thumbnail in one step.
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        return false;
    // Auto-removal is turned off only after the rename succeeds; on every earlier return,
    // QTemporaryFile deletes the temporary file.
    file.setAutoRemove(false);
    return true;
}
