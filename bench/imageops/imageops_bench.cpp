// Every image operation of the picture viewer against the plain OpenCV calls doing the same work,
// on one generated picture, in one process.
//
//   vvi_bench_imageops [--rounds N] [--size WIDTHxHEIGHT] [--convert-times FILE] [--only PREFIX]
//   vvi_bench_imageops --write-picture FILE.ppm [--size WIDTHxHEIGHT]
//
// Each operation runs once of each kind unmeasured, then ROUNDS times each in alternating order;
// the table shows the medians. --only runs the operations whose names start with PREFIX. Both sides
// start from the same pixels and make a new picture every time, as the viewer does. With
// --convert-times (lines "name<TAB>milliseconds", written by run.sh) the table adds ImageMagick's
// times for the same operations. --write-picture saves the generated picture for those runs and
// exits.

#include "BenchMedian.h"
#include "pictures/ColorCount.h"
#include "pictures/ColorOperations.h"
#include "pictures/FilterOperations.h"
#include "pictures/GeometryOperations.h"
#include "pictures/ImageConversion.h"
#include "pictures/PictureReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTextStream>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

namespace
{

const QColor kFill(64, 128, 192);

// One table row. `ours` runs the viewer's operation and `plain` runs the OpenCV calls. main runs
// each once unmeasured, then times them alternately. `name` is matched against the --only prefix
// and looked up in the convert-times file, so it must match the names run.sh writes.
struct Comparison {
    const char* name;
    std::function<bool()> ours; // false when the operation failed
    std::function<void()> plain;
};

// Returns the wall time of one call to `work` in milliseconds; its result is discarded.
// QElapsedTimer counts nanoseconds, so 2,500,000 ns gives 2.5 ms.
template <typename Work> double timed(const Work& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Smooth colour gradients, a pattern of discs and rectangles, and noise: every operation has
// real work to do (no flat areas for the median or the edge detector to skip).
QImage generatedPicture(int width, int height)
{
    // A 6000 x 4000 picture needs 96 MB. If the allocation fails, the null picture is returned
    // before any drawing, and main reports it.
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull()) {
        return picture;
    }
    // All drawing below goes through this four-channel 8-bit Mat, and `picture` is what gets
    // returned.
    cv::Mat pixels = writeView(picture);
    // Rows are independent, so they are split over OpenCV's threads. Channel 0 rises with x,
    // channel 1 with y, and channel 2 with x + y from 64 to about 191; alpha is 255. At width
    // 6000, x = 3000 gives 255 * 3000 / 6000 = 127.
    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            auto* row = pixels.ptr<cv::Vec4b>(y);
            for (int x = 0; x < width; ++x) {
                row[x] = cv::Vec4b(uchar(255 * x / width), uchar(255 * y / height),
                                   uchar((x + y) * 127 / (width + height) + 64), 255);
            }
        }
    });
    // The fixed seed gives the same shapes on every run. Repeated runs, and the picture saved by
    // --write-picture for ImageMagick, therefore all hold the same pixels.
    cv::RNG random(12345);
    // 400 shapes, alternating by i: odd i draws a disc of radius 20..299, even i a rectangle with
    // sides 20..399. The integer uniform excludes its upper bound. OpenCV clips shapes that reach
    // past the edges.
    for (int i = 0; i < 400; ++i) {
        const cv::Point centre(random.uniform(0, width), random.uniform(0, height));
        // Alpha 255 keeps the drawn shapes opaque, like the gradient.
        const cv::Scalar colour(random.uniform(0, 256), random.uniform(0, 256),
                                random.uniform(0, 256), 255);
        if (i % 2) {
            cv::circle(pixels, centre, random.uniform(20, 300), colour, cv::FILLED);
        } else {
            cv::rectangle(
                pixels,
                cv::Rect(centre, cv::Size(random.uniform(20, 400), random.uniform(20, 400))),
                colour, cv::FILLED);
        }
    }
    cv::Mat noise(height, width, CV_8UC4);
    random.fill(noise, cv::RNG::NORMAL, cv::Scalar(0, 0, 0, 0), cv::Scalar(8, 8, 8, 0));
    cv::Mat shifted;
    // Noise around zero: add it as signed values.
    noise.convertTo(shifted, CV_16SC4);
    // The loop stops at c < 3, so alpha stays 255. saturate_cast clamps each sum to 0..255.
    for (int y = 0; y < height; ++y) {
        auto* row = pixels.ptr<cv::Vec4b>(y);
        const auto* n = shifted.ptr<cv::Vec4s>(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                row[x][c] = cv::saturate_cast<uchar>(row[x][c] + short(schar(n[x][c])));
            }
        }
    }
    return picture;
}

