#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writing a frame taken from a video to a picture file, in the format its name asks for.

// The image format that the extension of `path` names, as Qt's image writers call it ("bmp",
// "jpg", "png", ...; any letter case); empty when no writer is known for it.
QByteArray stillPictureFormatOf(const QString& path);

// Encodes `frame` in stillPictureFormatOf(path) and writes it to `path` through the program's
// crash-safe data file writer, replacing any file there; on failure an earlier file stays as it
// was. `quality` (0 smallest .. 100 best) applies to the formats that lose detail (JPEG).
// Returns an empty text when the file is written, otherwise the reason for the user. Blocking;
// callable from any thread.
QString writeStillPicture(const QImage& frame, const QString& path, int quality);
