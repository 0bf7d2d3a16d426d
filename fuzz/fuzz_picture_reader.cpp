// The whole picture read of a picture window: the decoder chosen by the signature table, Qt's
// readers, the pictures inside containers and the picture library under the program's policy.

#include "FuzzSupport.h"
#include "PictureInput.h"

#include "pictures/MagickPolicy.h"
#include "pictures/PictureReader.h"

#include <QImageReader>

#include <Magick++.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzStartQt(false);
    preparePictureReading();
    if (!magickPolicyInForce()) {
        std::fprintf(stderr, "The picture library's policy is not in force: %s\n",
                     qPrintable(magickPolicyProblem()));
        std::abort();
    }
    // Tighter than the program's own limits, so that a picture the program would decode fits
    // in the fuzzer's memory limit (2 GiB) beside the sanitizers' own memory. The policy only
    // lets them be lowered.
    QImageReader::setAllocationLimit(256);
    Magick::ResourceLimits::memory(256 << 20);
    Magick::ResourceLimits::map(256 << 20);
    // One thread: a report then shows where it happened.
    Magick::ResourceLimits::thread(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TPictureInput input = pictureInput(fuzzBytes(data, size));
    const QString name = input.suffix.isEmpty() ? QStringLiteral("picture")
                                                : QStringLiteral("picture.") + input.suffix;
    TPictureReadLimits limits;
    limits.maxPixels = 4 * 1024 * 1024;
    // Well below the fuzzer's time limit per input (10 s): a decoder that overruns it is one
    // that does not stop when asked.
    limits.timeLimit = std::chrono::seconds(3);
    readPicture(fuzzFile(name, input.bytes), limits);
    return 0;
}
