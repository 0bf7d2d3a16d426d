/*
 * Counts distinct 24-bit colours with a bit set covering all 2^24 colours. reportedColorCount
 * picks by pixel format: 2 for 1-bit pictures, a full scan for formats isTrueColor accepts, and 0
 * otherwise. colorCountText formats that reported number.
 */
#include "pictures/ColorCount.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace
{

// Indexed8 counts as true colour because its palette entries are full 24-bit colours, which the
// scan reads after conversion.
bool isTrueColor(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_Indexed8:
        return true;
    default:
        return false;
    }
}

} // namespace

qint64 uniqueColorCount(const QImage& picture)
{
    if (picture.isNull()) {
        return 0;
    }
    // One bit for each of the 2^24 colours (2 MB), then a population count.
    std::vector<std::uint64_t> seen(std::size_t(1) << 18, 0);
    const auto mark = [&seen](QRgb pixel) {
        // Alpha is masked off. The upper 18 bits pick a word and the low 6 bits pick a bit:
        // 0x123456 sets bit 22 of word 18641.
        const std::uint32_t colour = pixel & 0xFFFFFFu;
        seen[colour >> 6] |= std::uint64_t(1) << (colour & 63u);
    };
    // Other formats are converted to a 32-bit format so that each row can be read as QRgb values.
    const QImage image =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
    // A failed conversion gives 0, the same as a null picture.
    if (image.isNull()) {
        return 0;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            mark(row[x]);
        }
    }
    // Each set bit is one colour seen, so the popcount total over all 2^18 words is the count.
    qint64 count = 0;
    for (const std::uint64_t word : seen) {
        count += std::popcount(word);
    }
    return count;
}

qint64 reportedColorCount(const QImage& picture)
{
    if (picture.isNull()) {
        return 0;
    }
    // Checked before the format test: any 1-bit picture reports 2 without a scan, even if both
    // palette entries are equal.
    if (picture.depth() == 1) {
        return 2;
    }
    // Every other format reports 0 without a scan.
    return isTrueColor(picture.format()) ? uniqueColorCount(picture) : 0;
}

QString colorCountText(const QImage& picture)
{
    return QStringLiteral("Image Total Number of Colors - ") +
           QString::number(reportedColorCount(picture));
}
