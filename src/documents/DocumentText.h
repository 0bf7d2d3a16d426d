#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

// Reading files for the document windows. Widget-free.

// The most of a file that a document window shows: 64 MB.
inline constexpr qint64 kShownTextLimit = qint64(64) * 1024 * 1024;

// How much of a file is read and decoded at a time.
inline constexpr qint64 kTextReadChunk = qint64(4) * 1024 * 1024;

struct TDocumentReading {
    qint64 limit = kShownTextLimit; // the most of the file read
    qint64 chunk = kTextReadChunk;  // read, decoded and laid into the document at a time
    // Asked between chunks; true gives up the reading.
    std::function<bool()> cancelled = {};
};

// A document file as read, in a document of its own that belongs to the thread that read it and
// has no layout yet.
struct TDocumentFile {
    std::unique_ptr<QTextDocument> document;
    bool rich = false;    // rich text (RTF), shown formatted
    bool partial = false; // only the first part of the file is shown
    qint64 fileSize = 0;  // the file's size in bytes when it was opened
    qint64 readSize = 0;  // the bytes of it that the document shows
};

// The file at `path`: its rich text (RTF) formatted, or its plain text decoded from UTF-8, each
// line that is not valid UTF-8 from Windows-1252. Of a file longer than `reading.limit` only the
// first part is read, cut after its last line end within the limit (or, when there is none,
// before a UTF-8 sequence that the limit cuts), rich text as well; the rest is never read. Reads
// and decodes a chunk at a time, so that it holds little more than the document it fills. Any
// thread; nullopt when the path names no readable regular file, a read fails, or the reading is
// cancelled.
std::optional<TDocumentFile> readDocumentFile(const QString& path,
                                              const TDocumentReading& reading = {});

// Whether the browser view cannot render the file at `path` and shows its readable text instead:
// the binary word-processor kinds DOC, WPS and WDB.
bool showsReadableTextOnly(const QString& path);

// The readable text of a binary word-processor file: every run of at least four printable
// characters, stored as single bytes (Windows-1252) or as UTF-16 little-endian, one run per line,
// in file order.
QString readableText(QByteArrayView bytes);

// A plain HTML page showing `text` as it stands (escaped, line breaks kept), titled `title`.
QString readableTextPage(const QString& title, const QString& text);
