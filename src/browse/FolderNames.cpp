/*
 * Turns handed-in or typed paths into absolute, clean folder paths and finds unused names for new
 * entries. resolveTypedFolder expands a leading "~" and joins relative text to the current folder
 * before cleaning, while freeChildName probes the folder through entryExists until a name is free.
 */
#include "browse/FolderNames.h"

#include <QDir>
#include <QFileInfo>

namespace
{

// Highest number freeChildName tries: numbers 2 to 10000, so at most 9999 probes after the plain
// name.
constexpr int kMaxNameNumber = 10000;

bool entryExists(const QString& path)
{
    // QFileInfo::exists() follows a link and reports false when its target is gone, hence the
    // separate isSymLink() test.
    const QFileInfo info(path);
    // A link whose target is gone still takes its name.
    return info.exists() || info.isSymLink();
}

} // namespace

QString cleanFolderPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    // absolutePath() joins a relative path to the working folder, and cleanPath() drops "." and
    // ".." parts and a trailing "/": "a/../b" with working folder "/home/x" gives "/home/x/b".
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString parentFolder(const QString& folder)
{
    const QString clean = cleanFolderPath(folder);
    // The root folder would otherwise come back as its own parent.
    if (clean.isEmpty() || QDir(clean).isRoot())
        return {};
    return QFileInfo(clean).absolutePath();
}

QString resolveTypedFolder(const QString& text, const QString& currentFolder)
{
    QString path = text.trimmed();
    if (path.isEmpty())
        return {};
    // mid(1) keeps the "/" after "~", so "~/Pictures" becomes the home folder plus "/Pictures";
    // "~x" is left alone.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (QDir::isRelativePath(path))
        path = currentFolder + QLatin1Char('/') + path;
    return cleanFolderPath(path);
}

QString freeChildName(const QString& folder, const QString& name)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!entryExists(prefix + name))
        return name;
    // A leading dot marks a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.tar.gz" splits into "a.tar" and ".gz" and gets "a.tar (2).gz";
    // ".bashrc" has its dot at 0 and gets ".bashrc (2)".
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int number = 2; number <= kMaxNameNumber; ++number) {
        const QString candidate =
            QStringLiteral("%1 (%2)%3").arg(base, QString::number(number), extension);
        if (!entryExists(prefix + candidate))
            return candidate;
    }
    return {};
}