// Adds `amount` to the first channel of an 8-bit picture, wrapping around (hue in 0..255).
void turnHue(cv::Mat& hls, int amount)
{
    // Channel 0 is shifted by `amount` modulo 256 through `& 255`; channels 1 and 2 map to
    // themselves. With amount 85, hue 200 becomes 285 & 255 = 29. The table has three channels
    // like `hls`, so cv::LUT applies each column to its own channel.
    cv::Mat table(1, 256, CV_8UC3);
    for (int i = 0; i < 256; ++i) {
        table.at<cv::Vec3b>(0, i) = cv::Vec3b(uchar((i + amount) & 255), uchar(i), uchar(i));
    }
    cv::LUT(hls, table, hls);
}

// The plain route through OpenCV's 8-bit HLS: BGRA -> BGR -> HLS, one channel changed through a
// table, and back.
void plainHls(const cv::Mat& source, const std::function<void(cv::Mat&)>& change)
{
    // Returns nothing: `out` is discarded and only the time counts. The alpha channel is dropped
    // first because the BGR-to-HLS conversion takes three channels. The _FULL codes spread hue
    // over 0..255 instead of 0..180, which is why turnHue wraps at 256.
    cv::Mat bgr;
    cv::Mat hls;
    cv::Mat out;
    cv::cvtColor(source, bgr, cv::COLOR_BGRA2BGR);
    cv::cvtColor(bgr, hls, cv::COLOR_BGR2HLS_FULL);
    change(hls);
    cv::cvtColor(hls, bgr, cv::COLOR_HLS2BGR_FULL);
    // Back to four channels, so the plain side ends with a picture of the same shape as the
    // viewer's.
    cv::cvtColor(bgr, out, cv::COLOR_BGR2BGRA);
}

// A table applied to H, L or S alone.
cv::Mat channelTable(int channel, const std::function<int(int)>& mapping)
{
    // Every channel maps to itself except `channel`, whose entry is mapping(i) clamped to 0..255.
    // In HLS order, channel 1 is lightness and channel 2 is saturation. For example, s / 2 sends
    // 200 to 100.
    cv::Mat table(1, 256, CV_8UC3);
    for (int i = 0; i < 256; ++i) {
        const auto same = static_cast<uchar>(i);
        cv::Vec3b entry(same, same, same);
        entry[channel] = cv::saturate_cast<uchar>(mapping(i));
        table.at<cv::Vec3b>(0, i) = entry;
    }
    return table;
}

