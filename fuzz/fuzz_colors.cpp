// The colour file (Colors.Ini) as the main window reads it at start.

#include "FuzzSupport.h"

#include "app/ColorsFile.h"
#include "base/DataFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzFile(QStringLiteral("Colors.Ini"), fuzzBytes(data, size));
    TGlobals globals;
    SetDefaultColors(globals);
    DataFileError error;
    LoadColors(path, globals, &error);
    return 0;
}
