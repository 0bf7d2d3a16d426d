#include "pictures/ShenCastan.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

namespace
{

// Laplacian values this close to zero are flat, not a sign (grey levels).
constexpr float kFlat = 0.01F;
// The high threshold is never below this edge strength (grey levels).
constexpr double kLeastHighThreshold = 1.0;
// Resolution of the edge strength histogram: bins per grey level.
constexpr int kBinsPerLevel = 4;
// Columns per strip of the column pass: each strip keeps its running state in the cache.
constexpr int kStripWidth = 256;

enum Label : uchar { None = 0, Weak = 1, Edge = 2 };

// ISEF along every row of `input` into `output`. Each recursion starts from the edge pixel's own
// value, as if the picture continued with it, so that the border does not look like an edge.
// Rows go in groups whose recursions are interleaved: each step depends on the one before, and
// independent rows side by side keep the processor busy meanwhile.
void smoothRows(const cv::Mat& input, cv::Mat& output, float b)
{
    constexpr int kGroup = 8;
    const float a = 1 - b;
    const float norm = 1 / (1 + b);
    const int width = input.cols;
    const int groups = (input.rows + kGroup - 1) / kGroup;
    cv::parallel_for_(cv::Range(0, groups), [&](const cv::Range& range) {
        std::vector<float> causal(std::size_t(width) * kGroup);
        for (int group = range.start; group < range.end; ++group) {
            const int first = group * kGroup;
            const int count = std::min(kGroup, input.rows - first);
            std::array<const float*, kGroup> in{};
            std::array<float*, kGroup> out{};
            std::array<float, kGroup> state{};
            for (int r = 0; r < kGroup; ++r) {
                // Missing rows of the last group repeat its first row; their results are unused.
                const int y = first + (r < count ? r : 0);
                in[std::size_t(r)] = input.ptr<float>(y);
                out[std::size_t(r)] = r < count ? output.ptr<float>(y) : nullptr;
                state[std::size_t(r)] = in[std::size_t(r)][0];
            }
            for (int x = 0; x < width; ++x) {
                for (std::size_t r = 0; r < kGroup; ++r) {
                    state[r] = a * in[r][x] + b * state[r];
                    causal[std::size_t(x) * kGroup + r] = state[r];
                }
            }
            for (std::size_t r = 0; r < kGroup; ++r) {
                state[r] = in[r][width - 1];
            }
            for (int x = width - 1; x >= 0; --x) {
                for (std::size_t r = 0; r < kGroup; ++r) {
                    state[r] = a * in[r][x] + b * state[r];
                    // Both recursions count the centre pixel; it is taken once.
                    causal[std::size_t(x) * kGroup + r] += state[r] - a * in[r][x];
                }
            }
            for (int r = 0; r < count; ++r) {
                float* row = out[std::size_t(r)];
                for (int x = 0; x < width; ++x) {
                    row[x] = causal[std::size_t(x) * kGroup + std::size_t(r)] * norm;
                }
            }
        }
    });
}

// ISEF along every column of `image`, in place; `causal` is scratch of the same size and type.
void smoothColumns(cv::Mat& image, cv::Mat& causal, float b)
{
    const float a = 1 - b;
    const float norm = 1 / (1 + b);
    const int height = image.rows;
    const int strips = (image.cols + kStripWidth - 1) / kStripWidth;
    cv::parallel_for_(cv::Range(0, strips), [&](const cv::Range& range) {
        for (int strip = range.start; strip < range.end; ++strip) {
            const int first = strip * kStripWidth;
            const int count = std::min(kStripWidth, image.cols - first);
            std::array<float, kStripWidth> state{};
            std::copy_n(image.ptr<float>(0) + first, count, state.begin());
            for (int y = 0; y < height; ++y) {
                const float* in = image.ptr<float>(y) + first;
                float* out = causal.ptr<float>(y) + first;
                for (int x = 0; x < count; ++x) {
                    state[std::size_t(x)] = a * in[x] + b * state[std::size_t(x)];
                    out[x] = state[std::size_t(x)];
                }
            }
            std::copy_n(image.ptr<float>(height - 1) + first, count, state.begin());
            for (int y = height - 1; y >= 0; --y) {
                float* io = image.ptr<float>(y) + first;
                const float* forward = causal.ptr<float>(y) + first;
                for (int x = 0; x < count; ++x) {
                    state[std::size_t(x)] = a * io[x] + b * state[std::size_t(x)];
                    io[x] = (forward[x] + state[std::size_t(x)] - a * io[x]) * norm;
                }
            }
        }
    });
}

// Zero crossings of the band-limited Laplacian (smoothed - original): 255 where it is positive
// and a 4-neighbour inside the picture is negative. `positive` receives 255 where it is positive.
// `original` is overwritten with the Laplacian.
cv::Mat zeroCrossings(cv::Mat& original, const cv::Mat& smoothed, cv::Mat& positive)
{
    cv::Mat& laplacian = original;
    cv::subtract(smoothed, original, laplacian);
    cv::compare(laplacian, kFlat, positive, cv::CMP_GT);
    cv::Mat negative;
    cv::compare(laplacian, -kFlat, negative, cv::CMP_LT);
    cv::Mat negativeNear;
    cv::dilate(negative, negativeNear, cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3)),
               cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar(0));
    return positive & negativeNear;
}

