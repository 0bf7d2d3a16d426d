#pragma once

#include <QImage>

// A picture shown at a colour depth of `bits` bits per pixel, as the thumbnail resolution option
// asks:
//   - 24 and more (and 0 or less, no depth chosen): the picture as it is;
//   - 9 to 23: 16-bit colour (5-6-5, or 4-4-4-4 with alpha when the picture has any);
//   - 1 to 8: at most 2^bits colours chosen for the picture by median cut (Indexed8); with
//     transparency one of them is the transparent colour, taken by pixels less than half opaque.
// A null picture gives a null picture. Any thread.
QImage reduceColorDepth(const QImage& image, int bits);
