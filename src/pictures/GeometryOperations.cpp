/*
 * Implements the operations that move pixels or resize the picture, on top of the shared support
 * code. Flip and wave keep the size and go through applyPixelOperation, so they accept a mask.
 * Rotate, resample, canvas resize and crop go through makeResized instead. makeResized checks the
 * picture and the new sides, converts the input to its working format (to colour when a non-grey
 * fill is painted), allocates the output and lets a lambda fill it through cv::Mat views. Inside
 * guarded, allocation failures and OpenCV exceptions become error codes.
 */
#include "pictures/GeometryOperations.h"

#include "pictures/ImageConversion.h"
#include "pictures/ImageOperationSupport.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numbers>

namespace
{

bool validSide(int side)
{
    return side >= 1 && side <= kMaxPictureSide;
}

// Checks shared by the operations that make a picture of a new size, and the allocation of the
// result; `work` fills `target` from `source`.
ImageResult makeResized(const QImage& picture, int width, int height, const QColor* fill,
                        const std::function<void(const cv::Mat& source, cv::Mat& target)>& work)
{
    if (const ImageError error = checkPicture(picture); error != ImageError::None) {
        return {{}, error};
    }
    if (!validSide(width) || !validSide(height)) {
        return {{}, ImageError::BadSize};
    }
    return guarded([&]() -> ImageResult {
        // A non-grey fill cannot be stored in a Grayscale8 output, so only then is a grey picture
        // widened to RGB32. A null fill means nothing is uncovered, and the format is kept.
        const QImage input = workingPicture(picture, fill != nullptr && !isGrey(*fill));
        QImage output = newPicture(width, height, input.format());
        // Either image can be null after a failed conversion or allocation; both cases are
        // reported as running out of memory.
        if (input.isNull() || output.isNull()) {
            return {{}, ImageError::OutOfMemory};
        }
        cv::Mat target = writeView(output);
        work(readView(input), target);
        return {output, ImageError::None};
    });
}

// Size of the box holding a w x h rectangle turned by `radians`. The small allowance keeps
// rounding noise of the sine and cosine from adding a column or row.
cv::Size turnedSize(int width, int height, double radians)
{
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    const auto side = [](double exact) {
        // Subtracting 1e-6 before ceil turns 112.0000000001 into 112 rather than 113, and the
        // result is at least 1. Example: 100 x 50 at 30 degrees gives 100 * 0.866 + 50 * 0.5 =
        // 111.6, so 112 wide, and 100 * 0.5 + 50 * 0.866 = 93.3, so 94 high.
        return std::max(1, int(std::ceil(exact - 1e-6)));
    };
    return {side(width * c + height * s), side(width * s + height * c)};
}

} // namespace

ImageResult flipPicture(const QImage& picture, FlipDirection direction, const cv::Mat& mask)
{
    // cv::flip code 0 mirrors about the horizontal axis (rows swap) and 1 about the vertical axis
    // (columns swap). The margin of 0 makes a masked flip act on the selection's bounding
    // rectangle only.
    const int code = direction == FlipDirection::Vertical ? 0 : 1;
    return applyPixelOperation(
        picture, mask, 0, false,
        [code](const cv::Mat& source, cv::Mat& target) { cv::flip(source, target, code); });
}

ImageResult rotatePicture(const QImage& picture, double degrees, const QColor& fill)
{
    if (!std::isfinite(degrees)) {
        return {{}, ImageError::BadValue};
    }
    // fmod keeps the sign of `degrees`, so -90 stays -90 and is lifted to 270, a quarter turn
    // clockwise; 450 becomes 90.
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) {
        turn += 360.0;
    }
    // checkPicture can only return EmptyPicture or None, so any failure here is reported as
    // EmptyPicture.
    if (checkPicture(picture) != ImageError::None) {
        return {{}, ImageError::EmptyPicture};
    }
    const double radians = turn * std::numbers::pi / 180.0;
    // fmod is exact, so quarter is true only when turn is a whole multiple of 90.
    const bool quarter = std::fmod(turn, 90.0) == 0.0;
    // 90 and 270 swap width and height, 0 and 180 keep them, and any other angle grows the canvas
    // to the turned bounding box.
    const cv::Size size = quarter && (turn == 90.0 || turn == 270.0)
                              ? cv::Size(picture.height(), picture.width())
                          : quarter ? cv::Size(picture.width(), picture.height())
                                    : turnedSize(picture.width(), picture.height(), radians);
    // Quarter turns uncover nothing, so the fill colour cannot change the picture's format.
    return makeResized(
        picture, size.width, size.height, quarter ? nullptr : &fill,
        [&](const cv::Mat& source, cv::Mat& target) {
            if (turn == 0.0) {
                source.copyTo(target);
            } else if (turn == 90.0) {
                cv::rotate(source, target, cv::ROTATE_90_COUNTERCLOCKWISE);
            } else if (turn == 180.0) {
                cv::rotate(source, target, cv::ROTATE_180);
            } else if (turn == 270.0) {
                cv::rotate(source, target, cv::ROTATE_90_CLOCKWISE);
            } else {
                // Pixel centres sit on whole coordinates, so the centre of a w-wide picture is
                // at (w - 1) / 2; the turned picture is centred in the grown canvas.
                const cv::Point2f centre((source.cols - 1) / 2.0F, (source.rows - 1) / 2.0F);
                cv::Mat matrix = cv::getRotationMatrix2D(centre, turn, 1.0);
                // Shifting by half the growth centres the turned picture: 100 x 50 at 30 degrees
                // on a 112 x 94 canvas moves it by 6 and 22 pixels.
                matrix.at<double>(0, 2) += (target.cols - source.cols) / 2.0;
                matrix.at<double>(1, 2) += (target.rows - source.rows) / 2.0;
                // INTER_NEAREST copies whole source pixels. BORDER_CONSTANT paints every target
                // pixel that maps outside the source with the fill, which pixelOf makes opaque.
                cv::warpAffine(source, target, matrix, target.size(), cv::INTER_NEAREST,
                               cv::BORDER_CONSTANT, pixelOf(fill, source.channels()));
            }
        });
}

