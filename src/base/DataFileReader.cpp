#include "base/DataFileReader.h"

#include "base/RegularFile.h"

#include <QFile>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{

// Windows-1252 is Latin-1 apart from 0x80 to 0x9F. The five codes Windows leaves undefined
// there (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number, as
// Windows itself converts them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

QString decodeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte <= 0x9F) ? QChar(kWindows1252High[byte - 0x80])
                                                : QChar(char16_t(byte));
    }
    return text;
}

// The bytes as UTF-8, or nullopt when they are not valid UTF-8.
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString decodeDataText(const QByteArray& bytes)
{
    if (std::optional<QString> text = decodeUtf8(bytes))
        return *text;
    // Each line on its own: one line from the original platform must not change how the lines
    // written as UTF-8 read (they would come back garbled and be written so for good).
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    for (;;) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = bytes.size();
        const QByteArray line = bytes.sliced(start, end - start);
        const std::optional<QString> utf8Line = decodeUtf8(line);
        text += utf8Line ? *utf8Line : decodeWindows1252(line);
        if (last)
            return text;
        text += QLatin1Char('\n');
        start = end + 1;
    }
}

QStringList splitDataLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // The piece after the last LF is a line only when it holds something.
    if (lines.constLast().isEmpty())
        lines.removeLast();
    // A CR can only end a line as part of CR LF, or at the very end of a file cut short.
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

std::optional<QStringList> readDataLines(const QString& path, DataFileError* error)
{
    DataFileError ignored;
    DataFileError& result = error ? *error : ignored;
    const auto unreadable = [&result](const QString& reason) {
        result = {DataFileProblem::Unreadable, reason};
        return std::nullopt;
    };

    // stat() rather than QFileInfo: only "no such file" counts as missing, any other failure to
    // look at the file (a folder without search permission, an I/O error) means it may be there.
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            result = {DataFileProblem::Missing, QString()};
            return std::nullopt;
        }
        return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Opening a FIFO would wait for a writer; a folder or a device is no data file either.
    if (!S_ISREG(info.st_mode))
        return unreadable(QStringLiteral("It is not a regular file."));
    QFile file(path);
    QString reason;
    // The type is checked again on what was opened, which may have changed since.
    if (!openRegularFileForReading(file, &reason))
        return unreadable(reason);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    result = {};
    return splitDataLines(decodeDataText(bytes));
}
