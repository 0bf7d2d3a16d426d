/*
 * Decodes a picture from a file or from memory along one path. decodeDevice peeks at the head,
 * pictureKindOf picks a kind, and decodeKind tries Qt's reader through qtDecode, whose size and
 * memory checks run before any pixel is decoded. When Qt fails or has no reader, the whole file is
 * read into memory. It then goes either to the picture library or, for EPS and ANI containers, is
 * sliced and decoded again through decodeBytes with `nested` set, which limits containers to one
 * level. readPicture and readPictureData are the entry points, and both run
 * preparePictureReading's one-time setup.
 */
#include "pictures/PictureReader.h"

#include "pictures/MagickCodec.h"
#include "pictures/MagickPolicy.h"
#include "pictures/PictureContainers.h"
#include "pictures/PictureSignatures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <mutex>

namespace
{

// Qt's own check on what one of its readers allocates: the decode budget, with some room for
// headers. It holds for the pictures whose size is only known once decoding starts.
constexpr int kAllocationLimitMb = int(kDecodeBudgetBytes / (1024 * 1024)) + 32;

TPictureReadResult failure(const QString& error)
{
    TPictureReadResult result;
    result.error = error;
    return result;
}

TPictureReadResult tooLarge(const QSize& size)
{
    return failure(
        QStringLiteral("The picture is too large (%1 x %2)").arg(size.width()).arg(size.height()));
}

QSize fittingSize(const QSize& size, qint64 maxPixels)
{
    // Keeps the aspect ratio while bringing width x height down to about maxPixels. For 20000 x
    // 20000 with 256 Mi pixels the scale is about 0.8192, giving about 16384 a side. Truncation
    // keeps the result at or under the cap, and max(1, ...) keeps a very thin strip from
    // collapsing to zero.
    const double scale = std::sqrt(double(maxPixels) / (double(size.width()) * size.height()));
    return QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
}

// `size` scaled down to fit a square of `side`, at least one pixel on a side.
QSize fittedSize(const QSize& size, int side)
{
    // A side of 0 or less, or a picture already inside the square, is returned unchanged, so
    // nothing is ever scaled up.
    if (side <= 0 || (size.width() <= side && size.height() <= side))
        return size;
    // 4000 x 3000 fitted to 256 gives 256 x 192. 10000 x 10 gives 256 x 0, which is raised to 256
    // x 1.
    return size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

TPictureReadResult qtDecode(QIODevice& device, const QByteArray& format,
                            const TPictureReadLimits& limits)
{
    QImageReader reader(&device, format);
    // The format comes only from the signature table, and Qt may not pick another one from the
    // content.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // Applies the EXIF orientation, so the image comes back upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // An invalid size means the format does not tell its size before decoding. Then only Qt's
    // allocation limit bounds the decode.
    if (size.isValid()) {
        // Checked before decoding: only JPEG is scaled down while it decodes; the others would
        // decode the whole declared size first.
        const bool scalesWhileDecoding =
            format == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize);
        QSize target = size;
        if (qint64(size.width()) * size.height() > limits.maxPixels) {
            if (!scalesWhileDecoding)
                return tooLarge(size);
            target = fittingSize(size, limits.maxPixels);
        }
        // The fitting square is the same whichever way the picture is turned upright afterwards.
        target = fittedSize(target, limits.fitSide);
        if (target != size)
            reader.setScaledSize(target);
        // Non-JPEG readers decode at the full declared size and scale afterwards, so the budget is
        // checked on that size.
        const QSize decoded = scalesWhileDecoding ? target : size;
        const int bytesPerPixel = std::max(
            kShownBytesPerPixel, QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() / 8);
        if (!fitsDecodeBudget(decoded.width(), decoded.height(), bytesPerPixel,
                              limits.maxDecodeBytes))
            return tooLarge(size);
    }
    TPictureReadResult result;
    if (reader.read(&result.image)) {
        result.decodedBy = QStringLiteral("Qt ") + QString::fromLatin1(format);
        // Swapped for a quarter turn, so that sourceSize matches the upright image.
        result.sourceSize = reader.transformation() & QImageIOHandler::TransformationRotate90
                                ? size.transposed()
                                : size;
    } else {
        // Reset so that ok() is false whenever read() fails.
        result.image = QImage();
        result.error = reader.errorString();
    }
    return result;
}

TPictureReadResult decodeDevice(QIODevice& device, const QString& suffix,
                                const TPictureReadLimits& limits, bool nested);

TPictureReadResult decodeBytes(const QByteArray& bytes, const QString& suffix,
                               const TPictureReadLimits& limits, bool nested)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return failure(buffer.errorString());
    return decodeDevice(buffer, suffix, limits, nested);
}

TPictureReadResult readEpsPreview(const QByteArray& bytes, const TPictureReadLimits& limits)
{
    const TEpsPreview preview = epsPreview(bytes);
    TPictureReadResult result;
    // The TIFF preview is chosen when both previews exist.
    if (!preview.tiff.isEmpty())
        result = decodeBytes(preview.tiff, QStringLiteral("tif"), limits, true);
    else if (!preview.wmf.isEmpty())
        result = decodeBytes(preview.wmf, QStringLiteral("wmf"), limits, true);
    else
        return failure(QStringLiteral("The EPS file has no preview picture, and PostScript is "
                                      "not drawn"));
    if (result.ok()) {
        result.note = QStringLiteral("The EPS file is shown by its preview picture; its "
                                     "PostScript is not drawn");
        // Done only on success, so a failed preview read keeps the inner error.
        result.decodedBy.prepend(QStringLiteral("EPS preview, "));
    }
    return result;
}

