/*
 * Reads the address out of .URL shortcut files and derives the Favorites label text. When a read
 * fails, readFailureReason probes the path again to explain why.
 */
#include "browse/ShortcutFile.h"

#include "base/DataFileReader.h"
#include "base/RegularFile.h"
#include "browse/FileNames.h"

#include <QFile>
#include <QFileInfo>

namespace
{

// Why readDataLines() could not read `path`, in words for a message box.
QString readFailureReason(const QString& path)
{
    const QFileInfo info(path);
    // The cheap tests come first; only then is the file opened once more to take its reason, and a
    // file that opens fine is reported in general words.
    if (info.isDir())
        return QStringLiteral("It is a folder, not a file.");
    if (!info.exists())
        return QStringLiteral("The file does not exist.");
    QFile file(path);
    QString error;
    if (!openRegularFileForReading(file, &error))
        return error;
    return QStringLiteral("The file could not be read.");
}

} // namespace

QString ReadShortcutUrl(const QString& path, QString* error)
{
    if (error)
        error->clear();
    // fileExtension() keeps the dot, so "News.url " passes as ".URL" after trimming and
    // upper-casing.
    if (fileExtension(path).trimmed().toUpper() != QLatin1String(".URL"))
        return {};

    const std::optional<QStringList> lines = readDataLines(path);
    if (!lines) {
        if (error)
            *error = readFailureReason(path);
        return {};
    }

    QString address;
    for (const QString& line : *lines) {
        // The test runs before trimming and is case-sensitive, so an indented "  URL=..." line is
        // skipped.
        if (!line.startsWith(QLatin1String("URL")))
            continue;
        const QString trimmed = line.trimmed();
        // indexOf() gives -1 without "=", and so the whole line.
        address = trimmed.mid(trimmed.indexOf(QLatin1Char('=')) + 1);
    }
    return address;
}

QString favoriteLabelText(const QString& fileName)
{
    if (!fileName.contains(QLatin1Char('.')))
        return fileName;
    // qMin() stops chopped() from going past the start: "a.b" has three characters and gives an
    // empty label.
    return fileName.chopped(qMin<qsizetype>(4, fileName.size()));
}
