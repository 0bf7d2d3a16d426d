#include "base/FileSizeOf.h"

#include <QFile>
#include <QFileInfo>

qint64 FileSizeOf(const QString& path)
{
    if (QFileInfo(path).isDir())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}
