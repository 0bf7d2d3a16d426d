#pragma once

#include <QRect>
#include <QSize>

// The page model of the print dialog: a small panel that stands for a page 8.5 inches wide and
// 10.5 inches high, with the picture's box and the description's label on it, and the
// arithmetic by which two scroll bars size or move the box and the box is carried to the page
// in inches. Plain values and functions, any thread.

namespace PrintModel
{
inline constexpr QSize kModelSize{241, 281};
// The model's own left and top within the dialog; the scroll rules compare the box with them.
inline constexpr int kModelOffset = 3;
// The box as every showing starts it, before it takes a smaller picture's size.
inline constexpr QSize kBoxSize{209, 168};
inline constexpr int kBoxTop = 44;
// Where the vertical scroll rule puts a box that went off the model.
inline constexpr int kBoxResetLeft = 20;
inline constexpr int kBoxResetTop = 44;
// The lengths of the horizontal and vertical scroll bars as designed, and what the scroll rules
// take off the values they compute.
inline constexpr int kHorizontalBarLength = 243;
inline constexpr int kVerticalBarLength = 303;
inline constexpr int kHorizontalLess = 42;
inline constexpr int kVerticalLess = 35;
inline constexpr int kScrollMaximum = 100;
// The description's label: its top when clear of the box, its gap below a box that reaches it.
inline constexpr int kDescriptionTop = 212;
inline constexpr int kDescriptionGap = 2;
inline constexpr double kPageWidthInches = 8.5;
inline constexpr double kPageHeightInches = 10.5;
} // namespace PrintModel

// What the scroll bars do: size the box or move it.
enum class TScrollMode { Size, Position };

struct TPrintModel {
    QRect box;
    int descriptionTop = PrintModel::kDescriptionTop;

    bool operator==(const TPrintModel&) const = default;
};

// The model as a showing starts it for a picture of `pictureSize` (an empty size for no
// picture): the box is 209 x 168, takes the picture's height when the picture is less high and
// its width when it is less wide, stands at top 44 and is centred across the model
// (left = (model width - box width) / 2, halves rounded to even).
TPrintModel initialPrintModel(QSize pictureSize);

// The horizontal scroll bar moved to `position` (0 to 100): v = floor(barLength x position /
// 100) - 42 becomes the box's width (size mode) or left edge (position mode). A width below 1
// stays 1, so that the box never turns inside out.
void horizontalScrolled(TPrintModel& model, int position, int barLength, TScrollMode mode);

// The vertical scroll bar moved to `position`: v = floor(barLength x position / 100) - 35
// becomes the box's height (size mode, at least 1) or top edge (position mode). Then the
// description moves 2 pixels below a box whose bottom edge lies below the description's top,
// or back to top 212; a box whose left edge lies beyond the model's width or left of 3 goes to
// left 20; one whose top lies beyond the model's height or above 3 goes to top 44.
void verticalScrolled(TPrintModel& model, int position, int barLength, TScrollMode mode);

// The scroll position (0 to 100) whose value comes nearest to `value` (a width, height, left or
// top of the box), for scroll bars that should stand where the box is.
int scrollPositionFor(int value, int barLength, int less);

// The box and the description carried to the page, in inches, with the ratios in single
// precision: x = 8.5 x left / model width, y = 10.5 x top / model height, and the same for width
// and height; the description's top likewise.
struct TPrintPlacement {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float descriptionTop = 0;
};
TPrintPlacement printPlacement(const TPrintModel& model, QSize modelSize = PrintModel::kModelSize);
