#pragma once

#include <QString>

// Size in bytes of the file at `path`; 0 when it cannot be opened for reading, is a folder or
// does not exist.
qint64 FileSizeOf(const QString& path);
