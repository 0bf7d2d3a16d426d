#include "documents/DocumentText.h"

#include "base/DataFileReader.h"
#include "base/RegularFile.h"
#include "documents/RtfReader.h"

#include <QFile>
#include <QFileInfo>

namespace
{

constexpr qsizetype kShortestRun = 4;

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

std::optional<TDocumentFile> readDocumentFile(const QString& path)
{
    QFile file(path);
    if (!openRegularFileForReading(file))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    TDocumentFile read;
    read.rich = isRtf(bytes);
    if (read.rich)
        read.richText = std::move(bytes);
    else
        read.plainText = decodeDataText(bytes);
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
