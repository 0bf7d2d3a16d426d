/*
 * Keeps one fixed table of save formats and derives everything else from it: the dialog's filter
 * string and filters, the format picked for a file name, and the list of picture library coders.
 * Each table entry names either a Qt image format, encoded here through QImageWriter into a memory
 * buffer, or a coder handed to magickEncode. writePicture picks the entry from the path's
 * extension, encodes the whole file in memory through encodePicture and only then passes the bytes
 * to writeDataFile. Dialog filter indices are table indices, so reordering or inserting entries
 * changes which format a chosen filter means.
 */
#include "pictures/PictureWriter.h"

#include "base/DataFileWriter.h"
#include "browse/TFileKinds.h"
#include "pictures/MagickCodec.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>

namespace
{

TPictureSaveFormat format(const char* caption, const char* extension, TPictureEncoder encoder,
                          const char* name)
{
    return TPictureSaveFormat{QString::fromLatin1(caption), QString::fromLatin1(extension), encoder,
                              QByteArray(name)};
}

// Other spellings of a format's extension that pick it when a name is typed.
QString canonicalExtension(const QString& suffix)
{
    // Only the lower-cased extension is compared against the table, so "Photo.JPEG" and
    // "photo.jpe" both give "jpg" and pick JPEG.
    const QString lower = suffix.toLower();
    if (lower == QLatin1String("jpeg") || lower == QLatin1String("jpe"))
        return QStringLiteral("jpg");
    if (lower == QLatin1String("tiff"))
        return QStringLiteral("tif");
    return lower;
}

// The bit map format keeps black and white only; a fixed threshold keeps line art crisp and
// the result predictable (Qt would dither).
QImage prepared(const QImage& image, const QByteArray& qtFormat)
{
    // Converts to 1-bit mono with a plain threshold; every other format gets the image unchanged.
    if (qtFormat == "pbm")
        return image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    return image;
}

QByteArray qtEncode(const QImage& image, const QByteArray& qtFormat, int quality, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtFormat);
    // Only JPEG takes a quality; the other Qt formats keep the writer's default.
    if (qtFormat == "jpeg")
        writer.setQuality(quality);
    // On failure the empty array is the signal the callers test, with the writer's message in
    // `error`.
    if (!writer.write(prepared(image, qtFormat))) {
        *error = writer.errorString();
        return QByteArray();
    }
    return bytes;
}

} // namespace

const QList<TPictureSaveFormat>& pictureSaveFormats()
{
    using E = TPictureEncoder;
    // Built once on first call; the reference stays valid for the whole run. "bmp" appears twice,
    // Windows first, so without a preference "bmp" means index 5. "pxm" and "ppm" both write Qt's
    // ppm.
    static const QList<TPictureSaveFormat> formats = {
        format("JPEG Bitmap (JPG)", "jpg", E::Qt, "jpeg"),
        format("CompuServe Bitmap (GIF)", "gif", E::Magick, "GIF"),
        format("TIFF Bitmap (TIF)", "tif", E::Qt, "tiff"),
        format("PaintBrush (PCX)", "pcx", E::Magick, "PCX"),
        format("Portable Network Graphics (PNG)", "png", E::Qt, "png"),
        format("Windows Bitmap (BMP)", "bmp", E::Qt, "bmp"),
        // The version 2 bitmap of the picture library has the 12-byte header of OS/2 1.x.
        format("OS/2 Bitmap (BMP)", "bmp", E::Magick, "BMP2"),
        format("Targa Bitmap (TGA)", "tga", E::Magick, "TGA"),
        format("Portable PixMap (PXM)", "pxm", E::Qt, "ppm"),
        format("Portable PixMap (PPM)", "ppm", E::Qt, "ppm"),
        format("Portable GreyMap (PGM)", "pgm", E::Qt, "pgm"),
        format("Portable Bitmap (PBM)", "pbm", E::Qt, "pbm"),
        format("JPEG2000 (JP2)", "jp2", E::Magick, "JP2"),
        format("JPEG2000 Code Stream (J2K)", "j2k", E::Magick, "J2K"),
        format("Multipage PCX (DCX)", "dcx", E::Magick, "DCX"),
    };
    return formats;
}

