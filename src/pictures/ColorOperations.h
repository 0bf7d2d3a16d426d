#pragma once

#include "pictures/ImageResult.h"

#include <QColor>
#include <QImage>

#include <opencv2/core/mat.hpp>

// Colour operations: each result pixel depends only on the same source pixel. Every function
// leaves `picture` unchanged and returns a new picture of the same size in the working format of
// `picture` (ImageConversion.h), or an error: EmptyPicture for a null or empty picture, BadMask for
// a mask that is not 8-bit single channel of the picture's size, BadValue for values out of the
// stated range. A `mask` (non-zero = selected) limits the change to the selected pixels; an empty
// mask means the whole picture. Alpha is never changed. A grey picture becomes RGB32 when the
// operation can give it colour. Callable from any thread.
//
// The integer parameters are the values of the adjustment prompt's track bar, with its ranges.

// Sets red, green and blue of the selected pixels (all pixels without a selection) to `color`.
ImageResult fillPicture(const QImage& picture, const QColor& color, const cv::Mat& mask = {});

// Red-eye removal: a pixel is reddish when its red is at least 60 and more than 1.5 times both
// its green and its blue; the red of such pixels becomes the mean of green and blue (a dark
// neutral pupil). Other pixels do not change; applying it again changes nothing more.
ImageResult removeRedEye(const QImage& picture, const cv::Mat& mask = {});

// Negative: each of red, green and blue becomes 255 - value.
ImageResult invertColors(const QImage& picture, const cv::Mat& mask = {});

// Multiplies red, green and blue by their factors (0 to 10), rounding and saturating at 255.
ImageResult scaleChannels(const QImage& picture, double red, double green, double blue,
                          const cv::Mat& mask = {});

// Brightness step: red, green and blue times 1.1.
ImageResult brightenPicture(const QImage& picture, const cv::Mat& mask = {});

// Contrast, 0 to 100: value v becomes 127.5 + (v - 127.5) * (100 + contrast) / 100, so 0 leaves
// the picture as it is and 100 doubles every channel's distance from the middle grey.
ImageResult adjustContrast(const QImage& picture, int contrast, const cv::Mat& mask = {});

// Hue, saturation and luminosity in the HSL model. `hue` (-180 to 180) turns the hue by that many
// degrees (red -> yellow -> green for positive values: +120 turns red into green). `saturation`
// and `luminosity` (-100 to 100) move S and L toward 0 for negative values (s * (1 + v / 100))
// and toward 1 for positive ones (s + (1 - s) * v / 100): -100 saturation gives grey, -100 and
// +100 luminosity give black and white. All zero leaves the picture as it is.
ImageResult adjustHsl(const QImage& picture, int hue, int saturation, int luminosity,
                      const cv::Mat& mask = {});

// Stretches each channel's intensity range, per channel (-255 to 255). A positive value v maps
// 0..255-v onto 0..255 (the channel gets stronger; values above 255-v saturate); a negative value
// maps -v..255 onto 0..255 (the channel gets weaker; values below -v become 0); 0 leaves the
// channel as it is. At +-255 the channel becomes a threshold at 1 or at 255.
ImageResult stretchIntensity(const QImage& picture, int red, int green, int blue,
                             const cv::Mat& mask = {});

// Gamma correction of red, green and blue with gamma = value (1 to 50, the adjustment prompt's
// track bar): v becomes 255 * (v / 255)^(1 / gamma). 1 leaves the picture as it is, more
// brightens the mid tones.
ImageResult gammaCorrect(const QImage& picture, int value, const cv::Mat& mask = {});

// Grey scale: red, green and blue all become the luminance 0.299 R + 0.587 G + 0.114 B (rounded).
// The picture keeps its format.
ImageResult convertToGray(const QImage& picture, const cv::Mat& mask = {});
