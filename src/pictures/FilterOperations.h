#pragma once

#include "pictures/ImageResult.h"
#include "pictures/ShenCastan.h"

#include <QImage>

#include <opencv2/core/mat.hpp>

// Neighbourhood filters. Every function leaves `picture` unchanged and returns a new picture of
// the same size in the working format of `picture` (ImageConversion.h), or an error:
// EmptyPicture for a null or empty picture, BadMask for a mask that is not 8-bit single channel
// of the picture's size, BadValue for parameters out of range. A `mask` (non-zero = selected)
// limits the change to the selected pixels, which still see their unselected neighbours; an
// empty mask means the whole picture. Picture edges are handled by mirroring (the pixel next to
// the edge is reflected, the edge pixel itself is not repeated). Every channel is filtered,
// alpha included. Callable from any thread.

// Gaussian blur over a (2 * radius + 1) square window with sigma = radius / 2, so the window
// reaches two standard deviations. Radius 1 to 100.
ImageResult blurPicture(const QImage& picture, int radius = 2, const cv::Mat& mask = {});

// Median of each channel over a window x window square, window odd, 3 to 99 (5 or less is much
// the fastest).
ImageResult medianFilter(const QImage& picture, int window = 5, const cv::Mat& mask = {});

// Unsharp mask: result = picture + amount * (picture - Gaussian blur of the picture), with
// amount = intensity / 10 (so 10 adds the full detail once) and the blur's window reaching
// `neighbourhood` pixels from the centre (a (2n + 1) square, sigma n / 2). Intensity 1 to 100,
// neighbourhood 1 to 50.
ImageResult sharpenPicture(const QImage& picture, int intensity = 10, int neighbourhood = 4,
                           const cv::Mat& mask = {});

// Noise removal by repeated smoothing: each iteration replaces every pixel by the mean of its
// 3 x 3 neighbourhood. Edges are not protected: they soften like the rest. Iterations 1 to 1000.
ImageResult removeNoise(const QImage& picture, int iterations = 20, const cv::Mat& mask = {});

// Shen-Castan edge detection (ShenCastan.h) of the picture's luminance (ITU-R BT.601 weights):
// edge pixels become white and all others black; alpha is kept. BadValue for invalid parameters.
ImageResult detectEdges(const QImage& picture, const ShenCastanParameters& parameters = {},
                        const cv::Mat& mask = {});