TPictureReadResult readContained(const TPictureKind& kind, const QByteArray& bytes,
                                 const TPictureReadLimits& limits)
{
    if (kind.container == TPictureContainer::EpsPreview)
        return readEpsPreview(bytes, limits);
    // Any container other than an EPS preview is the ANI frame container, the only other container
    // the signature table marks.
    const QByteArray frame = aniFirstFrame(bytes);
    if (frame.isEmpty())
        return failure(QStringLiteral("The animated cursor has no frame"));
    TPictureReadResult result = decodeBytes(frame, QStringLiteral("ico"), limits, true);
    result.decodedBy.prepend(QStringLiteral("first frame, "));
    return result;
}

TPictureReadResult decodeKind(QIODevice& device, const TPictureKind& kind,
                              const TPictureReadLimits& limits)
{
    TPictureReadResult result;
    if (!kind.qtFormat.isEmpty()) {
        result = qtDecode(device, kind.qtFormat, limits);
        if (result.ok() || kind.magickCoder.isEmpty())
            return result;
        // Qt's reader has consumed part of the device, and the fallback needs it from the start.
        // When rewinding fails, Qt's error is returned.
        if (!device.seek(0))
            return result;
    }
    // Checked before readAll(), because the library and the container code both need every byte in
    // memory.
    if (device.size() > limits.maxFileBytes)
        return failure(QStringLiteral("The file is too large"));
    const QByteArray bytes = device.readAll();
    if (kind.container != TPictureContainer::None)
        return readContained(kind, bytes, limits);

    TMagickDecodeOptions options;
    // Only kinds marked wholeFile (Photo CD in the table) let the library read past the first
    // frame.
    options.firstFrameOnly = !kind.wholeFile;
    options.maxPixels = limits.maxPixels;
    options.timeLimit = limits.timeLimit;
    options.maxDecodeBytes = limits.maxDecodeBytes;
    options.cancel = limits.cancel;
    QString error;
    const QImage image = magickDecode(bytes, kind.magickCoder, options, &error);
    if (image.isNull())
        return failure(result.error.isEmpty() ? error
                                              : result.error + QStringLiteral("; ") + error);
    // Clears the failed Qt attempt's fields before the library's result is filled in.
    result = TPictureReadResult();
    result.sourceSize = image.size();
    const QSize fitted = fittedSize(image.size(), limits.fitSide);
    result.image = fitted == image.size()
                       ? image
                       : image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.decodedBy = QStringLiteral("picture library ") + QString::fromLatin1(kind.magickCoder);
    return result;
}

TPictureReadResult decodeDevice(QIODevice& device, const QString& suffix,
                                const TPictureReadLimits& limits, bool nested)
{
    // peek() leaves the device position alone, so the chosen decoder still starts at the first
    // byte.
    const QByteArray head = device.peek(kPictureSignatureBytes);
    if (head.isEmpty())
        return failure(QStringLiteral("The file is empty"));
    const TPictureKind kind = pictureKindOf(head, suffix);
    if (!kind.isKnown()) {
        const QString reason = unreadablePictureReason(head);
        return failure(reason.isEmpty() ? QStringLiteral("Not a picture of a known kind") : reason);
    }
    // An EPS preview or ANI frame that is itself a container is refused, which bounds recursion to
    // one level.
    if (nested && kind.container != TPictureContainer::None)
        return failure(QStringLiteral("A picture inside a picture inside a picture"));
    TPictureReadResult result = decodeKind(device, kind, limits);
    // A picture inside another (an EPS preview) counts as the outer file's format.
    if (result.ok())
        result.format = kind.name;
    return result;
}

} // namespace

void preparePictureReading()
{
    static std::once_flag prepared;
    // call_once runs the setup once even when first calls come from several threads at once; the
    // other callers wait until it is done.
    std::call_once(prepared, [] {
        QImageReader::setAllocationLimit(kAllocationLimitMb);
        installMagickPolicy();
    });
}

TPictureReadResult readPicture(const QString& path, const TPictureReadLimits& limits)
{
    preparePictureReading();
    // Only regular files: opening a pipe or a device could block for ever.
    const QFileInfo info(path);
    if (!info.isFile())
        return failure(info.exists() ? QStringLiteral("Not a regular file: ") + path
                                     : QStringLiteral("The file does not exist: ") + path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(file.errorString());
    return decodeDevice(file, info.suffix(), limits, false);
}

TPictureReadResult readPictureData(const QByteArray& bytes, const QString& fileName,
                                   const TPictureReadLimits& limits)
{
    preparePictureReading();
    // Only the suffix is used: "photo.tga" gives "tga", for the kinds recognised by extension.
    return decodeBytes(bytes, QFileInfo(fileName).suffix(), limits, false);
}
