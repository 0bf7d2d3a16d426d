/*
 * Opens a file for reading through a raw descriptor, so that its type can be checked before QFile
 * takes it over. The descriptor is opened non-blocking, checked with fstat, and switched back to
 * blocking. It is then handed to the QFile, which closes it from then on. Every failure path
 * before that closes the descriptor itself and reports either the strerror text or the QFile's
 * message.
 */
#include "base/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

bool openRegularFileForReading(QFile& file, QString* error)
{
    // An empty name is reported as a missing file rather than passed to open.
    if (file.fileName().isEmpty())
        return fail(error, systemError(ENOENT));
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; the type is checked on what was
    // opened, so the name cannot be swapped in between.
    const int fd =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(error, systemError(errno));
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        // errno is saved first because the close that follows may overwrite it.
        const int code = errno;
        ::close(fd);
        return fail(error, systemError(code));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(error, QStringLiteral("Not a regular file"));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(error, systemError(code));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, file.errorString());
    }
    return true;
}
