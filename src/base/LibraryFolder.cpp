/*
 * Locates this code's own shared object with dladdr and returns its canonical folder.
 */
#include "base/LibraryFolder.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

QString libraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
}
