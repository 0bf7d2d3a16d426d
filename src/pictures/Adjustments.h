#pragma once

#include "pictures/AdjustModes.h"
#include "pictures/ImageResult.h"

#include <QColor>
#include <QImage>

#include <opencv2/core/mat.hpp>

// The values of an adjustment, which the adjustment prompt shows in its preview and hands back to
// the picture window, and the one function that applies them, used for the prompt's preview and
// for the picture itself so that both always agree. Widget-free.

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

// The values at track bar `position`, shown in the preview and handed back by OK: {position, 0, 0}
// for every mode but STRETCH INTENSITY, which changes only the chosen channel ({position, 0, 0},
// {0, position, 0} or {0, 0, position}) and nothing at all for All.
AdjustValues previewValues(AdjustMode mode, int position, ColorChannel channel);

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
