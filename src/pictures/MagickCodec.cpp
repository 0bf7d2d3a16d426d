#include "pictures/MagickCodec.h"

#include "pictures/MagickPolicy.h"
#include "pictures/TiffMessages.h"

#include <QFile>
#include <QtEndian>

#include <Magick++.h>

#include <cmath>

namespace
{

using Clock = std::chrono::steady_clock;

// When a decode must stop: its deadline passed, or its owner cancelled it.
struct TDecodeStop {
    Clock::time_point deadline;
    const std::atomic_bool* cancel = nullptr;

    bool reached() const
    {
        return Clock::now() >= deadline || (cancel && cancel->load(std::memory_order_relaxed));
    }
};

// Progress callback of the library: returning false asks the coder to stop.
MagickCore::MagickBooleanType stopWhenAsked(const char*, const MagickCore::MagickOffsetType,
                                            const MagickCore::MagickSizeType, void* stop)
{
    return static_cast<const TDecodeStop*>(stop)->reached() ? MagickCore::MagickFalse
                                                            : MagickCore::MagickTrue;
}

// Sets up `picture` to read `coder` content: the coder, the frame, and when to stop.
void prepareRead(Magick::Image& picture, const QByteArray& coder,
                 const TMagickDecodeOptions& options, TDecodeStop& stop)
{
    picture.quiet(true); // warnings about damaged but readable files are not failures
    picture.magick(coder.toStdString());
    // The name a coder sees. Some look for companion files beside the picture (a Dr. Halo
    // picture's palette file): the name places them in our private folder, where there are
    // none and where the policy lets them look.
    picture.fileName(
        QFile::encodeName(magickTemporaryFolder() + QStringLiteral("/picture")).toStdString());
    if (options.firstFrameOnly) {
        picture.subImage(0);
        picture.subRange(1);
    }
    MagickCore::SetImageInfoProgressMonitor(picture.imageInfo(), &stopWhenAsked, &stop);
}

// Whether the picture in `blob` declares a size within the budget. Reads only what the coder
// needs to know the size; a coder that cannot tell is let through (the library's own resource
// limits, set from the same budget, still hold).
bool declaredSizeFits(const Magick::Blob& blob, const QByteArray& coder,
                      const TMagickDecodeOptions& options, TDecodeStop& stop, QString* error)
{
    try {
        Magick::Image probe;
        prepareRead(probe, coder, options, stop);
        probe.ping(blob);
        if (probe.columns() == 0 || probe.rows() == 0 ||
            fitsDecodeBudget(qint64(probe.columns()), qint64(probe.rows()), kMagickBytesPerPixel,
                             options.maxDecodeBytes))
            return true;
        *error = QStringLiteral("The picture is too large (%1 x %2)")
                     .arg(qulonglong(probe.columns()))
                     .arg(qulonglong(probe.rows()));
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

bool usable(const QByteArray& coder, const QByteArrayList& allowed, QString* error)
{
    if (!magickPolicyInForce()) {
        *error = QStringLiteral("The picture library is not used: ") + magickPolicyProblem();
        return false;
    }
    if (!allowed.contains(coder)) {
        *error = QStringLiteral("The %1 coder is not allowed").arg(QString::fromLatin1(coder));
        return false;
    }
    return true;
}

// Pictures whose pixels are not red, green and blue (CMYK, the logarithmic Cineon values, Photo
// CD's YCC, ...) are turned into sRGB. Those marked RGB (DPX) or grey hold values that are shown
// as they are, as the library itself does when it converts them.
bool needsTransform(Magick::ColorspaceType colorspace)
{
    switch (colorspace) {
    case Magick::sRGBColorspace:
    case Magick::RGBColorspace:
    case Magick::GRAYColorspace:
    case Magick::TransparentColorspace:
    case Magick::UndefinedColorspace:
        return false;
    default:
        return true;
    }
}

// libjbig allocates the bit planes a JBIG header asks for before it decodes anything, and ends
// the program when it cannot. A picture is handed to it only when no side is longer than the
// library allows and the planes fit in the library's memory limit. The header starts with the
// number of planes (byte 2), the width and the height (big-endian, bytes 4 and 8).
bool jbigFitsTheLimits(const QByteArray& bytes)
{
    if (bytes.size() < 12)
        return true; // no complete header: the decoder asks for more and fails
    const quint64 planes = quint8(bytes[2]);
    const quint64 width = qFromBigEndian<quint32>(bytes.constData() + 4);
    const quint64 height = qFromBigEndian<quint32>(bytes.constData() + 8);
    return width <= Magick::ResourceLimits::width() && height <= Magick::ResourceLimits::height() &&
           planes * ((width + 7) / 8) * height <= Magick::ResourceLimits::memory();
}

QString messageOf(const std::exception& e)
{
    return QString::fromLocal8Bit(e.what());
}

} // namespace

QImage magickDecode(const QByteArray& bytes, const QByteArray& coder,
                    const TMagickDecodeOptions& options, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (!usable(coder, magickReadCoders(), error))
        return QImage();
    if (bytes.isEmpty()) {
        *error = QStringLiteral("The file is empty");
        return QImage();
    }
    if (coder == "JBIG" && !jbigFitsTheLimits(bytes)) {
        *error = QStringLiteral("The JBIG picture is too large");
        return QImage();
    }
    try {
        const TMagickCall call;
        const Magick::Blob blob(bytes.constData(), size_t(bytes.size()));
        TDecodeStop stop{Clock::now() + options.timeLimit, options.cancel.get()};
        if (!declaredSizeFits(blob, coder, options, stop, error))
            return QImage();
        Magick::Image picture;
        prepareRead(picture, coder, options, stop);
        picture.read(blob);
        if (stop.reached()) {
            *error = Clock::now() >= stop.deadline ? QStringLiteral("Decoding took too long")
                                                   : QStringLiteral("Decoding was stopped");
            return QImage();
        }
        if (picture.columns() == 0 || picture.rows() == 0) {
            *error = QStringLiteral("The picture is empty");
            return QImage();
        }
        // Only TIFF keeps its orientation as a tag beside pixels stored as they were taken;
        // the other coders (TGA, SGI, ...) already turned rows stored bottom up the right way,
        // and would be turned twice.
        if (coder == "TIFF")
            picture.autoOrient();
        const double pixels = double(picture.columns()) * double(picture.rows());
        if (options.maxPixels > 0 && pixels > double(options.maxPixels)) {
            const double scale = std::sqrt(double(options.maxPixels) / pixels);
            Magick::Geometry size(std::max<size_t>(1, size_t(picture.columns() * scale)),
                                  std::max<size_t>(1, size_t(picture.rows() * scale)));
            size.aspect(true);
            picture.sample(size);
        }
        if (needsTransform(picture.colorSpace()))
            picture.colorSpace(Magick::sRGBColorspace);

        const int width = int(picture.columns());
        const int height = int(picture.rows());
        QImage result(width, height, QImage::Format_RGBA8888);
        if (result.isNull()) {
            *error = QStringLiteral("Not enough memory for the picture");
            return QImage();
        }
        // Format_RGBA8888 rows are exactly width * 4 bytes, as the library writes them.
        picture.write(0, 0, size_t(width), size_t(height), "RGBA", Magick::CharPixel,
                      result.bits());
        return result.convertToFormat(picture.matte() ? QImage::Format_ARGB32
                                                      : QImage::Format_RGB32);
    } catch (const std::exception& e) {
        *error = messageOf(e);
    } catch (...) {
        *error = QStringLiteral("The picture library failed");
    }
    return QImage();
}

QByteArray magickEncode(const QImage& image, const QByteArray& coder, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (!usable(coder, magickWriteCoders(), error))
        return QByteArray();
    if (image.isNull()) {
        *error = QStringLiteral("There is no picture to save");
        return QByteArray();
    }
    try {
        const TMagickCall call;
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        Magick::Image picture(size_t(rgba.width()), size_t(rgba.height()), "RGBA",
                              Magick::CharPixel, rgba.constBits());
        picture.quiet(true);
        if (!image.hasAlphaChannel())
            picture.matte(false);
        Magick::Blob blob;
        picture.write(&blob, coder.toStdString());
        if (blob.length() == 0) {
            *error = QStringLiteral("The picture library wrote nothing");
            return QByteArray();
        }
        return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
    } catch (const std::exception& e) {
        *error = messageOf(e);
    } catch (...) {
        *error = QStringLiteral("The picture library failed");
    }
    return QByteArray();
}