// `jpegPath`: the picture saved as a JPEG, for opening it as the picture window does (decoder
// chosen by its first bytes, turned upright, made ready to show) against a plain decode by Qt's
// libjpeg-turbo reader.
std::vector<Comparison> comparisons(const QImage& picture, const cv::Mat& source,
                                    const QString& jpegPath)
{
    // The size is taken from `source`, so main must pass a `source` with the same pixels and size
    // as `picture`.
    const int width = source.cols;
    const int height = source.rows;
    const cv::Scalar fill(kFill.blue(), kFill.green(), kFill.red(), 255);
    // Adapts ImageResult to the bool that `ours` must return. A failed result stops main before
    // any timing.
    const auto done = [](const ImageResult& result) {
        return result.ok();
    };
    // At 6000 x 4000 this is x 1000, y 1000, 3000 x 2000. The right edge sits at 2/3 of the width,
    // so the rectangle always lies inside the picture.
    const cv::Rect cropped(width / 6, height / 4, width / 2, height / 2);
    // At 6000 x 4000 this gives 4500 x 3000.
    const cv::Size resampled(width * 3 / 4, height * 3 / 4);
    // At 6000 x 4000 this gives 7000 x 4500. The plain side pads only the right and bottom.
    const cv::Size canvas(width + width / 6, height + height / 8);

    std::vector<Comparison> list;
    // The lambdas capture by copy. QImage and cv::Mat copies share their pixel data, so each copy
    // is cheap and stays valid after this function returns.
    list.push_back({"open JPEG", [=] { return readPicture(jpegPath).ok(); },
                    [=] {
                        QImageReader reader(jpegPath);
                        // The plain decode skips orientation handling and keeps the QImage it
                        // reads, so it does only the decoding work.
                        reader.setAutoTransform(false);
                        (void)reader.read();
                    }});
    list.push_back({"flip", [=] { return done(flipPicture(picture, FlipDirection::Vertical)); },
                    [=] {
                        cv::Mat out;
                        cv::flip(source, out, 0);
                    }});
    list.push_back({"reverse",
                    [=] { return done(flipPicture(picture, FlipDirection::Horizontal)); },
                    [=] {
                        cv::Mat out;
                        cv::flip(source, out, 1);
                    }});
    list.push_back({"rotate 30", [=] { return done(rotatePicture(picture, 30, kFill)); },
                    [=] {
                        // The output is the bounding box of the turned picture. The 1e-6 keeps
                        // rounding error from adding a pixel when the exact size is whole. At 6000
                        // x 4000: 6000 * 0.866 + 4000 * 0.5 = 7196.2, which becomes 7197; 6000 *
                        // 0.5 + 4000 * 0.866 = 6464.1, which becomes 6465.
                        const double r = 30 * std::numbers::pi / 180;
                        const cv::Size size(
                            int(std::ceil(width * std::cos(r) + height * std::sin(r) - 1e-6)),
                            int(std::ceil(width * std::sin(r) + height * std::cos(r) - 1e-6)));
                        // The picture turns about its centre pixel at scale 1. A positive angle
                        // means counter-clockwise in OpenCV.
                        cv::Mat matrix = cv::getRotationMatrix2D(
                            cv::Point2f((width - 1) / 2.0F, (height - 1) / 2.0F), 30, 1.0);
                        // Moves the picture by half the growth so it stays centred in the larger
                        // output. For the width: (7197 - 6000) / 2 = 598.5 pixels.
                        matrix.at<double>(0, 2) += (size.width - width) / 2.0;
                        matrix.at<double>(1, 2) += (size.height - height) / 2.0;
                        cv::Mat out;
                        // Nearest-neighbour sampling. Corners outside the source get the fill
                        // colour.
                        cv::warpAffine(source, out, matrix, size, cv::INTER_NEAREST,
                                       cv::BORDER_CONSTANT, fill);
                    }});
    list.push_back({"rotate 90", [=] { return done(rotatePicture(picture, 90, kFill)); },
                    [=] {
                        cv::Mat out;
                        cv::rotate(source, out, cv::ROTATE_90_COUNTERCLOCKWISE);
                    }});
    list.push_back({"wave", [=] { return done(applyWave(picture)); },
                    [=] {
                        // The maps as any careful caller builds them: a sine table per axis,
                        // rows filled on OpenCV's threads.
                        std::vector<float> alongRows(std::size_t(height), 0);
                        std::vector<float> alongColumns(std::size_t(width), 0);
                        for (int y = 0; y < height; ++y) {
                            alongRows[std::size_t(y)] =
                                float(10 * std::sin(2 * std::numbers::pi * y / 10));
                        }
                        for (int x = 0; x < width; ++x) {
                            alongColumns[std::size_t(x)] =
                                float(10 * std::sin(2 * std::numbers::pi * x / 10));
                        }
                        cv::Mat mapX(source.size(), CV_32FC1);
                        cv::Mat mapY(source.size(), CV_32FC1);
                        // Each range of rows writes only its own rows of both maps, so the threads
                        // never write the same element.
                        cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& rows) {
                            for (int y = rows.start; y < rows.end; ++y) {
                                auto* xs = mapX.ptr<float>(y);
                                auto* ys = mapY.ptr<float>(y);
                                for (int x = 0; x < width; ++x) {
                                    xs[x] = float(x) + alongRows[std::size_t(y)];
                                    ys[x] = float(y) + alongColumns[std::size_t(x)];
                                }
                            }
                        });
                        cv::Mat out;
                        // Samples shifted past the border reuse the nearest edge pixel instead of
                        // a constant colour.
                        cv::remap(source, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
                    }});
    list.push_back(
        {"resample 3/4",
         [=] { return done(resamplePicture(picture, QSize(resampled.width, resampled.height))); },
         [=] {
             cv::Mat out;
             cv::resize(source, out, resampled, 0, 0, cv::INTER_NEAREST_EXACT);
         }});
    list.push_back(
        {"canvas",
         [=] { return done(resizeCanvas(picture, QSize(canvas.width, canvas.height), kFill)); },
         [=] {
             cv::Mat out;
             // The original stays at the top-left; the extra 1000 columns and 500 rows (at 6000 x
             // 4000) take the fill colour.
             cv::copyMakeBorder(source, out, 0, canvas.height - height, 0, canvas.width - width,
                                cv::BORDER_CONSTANT, fill);
         }});
    list.push_back({"crop",
                    [=] {
                        return done(cropPicture(
                            picture, QRect(cropped.x, cropped.y, cropped.width, cropped.height)));
                    },
                    [=] {
                        // `source(cropped)` only points into the source. The clone makes a new
                        // picture, as the viewer does.
                        const cv::Mat out = source(cropped).clone();
                    }});
    list.push_back({"blur", [=] { return done(blurPicture(picture, 2)); },
                    [=] {
                        cv::Mat out;
                        cv::GaussianBlur(source, out, cv::Size(5, 5), 1.0);
                    }});
    list.push_back({"median 5x5", [=] { return done(medianFilter(picture, 5)); },
                    [=] {
                        cv::Mat out;
                        cv::medianBlur(source, out, 5);
                    }});
    list.push_back({"sharpen", [=] { return done(sharpenPicture(picture, 10, 4)); },
                    [=] {
                        cv::Mat blurred;
                        cv::Mat out;
                        // Unsharp masking: out = 2 * source - blurred, saturated to 0..255. A
                        // pixel of 100 whose blurred value is 90 becomes 110.
                        cv::GaussianBlur(source, blurred, cv::Size(9, 9), 2.0);
                        cv::addWeighted(source, 2, blurred, -1, 0, out);
                    }});
    list.push_back({"remove noise", [=] { return done(removeNoise(picture, 20)); },
                    [=] {
                        cv::Mat a;
                        cv::Mat b;
                        // 20 passes of a 3 x 3 box blur: the first reads `source`, and the other
                        // 19 alternate between two buffers. std::swap exchanges only the Mat
                        // headers, so `a` always holds the latest pass without copying pixels.
                        cv::blur(source, a, cv::Size(3, 3));
                        for (int i = 1; i < 20; ++i) {
                            cv::blur(a, b, cv::Size(3, 3));
                            std::swap(a, b);
                        }
                    }});
    list.push_back({"edges (vs Canny)", [=] { return done(detectEdges(picture)); },
                    [=] {
                        cv::Mat grey;
                        cv::Mat edges;
                        cv::Mat out;
                        cv::cvtColor(source, grey, cv::COLOR_BGRA2GRAY);
                        // Canny runs on grey with hysteresis thresholds 50 and 150, and the result
                        // goes back to BGRA for the same output shape.
                        cv::Canny(grey, edges, 50, 150);
                        cv::cvtColor(edges, out, cv::COLOR_GRAY2BGRA);
                    }});
    list.push_back({"fill", [=] { return done(fillPicture(picture, kFill)); },
                    [=] {
                        cv::Mat out(source.size(), source.type());
                        out.setTo(fill);
                    }});
    list.push_back({"count colours (vs calcHist)", [=] { return uniqueColorCount(picture) > 0; },
                    [=] {
                        // A 256 x 256 x 256 histogram over B, G and R has one bin per colour,
                        // 16,777,216 in all, so its non-zero bins are the distinct colours. Alpha
                        // is ignored. countNonZero needs a two-dimensional single-channel Mat,
                        // hence the reshape into 65536 rows of 256.
                        const int channels[] = {0, 1, 2};
                        const int sizes[] = {256, 256, 256};
                        const float range[] = {0, 256};
                        const float* ranges[] = {range, range, range};
                        cv::Mat histogram;
                        cv::calcHist(&source, 1, channels, cv::Mat(), histogram, 3, sizes, ranges);
                        // `volatile` keeps the count, and so the call, from being optimised away.
                        volatile int count = cv::countNonZero(histogram.reshape(1, 256 * 256));
                        (void)count;
                    }});
    list.push_back({"red eye", [=] { return done(removeRedEye(picture)); },
                    [=] {
                        // After split, planes 0, 1 and 2 are B, G and R. A pixel counts as red
                        // when 2R > 3 * max(B, G) and R >= 60; its red becomes the mean of B and
                        // G. 16-bit values are needed because 3 * 255 exceeds 8 bits. R 200, B 80,
                        // G 100: 400 > 300, so red becomes 90.
                        std::vector<cv::Mat> planes;
                        cv::split(source, planes);
                        cv::Mat strongest;
                        cv::Mat mask;
                        cv::Mat mean;
                        cv::Mat out;
                        cv::max(planes[0], planes[1], strongest);
                        cv::Mat red16;
                        cv::Mat strongest16;
                        planes[2].convertTo(red16, CV_16S, 2);
                        strongest.convertTo(strongest16, CV_16S, 3);
                        cv::compare(red16, strongest16, mask, cv::CMP_GT);
                        mask &= planes[2] >= 60;
                        cv::addWeighted(planes[0], 0.5, planes[1], 0.5, 0, mean);
                        mean.copyTo(planes[2], mask);
                        cv::merge(planes, out);
                    }});
    list.push_back({"invert", [=] { return done(invertColors(picture)); },
                    [=] {
                        cv::Mat out;
                        // XOR with 255 equals 255 - value, so 64 becomes 191. XOR with 0 leaves
                        // alpha as it is.
                        cv::bitwise_xor(source, cv::Scalar(255, 255, 255, 0), out);
                    }});
    list.push_back({"brightness", [=] { return done(brightenPicture(picture)); },
                    [=] {
                        cv::Mat out;
                        // Saturating: 240 * 1.1 = 264 becomes 255. Alpha is multiplied by 1.0.
                        cv::multiply(source, cv::Scalar(1.1, 1.1, 1.1, 1.0), out);
                    }});
    list.push_back({"contrast 50", [=] { return done(adjustContrast(picture, 50)); },
                    [=] {
                        cv::Mat out;
                        // out = 1.5 * v - 63.75 = 127.5 + 1.5 (v - 127.5), which spreads values
                        // away from the middle. 100 becomes 86.25, which rounds to 86. Alpha 255
                        // saturates back to 255.
                        source.convertTo(out, -1, 1.5, 127.5 * (1 - 1.5));
                    }});
    list.push_back({"hue +120 (vs 8-bit HLS)", [=] { return done(adjustHsl(picture, 120, 0, 0)); },
                    [=] {
                        // 120 degrees on the 0..255 hue scale: 120 * 256 / 360 = 85 in integer
                        // division.
                        plainHls(source, [](cv::Mat& hls) { turnHue(hls, 120 * 256 / 360); });
                    }});
    list.push_back({"saturation -50 (vs 8-bit HLS)",
                    [=] { return done(adjustHsl(picture, 0, -50, 0)); },
                    [=] {
                        plainHls(source, [](cv::Mat& hls) {
                            cv::LUT(hls, channelTable(2, [](int s) { return s / 2; }), hls);
                        });
                    }});
    list.push_back(
        {"luminosity +40 (vs 8-bit HLS)", [=] { return done(adjustHsl(picture, 0, 0, 40)); },
         [=] {
             plainHls(source, [](cv::Mat& hls) {
                 // Lightness moves 2/5 of the way toward 255: 100 becomes 100 + 155 * 2 / 5 = 162.
                 cv::LUT(hls, channelTable(1, [](int l) { return l + (255 - l) * 2 / 5; }), hls);
             });
         }});
    list.push_back(
        {"intensity +60,0,-60", [=] { return done(stretchIntensity(picture, 60, 0, -60)); },
         [=] {
             // Channel 0 (blue) maps 60..255 onto 0..255, so values up to 60 become 0. Channel 2
             // (red) maps 0..195 onto 0..255, so values from 195 become 255. Green and alpha map
             // to themselves. For i = 128: blue gives 68 * 255 / 195 = 88.9, which becomes 89; red
             // gives 167.4, which becomes 167.
             cv::Mat table(1, 256, CV_8UC4);
             for (int i = 0; i < 256; ++i) {
                 table.at<cv::Vec4b>(0, i) =
                     cv::Vec4b(cv::saturate_cast<uchar>((i - 60) * 255.0 / 195), uchar(i),
                               cv::saturate_cast<uchar>(i * 255.0 / 195), uchar(i));
             }
             cv::Mat out;
             cv::LUT(source, table, out);
         }});
    list.push_back({"gamma 2", [=] { return done(gammaCorrect(picture, 2)); },
                    [=] {
                        // A single-channel table applies to all four channels. Alpha 255 stays
                        // 255, and 64 becomes 255 * sqrt(64 / 255), about 127.7, which becomes
                        // 128.
                        cv::Mat table(1, 256, CV_8UC1);
                        for (int i = 0; i < 256; ++i) {
                            table.at<uchar>(0, i) =
                                cv::saturate_cast<uchar>(255 * std::pow(i / 255.0, 1 / 2.0));
                        }
                        cv::Mat out;
                        cv::LUT(source, table, out);
                    }});
    list.push_back({"grey", [=] { return done(convertToGray(picture)); },
                    [=] {
                        cv::Mat grey;
                        cv::Mat out;
                        cv::cvtColor(source, grey, cv::COLOR_BGRA2GRAY);
                        cv::cvtColor(grey, out, cv::COLOR_GRAY2BGRA);
                    }});
    return list;
}

