// The picture kinds recognised from a file's first bytes, and the pictures taken out of EPS files
// and animated cursors: pure functions over untrusted bytes.

#include "FuzzSupport.h"
#include "PictureInput.h"

#include "pictures/PictureContainers.h"
#include "pictures/PictureSignatures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TPictureInput input = pictureInput(fuzzBytes(data, size));
    pictureKindOf(input.bytes, input.suffix);
    unreadablePictureReason(input.bytes);
    epsPreview(input.bytes);
    aniFirstFrame(input.bytes);
    return 0;
}
