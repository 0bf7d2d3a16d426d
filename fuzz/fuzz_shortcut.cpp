// Internet shortcut files (.url) as the Favorites page reads them.

#include "FuzzSupport.h"

#include "browse/ShortcutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzFile(QStringLiteral("Shortcut.url"), fuzzBytes(data, size));
    QString error;
    ReadShortcutUrl(path, &error);
    return 0;
}