ImageResult applyWave(const QImage& picture, const WaveParameters& wave, const cv::Mat& mask)
{
    if (!std::isfinite(wave.amplitude) || wave.amplitude < 0 || wave.amplitude > 1000 ||
        !std::isfinite(wave.wavelength) || wave.wavelength < 1 || wave.wavelength > 100000 ||
        !std::isfinite(wave.phase)) {
        return {{}, ImageError::BadValue};
    }
    const auto operation = [wave](const cv::Mat& source, cv::Mat& target) {
        // The displacement of a row depends on y only and that of a column on x only: two short
        // tables, then maps of absolute source positions for cv::remap.
        const double step = 2 * std::numbers::pi / wave.wavelength;
        const double phase = wave.phase * std::numbers::pi / 180.0;
        std::vector<float> alongRows(std::size_t(source.rows));
        std::vector<float> alongColumns(std::size_t(source.cols));
        for (int y = 0; y < source.rows; ++y) {
            // Example: amplitude 10, wavelength 40, phase 0. Row 10 has step * 10 = pi / 2, so its
            // shift is 10 and pixel (x, 10) reads source column x + 10.
            alongRows[std::size_t(y)] = float(wave.amplitude * std::sin(step * y + phase));
        }
        for (int x = 0; x < source.cols; ++x) {
            alongColumns[std::size_t(x)] = float(wave.amplitude * std::sin(step * x + phase));
        }
        cv::Mat mapX(source.size(), CV_32FC1);
        cv::Mat mapY(source.size(), CV_32FC1);
        // Each chunk writes only its own rows of the two maps and only reads the tables, so the
        // parallel loop needs no locking.
        cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                auto* xs = mapX.ptr<float>(y);
                auto* ys = mapY.ptr<float>(y);
                const float shift = alongRows[std::size_t(y)];
                for (int x = 0; x < source.cols; ++x) {
                    xs[x] = float(x) + shift;
                    ys[x] = float(y) + alongColumns[std::size_t(x)];
                }
            }
        });
        // BORDER_REPLICATE gives positions outside the picture the nearest edge pixel.
        // BORDER_REFLECT mirrors them back, edge pixel included.
        cv::remap(source, target, mapX, mapY, cv::INTER_LINEAR,
                  wave.reflective ? cv::BORDER_REFLECT : cv::BORDER_REPLICATE);
    };
    // kWholePicture makes a masked wave still compute over the whole picture, so the wave's phase
    // stays tied to picture coordinates and not to the selection.
    return applyPixelOperation(picture, mask, kWholePicture, false, operation);
}

ImageResult resamplePicture(const QImage& picture, QSize size)
{
    return makeResized(picture, size.width(), size.height(), nullptr,
                       [](const cv::Mat& source, cv::Mat& target) {
                           // INTER_NEAREST_EXACT takes the source pixel under each target pixel's
                           // centre, so colours are never blended.
                           cv::resize(source, target, target.size(), 0, 0, cv::INTER_NEAREST_EXACT);
                       });
}

ImageResult resizeCanvas(const QImage& picture, QSize size, const QColor& fill)
{
    return makeResized(
        picture, size.width(), size.height(), &fill,
        [&fill](const cv::Mat& source, cv::Mat& target) {
            // kept is the overlap of the old and new sizes, anchored at the top left. Example: 100
            // x 50 into 80 x 70 keeps 80 x 50, and rows 50 to 69 of those 80 columns are filled.
            const cv::Rect kept(0, 0, std::min(source.cols, target.cols),
                                std::min(source.rows, target.rows));
            const cv::Scalar background = pixelOf(fill, target.channels());
            // Only the uncovered strips are filled: the rest is overwritten.
            if (target.cols > kept.width) {
                // This strip covers the full height, so the bottom strip below only needs the kept
                // columns.
                target.colRange(kept.width, target.cols).setTo(background);
            }
            if (target.rows > kept.height) {
                target.rowRange(kept.height, target.rows).colRange(0, kept.width).setTo(background);
            }
            source(kept).copyTo(target(kept));
        });
}

ImageResult cropPicture(const QImage& picture, const QRect& rect)
{
    // This check comes first because a null picture has an empty rect, which would otherwise be
    // reported as BadSize.
    if (const ImageError error = checkPicture(picture); error != ImageError::None) {
        return {{}, error};
    }
    // QRect's & gives the intersection, so a rect that is partly outside is clipped to the
    // picture.
    const QRect kept = rect & picture.rect();
    if (kept.isEmpty()) {
        return {{}, ImageError::BadSize};
    }
    return makeResized(
        picture, kept.width(), kept.height(), nullptr,
        [&kept](const cv::Mat& source, cv::Mat& target) {
            source(cv::Rect(kept.x(), kept.y(), kept.width(), kept.height())).copyTo(target);
        });
}
