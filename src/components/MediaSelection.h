#pragma once

#include <cstdint>

// The part of a clip to convert, in seconds from the start of the file (the unit the play
// control's selection marks use).
struct MediaSelection {
    double start = 0;
    double end = 0; // not after `start`: up to the end of the file

    // The selection a control's SelectionStart and SelectionEnd stand for: a start before 0 is
    // the start of the file, and an end at or before the start (0/0 among them) means the whole
    // file.
    static MediaSelection fromMarks(double start, double end);

    bool hasEnd() const { return end > start; }
    bool isWholeFile() const { return start <= 0 && !hasEnd(); }
    double length() const { return hasEnd() ? end - start : 0; }
};

// Which part of a block of `count` sound samples, heard from `time` on at `rate` samples a
// second, lies in the selection: skip `first` samples, keep the next `count` (`count` may be 0).
struct SampleSpan {
    int64_t first = 0;
    int64_t count = 0;
};

// `alreadyKept` samples of the selection were kept before this block; with an end, no more
// than the selection's length in samples is kept in all.
SampleSpan selectedSamples(const MediaSelection& selection, double time, int64_t count, int rate,
                           int64_t alreadyKept);