// Edge strength of every zero crossing (0 elsewhere): the difference of the mean smoothed value
// over the window's positive pixels and over its other pixels. Sums over the window come from
// unnormalised box filters; replicated borders keep every window at window^2 samples. A zero
// crossing has itself and a 4-neighbour of the other sign in its window, so neither mean is empty.
cv::Mat edgeStrength(const cv::Mat& smoothed, const cv::Mat& positive, const cv::Mat& crossings,
                     int window)
{
    const cv::Size box(window, window);
    cv::Mat positiveCount; // 255 per positive pixel
    cv::boxFilter(positive, positiveCount, CV_16U, box, cv::Point(-1, -1), false,
                  cv::BORDER_REPLICATE);
    cv::Mat positiveValues(smoothed.size(), CV_32FC1);
    cv::parallel_for_(cv::Range(0, smoothed.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const float* value = smoothed.ptr<float>(y);
            const uchar* isPositive = positive.ptr<uchar>(y);
            float* out = positiveValues.ptr<float>(y);
            for (int x = 0; x < smoothed.cols; ++x) {
                out[x] = value[x] * float(isPositive[x] != 0);
            }
        }
    });
    cv::Mat positiveSum;
    cv::boxFilter(positiveValues, positiveSum, CV_32F, box, cv::Point(-1, -1), false,
                  cv::BORDER_REPLICATE);
    positiveValues.release();
    cv::Mat totalSum;
    cv::boxFilter(smoothed, totalSum, CV_32F, box, cv::Point(-1, -1), false, cv::BORDER_REPLICATE);

    const float samples = float(window * window);
    cv::Mat strength(smoothed.size(), CV_32FC1);
    cv::parallel_for_(cv::Range(0, smoothed.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const ushort* count = positiveCount.ptr<ushort>(y);
            const float* sum = positiveSum.ptr<float>(y);
            const float* total = totalSum.ptr<float>(y);
            const uchar* crossing = crossings.ptr<uchar>(y);
            float* out = strength.ptr<float>(y);
            // Computed for every pixel and kept only at crossings: no branch in the loop.
            for (int x = 0; x < smoothed.cols; ++x) {
                const float inside = float(count[x]) / 255;
                const float insideMean = sum[x] / std::max(inside, 1.0F);
                const float outsideMean = (total[x] - sum[x]) / std::max(samples - inside, 1.0F);
                out[x] = float(crossing[x] != 0) * std::abs(insideMean - outsideMean);
            }
        }
    });
    return strength;
}

// The `ratio` quantile of the strength over all pixels, at the histogram's resolution.
double highThreshold(const cv::Mat& strength, double ratio)
{
    const int lastBin = 256 * kBinsPerLevel;
    std::vector<std::int64_t> histogram(std::size_t(lastBin) + 1, 0);
    std::mutex merging;
    cv::parallel_for_(cv::Range(0, strength.rows), [&](const cv::Range& rows) {
        std::vector<std::int64_t> part(histogram.size(), 0);
        for (int y = rows.start; y < rows.end; ++y) {
            const float* row = strength.ptr<float>(y);
            for (int x = 0; x < strength.cols; ++x) {
                ++part[std::size_t(std::min(lastBin, int(row[x] * kBinsPerLevel)))];
            }
        }
        const std::lock_guard<std::mutex> lock(merging);
        std::transform(part.begin(), part.end(), histogram.begin(), histogram.begin(),
                       std::plus<>());
    });
    const double wanted = ratio * double(strength.total());
    std::int64_t below = 0;
    int bin = 0;
    for (; bin < lastBin; ++bin) {
        below += histogram[std::size_t(bin)];
        if (double(below) >= wanted) {
            break;
        }
    }
    return std::max(kLeastHighThreshold, double(bin) / kBinsPerLevel);
}

