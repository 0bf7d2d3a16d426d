#pragma once

#include <QString>

#include <optional>

// The adjustments the picture adjustment prompt asks a value for, and how its track bar is set
// for each. Widget-free; each mode also has its name as a text ("CONTRAST", ...).
enum class AdjustMode {
    Contrast,
    Hue,
    Saturation,
    Luminosity,
    StretchIntensity,
    GammaCorrect,
    Rotate,
};

struct AdjustModeSettings {
    AdjustMode mode;
    const char* kind;    // the text naming the mode, exactly
    const char* caption; // the prompt's window title; translatable in the context "TImagPrmpt1"
    int minimum;         // track bar range
    int maximum;
    int tickInterval; // a tick mark every so many values
};

// The mode a text names: the text must match exactly, letter case included. std::nullopt for any
// other text.
std::optional<AdjustModeSettings> adjustModeSettings(const QString& kind);

// The settings of a mode.
AdjustModeSettings adjustModeSettings(AdjustMode mode);
