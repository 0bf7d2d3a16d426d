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
    const QImage reduced = reduceColorDepth(image, order.colorBits);
    TThumbnail thumbnail;
    // Full-colour thumbnails are painted fastest premultiplied; reduced ones keep their format,
    // which takes less memory.
    thumbnail.image = reduced.format() == image.format()
                          ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          : reduced;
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
    if (cached)
        order.cache.store(read.image, key, order.cacheSize, read.sourceSize);
    return shown(read.image, order, false);
}
