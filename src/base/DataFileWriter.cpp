#include "base/DataFileWriter.h"

#include "base/AbandonedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Closes a descriptor on scope exit unless released first.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return mFd; }
    bool valid() const { return mFd >= 0; }
    // Closes now and reports whether the close succeeded (it can report a delayed write error).
    bool close()
    {
        const int fd = mFd;
        mFd = -1;
        return ::close(fd) == 0;
    }

private:
    int mFd;
};

bool fail(QString* error, const QString& what, const QString& path, int errorNumber)
{
    if (error)
        *error = QStringLiteral("%1 \"%2\": %3")
                     .arg(what, path, QString::fromLocal8Bit(std::strerror(errorNumber)));
    return false;
}

bool refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Finds the file a write to `path` has to replace: the target of a symbolic link, else `path`
// itself. Only regular files are replaced; anything else there (a device, a FIFO, a folder, a
// link to one of those or to nothing) is refused, so that writing a data file never turns a
// device or a pipe into a plain file. `previous` receives the status of the file to replace, or
// an st_mode of 0 when there is none yet.
bool findTarget(const QString& path, QString* target, struct stat* previous, QString* error)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    const QByteArray name = QFile::encodeName(absolute);
    *previous = {};
    if (::lstat(name.constData(), previous) != 0) {
        if (errno != ENOENT)
            return fail(error, QStringLiteral("Cannot examine"), absolute, errno);
        *previous = {};
        *target = absolute;
        return true;
    }
    if (S_ISLNK(previous->st_mode)) {
        if (::stat(name.constData(), previous) != 0)
            return fail(error, QStringLiteral("Cannot follow the link"), absolute, errno);
        *target = info.canonicalFilePath();
        if (target->isEmpty())
            return fail(error, QStringLiteral("Cannot follow the link"), absolute, ENOENT);
    } else {
        *target = absolute;
    }
    if (!S_ISREG(previous->st_mode))
        return refuse(
            error,
            QStringLiteral("\"%1\" is not a regular file and is left as it is").arg(*target));
    return true;
}

// Gives the new file the owner and group of the one it replaces where the process may; a user
// who cannot give files away still keeps the group when they belong to it.
bool keepOwner(int fd, const struct stat& previous)
{
    if (::fchown(fd, previous.st_uid, previous.st_gid) == 0)
        return true;
    if (errno != EPERM)
        return false;
    if (::fchown(fd, uid_t(-1), previous.st_gid) == 0 || errno == EPERM)
        return true;
    return false;
}

// Names of the temporary files beside a target: ".<target's name>.<random, base 36>.tmp".
QString temporaryName(const QString& fileName)
{
    return QStringLiteral(".%1.%2.tmp")
        .arg(fileName, QString::number(QRandomGenerator::global()->generate64(), 36));
}

const QRegularExpression& temporaryNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-z]{1,13}\\.tmp$"));
    return pattern;
}

// A write's temporary file is marked in use within moments of its creation; one older than this
// and not marked was left by a run that ended.
constexpr std::chrono::seconds kLeftoverAge{2};

// Creates a new, uniquely named file beside the target. O_EXCL makes sure no other file is
// reused, and the mode 0666 lets the umask decide the permissions of a new data file.
int createTemporary(const QString& target, QByteArray* tempName)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            info.absolutePath() + QLatin1Char('/') + temporaryName(info.fileName());
        *tempName = QFile::encodeName(name);
        const int fd = ::open(tempName->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& contents)
{
    const char* data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Makes the rename itself durable. File systems that cannot sync a folder say EINVAL; there is
// nothing more to do on those.
bool syncFolder(const QByteArray& folder)
{
    const FileDescriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return false;
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        return false;
    return true;
}

// The temporary-file-then-rename procedure shared by every writer; writeBody puts the new
// contents into the open temporary file and returns false (with errno set) on failure.
bool replaceFile(const QString& path, const std::function<bool(int fd)>& writeBody, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("Cannot write"), path, ENOENT);

    QString target;
    struct stat previous {
    };
    if (!findTarget(path, &target, &previous, error))
        return false;
    const QByteArray targetName = QFile::encodeName(target);

    QByteArray tempName;
    FileDescriptor temp(createTemporary(target, &tempName));
    if (!temp.valid())
        return fail(error, QStringLiteral("Cannot create a temporary file for"), target, errno);
    // Marked in use until the write is over, rename included (a second descriptor keeps the mark
    // after the first is closed), so that a start meanwhile does not take it for a leftover.
    const FileDescriptor inUse(::dup(temp.get()));
    if (inUse.valid())
        markInUse(inUse.get());

    // Every step until the rename may fail; the temporary file goes away then and the target is
    // never touched.
    const auto abandon = [&](const QString& what) {
        const int errorNumber = errno;
        if (temp.valid())
            temp.close();
        ::unlink(tempName.constData());
        return fail(error, what, target, errorNumber);
    };

    if (S_ISREG(previous.st_mode)) {
        // The owner first: a change of owner clears the set-user-ID and set-group-ID bits.
        if (!keepOwner(temp.get(), previous))
            return abandon(QStringLiteral("Cannot set the owner for"));
        if (::fchmod(temp.get(), previous.st_mode & 07777) != 0)
            return abandon(QStringLiteral("Cannot set the permissions for"));
    }
    if (!writeBody(temp.get()))
        return abandon(QStringLiteral("Cannot write"));
    if (::fsync(temp.get()) != 0)
        return abandon(QStringLiteral("Cannot flush"));
    if (!temp.close())
        return abandon(QStringLiteral("Cannot close"));
    if (::rename(tempName.constData(), targetName.constData()) != 0)
        return abandon(QStringLiteral("Cannot replace"));

    if (!syncFolder(QFile::encodeName(QFileInfo(target).absolutePath())))
        return fail(error, QStringLiteral("Cannot sync the folder of"), target, errno);
    if (error)
        error->clear();
    return true;
}

} // namespace

bool writeDataFile(const QString& path, const QByteArray& contents, QString* error)
{
    return replaceFile(
        path, [&contents](int fd) { return writeAll(fd, contents); }, error);
}

bool writeDataFileFrom(const QString& path, QIODevice& source, QString* error)
{
    constexpr qint64 kChunk = 1 << 20;
    return replaceFile(
        path,
        [&source](int fd) {
            while (!source.atEnd()) {
                const QByteArray chunk = source.read(kChunk);
                if (chunk.isEmpty()) {
                    errno = EIO; // a read error of the source
                    return false;
                }
                if (!writeAll(fd, chunk))
                    return false;
            }
            return true;
        },
        error);
}

QByteArray encodeDataLines(const QStringList& lines)
{
    QByteArray result;
    for (QString line : lines) {
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        result += line.toUtf8();
        result += "\r\n";
    }
    return result;
}

QStringList removeAbandonedWriteTemporaries(const QString& folder)
{
    QStringList removed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!temporaryNamePattern().match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        if (isAbandoned(path, kLeftoverAge) && QFile::remove(path))
            removed << path;
    }
    return removed;
}
