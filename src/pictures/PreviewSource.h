#pragma once

#include <QImage>
#include <QSize>

// The picture a live preview computes on: never much larger than the box it is shown in, so that
// re-applying an adjustment at every move of a track bar stays quick whatever the size of the
// picture. Widget-free; callable from any thread.

enum class PreviewScale {
    Fitted,     // the whole picture is shown, scaled to fit the box
    ActualSize, // the picture is shown at 100 %, its middle in the middle of the box
};

// Fitted: the whole of `picture` scaled down (smoothly, keeping its proportions) to fit in `box`;
// a picture that already fits is returned as it is.
// ActualSize: the middle part of `picture` that a box of that size shows at 100 %, unscaled. With
// `turning` the part is a square as wide as the box's diagonal (clipped to the picture), so that
// whatever the angle the part turned about its middle still covers the box as the whole turned
// picture would.
// A null picture gives a null picture; a box narrower or lower than 1 pixel counts as 1.
QImage previewSource(const QImage& picture, QSize box, PreviewScale scale, bool turning = false);
