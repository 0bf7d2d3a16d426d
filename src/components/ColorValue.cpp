#include "components/ColorValue.h"

#include <array>
#include <optional>

namespace
{

struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Palette roles of the Windows system colour indexes 0 to 30, in index order. Index 25 names
// no colour.
constexpr std::array<std::optional<SystemColorRole>, 31> SystemColorRoles{{
    SystemColorRole{QPalette::Active, QPalette::Button},            // 0 scroll bar
    SystemColorRole{QPalette::Active, QPalette::Dark},              // 1 desktop
    SystemColorRole{QPalette::Active, QPalette::Highlight},         // 2 active caption
    SystemColorRole{QPalette::Inactive, QPalette::Highlight},       // 3 inactive caption
    SystemColorRole{QPalette::Active, QPalette::Window},            // 4 menu
    SystemColorRole{QPalette::Active, QPalette::Base},              // 5 window
    SystemColorRole{QPalette::Active, QPalette::Shadow},            // 6 window frame
    SystemColorRole{QPalette::Active, QPalette::WindowText},        // 7 menu text
    SystemColorRole{QPalette::Active, QPalette::Text},              // 8 window text
    SystemColorRole{QPalette::Active, QPalette::HighlightedText},   // 9 caption text
    SystemColorRole{QPalette::Active, QPalette::Button},            // 10 active border
    SystemColorRole{QPalette::Inactive, QPalette::Button},          // 11 inactive border
    SystemColorRole{QPalette::Active, QPalette::Dark},              // 12 application workspace
    SystemColorRole{QPalette::Active, QPalette::Highlight},         // 13 highlight
    SystemColorRole{QPalette::Active, QPalette::HighlightedText},   // 14 highlight text
    SystemColorRole{QPalette::Active, QPalette::Button},            // 15 button face
    SystemColorRole{QPalette::Active, QPalette::Dark},              // 16 button shadow
    SystemColorRole{QPalette::Disabled, QPalette::Text},            // 17 grey text
    SystemColorRole{QPalette::Active, QPalette::ButtonText},        // 18 button text
    SystemColorRole{QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    SystemColorRole{QPalette::Active, QPalette::Light},             // 20 button highlight
    SystemColorRole{QPalette::Active, QPalette::Shadow},            // 21 3-D dark shadow
    SystemColorRole{QPalette::Active, QPalette::Light},             // 22 3-D light
    SystemColorRole{QPalette::Active, QPalette::ToolTipText},       // 23 info text
    SystemColorRole{QPalette::Active, QPalette::ToolTipBase},       // 24 info background
    std::nullopt,                                                   // 25
    SystemColorRole{QPalette::Active, QPalette::Link},              // 26 hot-tracked item
    SystemColorRole{QPalette::Active, QPalette::Highlight},         // 27 active caption gradient
    SystemColorRole{QPalette::Inactive, QPalette::Highlight},       // 28 inactive caption gradient
    SystemColorRole{QPalette::Active, QPalette::Highlight},         // 29 menu highlight
    SystemColorRole{QPalette::Active, QPalette::Window},            // 30 menu bar
}};

} // namespace

QColor colorFromValue(std::int32_t value, const QPalette& palette)
{
    const auto bits = static_cast<std::uint32_t>(value);
    if (!isSystemColorValue(value))
        return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                      static_cast<int>((bits >> 16) & 0xFF));

    const std::size_t index = bits & 0xFF;
    if (index >= SystemColorRoles.size() || !SystemColorRoles[index])
        return QColor(Qt::black);
    const SystemColorRole& entry = *SystemColorRoles[index];
    QColor color = palette.color(entry.group, entry.role);
    color.setAlpha(255);
    return color;
}
