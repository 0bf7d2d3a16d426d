#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Saving a picture: the formats the picture save dialog offers, and the writer that encodes a
// picture in the format its file name asks for.

enum class TPictureEncoder { Qt, Magick };

struct TPictureSaveFormat {
    QString caption;   // "JPEG Bitmap (JPG)"
    QString extension; // "jpg": lower case, without the dot
    TPictureEncoder encoder;
    QByteArray format; // Qt image format name, or the picture library's coder name
};

// The 15 formats of the picture save dialog, in the dialog's order.
const QList<TPictureSaveFormat>& pictureSaveFormats();

// The dialog's list as "caption|*.ext|caption|*.ext...", in order, with no trailing "|".
QString pictureSaveFilter();

// The same list as QFileDialog name filters ("JPEG Bitmap (JPG) (*.jpg)"), in order, so the
// index of the chosen filter is the index of its format.
QStringList pictureSaveDialogFilters();

// The format whose extension `path` ends in (any letter case; "jpeg" and "jpe" count as JPEG,
// "tiff" as TIFF). When the format at `preferred` (the filter chosen in the dialog) has that
// extension it is the one taken: "*.bmp" is written as OS/2 bitmap only when that entry was
// chosen. -1 when the extension names none of the formats.
int pictureSaveFormatOf(const QString& path, int preferred = -1);

// `path` with "." and the extension of the format at `formatIndex` appended when its file name
// has no extension; otherwise `path` unchanged.
QString withDefaultExtension(const QString& path, int formatIndex);

// The encoder quality for the stored JPEG quality setting (1 to 99, where a smaller number means
// a better picture and a larger file): 100 - setting, so the default 9 saves at 91. Settings
// outside 1 to 99 are taken as the nearest end.
int jpegEncoderQuality(int jpegQualitySetting);

struct TPictureWriteResult {
    QString error; // empty when the file was written

    bool ok() const { return error.isEmpty(); }
};

// Encodes `image` in the format that `path`'s extension names (pictureSaveFormatOf(path,
// preferredFormat)) and writes it to `path`. JPEG uses jpegEncoderQuality(jpegQualitySetting);
// every other format is written lossless (GIF reduced to 256 colours, the portable grey and bit
// maps to grey and to black and white by a fixed threshold). The whole file is encoded in memory
// first and then written through the program's crash-safe writer, so an encoding or writing
// failure leaves any previous file at `path` as it was. Blocking; callable from any thread.
TPictureWriteResult writePicture(const QImage& image, const QString& path, int jpegQualitySetting,
                                 int preferredFormat = -1);

// The encoded bytes of `image` in the format at `formatIndex`; empty with `error` set on failure.
QByteArray encodePicture(const QImage& image, int formatIndex, int jpegQualitySetting,
                         QString* error);

// The picture library's coders the writer uses, for the security policy.
QByteArrayList pictureEncoderCoders();
