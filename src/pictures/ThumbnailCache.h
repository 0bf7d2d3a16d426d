#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The shared thumbnail cache of the desktop ($XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails),
// which other file managers and viewers read and write too. A thumbnail is a PNG named by the MD5
// sum of its picture's file URI, in the folder of its size ("normal": at most 128 pixels on a
// side, "large": at most 256), carrying the URI and the picture's modification time as the text
// keys Thumb::URI and Thumb::MTime; it is valid while both still match the picture. A picture
// that could not be read leaves an entry of the same form in fail/vvi-<version>/, so that it is
// not tried again until it changes.
//
// Thumbnails are written to a temporary file in their folder, mode 0600, and renamed over the
// old one, so that a reader never sees half a file; folders made here get mode 0700. Failing to
// write is not an error for the caller: the thumbnail is simply made again next time.
//
// Thread contract: a ThumbnailCache is an immutable value; its methods touch only the files of
// the cache and may run on any thread, several at once (two writers of one thumbnail leave one
// complete file).

enum class ThumbnailSize { Normal, Large };

// The longest side of a thumbnail of the size: 128 or 256.
int thumbnailSidePixels(ThumbnailSize size);

// The smallest size whose thumbnails have at least `side` pixels on their longest side (Large
// for anything over 128).
ThumbnailSize thumbnailSizeFor(int side);

// The file URI of an absolute path, escaped as the desktop's other programs escape it (every
// byte of the UTF-8 path except letters, digits and !$&'()*+,-./:=@_~ as %XX): the key of its
// thumbnail.
QString thumbnailUri(const QString& absolutePath);

// $XDG_CACHE_HOME/thumbnails when that variable holds an absolute path, else
// ~/.cache/thumbnails.
QString defaultThumbnailRoot();

// What the cache records about a picture: its URI and its modification time in whole seconds
// since 1970 (UTC), and its size in bytes.
struct TThumbnailKey {
    QString uri;
    qint64 mtime = 0;
    qint64 fileSize = 0;

    // The key of the file at `path`; an empty URI when it is not a regular file.
    static TThumbnailKey of(const QString& path);
    bool isValid() const { return !uri.isEmpty(); }
};

class ThumbnailCache
{
public:
    // `root` is the cache folder (normally defaultThumbnailRoot()); `program` names this
    // program's fail folder ("vvi-4.1").
    ThumbnailCache(QString root, QString program);

    const QString& root() const { return mRoot; }

    // Where the thumbnail of `uri` of that size lives, and its failure entry.
    QString thumbnailPath(const QString& uri, ThumbnailSize size) const;
    QString failurePath(const QString& uri) const;

    // The stored thumbnail of the size for `key`, or a null image when there is none, it belongs
    // to another URI or another modification time, or it cannot be read. For Normal a valid large
    // thumbnail serves too (scaled down to 128).
    QImage find(const TThumbnailKey& key, ThumbnailSize size) const;

    // Whether this program already failed to read the picture as it is now.
    bool hasFailed(const TThumbnailKey& key) const;

    // Stores `thumbnail` (already scaled to the size) for `key`. `pictureSize` (the picture's own
    // size, when known) is recorded as well. False when it could not be written.
    bool store(const QImage& thumbnail, const TThumbnailKey& key, ThumbnailSize size,
               QSize pictureSize = {}) const;

    // Records that the picture could not be read. False when that could not be written.
    bool storeFailure(const TThumbnailKey& key) const;

    // Whether `path` lies inside the cache: such files get no thumbnails of their own.
    bool contains(const QString& absolutePath) const;

private:
    bool writePng(const QImage& image, const QString& path) const;

    QString mRoot;
    QString mProgram;
};
