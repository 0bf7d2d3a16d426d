/*
 * Each filter checks its parameters, then passes the picture, the mask and a margin to
 * applyPixelOperation, together with a lambda that runs an OpenCV filter on cv::Mat views. The
 * margin is how far the filter reads from a pixel, so a selection is filtered with its real
 * neighbours. The gaussian helper ties window size to sigma, so blur and sharpen use the same
 * kernel shape. No filter asks for a colour conversion, so grey pictures stay grey.
 */
#include "pictures/FilterOperations.h"

#include "pictures/ImageOperationSupport.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace
{

void gaussian(const cv::Mat& source, cv::Mat& target, int radius)
{
    // Sigma is half the radius: radius 4 gives a 9 x 9 window with sigma 2.
    cv::GaussianBlur(source, target, cv::Size(2 * radius + 1, 2 * radius + 1), radius / 2.0);
}

} // namespace

ImageResult blurPicture(const QImage& picture, int radius, const cv::Mat& mask)
{
    if (radius < 1 || radius > 100) {
        return {{}, ImageError::BadValue};
    }
    return applyPixelOperation(
        picture, mask, radius, false,
        [radius](const cv::Mat& source, cv::Mat& target) { gaussian(source, target, radius); });
}

ImageResult medianFilter(const QImage& picture, int window, const cv::Mat& mask)
{
    if (window < 3 || window > 99 || window % 2 == 0) {
        return {{}, ImageError::BadValue};
    }
    // A window of 7 reaches 3 pixels from the centre, so window / 2 is the margin.
    return applyPixelOperation(picture, mask, window / 2, false,
                               [window](const cv::Mat& source, cv::Mat& target) {
                                   cv::medianBlur(source, target, window);
                               });
}

ImageResult sharpenPicture(const QImage& picture, int intensity, int neighbourhood,
                           const cv::Mat& mask)
{
    if (intensity < 1 || intensity > 100 || neighbourhood < 1 || neighbourhood > 50) {
        return {{}, ImageError::BadValue};
    }
    const double amount = intensity / 10.0;
    // Intensity 10 gives amount 1, so target = 2 * source - blurred, saturated to 0..255 for 8-bit
    // channels.
    return applyPixelOperation(picture, mask, neighbourhood, false,
                               [amount, neighbourhood](const cv::Mat& source, cv::Mat& target) {
                                   cv::Mat blurred;
                                   gaussian(source, blurred, neighbourhood);
                                   cv::addWeighted(source, 1 + amount, blurred, -amount, 0, target);
                               });
}

ImageResult removeNoise(const QImage& picture, int iterations, const cv::Mat& mask)
{
    if (iterations < 1 || iterations > 1000) {
        return {{}, ImageError::BadValue};
    }
    // Each 3 x 3 round reaches one pixel further, so the margin equals the iteration count.
    return applyPixelOperation(
        picture, mask, iterations, false, [iterations](const cv::Mat& source, cv::Mat& target) {
            // Two buffers taking turns; the last round writes the target.
            cv::Mat turns[2];
            const cv::Mat* from = &source;
            for (int round = 1; round <= iterations; ++round) {
                // Round r writes turns[r % 2] and reads what round r - 1 wrote, so no round reads
                // the buffer it writes. With one iteration the source goes straight to the target.
                cv::Mat& to = round == iterations ? target : turns[round % 2];
                cv::blur(*from, to, cv::Size(3, 3));
                from = &to;
            }
        });
}

ImageResult detectEdges(const QImage& picture, const ShenCastanParameters& parameters,
                        const cv::Mat& mask)
{
    if (!isValid(parameters)) {
        return {{}, ImageError::BadValue};
    }
    // The smoothing reaches far; the margin gives selected pixels most of their real
    // surroundings without filtering the whole picture for a small selection.
    const int margin = 4 * parameters.windowSize + 16;
    return applyPixelOperation(
        picture, mask, margin, false,
        [&parameters, alpha = picture.hasAlphaChannel()](const cv::Mat& source, cv::Mat& target) {
            // The alpha flag is read from the picture outside the lambda. spreadGrey then either
            // keeps the source's alpha beside the grey edges or, for a picture without alpha,
            // writes an opaque one.
            spreadGrey(shenCastanEdges(luminanceOf(source), parameters), source, alpha, target);
        });
}
