#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QRgb>

#include <optional>

// One filled band of a gradient panel.
struct ShaderBand {
    QRect rect;
    QColor color;

    bool operator==(const ShaderBand&) const = default;
};

// Colours of a gradient panel, already resolved; std::nullopt stands for "no colour".
struct ShaderColors {
    std::optional<QRgb> fromColor;
    std::optional<QRgb> toColor;
    std::optional<QRgb> fromColorMirror;
    std::optional<QRgb> toColorMirror;
};

// Number of bands of each gradient, whatever the panel's Steps property holds.
inline constexpr int kShaderBandCount = 128;

// The bands that paint a width x height gradient panel, in paint order (later bands cover
// earlier ones where they overlap).
//
// No fromColor: no bands. No fromColorMirror: one gradient from fromColor to toColor over the
// whole length. Otherwise the length is cut at its integer half: the first part runs from
// fromColor to toColor, the second from fromColorMirror to toColorMirror. A missing end colour
// counts as white. direction false runs top to bottom (halves upper and lower), true left to
// right (halves left and right).
//
// Each gradient is kShaderBandCount bands. Band i has, per channel, start + round(i * (end -
// start) / 128); it begins round(i * length / 128) pixels into its part and is
// trunc(length / 128) + 1 pixels long, cut at the part's end. Rounding takes halves to the even
// neighbour. An empty size gives no bands.
QList<ShaderBand> shaderBands(int width, int height, const ShaderColors& colors, bool direction);
