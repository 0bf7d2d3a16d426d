#pragma once

#include <QString>
#include <QStringList>

// PictList.Ini: the internet addresses that opened successfully from the fetch window, one a line
// in list order, without header. Read and written through the program's data file reader and
// writer (UTF-8 written, CR LF line ends). Blocking file I/O; any thread.

// The file's place in the program folder.
QString pictListPath(const QString& programFolder);

// The lines of the file, in order, empty lines included. A missing or unreadable file gives an
// empty list.
QStringList readPictList(const QString& path);

// Rewrites the file whole with `urls`. Returns false, with a readable reason in `error` when
// given, when the file could not be written; the previous file then stays as it was.
bool writePictList(const QString& path, const QStringList& urls, QString* error = nullptr);

// True when `urls` holds an entry equal to `url` apart from letter case.
bool listContainsUrl(const QStringList& urls, const QString& url);
