#pragma once

#include "pictures/PictureReader.h"

#include <QImage>
#include <QString>

// What the file properties window tells about a picture file.
struct TPictureFacts {
    int bitsPerPixel = 0;
    // By the colour count rule of reportedColorCount() (ColorCount.h).
    qint64 colorCount = 0;
    // estimateOrientation() (OrientationEstimate.h): 0 or 90 degrees.
    int orientation = 0;
    int height = 0;
    int width = 0;
    // Dots per inch as the file declares them (Qt's default when it declares none).
    int dpiX = 0;
    int dpiY = 0;
    // The picture format by the file's content ("JPEG", "PNG", "PCX", ...).
    QString format;
    // Why the picture could not be read; empty when it was.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// The bits one pixel of the picture holds: 1 for a two-colour picture, 8 for a palette or grey
// picture, the bits of its colour channels for a true-colour one (24 for 8-bit red, green and
// blue, 32 when it also has an alpha channel, 48 for 16-bit channels); 0 for a null picture.
// Padding bits that hold nothing (the fourth byte of a 32-bit RGB pixel) are not counted.
int pictureBitsPerPixel(const QImage& picture);

// The facts of a picture that was read. Any thread.
TPictureFacts pictureFacts(const TPictureReadResult& read);

// Reads the picture file and tells its facts; a one-shot job for a worker thread (it counts the
// colours of every pixel).
TPictureFacts readPictureFacts(const QString& path, const TPictureReadLimits& limits = {});
