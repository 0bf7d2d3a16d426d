/*
 * Provides the checks, colour helpers and error handling shared by the picture operations, and
 * applyPixelOperation, which the same-size operations run through. applyPixelOperation validates
 * the picture and the mask, then makes a working-format input and an output in the same format.
 * Without a mask it runs the operation over the whole picture. With a mask it runs the operation
 * on the selection's bounding box grown by a margin, then copies back only the masked pixels.
 * guarded turns allocation failures and OpenCV exceptions into ImageError values.
 */
#include "pictures/ImageOperationSupport.h"

#include "pictures/ImageConversion.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <new>

namespace
{

// Runs the operation so that its result lands in `target`'s own memory.
void runInto(const PixelOperation& operation, const cv::Mat& source, cv::Mat& target)
{
    // result starts as a header over target's memory. An operation that keeps the size and type
    // writes there in place, while one that reallocates leaves result pointing elsewhere.
    cv::Mat result = target;
    operation(source, result);
    if (result.data != target.data) {
        // A mismatched result throws cv::Exception, which guarded reports as Failed.
        CV_Assert(result.size() == target.size() && result.type() == target.type());
        result.copyTo(target);
    }
}

} // namespace

ImageError checkPicture(const QImage& picture)
{
    return picture.isNull() || picture.width() < 1 || picture.height() < 1
               ? ImageError::EmptyPicture
               : ImageError::None;
}

ImageError checkMask(const cv::Mat& mask, const QImage& picture)
{
    if (mask.empty()) {
        return ImageError::None;
    }
    // An empty mask means no selection. A non-empty mask must be a single 8-bit channel of exactly
    // the picture's size.
    return mask.type() == CV_8UC1 && mask.dims == 2 && mask.cols == picture.width() &&
                   mask.rows == picture.height()
               ? ImageError::None
               : ImageError::BadMask;
}

QImage workingPicture(const QImage& picture, bool needsColour)
{
    const QImage working = toWorkingFormat(picture);
    if (needsColour && working.format() == QImage::Format_Grayscale8) {
        return working.convertToFormat(QImage::Format_RGB32);
    }
    return working;
}

QImage newPicture(int width, int height, QImage::Format format)
{
    // QImage reports a failed allocation as a null image (and a warning), never by throwing.
    return QImage(width, height, format);
}

cv::Scalar pixelOf(const QColor& color, int channels)
{
    const QColor rgb = color.toRgb();
    if (channels == 1) {
        // A grey target takes qGray's weighted value: pure red gives (255 * 11) / 32 = 87.
        return cv::Scalar(qGray(rgb.rgb()));
    }
    // The fourth value gives four-channel targets an opaque alpha; three-channel targets ignore
    // it.
    return cv::Scalar(rgb.blue(), rgb.green(), rgb.red(), 255);
}

bool isGrey(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return rgb.red() == rgb.green() && rgb.green() == rgb.blue();
}

cv::Mat luminanceOf(const cv::Mat& picture)
{
    if (picture.channels() == 1) {
        // A one-channel picture is returned as it is, sharing its data.
        return picture;
    }
    cv::Mat grey;
    cv::cvtColor(picture, grey, picture.channels() == 3 ? cv::COLOR_BGR2GRAY : cv::COLOR_BGRA2GRAY);
    return grey;
}

void spreadGrey(const cv::Mat& grey, const cv::Mat& like, bool keepAlpha, cv::Mat& target)
{
    // mixChannels needs an allocated output. In the other cases, create leaves an already matching
    // Mat in place.
    target.create(like.size(), like.type());
    switch (like.channels()) {
    case 1:
        grey.copyTo(target);
        break;
    case 3:
        cv::cvtColor(grey, target, cv::COLOR_GRAY2BGR);
        break;
    default: {
        if (!keepAlpha) {
            // GRAY2BGRA writes an alpha of 255, which keeps the alpha bytes of an RGB32 target
            // opaque.
            cv::cvtColor(grey, target, cv::COLOR_GRAY2BGRA);
            break;
        }
        const cv::Mat inputs[] = {grey, like};
        // Channel indices run across both inputs: grey is 0 and `like` holds 1 to 4, so 4 is its
        // alpha.
        const int pairs[] = {0, 0, 0, 1, 0, 2, 4, 3}; // grey to B, G, R; alpha (4) to A
        cv::mixChannels(inputs, 2, &target, 1, pairs, 4);
        break;
    }
    }
}

ImageResult guarded(const std::function<ImageResult()>& work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return {{}, ImageError::OutOfMemory};
    } catch (const cv::Exception& exception) {
        // StsNoMem is OpenCV's out-of-memory code; every other OpenCV failure is reported as
        // Failed.
        return {{},
                exception.code == cv::Error::StsNoMem ? ImageError::OutOfMemory
                                                      : ImageError::Failed};
    }
}

ImageResult applyPixelOperation(const QImage& picture, const cv::Mat& mask, int margin,
                                bool needsColour, const PixelOperation& operation)
{
    if (const ImageError error = checkPicture(picture); error != ImageError::None) {
        return {{}, error};
    }
    if (const ImageError error = checkMask(mask, picture); error != ImageError::None) {
        return {{}, error};
    }
    return guarded([&]() -> ImageResult {
        const QImage input = workingPicture(picture, needsColour);
        QImage output = newPicture(input.width(), input.height(), input.format());
        if (input.isNull() || output.isNull()) {
            return {{}, ImageError::OutOfMemory};
        }
        const cv::Mat source = readView(input);
        cv::Mat target = writeView(output);
        if (mask.empty()) {
            runInto(operation, source, target);
            return {output, ImageError::None};
        }
        // The output starts as a copy of the input, so pixels outside the mask stay unchanged.
        source.copyTo(target);
        const cv::Rect selected = cv::boundingRect(mask);
        // An all-zero mask has an empty bounding box and leaves the picture as it was.
        if (selected.empty()) {
            return {output, ImageError::None};
        }
        const cv::Rect whole(0, 0, source.cols, source.rows);
        // Example: a selection at (10, 10, 20, 20) with margin 5 gives a reach of (5, 5, 30, 30).
        // Near an edge the reach is clipped, so the filter meets the picture's real border there.
        const cv::Rect reach =
            margin == kWholePicture
                ? whole
                : cv::Rect(selected.x - margin, selected.y - margin, selected.width + 2 * margin,
                           selected.height + 2 * margin) &
                      whole;
        cv::Mat part;
        // source(reach) is a view with the full picture's stride, and part is left for the
        // operation to allocate.
        operation(source(reach), part);
        // This is where the selection sits inside part: (5, 5, 20, 20) in the example above.
        const cv::Rect inPart(selected.tl() - reach.tl(), selected.size());
        part(inPart).copyTo(target(selected), mask(selected));
        return {output, ImageError::None};
    });
}
