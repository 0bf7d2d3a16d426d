/*
 * Builds a selection from raw marks and cuts blocks of sound samples to it, rounding seconds to
 * whole samples.
 */
#include "components/MediaSelection.h"

#include <algorithm>
#include <cmath>

MediaSelection MediaSelection::fromMarks(double start, double end)
{
    MediaSelection selection;
    // A NaN or infinite start counts as the file's start.
    const double first = std::isfinite(start) ? std::max(0.0, start) : 0.0;
    if (std::isfinite(end) && end > first) {
        selection.start = first;
        selection.end = end;
    }
    return selection;
}

SampleSpan selectedSamples(const MediaSelection& selection, double time, int64_t count, int rate,
                           int64_t alreadyKept)
{
    SampleSpan span;
    // Example: start 2 s, a block at 1.5 s, 48000 Hz, 48000 samples: skip llround(0.5 × 48000) =
    // 24000 and keep the other 24000, or fewer once the selection's sample total is reached.
    span.first = std::clamp<int64_t>(std::llround((selection.start - time) * rate), 0, count);
    span.count = count - span.first;
    if (selection.hasEnd()) {
        const int64_t wanted = std::llround(selection.length() * rate);
        span.count = std::clamp<int64_t>(wanted - alreadyKept, 0, span.count);
    }
    return span;
}
