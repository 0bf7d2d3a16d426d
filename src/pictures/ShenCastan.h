#pragma once

#include <opencv2/core/mat.hpp>

// Edge detection by the method of Shen and Castan:
//  1. Smoothing with the infinite symmetric exponential filter (ISEF), h(n) proportional to
//     b^|n| with 0 < b < 1, run as a causal and an anti-causal first-order recursion along the
//     rows and then along the columns. A larger b smooths more.
//  2. The band-limited Laplacian: smoothed minus original. It is positive on the dark side of
//     an edge and negative on the bright side.
//  3. Zero crossings: pixels where the Laplacian is positive and a 4-neighbour's is negative are
//     edge candidates (one pixel wide, on the dark side). Pixels where it is within 0.01 grey
//     levels of zero count as neither, so flat areas give no candidates.
//  4. Adaptive gradient: in a window centred on each candidate, the mean of the smoothed picture
//     over the pixels with a positive Laplacian against the mean over the others; the absolute
//     difference of the two means is the candidate's edge strength.
//  5. Thresholds: the high threshold is the `ratio` quantile of the edge strength over every pixel
//     of the picture (pixels that are not candidates count as strength 0), so at most about
//     (1 - ratio) of the pixels can be strong edges; it is never below one grey level. The low
//     threshold is half the high one.
//  6. Hysteresis: candidates at or above the high threshold are edges, and so are candidates at
//     or above the low threshold that are 8-connected to an edge through such candidates.
//     Without hysteresis only the strong candidates are edges.
//  7. Thinning: zero crossings of slanted edges form 4-connected staircases. A thinning pass
//     visits the edge pixels in row order and removes each one whose removal keeps its
//     neighbours connected (a simple point in 8-connectivity) and that is not a line end (it has
//     at least two edge neighbours), leaving 8-connected lines one pixel wide.
struct ShenCastanParameters {
    double ratio = 0.99;    // quantile of the edge strength taken as the high threshold, (0, 1)
    double smoothing = 0.9; // the ISEF's b, (0, 1)
    int windowSize = 7;     // side of the adaptive gradient's window, odd, 3 to 101
    // The most thinning passes; 0 thins until a pass removes nothing.
    int thinningFactor = 0;
    bool hysteresis = true;
};

// True when every parameter is in its range.
bool isValid(const ShenCastanParameters& parameters);

// Edge map of an 8-bit single-channel picture: 255 on edges, 0 elsewhere, same size. An empty
// Mat when `grey` is empty or not CV_8UC1 or the parameters are invalid. May throw cv::Exception
// or std::bad_alloc when memory runs out. Uses OpenCV's worker threads; callable from any thread.
cv::Mat shenCastanEdges(const cv::Mat& grey, const ShenCastanParameters& parameters = {});
