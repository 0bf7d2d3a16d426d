#pragma once

#include <optional>

// The arithmetic of the resize dialog's "keep the aspect ratio" rule. Widget-free.

// value × numerator / denominator, rounded to the nearest integer with halves to even (2.5 gives
// 2, 3.5 gives 4, -2.5 gives -2), computed exactly in 64-bit integers. std::nullopt when the
// denominator is 0 or the result does not fit in an int.
std::optional<int> scaleSide(int value, int numerator, int denominator);

// The sizes the resize dialog starts from.
struct ResizeSizes {
    int pictureWidth = 0; // the picture as opened
    int pictureHeight = 0;
    int currentWidth = 0; // the picture now, or the last selection
    int currentHeight = 0;
};

// The width that goes with a new height: in the proportions of the picture as opened.
// std::nullopt when the opened picture has no height.
std::optional<int> widthKeepingAspect(int height, const ResizeSizes& sizes);

// The height that goes with a new width: in the proportions of the current size (the selection's
// after a selection). std::nullopt when the current size has no width.
std::optional<int> heightKeepingAspect(int width, const ResizeSizes& sizes);
