#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// Colour settings are stored as 32-bit signed values: 0x00BBGGRR for an explicit colour, or a
// system colour index with the high byte 0xFF (negative as a signed number).

// The "no colour" value of gradient colours. Where it is used as a colour anyway, its colour
// bits (0xFFFFFF) make it white.
inline constexpr std::int32_t kColorNone = 0x1FFFFFFF;

// Encodes an explicit colour as 0x00BBGGRR.
constexpr std::int32_t colorValue(int red, int green, int blue)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(blue & 0xFF) << 16) |
                                     (static_cast<std::uint32_t>(green & 0xFF) << 8) |
                                     static_cast<std::uint32_t>(red & 0xFF));
}

// Encodes a system colour index (a Windows COLOR_* number) as a negative colour value.
constexpr std::int32_t systemColorValue(int index)
{
    return static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(index & 0xFF));
}

constexpr bool isSystemColorValue(std::int32_t value)
{
    return value < 0;
}

// Resolves a colour value to an opaque colour. Non-negative values take their low 24 bits as
// 0x00BBGGRR (so kColorNone gives white). Negative values are system colours: their low byte is
// the Windows COLOR_* index, mapped to a role of the given palette (window -> Base,
// window text -> Text, 3-D light -> Light, 3-D dark shadow -> Shadow, ...); an index that names
// no system colour gives black. Pass the application's palette, not that of a widget the
// colour rule has already painted.
QColor colorFromValue(std::int32_t value, const QPalette& palette);
