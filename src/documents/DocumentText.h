#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Reading files for the document windows. Widget-free.

// A document file as read: rich text (RTF) still to be laid out by readRtf, or plain text
// decoded from UTF-8, or from Windows-1252 when the bytes are not valid UTF-8.
struct TDocumentFile {
    bool rich = false;
    QByteArray richText; // the file's bytes, when rich
    QString plainText;   // the decoded text, when not rich
};

// The file at `path`; nullopt when the path names no readable regular file.
std::optional<TDocumentFile> readDocumentFile(const QString& path);

// Whether the browser view cannot render the file at `path` and shows its readable text instead:
// the binary word-processor kinds DOC, WPS and WDB.
bool showsReadableTextOnly(const QString& path);

// The readable text of a binary word-processor file: every run of at least four printable
// characters, stored as single bytes (Windows-1252) or as UTF-16 little-endian, one run per line,
// in file order.
QString readableText(QByteArrayView bytes);

// A plain HTML page showing `text` as it stands (escaped, line breaks kept), titled `title`.
QString readableTextPage(const QString& title, const QString& text);
