#pragma once

#include <QString>

class QFile;

// Opens `file` (at its file name) for reading when the name, links followed, is a regular file.
// A FIFO, device or socket is refused without waiting: opening one can block until another
// process writes, and reading it may never end. On failure `*error` (when given) says why.
bool openRegularFileForReading(QFile& file, QString* error = nullptr);
