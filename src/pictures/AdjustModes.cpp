/*
 * Keeps one settings row for each adjustment mode in a fixed table and looks rows up either by the
 * mode's exact text or by the enum value. Both lookups scan the same table in order.
 */
#include "pictures/AdjustModes.h"

#include <QtGlobal>

#include <array>

namespace
{

// Each AdjustMode enumerator has exactly one row here. The first row, Contrast, is also the
// fallback of the enum lookup, so reordering the table changes that fallback.
constexpr std::array kModes{
    AdjustModeSettings{AdjustMode::Contrast, "CONTRAST",
                       QT_TRANSLATE_NOOP("TImagPrmpt1", "Adjust Picture Contrast"), 0, 100, 10},
    AdjustModeSettings{AdjustMode::Hue, "HUE",
                       QT_TRANSLATE_NOOP("TImagPrmpt1", "Adjust Picture Hue"), -180, 180, 20},
    AdjustModeSettings{AdjustMode::Saturation, "SATURATION",
                       QT_TRANSLATE_NOOP("TImagPrmpt1", "Adjust Picture Saturation"), -100, 100,
                       20},
    AdjustModeSettings{AdjustMode::Luminosity, "LUMINOSITY",
                       QT_TRANSLATE_NOOP("TImagPrmpt1", "Adjust Picture Luminosity"), -100, 100,
                       20},
    AdjustModeSettings{AdjustMode::StretchIntensity, "STRETCH INTENSITY",
                       QT_TRANSLATE_NOOP("TImagPrmpt1", "Adjust Picture Color Intensites"), -255,
                       255, 50},
    AdjustModeSettings{AdjustMode::GammaCorrect, "GAMMA CORRECT",
                       QT_TRANSLATE_NOOP("TImagPrmpt1", "Gamma Correct Picture"), 1, 50, 5},
    AdjustModeSettings{AdjustMode::Rotate, "ROTATE",
                       QT_TRANSLATE_NOOP("TImagPrmpt1", "Rotate Picture"), 0, 360, 25},
};

} // namespace

// The comparison is exact and case-sensitive, so "contrast" or " CONTRAST" give std::nullopt.
std::optional<AdjustModeSettings> adjustModeSettings(const QString& kind)
{
    for (const AdjustModeSettings& settings : kModes) {
        // The table's text is read as Latin-1 for the comparison.
        if (kind == QLatin1String(settings.kind))
            return settings;
    }
    return std::nullopt;
}

AdjustModeSettings adjustModeSettings(AdjustMode mode)
{
    for (const AdjustModeSettings& settings : kModes) {
        if (settings.mode == mode)
            return settings;
    }
    // Every enumerator has a row, so this is reached only for a value cast outside the
    // enumerators; it then gives Contrast's settings.
    return kModes.front();
}
