/*
 * Builds each colour operation either as per-channel 256-entry curves or as an OpenCV arithmetic
 * or bitwise step, and hands it as a source-to-target callback to applyPixelOperation together
 * with the picture and mask. makeCurve rounds and saturates the same way as OpenCV's convertTo, so
 * applyLinear can choose the table or the arithmetic route and get equal pixels. The HSL and
 * red-eye operations run row kernels through eachRow, which splits rows among OpenCV's threads.
 * Every parameter check runs before any pixel is touched and gives BadValue on failure.
 */
#include "pictures/ColorOperations.h"

#include "pictures/ImageOperationSupport.h"
#include "pictures/PixelKernels.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{

using Curve = std::array<uchar, 256>;

// Rounded like OpenCV's own arithmetic (cvRound), so that the table and the arithmetic routes
// below give the same values.
Curve makeCurve(const std::function<double(int)>& mapping)
{
    // Mapping results below 0 saturate to 0 and results above 255 to 255.
    Curve curve{};
    for (int value = 0; value < 256; ++value) {
        curve[std::size_t(value)] = cv::saturate_cast<uchar>(mapping(value));
    }
    return curve;
}

// Passes every pixel's red, green and blue through its channel's curve; alpha is kept.
ImageResult applyCurves(const QImage& picture, const Curve& red, const Curve& green,
                        const Curve& blue, const cv::Mat& mask)
{
    // Equal curves let the table be one channel for all bytes when oneTable also holds.
    const bool same = red == green && green == blue;
    // Without an alpha channel (RGB32's fourth byte is always 255) one table can serve every
    // byte, which is much faster, when it leaves 255 as it is.
    const bool oneTable = same && red[255] == 255 && !picture.hasAlphaChannel();
    return applyPixelOperation(picture, mask, 0, !same,
                               [&](const cv::Mat& source, cv::Mat& target) {
                                   // A one-channel table makes cv::LUT apply the same curve to
                                   // every channel, alpha byte included; oneTable guarantees that
                                   // byte stays 255.
                                   const int channels = oneTable ? 1 : source.channels();
                                   cv::Mat table(1, 256, CV_8UC(channels));
                                   for (int value = 0; value < 256; ++value) {
                                       uchar* entry = table.ptr<uchar>(0) + value * channels;
                                       const std::size_t i = std::size_t(value);
                                       if (channels == 1) {
                                           entry[0] = red[i];
                                           continue;
                                       }
                                       // Table entries are filled in the order blue, green, red,
                                       // alpha.
                                       entry[0] = blue[i];
                                       entry[1] = green[i];
                                       entry[2] = red[i];
                                       if (channels == 4) {
                                           // The alpha entry maps each value to itself, which
                                           // keeps alpha unchanged.
                                           entry[3] = uchar(value);
                                       }
                                   }
                                   cv::LUT(source, table, target);
                               });
}

ImageResult applyCurve(const QImage& picture, const Curve& curve, const cv::Mat& mask)
{
    return applyCurves(picture, curve, curve, curve, mask);
}

// value * factor + offset on red, green and blue, rounded and saturated. Pictures without alpha
// take OpenCV's vectorised arithmetic when the fourth byte of RGB32 stays 255; others a table.
ImageResult applyLinear(const QImage& picture, double factor, double offset, const cv::Mat& mask)
{
    // The table route is needed whenever 255 would not come back as 255, because convertTo also
    // changes RGB32's fourth byte. Brighten gives 280.5 and takes convertTo; a factor of 0.5 gives
    // 127.5 and takes the table. Pictures with alpha always take the table.
    if (picture.hasAlphaChannel() || 255 * factor + offset < 254.5) {
        return applyCurve(picture, makeCurve([=](int v) { return v * factor + offset; }), mask);
    }
    return applyPixelOperation(picture, mask, 0, false,
                               [=](const cv::Mat& source, cv::Mat& target) {
                                   source.convertTo(target, -1, factor, offset);
                               });
}

// Runs a row kernel of PixelKernels.h over a 3- or 4-channel picture, rows shared among OpenCV's
// threads. The kernel is called as kernel(in, out, count, channels, scratch) with scratch room
// for 3 * count floats.
template <typename Kernel>
void eachRow(const cv::Mat& source, cv::Mat& target, const Kernel& kernel)
{
    // The target gets the source's size and type before any kernel writes to it.
    target.create(source.size(), source.type());
    cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range& rows) {
        // Each parallel chunk allocates its own scratch, so threads never share one.
        std::vector<float> scratch(std::size_t(source.cols) * 3);
        for (int y = rows.start; y < rows.end; ++y) {
            kernel(source.ptr<uchar>(y), target.ptr<uchar>(y), source.cols, source.channels(),
                   scratch.data());
        }
    });
}

} // namespace

ImageResult fillPicture(const QImage& picture, const QColor& color, const cv::Mat& mask)
{
    // An invalid colour is rejected before any pixel work.
    if (!color.isValid()) {
        return {{}, ImageError::BadValue};
    }
    const QColor rgb = color.toRgb();
    if (!picture.hasAlphaChannel()) {
        // Nothing of the source survives: write the colour without reading the pixels.
        return applyPixelOperation(picture, mask, 0, !isGrey(rgb),
                                   [&rgb](const cv::Mat& source, cv::Mat& target) {
                                       target.create(source.size(), source.type());
                                       target.setTo(pixelOf(rgb, source.channels()));
                                   });
    }
    // With alpha, constant curves replace red, green and blue while the alpha identity entry keeps
    // alpha.
    return applyCurves(picture, makeCurve([&](int) { return rgb.red(); }),
                       makeCurve([&](int) { return rgb.green(); }),
                       makeCurve([&](int) { return rgb.blue(); }), mask);
}

