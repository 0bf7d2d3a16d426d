/*
 * Sizes a file only after the regular-file open check succeeds.
 */
#include "base/FileSizeOf.h"

#include "base/RegularFile.h"

#include <QFile>

qint64 FileSizeOf(const QString& path)
{
    QFile file(path);
    if (!openRegularFileForReading(file))
        return 0;
    return file.size();
}
