#pragma once

#include "components/MediaSelection.h"

#include <QString>

#include <atomic>
#include <functional>

// What to convert: the selection of a local source file written as an AVI file. The picture
// comes from `source`; the sound from `audioSource` when one is given (then only the source's
// length of it is used), else from `source`.
struct ConvertJob {
    QString source;
    QString audioSource;
    QString target;
    MediaSelection selection;
};

struct ConvertOutcome {
    bool ok = false;
    QString error; // English text for the user when !ok
};

// Called with a rising percentage (0..99) while the work goes on.
using ConvertProgress = std::function<void(int percent)>;

// Writes `job.target` as an AVI file: MPEG-4 Part 2 video (the source's stream copied unchanged
// when the whole file is converted and it already is a video codec AVI players know) and 16-bit
// PCM sound. The target appears only complete; on any failure or a stop nothing is left under its
// name (an earlier file of that name stays as it was).
//
// Runs on the calling thread until done; meant for a worker thread. `stop` turning true ends the
// work soon with the error "The conversion was stopped.". Never throws.
ConvertOutcome convertToAvi(const ConvertJob& job, const std::atomic<bool>& stop,
                            const ConvertProgress& progress);

// The text of the outcome of a stopped conversion.
QString stoppedConversionText();
