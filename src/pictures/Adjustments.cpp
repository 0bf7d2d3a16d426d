/*
 * Turns a track bar position into the three values an adjustment takes and sends those values to
 * the colour or geometry operation that matches the mode. The prompt's preview and the final edit
 * both go through applyAdjustment, so the operation's own range checks and errors reach the caller
 * unchanged.
 */
#include "pictures/Adjustments.h"

#include "pictures/ColorOperations.h"
#include "pictures/GeometryOperations.h"

AdjustValues previewValues(AdjustMode mode, int position, ColorChannel channel)
{
    // Every mode except STRETCH INTENSITY reads only value1.
    if (mode != AdjustMode::StretchIntensity)
        return {position, 0, 0};
    switch (channel) {
    case ColorChannel::Red:
        return {position, 0, 0};
    case ColorChannel::Green:
        return {0, position, 0};
    case ColorChannel::Blue:
        return {0, 0, position};
    // All falls through to {0, 0, 0}, and stretchIntensity leaves a channel at 0 unchanged, so the
    // preview shows the picture as it is.
    case ColorChannel::All:
        break;
    }
    return {};
}

ImageResult applyAdjustment(const QImage& picture, AdjustMode mode, const AdjustValues& values,
                            const QColor& fill, const cv::Mat& mask)
{
    // This function only dispatches; range checks happen in each operation, which returns BadValue
    // for out-of-range values.
    switch (mode) {
    case AdjustMode::Contrast:
        return adjustContrast(picture, values.value1, mask);
    case AdjustMode::Hue:
        return adjustHsl(picture, values.value1, 0, 0, mask);
    case AdjustMode::Saturation:
        return adjustHsl(picture, 0, values.value1, 0, mask);
    case AdjustMode::Luminosity:
        return adjustHsl(picture, 0, 0, values.value1, mask);
    case AdjustMode::StretchIntensity:
        return stretchIntensity(picture, values.value1, values.value2, values.value3, mask);
    case AdjustMode::GammaCorrect:
        return gammaCorrect(picture, values.value1, mask);
    case AdjustMode::Rotate:
        // Rotate takes the fill colour and never the mask.
        return rotatePicture(picture, values.value1, fill);
    }
    // Reached only for a mode value outside the enumerators.
    return {QImage(), ImageError::BadValue};
}