ImageResult removeRedEye(const QImage& picture, const cv::Mat& mask)
{
    return applyPixelOperation(picture, mask, 0, true, [](const cv::Mat& source, cv::Mat& target) {
        eachRow(source, target, [](const uchar* in, uchar* out, int count, int channels, float*) {
            removeRedRow(in, out, count, channels);
        });
    });
}

ImageResult invertColors(const QImage& picture, const cv::Mat& mask)
{
    return applyPixelOperation(picture, mask, 0, false, [](const cv::Mat& source, cv::Mat& target) {
        // Alpha is xor-ed with 0, so it stays.
        cv::bitwise_xor(source, cv::Scalar(255, 255, 255, 0), target);
    });
}

ImageResult scaleChannels(const QImage& picture, double red, double green, double blue,
                          const cv::Mat& mask)
{
    // The negated form also rejects NaN, which fails both comparisons.
    for (const double factor : {red, green, blue}) {
        if (!(factor >= 0 && factor <= 10)) {
            return {{}, ImageError::BadValue};
        }
    }
    // Equal factors become one linear step with offset 0, which may use the arithmetic route.
    if (red == green && green == blue) {
        return applyLinear(picture, red, 0, mask);
    }
    return applyPixelOperation(picture, mask, 0, true, [=](const cv::Mat& source, cv::Mat& target) {
        // Scalar order is blue, green, red, then 1 for alpha, which leaves alpha unchanged.
        cv::multiply(source, cv::Scalar(blue, green, red, 1), target);
    });
}

ImageResult brightenPicture(const QImage& picture, const cv::Mat& mask)
{
    return scaleChannels(picture, 1.1, 1.1, 1.1, mask);
}

ImageResult adjustContrast(const QImage& picture, int contrast, const cv::Mat& mask)
{
    if (contrast < 0 || contrast > 100) {
        return {{}, ImageError::BadValue};
    }
    // Contrast 50 gives factor 1.5 and offset -63.75, so 200 becomes 236.25 and rounds to 236,
    // while 127.5 stays fixed.
    const double factor = (100 + contrast) / 100.0;
    return applyLinear(picture, factor, 127.5 * (1 - factor), mask);
}

ImageResult adjustHsl(const QImage& picture, int hue, int saturation, int luminosity,
                      const cv::Mat& mask)
{
    if (hue < -180 || hue > 180 || saturation < -100 || saturation > 100 || luminosity < -100 ||
        luminosity > 100) {
        return {{}, ImageError::BadValue};
    }
    const HslShift shift = HslShift::fromAdjustment(hue, saturation, luminosity);
    return applyPixelOperation(
        picture, mask, 0, true, [&shift](const cv::Mat& source, cv::Mat& target) {
            eachRow(source, target,
                    [&shift](const uchar* in, uchar* out, int count, int channels, float* scratch) {
                        shiftHslRow(in, out, count, channels, shift, scratch);
                    });
        });
}

ImageResult stretchIntensity(const QImage& picture, int red, int green, int blue,
                             const cv::Mat& mask)
{
    for (const int value : {red, green, blue}) {
        if (value < -255 || value > 255) {
            return {{}, ImageError::BadValue};
        }
    }
    // Amount 100 gives low 0 and high 155, so 155 maps to 255 and 200 saturates. Amount -100 gives
    // low 100, so 50 maps to 0.
    const auto stretched = [](int amount) {
        const int low = amount < 0 ? -amount : 0;
        const int high = amount > 0 ? 255 - amount : 255;
        // low equals high only at +255 (both 0) or -255 (both 255), which would divide by zero, so
        // a threshold at 1 or at 255 is used instead.
        if (low == high) {
            const int threshold = amount > 0 ? 1 : 255;
            return makeCurve([=](int v) { return v >= threshold ? 255 : 0; });
        }
        return makeCurve([=](int v) { return (v - low) * 255.0 / (high - low); });
    };
    return applyCurves(picture, stretched(red), stretched(green), stretched(blue), mask);
}

ImageResult gammaCorrect(const QImage& picture, int value, const cv::Mat& mask)
{
    if (value < 1 || value > 50) {
        return {{}, ImageError::BadValue};
    }
    // Value 2 gives exponent 0.5, so 64 becomes 255 * sqrt(64/255) = 127.75, rounded to 128.
    const double exponent = 1.0 / value;
    return applyCurve(picture,
                      makeCurve([=](int v) { return 255 * std::pow(v / 255.0, exponent); }), mask);
}

ImageResult convertToGray(const QImage& picture, const cv::Mat& mask)
{
    return applyPixelOperation(
        picture, mask, 0, false,
        [alpha = picture.hasAlphaChannel()](const cv::Mat& source, cv::Mat& target) {
            spreadGrey(luminanceOf(source), source, alpha, target);
        });
}
