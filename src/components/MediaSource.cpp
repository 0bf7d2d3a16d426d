/*
 * Sorts a name typed by the user into a readable local file or an http or https address, and
 * refuses everything else with a message for the user. Names are first split into paths and
 * addresses by their form alone. Paths are then checked on the file system, and addresses are
 * parsed with QUrl and filtered by scheme and host.
 */
#include "components/MediaSource.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace
{

// "scheme://..." or "file:...": anything else is a path, even when it holds a colon.
bool looksLikeAddress(const QString& name)
{
    static const QRegularExpression schemeWithSlashes(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return schemeWithSlashes.match(name).hasMatch() ||
           name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

MediaSourceCheck refused(const QString& error)
{
    return {std::nullopt, error};
}

MediaSourceCheck checkLocalFile(const QString& path, const QString& name)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QStringLiteral("The file does not exist: %1").arg(name));
    if (!info.isFile())
        return refused(QStringLiteral("This is not a file: %1").arg(name));
    if (!info.isReadable())
        return refused(QStringLiteral("The file cannot be read: %1").arg(name));
    // The error text is empty exactly when a source is returned.
    return {MediaSource{MediaSource::Kind::LocalFile, info.absoluteFilePath()}, QString()};
}

} // namespace

MediaSourceCheck checkMediaSource(const QString& name)
{
    if (name.isEmpty())
        return refused(QStringLiteral("No file name was given."));
    if (!looksLikeAddress(name))
        return checkLocalFile(name, name);

    const QUrl url(name, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // A file URL becomes its local path, but messages still quote the name as it was typed.
    if (url.isValid() && scheme == QLatin1String("file") && url.isLocalFile())
        return checkLocalFile(url.toLocalFile(), name);
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
        return {MediaSource{MediaSource::Kind::WebAddress, url.toString(QUrl::FullyEncoded)},
                QString()};
    return refused(
        QStringLiteral("Only local files and http or https addresses can be played: %1").arg(name));
}
