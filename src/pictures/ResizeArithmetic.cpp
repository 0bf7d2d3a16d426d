/*
 * Scales a side by a ratio in exact 64-bit integer arithmetic, with ties going to even. The resize
 * dialog's aspect rule applies it in two ways: widths take the opened picture's proportions and
 * heights take the current size's.
 */
#include "pictures/ResizeArithmetic.h"

#include <cstdint>
#include <limits>

std::optional<int> scaleSide(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return std::nullopt;
    // |value × numerator| < 2^62 and |denominator| <= 2^31: nothing below overflows.
    std::int64_t dividend = std::int64_t(value) * numerator;
    std::int64_t divisor = denominator;
    // Flipping both signs makes the divisor positive, so the rounding below only has to deal with
    // a positive divisor.
    if (divisor < 0) {
        dividend = -dividend;
        divisor = -divisor;
    }
    const bool negative = dividend < 0;
    const std::int64_t magnitude = negative ? -dividend : dividend;
    std::int64_t quotient = magnitude / divisor;
    const std::int64_t twiceRemainder = 2 * (magnitude % divisor);
    // Example: 5 × 1 / 2 gives quotient 2 and twice the remainder equal to the divisor, so even 2
    // stays; 7 / 2 gives an odd 3, which becomes 4.
    if (twiceRemainder > divisor || (twiceRemainder == divisor && quotient % 2 != 0))
        ++quotient;
    if (negative)
        quotient = -quotient;
    if (quotient < std::numeric_limits<int>::min() || quotient > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(quotient);
}

std::optional<int> widthKeepingAspect(int height, const ResizeSizes& sizes)
{
    return scaleSide(height, sizes.pictureWidth, sizes.pictureHeight);
}

std::optional<int> heightKeepingAspect(int width, const ResizeSizes& sizes)
{
    return scaleSide(width, sizes.currentHeight, sizes.currentWidth);
}
