#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Why readDataLines() returned no lines. A file that is there but could not be read must not be
// written over: its contents are unknown, not absent.
enum class DataFileProblem {
    None,       // the file was read
    Missing,    // there is no file at the path (nor a folder on the way to it)
    Unreadable, // something is there but it is no regular file or reading it failed
};

struct DataFileError {
    DataFileProblem problem = DataFileProblem::None;
    QString reason; // in words for a message box; empty unless Unreadable
};

// Reads a line-based data file whole. Returns nullopt when the file does not exist, is no regular
// file or cannot be read; `error` (when given) says which, and is reset when the file was read. The
// text is UTF-8; a file that is not valid UTF-8 comes from the old Windows versions of the program
// and is read as Windows-1252 throughout. Lines end in CR LF or LF; a line ending at the very end
// does not start another, empty line.
std::optional<QStringList> readDataLines(const QString& path, DataFileError* error = nullptr);

// The decoding and splitting of readDataLines, for bytes already in memory.
QString decodeDataText(const QByteArray& bytes);
QStringList splitDataLines(const QString& text);
