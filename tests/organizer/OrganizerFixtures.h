#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// Writes `lines` to `path` as the organizer files hold them (each line ended by CR LF); a failure
// ends the test run, since no test can go on without its fixture.
inline void writeStoreFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The bytes of a file; a marker that no fixture holds when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
