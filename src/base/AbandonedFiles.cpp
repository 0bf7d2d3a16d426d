#include "base/AbandonedFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The file in a run's temporary folder that the run keeps locked.
const QString kInUseMark = QStringLiteral(".in-use");

// A mark is created and then locked; one younger than this may not be locked yet.
constexpr std::chrono::seconds kMarkingTime{2};

// Every run's temporary folder is named vvi-<purpose>-XXXXXX.
QString folderTemplate(const QString& purpose)
{
    return QDir::tempPath() + QStringLiteral("/vvi-") + purpose + QStringLiteral("-XXXXXX");
}

} // namespace

bool markInUse(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool isAbandoned(const QString& path, std::chrono::seconds minimumAge)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {
    };
    bool abandoned = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                     QDateTime::currentSecsSinceEpoch() - info.st_mtime >= minimumAge.count();
    // The lock is taken only to learn whether another process holds it; closing drops it.
    abandoned = abandoned && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return abandoned;
}

TRunTempFolder::TRunTempFolder(const QString& purpose)
    : mFolder(std::make_unique<QTemporaryDir>(folderTemplate(purpose)))
{
    if (!mFolder->isValid()) {
        mError = mFolder->errorString();
        return;
    }
    const QByteArray mark = QFile::encodeName(mFolder->filePath(kInUseMark));
    mMark = ::open(mark.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (mMark < 0 || !markInUse(mMark))
        mError = QString::fromLocal8Bit(std::strerror(errno));
}

TRunTempFolder::~TRunTempFolder()
{
    // The folder goes first, while it is still marked: a start meanwhile leaves it alone.
    mFolder.reset();
    if (mMark >= 0)
        ::close(mMark);
}

QString TRunTempFolder::path() const
{
    return mFolder->path();
}

QStringList removeAbandonedTempFolders()
{
    QStringList removed;
    const QDir temporary(QDir::tempPath());
    const QFileInfoList folders =
        temporary.entryInfoList({QStringLiteral("vvi-*-??????")}, QDir::Dirs | QDir::Hidden);
    for (const QFileInfo& folder : folders) {
        // Only folders of this user that carry a mark: a run dying between making its folder
        // and marking it leaves an empty folder, too rare to guess about.
        if (folder.isSymLink() || folder.ownerId() != ::geteuid())
            continue;
        const QString mark = folder.filePath() + QLatin1Char('/') + kInUseMark;
        if (isAbandoned(mark, kMarkingTime) && QDir(folder.filePath()).removeRecursively())
            removed << folder.filePath();
    }
    return removed;
}
