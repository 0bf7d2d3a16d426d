#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Reads a line-based data file whole. Returns nullopt when the file does not exist, is no regular
// file or cannot be read. The text is UTF-8; a file that is not valid UTF-8 comes from the old
// Windows versions of the program and is read as Windows-1252 throughout. Lines end in CR LF or
// LF; a line ending at the very end does not start another, empty line.
std::optional<QStringList> readDataLines(const QString& path);

// The decoding and splitting of readDataLines, for bytes already in memory.
QString decodeDataText(const QByteArray& bytes);
QStringList splitDataLines(const QString& text);
