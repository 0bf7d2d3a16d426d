/*
 * Looks for a file by name in one folder, trying the exact path first and then a case-blind match
 * among the folder's entries.
 */
#include "base/CaseInsensitivePath.h"

#include <QDir>
#include <QFileInfo>

QString resolveCaseInsensitive(const QString& folder, const QString& name)
{
    const QString asGiven = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(asGiven))
        return asGiven;
    // Hidden and system entries count; when several differ only in case, the first in listing
    // order wins.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    }
    // Without a match, the path as given, which names nothing that exists.
    return asGiven;
}
