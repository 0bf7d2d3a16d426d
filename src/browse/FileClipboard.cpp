/*
 * Builds and reads file-list clipboard data in the GNOME, KDE and URI-list forms together. Writing
 * fills every form from the same paths. Reading prefers the GNOME text and falls back to the URI
 * list with the KDE cut mark. Only local-file URLs survive reading.
 */
#include "browse/FileClipboard.h"

#include <QList>
#include <QMimeData>
#include <QUrl>

namespace
{

const QString kGnomeFormat = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCutFormat = QStringLiteral("application/x-kde-cutselection");

QStringList localPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

QMimeData* makeFileClipboardData(const QStringList& paths, bool cut)
{
    QList<QUrl> urls;
    QStringList lines{cut ? QStringLiteral("cut") : QStringLiteral("copy")};
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        urls.append(url);
        lines.append(QString::fromLatin1(url.toEncoded()));
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setData(kGnomeFormat, lines.join(QLatin1Char('\n')).toUtf8());
    data->setData(kKdeCutFormat, cut ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

TFileClipboardContent readFileClipboardData(const QMimeData* data)
{
    TFileClipboardContent content;
    if (!data)
        return content;
    if (data->hasFormat(kGnomeFormat)) {
        const QStringList lines =
            QString::fromUtf8(data->data(kGnomeFormat)).split(QLatin1Char('\n'));
        QList<QUrl> urls;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (!line.isEmpty())
                urls.append(QUrl::fromEncoded(line.toUtf8()));
        }
        // split always yields at least one element, so constFirst is valid even for empty data.
        content.cut = lines.constFirst().trimmed() == QLatin1String("cut");
        content.paths = localPaths(urls);
        // GNOME data that names no local file falls through to the other forms instead of
        // returning empty.
        if (!content.paths.isEmpty())
            return content;
    }
    content.paths = localPaths(data->urls());
    // Without the KDE mark the data is empty, so cut stays false.
    content.cut = data->data(kKdeCutFormat).trimmed() == "1";
    return content;
}
