#include "documents/DocumentText.h"

#include "base/DataFileReader.h"
#include "base/RegularFile.h"
#include "documents/RtfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace
{

constexpr qsizetype kShortestRun = 4;
// The bytes that tell rich text: "{\rtf".
constexpr qsizetype kRtfSignatureSize = 5;
constexpr qsizetype kLongestUtf8Sequence = 4;

bool continuesUtf8Sequence(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that `lead` starts; 1 for a byte that starts none.
qsizetype utf8SequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// How many of `bytes`, the last read of a text shown only in part, to show: up to and with their
// last line end. Without one, none when a line end came before them (`lineEndBefore`), or else
// all but a UTF-8 sequence that their end cuts short.
qsizetype shownPartLength(QByteArrayView bytes, bool lineEndBefore)
{
    const qsizetype lineEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
    if (lineEnd >= 0)
        return lineEnd + 1;
    if (lineEndBefore)
        return 0;
    for (qsizetype lead = bytes.size() - 1;
         lead >= 0 && bytes.size() - lead <= kLongestUtf8Sequence; --lead) {
        if (!continuesUtf8Sequence(bytes[lead]))
            return lead + utf8SequenceLength(bytes[lead]) > bytes.size() ? lead : bytes.size();
    }
    return bytes.size();
}

// Whole lines of a text file decoded: as UTF-8 when they are valid, or else each line on its own,
// as UTF-8 or Windows-1252. A byte order mark is dropped only at the start of the file
// (`fileStart`).
QString decodeLines(QByteArrayView lines, bool fileStart)
{
    const auto decoder = [](bool atFileStart) {
        return QStringDecoder(QStringDecoder::Utf8,
                              atFileStart ? QStringConverter::Flag::Stateless
                                          : QStringConverter::Flag::Stateless |
                                                QStringConverter::Flag::ConvertInitialBom);
    };
    QStringDecoder utf8 = decoder(fileStart);
    QString text = utf8.decode(lines);
    if (!utf8.hasError())
        return text;
    text.clear();
    for (qsizetype start = 0; start < lines.size();) {
        const qsizetype lineEnd = lines.indexOf('\n', start);
        const qsizetype end = lineEnd < 0 ? lines.size() : lineEnd + 1;
        const QByteArrayView line = lines.sliced(start, end - start);
        QStringDecoder lineUtf8 = decoder(fileStart && start == 0);
        const QString decoded = lineUtf8.decode(line);
        text += lineUtf8.hasError() ? decodeDataText(line.toByteArray()) : decoded;
        start = end;
    }
    return text;
}

// Printable in Windows-1252 text, tabs and line ends included.
bool isTextByte(unsigned char byte)
{
    return (byte >= 0x20 && byte != 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
}

// One decoded run, its line ends made plain.
void appendRun(QString& out, const QString& run)
{
    QString line = run.trimmed();
    if (line.isEmpty())
        return;
    line.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), '\n');
    out += line;
    out += QLatin1Char('\n');
}

} // namespace

std::optional<TDocumentFile> readDocumentFile(const QString& path, const TDocumentReading& reading)
{
    QFile file(path);
    if (!openRegularFileForReading(file))
        return std::nullopt;
    TDocumentFile read;
    read.fileSize = file.size();
    read.document = std::make_unique<QTextDocument>();
    read.document->setUndoRedoEnabled(false);
    QTextCursor cursor(read.document.get());

    const qint64 limit = std::max<qint64>(0, reading.limit);
    const qint64 chunk = std::max<qint64>(1, reading.chunk);
    // Bytes read but not yet in the document: the start of a line still being read, or all of
    // a rich text file, which is laid out in one piece.
    QByteArray pending;
    qint64 readBytes = 0;
    std::optional<bool> rich;
    const auto takeLines = [&](qsizetype length) {
        cursor.insertText(decodeLines(QByteArrayView(pending).first(length), read.readSize == 0));
        pending.remove(0, length);
        read.readSize += length;
    };
    bool ended = false;
    while (readBytes < limit) {
        if (reading.cancelled && reading.cancelled())
            return std::nullopt;
        const QByteArray bytes = file.read(std::min(chunk, limit - readBytes));
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        if (bytes.isEmpty()) {
            ended = true;
            break;
        }
        readBytes += bytes.size();
        pending += bytes;
        if (!rich && pending.size() >= kRtfSignatureSize)
            rich = isRtf(pending);
        if (rich == false) {
            if (const qsizetype lineEnd = pending.lastIndexOf('\n'); lineEnd >= 0)
                takeLines(lineEnd + 1);
        }
    }
    if (!ended) {
        // At the limit: the file goes on when a byte is left.
        ended = file.read(1).isEmpty();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
    }
    read.partial = !ended;
    read.rich = rich.value_or(isRtf(pending));
    const qsizetype shown =
        read.partial ? shownPartLength(pending, read.readSize > 0) : pending.size();
    if (read.rich) {
        pending.truncate(shown);
        readRtf(pending, *read.document);
        read.readSize = shown;
    } else {
        takeLines(shown);
    }
    return read;
}

bool showsReadableTextOnly(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toUpper();
    return extension == QLatin1String("DOC") || extension == QLatin1String("WPS") ||
           extension == QLatin1String("WDB");
}

QString readableText(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    QString out;
    qsizetype i = 0;
    while (i < size) {
        // Text stored as UTF-16: printable bytes each followed by a zero byte.
        QString wide;
        qsizetype j = i;
        while (j + 1 < size && data[j + 1] == 0 && isTextByte(data[j])) {
            wide += QChar(data[j]);
            j += 2;
        }
        if (wide.size() >= kShortestRun) {
            appendRun(out, wide);
            i = j;
            continue;
        }
        j = i;
        while (j < size && isTextByte(data[j]))
            ++j;
        if (j - i >= kShortestRun)
            appendRun(out, decodeDataText(QByteArray(bytes.data() + i, j - i)));
        i = std::max(j, i + 1);
    }
    return out;
}

QString readableTextPage(const QString& title, const QString& text)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "</head>\n<body><pre style=\"white-space: pre-wrap\">%2</pre></body>"
                          "</html>\n")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}
