#pragma once

#include <QtGlobal>

// One memory budget for every picture decoder: the pixels a single decode may hold. Each reader
// checks the size a file declares against it before any pixel is decoded, so a small file that
// declares a huge picture is refused at once instead of filling the memory. The picture library's
// own resource limits (MagickPolicy.h) are set from the same figure.
inline constexpr qint64 kDecodeBudgetBytes = qint64(2) << 30;

// What the picture library holds per pixel while it decodes: four 16-bit channels.
inline constexpr int kMagickBytesPerPixel = 8;

// Pictures are shown and edited as 32-bit pixels, so no decode counts less than that per pixel.
inline constexpr int kShownBytesPerPixel = 4;

// Whether `width` x `height` pixels of `bytesPerPixel` fit in `budget` (false for an empty or
// negative size as well).
inline bool fitsDecodeBudget(qint64 width, qint64 height, int bytesPerPixel, qint64 budget)
{
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return false;
    return width <= budget / height / bytesPerPixel;
}
