/*
 * Copies or moves a file over a target, refusing when both names reach the same file. A copy opens
 * the source through the regular-file check and writes through the data-file writer, which
 * replaces the target in one step. A move tries a plain rename first; only when the names are on
 * different file systems does it copy and then remove the source.
 */
#include "browse/FileTransfer.h"

#include "base/DataFileWriter.h"
#include "base/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // A missing target cannot be the source; this check also keeps two empty canonical paths from
    // comparing equal.
    if (!second.exists())
        return false;
    return first.canonicalFilePath() == second.canonicalFilePath();
}

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool copyFileReplacing(const QString& source, const QString& target, QString* error)
{
    if (sameFile(source, target))
        return fail(error, QStringLiteral("%1 and %2 are the same file").arg(source, target));
    QFile input(source);
    QString reason;
    if (!openRegularFileForReading(input, &reason))
        return fail(error, QStringLiteral("%1: %2").arg(source, reason));
    return writeDataFileFrom(target, input, error);
}

bool moveFileReplacing(const QString& source, const QString& target, QString* error)
{
    if (sameFile(source, target))
        return fail(error, QStringLiteral("%1 and %2 are the same file").arg(source, target));
    if (!QFileInfo(source).isFile())
        return fail(error, QStringLiteral("%1 is not a file").arg(source));
    // Within one file system a rename replaces the target in one step.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) ==
        0)
        return true;
    // EXDEV means different file systems; any other rename error is final.
    if (errno != EXDEV)
        return fail(error, QStringLiteral("%1: %2").arg(
                               target, QString::fromLocal8Bit(std::strerror(errno))));
    if (!copyFileReplacing(source, target, error))
        return false;
    // If removal fails here, the target already holds the full copy and the source remains.
    if (!QFile::remove(source))
        return fail(error, QStringLiteral("%1 was copied but could not be removed").arg(source));
    return true;
}