// Edge labels: strong candidates, and with hysteresis the weak candidates 8-connected to them.
cv::Mat traceEdges(const cv::Mat& strength, double high, bool hysteresis)
{
    const auto strong = float(high);
    // Without hysteresis no candidate is weak: the low threshold is then out of reach. The low
    // threshold is at least half a grey level, so pixels of strength 0 are never weak.
    const float low = hysteresis ? float(high / 2) : std::numeric_limits<float>::infinity();
    cv::Mat labels(strength.size(), CV_8UC1);
    cv::parallel_for_(cv::Range(0, strength.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const float* row = strength.ptr<float>(y);
            uchar* label = labels.ptr<uchar>(y);
            for (int x = 0; x < strength.cols; ++x) {
                const float s = row[x];
                label[x] = uchar(Edge * int(s >= strong) + Weak * int(s < strong && s >= low));
            }
        }
    });
    std::vector<cv::Point> pending;
    cv::findNonZero(labels == Edge, pending);
    while (!pending.empty()) {
        const cv::Point p = pending.back();
        pending.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const cv::Point q(p.x + dx, p.y + dy);
                if (q.x < 0 || q.y < 0 || q.x >= labels.cols || q.y >= labels.rows) {
                    continue;
                }
                uchar& label = labels.at<uchar>(q);
                if (label == Weak) {
                    label = Edge;
                    pending.push_back(q);
                }
            }
        }
    }
    return labels;
}

// Neighbours of a pixel counter-clockwise from the east: E, NE, N, NW, W, SW, S, SE.
std::array<bool, 8> neighbours(const cv::Mat& labels, cv::Point p)
{
    static const std::array<cv::Point, 8> offsets = {
        cv::Point(1, 0),  cv::Point(1, -1), cv::Point(0, -1), cv::Point(-1, -1),
        cv::Point(-1, 0), cv::Point(-1, 1), cv::Point(0, 1),  cv::Point(1, 1)};
    std::array<bool, 8> on{};
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const cv::Point q = p + offsets[i];
        on[i] = q.x >= 0 && q.y >= 0 && q.x < labels.cols && q.y < labels.rows &&
                labels.at<uchar>(q) == Edge;
    }
    return on;
}

// Yokoi's connectivity number for 8-connectivity: 1 when removing the pixel leaves its edge
// neighbours connected to each other as they were.
int connectivityNumber(const std::array<bool, 8>& on)
{
    int number = 0;
    for (std::size_t k = 0; k < 8; k += 2) {
        const bool off0 = !on[k];
        const bool off1 = !on[(k + 1) % 8];
        const bool off2 = !on[(k + 2) % 8];
        number += int(off0) - int(off0 && off1 && off2);
    }
    return number;
}

void thinEdges(cv::Mat& labels, int maxPasses)
{
    std::vector<cv::Point> edges;
    cv::findNonZero(labels == Edge, edges);
    for (int pass = 0; maxPasses == 0 || pass < maxPasses; ++pass) {
        bool removed = false;
        std::size_t kept = 0;
        for (const cv::Point& p : edges) {
            const std::array<bool, 8> on = neighbours(labels, p);
            const auto count = std::count(on.begin(), on.end(), true);
            if (count >= 2 && connectivityNumber(on) == 1) {
                labels.at<uchar>(p) = None;
                removed = true;
            } else {
                edges[kept++] = p;
            }
        }
        edges.resize(kept);
        if (!removed) {
            break;
        }
    }
}

} // namespace

bool isValid(const ShenCastanParameters& parameters)
{
    return parameters.ratio > 0 && parameters.ratio < 1 && parameters.smoothing > 0 &&
           parameters.smoothing < 1 && parameters.windowSize >= 3 && parameters.windowSize <= 101 &&
           parameters.windowSize % 2 == 1 && parameters.thinningFactor >= 0;
}

cv::Mat shenCastanEdges(const cv::Mat& grey, const ShenCastanParameters& parameters)
{
    if (grey.empty() || grey.type() != CV_8UC1 || !isValid(parameters)) {
        return {};
    }
    const auto b = float(parameters.smoothing);
    cv::Mat original;
    grey.convertTo(original, CV_32F);
    cv::Mat smoothed(grey.size(), CV_32FC1);
    smoothRows(original, smoothed, b);
    {
        cv::Mat scratch(grey.size(), CV_32FC1);
        smoothColumns(smoothed, scratch, b);
    }
    cv::Mat positive;
    const cv::Mat crossings = zeroCrossings(original, smoothed, positive);
    original.release();
    const cv::Mat strength = edgeStrength(smoothed, positive, crossings, parameters.windowSize);
    smoothed.release();
    cv::Mat labels =
        traceEdges(strength, highThreshold(strength, parameters.ratio), parameters.hysteresis);
    thinEdges(labels, parameters.thinningFactor);
    cv::Mat edges;
    cv::compare(labels, int(Edge), edges, cv::CMP_EQ);
    return edges;
}
