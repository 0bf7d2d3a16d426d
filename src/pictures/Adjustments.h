#pragma once

#include "pictures/AdjustModes.h"
#include "pictures/ImageResult.h"

#include <QColor>
#include <QImage>

#include <opencv2/core/mat.hpp>

#include <optional>

// The values an adjustment hands from the adjustment prompt to the picture window
// (TGlobals::AdjustValue1 to AdjustValue3), and the one function that applies them, used for
// the prompt's preview and for the picture itself so that both always agree. Widget-free.

// The colour channel chosen for STRETCH INTENSITY. All is the prompt's item "RBG".
enum class ColorChannel {
    Red,
    Green,
    Blue,
    All,
};

struct AdjustValues {
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;

    friend bool operator==(const AdjustValues&, const AdjustValues&) = default;
};

// The values the prompt shows in its preview at track bar `position`: {position, 0, 0} for every
// mode but STRETCH INTENSITY, which changes only the chosen channel ({position, 0, 0},
// {0, position, 0} or {0, 0, position}) and nothing at all for All.
AdjustValues previewValues(AdjustMode mode, int position, ColorChannel channel);

// The values OK hands over, starting from those stored before (`previous`).
// STRETCH INTENSITY: exactly previewValues(), so the picture gets what the preview showed (the
// channels not chosen, and all three for All, get 0 and stay as they are).
// Any other mode, or no mode (`mode` empty): value1 := position; then, by the chosen channel,
// Red sets value1, Green value2 and Blue value3 to the position, All sets nothing. Only value1
// matters to those modes.
AdjustValues handOverValues(std::optional<AdjustMode> mode, int position, ColorChannel channel,
                            const AdjustValues& previous);

// Applies an adjustment to `picture` with the values handed over:
//   Contrast          adjustContrast(value1)
//   Hue               adjustHsl(value1, 0, 0)
//   Saturation        adjustHsl(0, value1, 0)
//   Luminosity        adjustHsl(0, 0, value1)
//   StretchIntensity  stretchIntensity(value1, value2, value3)
//   GammaCorrect      gammaCorrect(value1)
//   Rotate            rotatePicture(value1 degrees, no antialiasing, uncovered area `fill`)
// `mask` (non-zero = selected) limits the colour adjustments to the selection; Rotate always turns
// the whole picture and ignores it. The errors are those of the operations (ColorOperations.h,
// GeometryOperations.h): EmptyPicture, BadMask, BadValue for values outside the track bar's
// range. Callable from any thread.
ImageResult applyAdjustment(const QImage& picture, AdjustMode mode, const AdjustValues& values,
                            const QColor& fill, const cv::Mat& mask = {});