// Time to allocate and first write a picture of that size in memory the process never used,
// mapped straight from the kernel as every large block would be without the settings in main().
double freshPictureCost(int width, int height)
{
    // Computed in size_t because width * height * 4 can pass the int range; 6000 x 4000 gives
    // 96,000,000 bytes.
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    std::vector<double> times;
    // The median of three tries. memset writes every byte, so the kernel must supply every page of
    // the block. If mmap fails, nothing is touched and that try measures almost nothing.
    for (int i = 0; i < 3; ++i) {
        times.push_back(timed([bytes] {
            void* block =
                mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block != MAP_FAILED) {
                std::memset(block, 1, bytes);
                munmap(block, bytes);
            }
        }));
    }
    return median(times);
}

// Convert times by operation name, from lines "name<TAB>milliseconds"; "-" for none.
QHash<QString, QString> readConvertTimes(const QString& path)
{
    // An empty path or an unreadable file gives an empty hash, and every row then shows "-".
    QHash<QString, QString> times;
    if (path.isEmpty()) {
        return times;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return times;
    }
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Lines without exactly one tab are skipped. A repeated name replaces the earlier time.
        // Only the value is trimmed, so names must match exactly.
        if (fields.size() == 2) {
            times.insert(fields.at(0), fields.at(1).trimmed());
        }
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    // A new 6000 x 4000 picture is 96 MB. glibc serves such blocks by mmap and returns them on
    // free, so every operation would pay again for the kernel's first touch of each page (about
    // 500 ms for 96 MB on this virtual machine, 20 times the work of a flip), for both sides alike.
    // Keeping freed memory in the process leaves the work itself in the figures; the cost of fresh
    // memory is printed once above the table.
    mallopt(M_MMAP_MAX, 0);
    // Both settings come before QCoreApplication and any picture, so no large block is served
    // before the change.
    mallopt(M_TRIM_THRESHOLD, -1);

    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program name so options start at index 0.
    arguments.removeFirst();

    int rounds = 5;
    int width = 6000;
    int height = 4000;
    QString convertTimesPath;
    QString picturePath;
    QString only;
    for (int i = 0; i + 1 < arguments.size(); i += 2) {
        const QString& option = arguments.at(i);
        const QString& value = arguments.at(i + 1);
        if (option == QLatin1String("--rounds")) {
            // A non-numeric value makes toInt give 0, and max makes that one round.
            rounds = std::max(1, value.toInt());
        } else if (option == QLatin1String("--size")) {
            // For example "6000x4000". A missing or non-numeric side becomes 0 and is rejected by
            // the check of at least 16 pixels.
            const QStringList sides = value.split(QLatin1Char('x'));
            width = sides.value(0).toInt();
            height = sides.value(1).toInt();
        } else if (option == QLatin1String("--convert-times")) {
            convertTimesPath = value;
        } else if (option == QLatin1String("--only")) {
            only = value;
        } else if (option == QLatin1String("--write-picture")) {
            picturePath = value;
        } else {
            err << "unknown option " << option << "\n";
            return 2;
        }
    }
    if (arguments.size() % 2 || width < 16 || height < 16) {
        err << "usage: vvi_bench_imageops [--rounds N] [--size WIDTHxHEIGHT] "
               "[--convert-times FILE] [--only PREFIX] | --write-picture FILE.ppm "
               "[--size WIDTHxHEIGHT]\n";
        return 2;
    }

    // The picture is made before the --write-picture check, so the saved file holds the same
    // pixels the measurements use.
    const QImage picture = generatedPicture(width, height);
    if (picture.isNull()) {
        err << "cannot make a " << width << " x " << height << " picture\n";
        return 1;
    }
    if (!picturePath.isEmpty()) {
        return picture.save(picturePath, "PPM") ? 0 : 1;
    }
    const cv::Mat source = readView(picture);
    // The temporary folder and its JPEG are removed when `jpegFolder` goes out of scope at the end
    // of main. The JPEG is saved at quality 90.
    QTemporaryDir jpegFolder;
    const QString jpegPath = jpegFolder.filePath(QStringLiteral("picture.jpg"));
    if (!picture.save(jpegPath, "JPEG", 90)) {
        err << "cannot write " << jpegPath << "\n";
        return 1;
    }
    // Called once before the first readPicture, so that work stays out of the first measurement.
    preparePictureReading();
    const QHash<QString, QString> convertTimes = readConvertTimes(convertTimesPath);

    out << "Picture " << width << " x " << height << " RGB32, " << rounds
        << " rounds, OpenCV threads " << cv::getNumThreads() << "; medians in ms\n";
    out << "First touch of fresh memory for one such picture (not in the figures): "
        << QString::number(freshPictureCost(width, height), 'f', 1) << " ms\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("operation"), -30)
               .arg(QStringLiteral("ours"), 9)
               .arg(QStringLiteral("OpenCV"), 9)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("convert"), 9)
               .arg(QStringLiteral("c/ours"), 7);
    out.flush();
    // The prefix test is case-sensitive; "r" selects reverse, rotate 30, rotate 90, resample,
    // remove noise and red eye.
    for (const Comparison& comparison : comparisons(picture, source, jpegPath)) {
        if (!only.isEmpty() && !QString::fromLatin1(comparison.name).startsWith(only)) {
            continue;
        }
        // The unmeasured first run also checks the result. Any failure ends the whole run with
        // exit code 1, and the remaining rows are not printed.
        if (!comparison.ours()) {
            err << comparison.name << " failed\n";
            return 1;
        }
        comparison.plain();
        std::vector<double> ours;
        std::vector<double> plain;
        for (int round = 0; round < rounds; ++round) {
            // Alternate which side goes first, so neither always finds the caches warm.
            if (round % 2) {
                plain.push_back(timed(comparison.plain));
                ours.push_back(timed(comparison.ours));
            } else {
                ours.push_back(timed(comparison.ours));
                plain.push_back(timed(comparison.plain));
            }
        }
        const double oursMs = median(ours);
        const double plainMs = median(plain);
        const QString name = QString::fromLatin1(comparison.name);
        const QString convertText = convertTimes.value(name, QStringLiteral("-"));
        bool numeric = false;
        const double convertMs = convertText.toDouble(&numeric);
        // A ratio above 1 means the viewer is slower. c/ours is convert divided by ours: 300 ms
        // against 100 ms shows 3.0.
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(name, -30)
                   .arg(oursMs, 9, 'f', 1)
                   .arg(plainMs, 9, 'f', 1)
                   .arg(oursMs / plainMs, 6, 'f', 2)
                   .arg(numeric ? QString::number(convertMs, 'f', 0) : convertText, 9)
                   .arg(numeric ? QString::number(convertMs / oursMs, 'f', 1) : QString("-"), 7);
        // Each row is flushed as soon as it is done, so results appear while later operations
        // still run.
        out.flush();
    }
    return 0;
}
