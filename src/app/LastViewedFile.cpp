/*
 * Maps a stored welcome-page name to the resource folder's copy; other names pass through
 * unchanged.
 */
#include "app/LastViewedFile.h"

QString resolveLastViewedFile(const QString& lastViewedFile, const QString& resourceFolder)
{
    if (lastViewedFile.trimmed().isEmpty())
        return lastViewedFile;
    // Without a slash, -1 + 1 takes the whole string.
    const QString name = lastViewedFile.mid(lastViewedFile.lastIndexOf(QLatin1Char('/')) + 1);
    if (name == QLatin1String("Welcome.htm"))
        return resourceFolder + QLatin1String("/Help/welcome.htm");
    return lastViewedFile;
}
