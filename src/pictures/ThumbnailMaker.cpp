#include "pictures/ThumbnailMaker.h"

#include "pictures/ColorDepth.h"
#include "pictures/PictureReader.h"

namespace
{

bool isCancelled(const std::shared_ptr<const std::atomic_bool>& cancel)
{
    return cancel && cancel->load();
}

TThumbnail cancelled()
{
    TThumbnail thumbnail;
    thumbnail.cancelled = true;
    return thumbnail;
}

TThumbnail failed(const QString& error)
{
    TThumbnail thumbnail;
    thumbnail.error = error;
    return thumbnail;
}

// The thumbnail as the sheet shows it.
TThumbnail shown(const QImage& picture, const TThumbnailOrder& order, bool fromCache)
{
    QImage image = picture;
    if (order.box.isValid() &&
        (image.width() > order.box.width() || image.height() > order.box.height()))
        image = image.scaled(order.box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    TThumbnail thumbnail;
    // Whatever its colour depth, a thumbnail is kept in the format painted fastest: the sheet
    // paints it again whenever a place near it changes.
    thumbnail.image = reduceColorDepth(image, order.colorBits)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    thumbnail.fromCache = fromCache;
    return thumbnail;
}

} // namespace

TThumbnail makeThumbnail(const TThumbnailOrder& order,
                         const std::shared_ptr<const std::atomic_bool>& cancel)
{
    if (isCancelled(cancel))
        return cancelled();
    const TThumbnailKey key = TThumbnailKey::of(order.path);
    if (!key.isValid())
        return failed(QStringLiteral("Not a regular file: ") + order.path);
    // The cache's own files get no thumbnails, or a look at the cache would grow it.
    const bool cached = !order.cache.contains(order.path);
    if (cached) {
        const QImage stored = order.cache.find(key, order.cacheSize);
        if (!stored.isNull())
            return shown(stored, order, true);
        if (order.cache.hasFailed(key))
            return failed(QStringLiteral("The picture could not be read before"));
    }
    if (isCancelled(cancel))
        return cancelled();

    TPictureReadLimits limits;
    limits.fitSide = thumbnailSidePixels(order.cacheSize);
    limits.cancel = cancel;
    const TPictureReadResult read = readPicture(order.path, limits);
    if (isCancelled(cancel) && !read.ok())
        return cancelled();
    if (!read.ok()) {
        if (cached)
            order.cache.storeFailure(key);
        return failed(read.error);
    }
    // Stored with 8 bits a channel, whatever the picture had: the thumbnail of a 16-bit PNG
    // would take twice the room and time.
    const QImage picture = read.image.convertToFormat(
        read.image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (cached)
        order.cache.store(picture, key, order.cacheSize, read.sourceSize);
    return shown(picture, order, false);
}
