#pragma once

#include <QString>

// Size in bytes of the file at `path`; 0 when it cannot be opened for reading, is a folder, a
// FIFO or another kind of special file, or does not exist.
qint64 FileSizeOf(const QString& path);
