// The rich text reader: builds a document from the input as the document window does. The
// document is not laid out: that is Qt's work, and every font name a fuzz input makes up would
// stay in Qt's font caches for the rest of the run.

#include "FuzzSupport.h"

#include "documents/RtfReader.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzStartQt(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTextDocument document;
    readRtf(fuzzBytes(data, size), document);
    return 0;
}
