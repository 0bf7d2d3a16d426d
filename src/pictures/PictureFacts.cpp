/*
 * Turns a picture read result into the facts shown for a file. A failed read yields only an error
 * text. A successful one yields the bits per pixel, colour count, orientation, size, resolution
 * and format. readPictureFacts chains reading and pictureFacts in one call.
 */
#include "pictures/PictureFacts.h"

#include "pictures/ColorCount.h"
#include "pictures/OrientationEstimate.h"

#include <QPixelFormat>

#include <cmath>

namespace
{

constexpr double kMetresPerInch = 0.0254;

int dotsPerInch(int dotsPerMetre)
{
    // Qt keeps resolution per metre: 3780 dots per metre gives 96.012, which rounds to 96.
    return int(std::lround(dotsPerMetre * kMetresPerInch));
}

} // namespace

int pictureBitsPerPixel(const QImage& picture)
{
    if (picture.isNull())
        return 0;
    const QPixelFormat pixel = picture.pixelFormat();
    switch (pixel.colorModel()) {
    case QPixelFormat::RGB:
    case QPixelFormat::BGR: {
        // Alpha counts only when the image has an alpha channel, so a 32-bit RGB format without
        // one gives 8 + 8 + 8 = 24.
        const int alpha = picture.hasAlphaChannel() ? pixel.alphaSize() : 0;
        return pixel.redSize() + pixel.greenSize() + pixel.blueSize() + alpha;
    }
    default:
        return pixel.bitsPerPixel();
    }
}

TPictureFacts pictureFacts(const TPictureReadResult& read)
{
    TPictureFacts facts;
    if (!read.ok()) {
        facts.error =
            read.error.isEmpty() ? QStringLiteral("The picture could not be read") : read.error;
        return facts;
    }
    const QImage& picture = read.image;
    facts.bitsPerPixel = pictureBitsPerPixel(picture);
    facts.colorCount = reportedColorCount(picture);
    facts.orientation = estimateOrientation(picture);
    facts.height = picture.height();
    facts.width = picture.width();
    facts.dpiX = dotsPerInch(picture.dotsPerMeterX());
    facts.dpiY = dotsPerInch(picture.dotsPerMeterY());
    facts.format = read.format;
    return facts;
}

TPictureFacts readPictureFacts(const QString& path, const TPictureReadLimits& limits)
{
    return pictureFacts(readPicture(path, limits));
}
