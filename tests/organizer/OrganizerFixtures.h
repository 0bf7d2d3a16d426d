#pragma once

#include "components/TUserDialogs.h"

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

// Answers the file dialogs and keeps what the window asked and showed.
class ScriptedDialogs : public TUserDialogs
{
public:
    QString openAnswer;
    QString saveAnswer;
    QStringList titles;
    QStringList startPlaces;
    QStringList filters;
    QString suffix;
    QStringList shown;

    QString openFileName(QWidget*, const QString& title, const QString& folder, const QString&,
                         const QStringList& nameFilters) override
    {
        titles << title;
        startPlaces << folder;
        filters = nameFilters;
        return openAnswer;
    }
    QString saveFileName(QWidget*, const QString& title, const QString& fileName,
                         const QStringList& nameFilters, const QString& defaultSuffix) override
    {
        titles << title;
        startPlaces << fileName;
        filters = nameFilters;
        suffix = defaultSuffix;
        return saveAnswer;
    }
    bool askYesNo(QWidget*, const QString&) override { return false; }
    void showInformation(QWidget*, const QString& text) override { shown << text; }
};
