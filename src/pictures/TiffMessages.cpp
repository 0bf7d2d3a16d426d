/*
 * Sits in front of libtiff's process-wide handlers and forwards a message to the saved coder
 * handlers only while the thread's counter, kept by TMagickCall, is above zero.
 */
#include "pictures/TiffMessages.h"

#include <Magick++.h>

#include <tiffio.h>

#include <mutex>

namespace
{

TIFFErrorHandler libraryWarnings = nullptr;
TIFFErrorHandler libraryErrors = nullptr;
// A count rather than a flag, so nested TMagickCall objects leave the thread marked until the
// outermost one ends.
thread_local int callDepth = 0;

void passWarning(const char* module, const char* format, va_list arguments)
{
    if (callDepth > 0 && libraryWarnings)
        libraryWarnings(module, format, arguments);
}

void passError(const char* module, const char* format, va_list arguments)
{
    if (callDepth > 0 && libraryErrors)
        libraryErrors(module, format, arguments);
}

} // namespace

void routeTiffMessages()
{
    static std::once_flag routed;
    std::call_once(routed, [] {
        // Looking the coder up loads its module, which installs the coder's handlers.
        MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
        MagickCore::GetMagickInfo("TIFF", exception);
        MagickCore::DestroyExceptionInfo(exception);
        // The handlers that these calls return are the coder's, installed by the lookup above, and
        // they are kept so the pass functions can forward to them.
        libraryWarnings = TIFFSetWarningHandler(&passWarning);
        libraryErrors = TIFFSetErrorHandler(&passError);
    });
}

TMagickCall::TMagickCall()
{
    ++callDepth;
}

TMagickCall::~TMagickCall()
{
    --callDepth;
}
