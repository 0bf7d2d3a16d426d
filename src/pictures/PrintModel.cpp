/*
 * Carries the print dialog's page model from its scroll bars onto the page. initialPrintModel
 * places the box for a picture. horizontalScrolled and verticalScrolled turn a scroll position
 * into a side or an edge of the box through scrollValue, and scrollPositionFor inverts that by
 * search. printPlacement converts the box to inches. Only the vertical handler moves the
 * description and pulls a stray box back, so those rules run only after a vertical scroll.
 */
#include "pictures/PrintModel.h"

#include <algorithm>
#include <cmath>

namespace
{

// Example: position 50 on the designed horizontal bar of 243 gives floor(121.5) - 42 = 79.
int scrollValue(int position, int barLength, int less)
{
    // floor() of a product of integers over 100; positions and lengths are never negative.
    return int(std::floor(double(barLength) * position / PrintModel::kScrollMaximum)) - less;
}

} // namespace

TPrintModel initialPrintModel(QSize pictureSize)
{
    using namespace PrintModel;
    QSize box = kBoxSize;
    if (!pictureSize.isEmpty()) {
        box.setHeight(std::min(box.height(), pictureSize.height()));
        box.setWidth(std::min(box.width(), pictureSize.width()));
    }
    // Example: a picture 100 pixels wide gives a box width of 100 and a left of (241 - 100) / 2 =
    // 70.5, which rounds to even 70; the full box of 209 gives 16.
    const int left = int(std::nearbyint((kModelSize.width() - box.width()) / 2.0));
    TPrintModel model;
    model.box = QRect(QPoint(left, kBoxTop), box);
    model.descriptionTop = kDescriptionTop;
    return model;
}

void horizontalScrolled(TPrintModel& model, int position, int barLength, TScrollMode mode)
{
    const int value = scrollValue(position, barLength, PrintModel::kHorizontalLess);
    if (mode == TScrollMode::Size)
        model.box.setWidth(std::max(1, value));
    else
        model.box.moveLeft(value);
}

void verticalScrolled(TPrintModel& model, int position, int barLength, TScrollMode mode)
{
    using namespace PrintModel;
    const int value = scrollValue(position, barLength, kVerticalLess);
    if (mode == TScrollMode::Size)
        model.box.setHeight(std::max(1, value));
    else
        model.box.moveTop(value);

    const int boxBottom = model.box.top() + model.box.height();
    model.descriptionTop =
        model.descriptionTop < boxBottom ? boxBottom + kDescriptionGap : kDescriptionTop;
    // These checks use the box as just moved or sized here, so a box moved off the model by the
    // horizontal bar is only brought back at the next vertical scroll.
    if (model.box.left() > kModelSize.width() || model.box.left() < kModelOffset)
        model.box.moveLeft(kBoxResetLeft);
    if (model.box.top() > kModelSize.height() || model.box.top() < kModelOffset)
        model.box.moveTop(kBoxResetTop);
}

int scrollPositionFor(int value, int barLength, int less)
{
    // The search runs upward from position 0 and the strict < keeps the lowest position on a tie.
    // Example: value 79 on a bar of 243 finds position 50 exactly.
    int best = 0;
    for (int position = 1; position <= PrintModel::kScrollMaximum; ++position) {
        if (std::abs(scrollValue(position, barLength, less) - value) <
            std::abs(scrollValue(best, barLength, less) - value))
            best = position;
    }
    return best;
}

TPrintPlacement printPlacement(const TPrintModel& model, QSize modelSize)
{
    using namespace PrintModel;
    const auto width = float(modelSize.width());
    const auto height = float(modelSize.height());
    TPrintPlacement placement;
    // Example: a box left of 16 on the 241-wide model gives x = 8.5 × 16 / 241 ≈ 0.564 inch.
    placement.x = float(kPageWidthInches) * (float(model.box.left()) / width);
    placement.y = float(kPageHeightInches) * (float(model.box.top()) / height);
    placement.width = float(kPageWidthInches) * (float(model.box.width()) / width);
    placement.height = float(kPageHeightInches) * (float(model.box.height()) / height);
    placement.descriptionTop = float(kPageHeightInches) * (float(model.descriptionTop) / height);
    return placement;
}
