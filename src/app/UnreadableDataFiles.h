#pragma once

#include <QList>
#include <QString>

struct DataFileError;

// The data files that were there at start but could not be read. Nothing is written over them
// in that run: their contents are unknown, and writing would put defaults or an empty list in
// place of what they held.
class TUnreadableDataFiles
{
public:
    // Keeps `path` when `error` says the file is there but could not be read.
    void note(const QString& path, const DataFileError& error);
    // False for a file noted as unreadable.
    bool mayWrite(const QString& path) const;
    bool isEmpty() const { return mFiles.isEmpty(); }
    // The text telling the user which files were not read, why, and that they stay as they are.
    QString message() const;

private:
    struct File {
        QString path;
        QString reason;
    };
    QList<File> mFiles;
};
