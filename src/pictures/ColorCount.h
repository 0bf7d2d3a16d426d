#pragma once

#include <QImage>
#include <QString>

// Number of distinct colours (red, green, blue; alpha ignored) among the picture's pixels; 0 for
// a null picture. Callable from any thread.
qint64 uniqueColorCount(const QImage& picture);

// The count the colour count command reports, by the picture's pixel format:
//   - 2 for a two-colour picture (1 bit per pixel), whatever its palette;
//   - the number of distinct colours for a true-colour picture with 8 bits per channel (RGB32,
//     ARGB32, RGB888, BGR888, RGBX8888, RGBA8888 and their premultiplied forms) and for an
//     indexed picture, whose palette colours stand for 24-bit pixels;
//   - 0 for anything else: grey, 16-bit-per-pixel, high-depth, floating-point or null pictures.
qint64 reportedColorCount(const QImage& picture);

// The text of the colour count message: "Image Total Number of Colors - " and the reported count
// in decimal digits.
QString colorCountText(const QImage& picture);