QString pictureSaveFilter()
{
    QStringList parts;
    for (const TPictureSaveFormat& entry : pictureSaveFormats())
        parts << entry.caption << QStringLiteral("*.") + entry.extension;
    return parts.join(QLatin1Char('|'));
}

QStringList pictureSaveDialogFilters()
{
    return TFileKinds::toQtDialogFilters(pictureSaveFilter());
}

int pictureSaveFormatOf(const QString& path, int preferred)
{
    const QString extension = canonicalExtension(QFileInfo(path).suffix());
    if (extension.isEmpty())
        return -1;
    const QList<TPictureSaveFormat>& formats = pictureSaveFormats();
    // The preference counts only when it is in range and its extension matches: preferred 6 with
    // "a.bmp" gives 6 (OS/2), but preferred 6 with "a.png" falls through to the scan and gives 4.
    if (preferred >= 0 && preferred < formats.size() &&
        formats.at(preferred).extension == extension)
        return preferred;
    // First match in table order, so an unpreferred "bmp" gives the Windows bitmap.
    for (qsizetype i = 0; i < formats.size(); ++i) {
        if (formats.at(i).extension == extension)
            return int(i);
    }
    return -1;
}

QString withDefaultExtension(const QString& path, int formatIndex)
{
    const QList<TPictureSaveFormat>& formats = pictureSaveFormats();
    // QFileInfo reports an empty suffix for "scan.", which is why the dot check below is needed.
    if (formatIndex < 0 || formatIndex >= formats.size() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // A name ending in a dot already has the dot.
    const QString dot = path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    // Index 3 turns "scan" into "scan.pcx" and "scan." into "scan.pcx" as well.
    return path + dot + formats.at(formatIndex).extension;
}

int jpegEncoderQuality(int jpegQualitySetting)
{
    // Setting 9 gives 91; 0 is clamped to 1 and gives 99; 150 is clamped to 99 and gives 1.
    return 100 - std::clamp(jpegQualitySetting, 1, 99);
}

QByteArray encodePicture(const QImage& image, int formatIndex, int jpegQualitySetting,
                         QString* error)
{
    // A null `error` is redirected to a local sink so the steps below and the encoders can always
    // write a message.
    QString ignored;
    if (!error)
        error = &ignored;
    const QList<TPictureSaveFormat>& formats = pictureSaveFormats();
    if (formatIndex < 0 || formatIndex >= formats.size()) {
        *error = QStringLiteral("Unknown picture format");
        return QByteArray();
    }
    if (image.isNull()) {
        *error = QStringLiteral("There is no picture to save");
        return QByteArray();
    }
    const TPictureSaveFormat& entry = formats.at(formatIndex);
    // The JPEG quality setting is not passed on this path; it reaches only the Qt encoder.
    if (entry.encoder == TPictureEncoder::Magick)
        return magickEncode(image, entry.format, error);
    return qtEncode(image, entry.format, jpegEncoderQuality(jpegQualitySetting), error);
}

TPictureWriteResult writePicture(const QImage& image, const QString& path, int jpegQualitySetting,
                                 int preferredFormat)
{
    TPictureWriteResult result;
    // The preferred format only decides between entries that share the path's extension.
    const int formatIndex = pictureSaveFormatOf(path, preferredFormat);
    if (formatIndex < 0) {
        result.error = QStringLiteral("No picture format is known for the extension of ") + path;
        return result;
    }
    const QByteArray bytes = encodePicture(image, formatIndex, jpegQualitySetting, &result.error);
    // An empty result always means failure; the generic text covers an encoder that failed without
    // a message.
    if (bytes.isEmpty()) {
        if (result.error.isEmpty())
            result.error = QStringLiteral("The picture could not be encoded");
        return result;
    }
    // Same rule for the file writer, so a non-empty error is the only failure sign the caller
    // needs.
    if (!writeDataFile(path, bytes, &result.error) && result.error.isEmpty())
        result.error = QStringLiteral("The file could not be written");
    return result;
}

QByteArrayList pictureEncoderCoders()
{
    QByteArrayList coders;
    // Only picture library entries, in table order: GIF, PCX, BMP2, TGA, JP2, J2K and DCX.
    for (const TPictureSaveFormat& entry : pictureSaveFormats()) {
        if (entry.encoder == TPictureEncoder::Magick)
            coders.append(entry.format);
    }
    return coders;
}
