#pragma once

#include <QByteArrayView>
#include <QString>

class QTextDocument;

// Reading files for the document windows. Widget-free.

// Replaces the contents of `into` with the file at `path`: rich text (RTF) formatted, any other
// bytes as plain text (UTF-8, or Windows-1252 when they are not valid UTF-8). False, with `into`
// untouched, when the path names no readable regular file.
bool loadDocumentFile(const QString& path, QTextDocument& into);

// Whether the browser view cannot render the file at `path` and shows its readable text instead:
// the binary word-processor kinds DOC, WPS and WDB.
bool showsReadableTextOnly(const QString& path);

// The readable text of a binary word-processor file: every run of at least four printable
// characters, stored as single bytes (Windows-1252) or as UTF-16 little-endian, one run per line,
// in file order.
QString readableText(QByteArrayView bytes);

// A plain HTML page showing `text` as it stands (escaped, line breaks kept), titled `title`.
QString readableTextPage(const QString& title, const QString& text);
