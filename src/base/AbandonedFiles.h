#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QTemporaryDir;

// Work files that a run ended by a crash or a kill leaves behind (the temporary file of a data
// file write, a private temporary folder), and how a later start tells them from the work files
// of a run still going: a run holds an exclusive lock (flock) on each of its work files while it
// uses them, and the kernel drops the lock when the process ends, however it ends.

// Marks the open file `fd` as in use until every descriptor of it is closed.
bool markInUse(int fd);

// Whether `path` names a regular file (not a link) that nothing marks as in use, last changed
// at least `minimumAge` ago.
bool isAbandoned(const QString& path, std::chrono::seconds minimumAge);

// A private temporary folder of this run, QDir::tempPath()/vvi-<purpose>-XXXXXX, marked as in
// use for as long as the object lives and removed with everything in it when it goes.
class TRunTempFolder
{
public:
    explicit TRunTempFolder(const QString& purpose);
    ~TRunTempFolder();
    TRunTempFolder(const TRunTempFolder&) = delete;
    TRunTempFolder& operator=(const TRunTempFolder&) = delete;

    bool isValid() const { return mError.isEmpty(); }
    QString errorString() const { return mError; }
    QString path() const;

private:
    std::unique_ptr<QTemporaryDir> mFolder;
    int mMark = -1;
    QString mError;
};

// Removes the private temporary folders (TRunTempFolder) of this user whose run has ended, with
// everything in them. Returns the folders removed.
QStringList removeAbandonedTempFolders();
