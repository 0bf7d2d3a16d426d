/*
 * Turns resolved panel colours into the rectangles that paint a gradient panel. shaderBands()
 * picks the axis and, for a mirrored panel, splits the length; appendGradient() places each part's
 * bands and bandColor() interpolates each channel, all rounding through the integer
 * roundedQuotient().
 */
#include "components/ShaderBands.h"

#include <algorithm>
#include <cstdint>

namespace
{

// numerator / denominator rounded to the nearest integer, halves to the even one; exact in
// integers so band edges do not depend on floating-point error. denominator > 0.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator)
{
    // Division truncates toward zero, so a negative numerator is moved to a floor quotient and a
    // remainder in [0, denominator): -3 / 2 becomes -2 remainder 1, and that tie stays at the even
    // -2.
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    const std::int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && (quotient % 2 != 0)))
        ++quotient;
    return quotient;
}

int bandChannel(int start, int end, int band)
{
    // From 0 to 255, band 64 gives 127.5, a tie rounded to 128; band 127 gives 253, short of the
    // end colour.
    return start +
           static_cast<int>(roundedQuotient(std::int64_t{band} * (end - start), kShaderBandCount));
}

QColor bandColor(QRgb start, QRgb end, int band)
{
    return QColor(bandChannel(qRed(start), qRed(end), band),
                  bandChannel(qGreen(start), qGreen(end), band),
                  bandChannel(qBlue(start), qBlue(end), band));
}

// Appends the bands of one gradient over [offset, offset + length) along the gradient's axis;
// breadth is the panel's extent across it.
void appendGradient(QList<ShaderBand>& bands, int offset, int length, int breadth, QRgb start,
                    QRgb end, bool direction)
{
    if (length <= 0)
        return;
    // Bands are one pixel longer than the truncated spacing, so neighbours overlap: length 300
    // gives 3-pixel bands, and band 127 begins at 298 and is cut to 2; with length 1, band 127
    // begins at 1 and is skipped.
    const int bandLength = length / kShaderBandCount + 1;
    for (int i = 0; i < kShaderBandCount; ++i) {
        const int begin =
            static_cast<int>(roundedQuotient(std::int64_t{i} * length, kShaderBandCount));
        const int size = std::min(bandLength, length - begin);
        if (size <= 0)
            continue;
        const QRect rect = direction ? QRect(offset + begin, 0, size, breadth)
                                     : QRect(0, offset + begin, breadth, size);
        bands.append({rect, bandColor(start, end, i)});
    }
}

} // namespace

QList<ShaderBand> shaderBands(int width, int height, const ShaderColors& colors, bool direction)
{
    QList<ShaderBand> bands;
    if (width <= 0 || height <= 0 || !colors.fromColor)
        return bands;

    constexpr QRgb white = qRgb(255, 255, 255);
    const QRgb from = *colors.fromColor;
    const QRgb to = colors.toColor.value_or(white);
    const int length = direction ? width : height;
    const int breadth = direction ? height : width;

    if (!colors.fromColorMirror) {
        appendGradient(bands, 0, length, breadth, from, to, direction);
        return bands;
    }

    // Width 5 splits into 2 and 3; with length 1 the first part is empty and gives no bands.
    const int half = length / 2;
    appendGradient(bands, 0, half, breadth, from, to, direction);
    appendGradient(bands, half, length - half, breadth, *colors.fromColorMirror,
                   colors.toColorMirror.value_or(white), direction);
    return bands;
}
