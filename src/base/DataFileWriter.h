#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The one writer every data file of the program goes through (options, colours, folder list,
// history, organizer files, ...). It never leaves a half-written file behind: the new contents
// go to a temporary file in the target's folder, which is flushed to disk and then renamed over
// the target, so a crash or a full disk at any moment leaves either the old or the new file.
//
// Writes `contents` to `path`, replacing the file there. Only a regular file is replaced: a
// symbolic link at `path` to a regular file is followed and its target replaced (the link stays),
// while a device, a FIFO, a folder, or a link to one of those or to nothing is refused and left
// as it is. An existing file keeps its permission bits and, where the process may set them, its
// owner and group; a new one gets the usual 0666 less the umask. Returns true when the new contents
// are on disk under `path`. On any failure the temporary file is removed, the previous file (or its
// absence) stays as it was, `error` (when given) receives a readable reason and false is returned.
// The only exception is a failure to sync the folder after the rename: the new file is then in
// place but may not survive a power loss, and false is returned all the same. Blocking file I/O;
// safe to call from any thread for distinct paths.
bool writeDataFile(const QString& path, const QByteArray& contents, QString* error = nullptr);

// The same for contents read from `source` (open for reading) in pieces, for files too large to
// hold in memory. A read error of the source fails the write and keeps the previous file.
bool writeDataFileFrom(const QString& path, QIODevice& source, QString* error = nullptr);

// Removes from `folder` the temporary files of writes that a run ended by a crash or a kill left
// behind; those of writes still going on in another run stay. Returns the files removed.
QStringList removeAbandonedWriteTemporaries(const QString& folder);

// The text layout of every line-based data file: UTF-8, each line followed by CR LF. A CR or LF
// inside a line would split it in two on reading, so each one is written as a blank.
QByteArray encodeDataLines(const QStringList& lines);
