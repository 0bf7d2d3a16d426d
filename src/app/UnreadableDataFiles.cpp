/*
 * Collects the data files whose read failed as Unreadable, each with its reason, and turns the
 * list into one message of path and indented reason per file.
 */
#include "app/UnreadableDataFiles.h"

#include "base/DataFileReader.h"

#include <QStringList>

#include <algorithm>

void TUnreadableDataFiles::note(const QString& path, const DataFileError& error)
{
    // Missing files are not kept, and the mayWrite check keeps a path noted twice only once, with
    // its first reason.
    if (error.problem == DataFileProblem::Unreadable && mayWrite(path))
        mFiles.append(File{path, error.reason});
}

bool TUnreadableDataFiles::mayWrite(const QString& path) const
{
    return std::none_of(mFiles.cbegin(), mFiles.cend(),
                        [&path](const File& file) { return file.path == path; });
}

QString TUnreadableDataFiles::message() const
{
    QStringList lines;
    for (const File& file : mFiles)
        lines << QStringLiteral("%1\n    %2").arg(file.path, file.reason);
    return QStringLiteral("These data files could not be read. They are left as they are and "
                          "are not saved when the program closes:\n\n%1")
        .arg(lines.join(QLatin1Char('\n')));
}
