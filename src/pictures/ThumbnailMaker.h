#pragma once

#include "pictures/ThumbnailCache.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

// Making the thumbnail of one picture file for the thumbnail window: from the shared thumbnail
// cache when it holds a valid one, else by reading the picture at reduced size (see
// TPictureReadLimits::fitSide) and storing the result in the cache. A file that cannot be read
// as a picture is recorded in the cache's fail folder and is not read again while it stays as it
// is.
//
// Thread contract: makeThumbnail() is a one-shot job for a worker thread; it takes everything by
// value, touches no widget and may run on several threads at once.

struct TThumbnailOrder {
    QString path;
    // The place the thumbnail is shown in: the picture comes back scaled down to fit it.
    QSize box;
    // The colour depth it is shown at (reduceColorDepth()).
    int colorBits = 0;
    // Which of the cache's sizes is read and written; its side must be at least the box's.
    ThumbnailSize cacheSize = ThumbnailSize::Normal;
    ThumbnailCache cache{QString(), QString()};
};

struct TThumbnail {
    // Fitted into the box at the order's colour depth; null when there is no picture to show.
    QImage image;
    // Read from the cache rather than from the picture.
    bool fromCache = false;
    // The order was cancelled before it was done: nothing is known about the file.
    bool cancelled = false;
    // Why there is no picture.
    QString error;

    bool ok() const { return !image.isNull(); }
};

// Makes the thumbnail `order` asks for. When `cancel` is set (or becomes set while the picture
// library decodes) the job ends as cancelled without recording anything.
TThumbnail makeThumbnail(const TThumbnailOrder& order,
                         const std::shared_ptr<const std::atomic_bool>& cancel);
