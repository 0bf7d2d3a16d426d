#pragma once

#include "pictures/ImageResult.h"

#include <QColor>
#include <QImage>

#include <opencv2/core/mat.hpp>

#include <functional>

// Plumbing shared by the image operations: checks of their input, the conversion to a working
// format, the selection mask and the catching of image library failures. Not for windows.

// Margin meaning: the operation must see the whole picture even when only a selection changes.
inline constexpr int kWholePicture = -1;

// EmptyPicture for a null picture or one without pixels, else None.
ImageError checkPicture(const QImage& picture);

// None for an empty mask (no selection) or an 8-bit single-channel mask of the picture's size;
// BadMask otherwise.
ImageError checkMask(const cv::Mat& mask, const QImage& picture);

// `picture` in its working format (see ImageConversion.h); a grey picture becomes RGB32 when
// `needsColour`.
QImage workingPicture(const QImage& picture, bool needsColour);

// A new picture of that size and format, or a null image when it cannot be allocated.
QImage newPicture(int width, int height, QImage::Format format);

// `color` as a pixel value for a Mat of `channels` channels in B, G, R(, A) order: opaque for 4
// channels, its grey value (qGray) for 1.
cv::Scalar pixelOf(const QColor& color, int channels);

// True when the colour has equal red, green and blue, so that a grey picture can take it.
bool isGrey(const QColor& color);

// Luminance of a 1-, 3- (B, G, R) or 4-channel (B, G, R, A) picture with ITU-R BT.601 weights
// (0.299 R + 0.587 G + 0.114 B, rounded), as CV_8UC1; a 1-channel picture is shared, not copied.
cv::Mat luminanceOf(const cv::Mat& picture);

// Writes `grey` (CV_8UC1) into every colour channel of `target`, made like `like` (1, 3 or 4
// channels). A 4-channel target takes its alpha from `like` when `keepAlpha`, else 255.
void spreadGrey(const cv::Mat& grey, const cv::Mat& like, bool keepAlpha, cv::Mat& target);

// Runs `work`, turning exceptions of the image library and failed allocations into errors.
ImageResult guarded(const std::function<ImageResult()>& work);

// An operation over whole pictures: writes into `target` the result for `source`. `target` may
// arrive allocated with the source's size and type; the operation may also (re)allocate it.
using PixelOperation = std::function<void(const cv::Mat& source, cv::Mat& target)>;

// Applies `operation` to `picture` after the checks above and returns a new picture of the same
// size in the working format. With a non-empty `mask`, only pixels where the mask is non-zero take
// the result; the others keep their value. The operation then runs on the mask's bounding
// rectangle grown by `margin` pixels (the reach of the operation, so the selected pixels see
// their real neighbours), or on the whole picture for kWholePicture.
ImageResult applyPixelOperation(const QImage& picture, const cv::Mat& mask, int margin,
                                bool needsColour, const PixelOperation& operation);
