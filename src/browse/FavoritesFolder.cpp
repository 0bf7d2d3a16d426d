/*
 * Ensures the Favorites folder in the program folder exists and seeds a freshly made one with the
 * shipped shortcuts. An existing folder returns at once, untouched. A failed mkpath still returns
 * the path, with the reason in error.
 */
#include "browse/FavoritesFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

const QLatin1String kFavorites("Favorites");

void copyShippedShortcuts(const QString& shippedFolder, const QString& favorites)
{
    const QDir shipped(shippedFolder);
    // Nothing is copied when no shipped folder exists, or when the shipped folder is the favorites
    // folder itself, so files are never copied onto themselves.
    if (!shipped.exists() || QFileInfo(shippedFolder) == QFileInfo(favorites))
        return;
    const QStringList names = shipped.entryList(QDir::Files | QDir::Readable);
    for (const QString& name : names)
        QFile::copy(shipped.filePath(name), favorites + QLatin1Char('/') + name);
}

} // namespace

QString prepareFavoritesFolder(const QString& programFolder, const QString& resourceFolder,
                               QString* error)
{
    if (error)
        error->clear();
    const QString favorites = programFolder + QLatin1Char('/') + kFavorites;
    if (QFileInfo(favorites).isDir())
        return favorites;
    if (!QDir().mkpath(favorites)) {
        if (error)
            *error = QStringLiteral("The folder %1 could not be created.").arg(favorites);
        return favorites;
    }
    copyShippedShortcuts(resourceFolder + QLatin1Char('/') + kFavorites, favorites);
    return favorites;
}
