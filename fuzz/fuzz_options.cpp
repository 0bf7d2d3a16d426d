// The options file (Options.INI) as the main window reads it at start.

#include "FuzzSupport.h"

#include "app/OptionsFile.h"
#include "base/DataFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzFile(QStringLiteral("Options.INI"), fuzzBytes(data, size));
    TGlobals globals;
    SetDefaultOptions(globals);
    TMainWindowState window;
    DataFileError error;
    LoadOptions(path, globals, window, &error);
    return 0;
}
