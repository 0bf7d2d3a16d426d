#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// The bytes of a history file written on the original platform: the lines, each ended by CR LF.
inline QByteArray historyFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// Writes `bytes` to History.Ini in the sandbox and returns its path; empty on failure.
inline QString writeHistoryFixture(const QTemporaryDir& sandbox, const QByteArray& bytes)
{
    const QString path = sandbox.filePath(QStringLiteral("History.Ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
