#pragma once

#include "find/TDIWildFileFinder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Generated folder trees for the search tests.

// Makes the entries below `root`: a path ending in "/" is a folder, any other an empty file;
// missing parent folders are made too.
inline bool makeTree(const QString& root, const QStringList& entries)
{
    QDir dir(root);
    for (const QString& entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            if (!dir.mkpath(entry))
                return false;
            continue;
        }
        const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
        if (slash > 0 && !dir.mkpath(entry.left(slash)))
            return false;
        QFile file(dir.filePath(entry));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// Every file below `root` in the order a walk meets them (the file system's own order).
inline QStringList filesInWalkOrder(const QString& root)
{
    TDIWildFileFinder finder;
    finder.addIncludeFilter("*");
    finder.setSearchFolder(QFile::encodeName(root).toStdString());
    QStringList files;
    while (finder.NextMatch() == TDIWildFileFinder::Step::Match)
        files << QFile::decodeName(QByteArray::fromStdString(finder.CurrentPath()));
    return files;
}

// The last entry (file or folder) a walk of `root` looks at.
inline QString lastEntryOfWalk(const QString& root)
{
    TDIWildFileFinder finder;
    finder.setSearchFolder(QFile::encodeName(root).toStdString());
    finder.NextMatch();
    return QFile::decodeName(QByteArray::fromStdString(finder.CurrentPath()));
}

// The folder of a path, "/"-terminated; a folder's own trailing "/" does not count.
inline QString folderOf(const QString& path)
{
    const QString head = path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
    return head.left(head.lastIndexOf(QLatin1Char('/')) + 1);
}
