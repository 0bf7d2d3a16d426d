/*
 * Builds zip files from lists of attachments and unpacks received zips, using libzip for the
 * archives and POSIX calls for the files written. Unpacking runs in three passes. checkedEntries
 * reads the central directory and refuses the archive on any bad name, kind, size or ratio.
 * checkTarget then refuses entries that would meet an existing file or symbolic link. Only after
 * both does an Unpacker create folders and files, walking from descriptors and never following
 * links. The Unpacker records what it creates and removes it all in its destructor unless finish()
 * was called.
 */
#include "mail/ZipArchive.h"

#include "mail/MailMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

// Deleter for ZipHandle: zip_discard drops the handle without writing, so an archive abandoned by
// an exception is never saved. A successful build calls zip_close itself and then releases the
// handle.
struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    // A negative value means no descriptor is held, so neither reset nor the destructor closes
    // anything.
    explicit Descriptor(int fd = -1) : mFd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return mFd; }
    // Closes the descriptor held before taking the new one, so a descriptor is never leaked when
    // replaced.
    void reset(int fd = -1)
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = fd;
    }
    // Closes the descriptor; false (with errno set) when the system reports a failure.
    bool close()
    {
        // mFd is cleared before ::close so the destructor cannot close the same number again, even
        // when close fails.
        const int fd = mFd;
        mFd = -1;
        return ::close(fd) == 0;
    }

private:
    int mFd;
};

QString systemText(int error)
{
    return QString::fromStdString(std::system_category().message(error));
}

// Turns a bare libzip error code, as returned through zip_open or by zip_fclose, into its message;
// the zip_error_t must be finalised after use.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

TMailError buildError(const QString& zipPath, const QString& reason)
{
    return TMailError(
        QStringLiteral("The zip file \"%1\" cannot be made: %2.").arg(zipPath, reason));
}

TMailError unpackError(const QString& zipPath, const QString& reason)
{
    return TMailError(
        QStringLiteral("The zip file \"%1\" cannot be unpacked: %2.").arg(zipPath, reason));
}

// Unicode category Cc, so DEL and the C1 range count as well as the bytes below 0x20.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// An entry name as it can be shown: control characters become "?".
QString shown(QString name)
{
    // Changes the copy taken by value in place, leaving the caller's name as it was.
    for (QChar& c : name) {
        if (isControl(c))
            c = QLatin1Char('?');
    }
    return name;
}

// One entry of the archive, checked.
struct Entry {
    // Position in the central directory; copy() reopens the entry by it.
    zip_uint64_t index = 0;
    // The folders and the name, from the archive's top.
    QStringList parts;
    // True when the name ends with "/"; that slash is not kept in parts.
    bool directory = false;
    // Size declared by the central directory; copy() holds the entry to exactly this many bytes.
    zip_uint64_t size = 0;
};

// Bytes from 0x80 up are left to the decoded check in nameFault.
bool isControlByte(char c)
{
    return uchar(c) < 0x20 || uchar(c) == 0x7f;
}

// Checks one entry's name, as stored and as decoded; gives the reason to refuse it, or an empty
// text. A name stored in code page 437 decodes its control bytes to pictures, so both are looked
// at.
QString nameFault(const QByteArray& storedName, const QString& name)
{
    // Built first so every reason shows the name with its control characters replaced.
    const QString quoted = QLatin1Char('"') + shown(name) + QLatin1Char('"');
    if (name.isEmpty())
        return QStringLiteral("an entry has no name");
    if (std::any_of(name.cbegin(), name.cend(), isControl) ||
        std::any_of(storedName.cbegin(), storedName.cend(), isControlByte))
        return QStringLiteral("the entry name %1 holds a control character").arg(quoted);
    if (name.contains(QLatin1Char('\\')))
        return QStringLiteral("the entry name %1 holds a backslash").arg(quoted);
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("the entry name %1 is absolute").arg(quoted);
    // Only one trailing "/" is dropped: "a/" is a folder entry, but "a//" keeps an empty part and
    // is refused as malformed.
    QString path = name;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QStringList parts = path.split(QLatin1Char('/'));
    // "a/../b" is refused here; "a/./b" and "a//b" are refused by the next test.
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("the entry name %1 leads out of its folder").arg(quoted);
    if (parts.contains(QString()) || parts.contains(QStringLiteral(".")))
        return QStringLiteral("the entry name %1 is malformed").arg(quoted);
    return {};
}

// Checks an entry's kind from the Unix file type that Unix archivers keep in the high half of the
// external attributes; gives the reason to refuse it, or an empty text.
QString kindFault(zip_t* zip, zip_uint64_t index, const QString& name)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Flags 0 read the attributes from the central directory.
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0)
        return QString::fromUtf8(zip_strerror(zip));
    // Other systems keep no Unix type here, so such entries are judged by their name alone.
    if (system != ZIP_OPSYS_UNIX && system != ZIP_OPSYS_OS_X)
        return {};
    // For attributes 0xA1FF0000 the high half is 0xA1FF (octal 0120777); masked with S_IFMT it
    // gives 0xA000, which is S_IFLNK.
    const mode_t type = (attributes >> 16) & S_IFMT;
    if (type == S_IFLNK)
        return QStringLiteral("the entry \"%1\" is a symbolic link").arg(shown(name));
    // A type of 0 is accepted because some archivers leave the mode empty.
    if (type != 0 && type != S_IFREG && type != S_IFDIR)
        return QStringLiteral("the entry \"%1\" is a special file").arg(shown(name));
    return {};
}

// With the defaults, 2 MiB unpacked from 5 KiB packed gives 2097152 / 5120 = 409.6 > 200 and is
// refused, while exactly 1 MiB is exempt. The max with 1 keeps an empty packed size from dividing
// by zero.
bool tooTight(double size, double packedSize, const ZipArchive::Limits& limits)
{
    return size > double(limits.ratioExemptBytes) &&
           size / std::max(packedSize, 1.0) > limits.maxRatio;
}

// Names that would land on the same file or folder. Folders implied by an entry's path may repeat
// and may also have an entry of their own; anything else may occur once.
class NameSet
{
public:
    // The name (without regard to case) already taken, or an empty text.
    QString add(const Entry& entry)
    {
        // The key grows one case-folded part at a time, so every folder on the path is checked.
        // "A/b.txt" enters "a" as ImpliedFolder and then "a/b.txt" as File.
        QString key;
        for (qsizetype i = 0; i < entry.parts.size(); ++i) {
            if (i > 0)
                key += QLatin1Char('/');
            key += entry.parts[i].toCaseFolded();
            const bool last = i + 1 == entry.parts.size();
            const Kind kind = !last             ? Kind::ImpliedFolder
                              : entry.directory ? Kind::Folder
                                                : Kind::File;
            const auto found = mKinds.find(key);
            if (found == mKinds.end()) {
                mKinds.insert(key, kind);
                continue;
            }
            // A file clashes with anything of the same key, and two explicit folder entries clash.
            // Implied folders may repeat and may meet one explicit folder.
            const bool clash = found.value() == Kind::File || kind == Kind::File ||
                               (kind == Kind::Folder && found.value() == Kind::Folder);
            if (clash)
                return entry.parts.mid(0, i + 1).join(QLatin1Char('/'));
            // An implied folder becomes explicit, so a later second entry for the same folder
            // clashes.
            if (kind == Kind::Folder)
                found.value() = Kind::Folder;
        }
        return {};
    }

private:
    enum class Kind { File, Folder, ImpliedFolder };
    QHash<QString, Kind> mKinds;
};

// Reads the central directory and refuses the archive on the first entry or limit it breaks.
std::vector<Entry> checkedEntries(zip_t* zip, const QString& zipPath,
                                  const ZipArchive::Limits& limits)
{
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0)
        throw unpackError(zipPath, QString::fromUtf8(zip_strerror(zip)));
    if (count > limits.maxEntries) {
        throw unpackError(
            zipPath,
            QStringLiteral("it holds %1 entries, more than %2").arg(count).arg(limits.maxEntries));
    }
    // A negative maxTotalBytes is taken as 0, so any entry with data is refused.
    const auto maxTotal = zip_uint64_t(std::max<qint64>(limits.maxTotalBytes, 0));
    const QString tooLarge = QStringLiteral("it unpacks to more than %1 bytes").arg(maxTotal);
    std::vector<Entry> entries;
    // count has already been bounded by maxEntries, so the reservation is bounded too.
    entries.reserve(size_t(count));
    NameSet names;
    zip_uint64_t total = 0;
    double packedTotal = 0;
    for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
        zip_stat_t stat;
        // The decoded name is UTF-8 from libzip's encoding guess; the stored bytes are fetched as
        // well, since nameFault looks at both.
        const char* decodedName = zip_get_name(zip, index, ZIP_FL_ENC_GUESS);
        const char* storedName = zip_get_name(zip, index, ZIP_FL_ENC_RAW);
        if (decodedName == nullptr || storedName == nullptr ||
            zip_stat_index(zip, index, 0, &stat) != 0)
            throw unpackError(zipPath, QString::fromUtf8(zip_strerror(zip)));
        const QString name = QString::fromUtf8(decodedName);
        QString fault = nameFault(QByteArray(storedName), name);
        // Kind is checked only after the name passes, so its message shows a checked name.
        if (fault.isEmpty())
            fault = kindFault(zip, index, name);
        if (!fault.isEmpty())
            throw unpackError(zipPath, fault);
        if (stat.encryption_method != ZIP_EM_NONE) {
            throw unpackError(
                zipPath, QStringLiteral("the entry \"%1\" is protected by a password").arg(name));
        }
        if (zip_compression_method_supported(stat.comp_method, 0) == 0) {
            throw unpackError(
                zipPath, QStringLiteral("the entry \"%1\" uses an unknown compression").arg(name));
        }
        // Written as a subtraction because total never exceeds maxTotal, so the difference cannot
        // wrap, whereas total + stat.size could overflow.
        if (stat.size > maxTotal - total)
            throw unpackError(zipPath, tooLarge);
        total += stat.size;
        // Kept as a double; it is only used for the ratio of the whole archive.
        packedTotal += double(stat.comp_size);
        if (tooTight(double(stat.size), double(stat.comp_size), limits)) {
            throw unpackError(zipPath, QStringLiteral("the entry \"%1\" is packed too tightly "
                                                      "(%2 to 1)")
                                           .arg(name)
                                           .arg(qRound64(double(stat.size) /
                                                         std::max(double(stat.comp_size), 1.0))));
        }
        Entry entry;
        entry.index = index;
        // "docs/" gives a folder with parts ["docs"]; "docs/a.txt" gives a file with parts
        // ["docs", "a.txt"].
        entry.directory = name.endsWith(QLatin1Char('/'));
        entry.parts = (entry.directory ? name.chopped(1) : name).split(QLatin1Char('/'));
        entry.size = stat.size;
        const QString taken = names.add(entry);
        if (!taken.isEmpty()) {
            throw unpackError(
                zipPath,
                QStringLiteral("entries share the name \"%1\" (letter case aside)").arg(taken));
        }
        entries.push_back(std::move(entry));
    }
    // Many entries each under ratioExemptBytes pass one by one, but together they may still exceed
    // the ratio here.
    if (tooTight(double(total), packedTotal, limits)) {
        throw unpackError(zipPath, QStringLiteral("it is packed too tightly (%1 to 1)")
                                       .arg(qRound64(double(total) / std::max(packedTotal, 1.0))));
    }
    return entries;
}

// Refuses entries that would replace something in the target folder or pass through a symbolic
// link there.
void checkTarget(const std::vector<Entry>& entries, const QString& target, const QString& zipPath)
{
    const QFileInfo targetInfo(target);
    // A missing target is accepted and made later by openTarget; a dangling link there is refused.
    if ((targetInfo.exists() || targetInfo.isSymLink()) && !targetInfo.isDir())
        throw unpackError(zipPath, QStringLiteral("\"%1\" is not a folder").arg(target));
    for (const Entry& entry : entries) {
        QString path = target;
        // Each prefix is examined with lstat, so a symbolic link at any level is seen rather than
        // followed.
        for (qsizetype i = 0; i < entry.parts.size(); ++i) {
            path += QLatin1Char('/') + entry.parts[i];
            struct stat status;
            if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
                // Nothing exists at this level, so nothing deeper in this entry's path can exist
                // either.
                if (errno == ENOENT)
                    break;
                throw unpackError(
                    zipPath,
                    QStringLiteral("\"%1\" cannot be examined: %2").arg(path, systemText(errno)));
            }
            if (S_ISLNK(status.st_mode)) {
                throw unpackError(zipPath, QStringLiteral("\"%1\" is a symbolic link").arg(path));
            }
            // Earlier parts, and the last part of a folder entry, may meet an existing folder; the
            // last part of a file entry must meet nothing.
            const bool wantsFolder = i + 1 < entry.parts.size() || entry.directory;
            if (!wantsFolder || !S_ISDIR(status.st_mode))
                throw unpackError(zipPath, QStringLiteral("\"%1\" already exists").arg(path));
        }
    }
}

// Writes the entries below a target folder and removes all it made unless told it is done.
class Unpacker
{
public:
    // The zip handle is borrowed and must outlive the Unpacker.
    Unpacker(zip_t* zip, const QString& zipPath) : mZip(zip), mZipPath(zipPath) {}
    Unpacker(const Unpacker&) = delete;
    Unpacker& operator=(const Unpacker&) = delete;
    ~Unpacker()
    {
        if (!mDone)
            rollBack();
    }

    // Climbs from target to its nearest existing folder, collecting the missing ones, then makes
    // them from the top down. It then opens target as the descriptor from which write() walks
    // down.
    void openTarget(const QString& target)
    {
        QStringList missing;
        // The loop ends at the first existing folder, or at the root, whose parent is itself.
        for (QString path = target; !QFileInfo(path).isDir();) {
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                throw failure(QStringLiteral("\"%1\" is not a folder").arg(path));
            missing.prepend(path);
            const QString parent = QFileInfo(path).path();
            if (parent == path)
                break;
            path = parent;
        }
        for (const QString& path : std::as_const(missing)) {
            // EEXIST is passed over: the folder is there, but it is not recorded, so roll-back
            // leaves it.
            if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
                mFolders.push_back(path);
            else if (errno != EEXIST)
                throw systemFailure(path, errno);
        }
        mTarget.reset(
            ::open(QFile::encodeName(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (mTarget.get() < 0)
            throw systemFailure(target, errno);
    }

    // Writes one entry; gives the path of the file written, or an empty text for a folder.
    QString write(const Entry& entry, const QString& target)
    {
        QString path = target;
        // Duplicated so that stepping down can reset folder without closing mTarget.
        Descriptor folder(::dup(mTarget.get()));
        if (folder.get() < 0)
            throw systemFailure(path, errno);
        // A folder entry creates all its parts; a file entry creates all but its last.
        const qsizetype folderCount = entry.parts.size() - (entry.directory ? 0 : 1);
        for (qsizetype i = 0; i < folderCount; ++i) {
            path += QLatin1Char('/') + entry.parts[i];
            const QByteArray part = QFile::encodeName(entry.parts[i]);
            if (::mkdirat(folder.get(), part.constData(), 0777) == 0)
                mFolders.push_back(path);
            else if (errno != EEXIST)
                throw systemFailure(path, errno);
            // O_NOFOLLOW makes the open fail when the part is a symbolic link, instead of
            // descending through it.
            const int next = ::openat(folder.get(), part.constData(),
                                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // Saved before reset, because closing the previous descriptor may change errno.
            const int error = errno;
            folder.reset(next);
            if (next < 0)
                throw systemFailure(path, error);
        }
        if (entry.directory)
            return {};
        path += QLatin1Char('/') + entry.parts.last();
        const QByteArray name = QFile::encodeName(entry.parts.last());
        // O_CREAT with O_EXCL fails on any existing name, a symbolic link included. The mode 0666
        // is further reduced by the umask.
        Descriptor file(::openat(folder.get(), name.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.get() < 0)
            throw systemFailure(path, errno);
        // Recorded before the copy, so a file left partly written by a failed copy is removed by
        // roll-back.
        mFiles.push_back(path);
        copy(entry, file.get(), path);
        // Checked because a write error may be reported only when the file is closed.
        if (!file.close())
            throw systemFailure(path, errno);
        return path;
    }

    void finish() { mDone = true; }

private:
    struct ZipFileClose {
        void operator()(zip_file_t* file) const { zip_fclose(file); }
    };

    // Streams the entry in 64 KiB chunks, counting the bytes, and fails unless the count ends
    // exactly at entry.size.
    void copy(const Entry& entry, int fd, const QString& path)
    {
        const QString name = entry.parts.join(QLatin1Char('/'));
        std::unique_ptr<zip_file_t, ZipFileClose> source(zip_fopen_index(mZip, entry.index, 0));
        if (!source) {
            throw failure(QStringLiteral("the entry \"%1\" cannot be read: %2")
                              .arg(name, QString::fromUtf8(zip_strerror(mZip))));
        }
        std::vector<char> buffer(1 << 16);
        zip_uint64_t written = 0;
        for (;;) {
            const zip_int64_t count = zip_fread(source.get(), buffer.data(), buffer.size());
            if (count < 0) {
                throw failure(QStringLiteral("the entry \"%1\" cannot be read: %2")
                                  .arg(name, QString::fromUtf8(zip_file_strerror(source.get()))));
            }
            if (count == 0)
                break;
            written += zip_uint64_t(count);
            // Checked before the chunk is written, so no more than the declared size ever reaches
            // the file.
            if (written > entry.size)
                throw failure(
                    QStringLiteral("the entry \"%1\" holds more than it declares").arg(name));
            writeAll(fd, buffer.data(), size_t(count), path);
        }
        if (written < entry.size)
            throw failure(QStringLiteral("the entry \"%1\" holds less than it declares").arg(name));
        // Released from the unique_ptr and closed here so that the result is checked, which the
        // deleter would drop.
        const int closed = zip_fclose(source.release());
        if (closed != 0) {
            throw failure(QStringLiteral("the entry \"%1\" cannot be read: %2")
                              .arg(name, zipErrorText(closed)));
        }
    }

    void writeAll(int fd, const char* data, size_t size, const QString& path)
    {
        // Loops over short writes and retries calls interrupted by a signal.
        while (size > 0) {
            const ssize_t count = ::write(fd, data, size);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                throw systemFailure(path, errno);
            }
            data += count;
            size -= size_t(count);
        }
    }

    // Removes files newest first, then folders in reverse order of creation, so each child goes
    // before its parent. Failures are ignored, and rmdir leaves any folder that is not empty.
    void rollBack()
    {
        for (auto file = mFiles.crbegin(); file != mFiles.crend(); ++file)
            ::unlink(QFile::encodeName(*file).constData());
        for (auto folder = mFolders.crbegin(); folder != mFolders.crend(); ++folder)
            ::rmdir(QFile::encodeName(*folder).constData());
    }

    TMailError failure(const QString& reason) const { return unpackError(mZipPath, reason); }

    TMailError systemFailure(const QString& path, int error) const
    {
        return failure(QStringLiteral("\"%1\" cannot be written: %2").arg(path, systemText(error)));
    }

    zip_t* mZip;
    QString mZipPath;
    Descriptor mTarget;
    std::vector<QString> mFiles;
    // Folders made, the target folder and its missing parents first.
    std::vector<QString> mFolders;
    // Set by finish(); while false, the destructor rolls back.
    bool mDone = false;
};

} // namespace

namespace ZipArchive
{

QString zipPathFor(const QString& firstPath)
{
    // Without a "/", lastIndexOf gives -1 and nameStart 0, so "a.tar.gz" gives "a.Zip" and
    // "report" gives "report.Zip".
    const qsizetype nameStart = firstPath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = firstPath.indexOf(QLatin1Char('.'), nameStart);
    return (dot < 0 ? firstPath : firstPath.left(dot)) + QStringLiteral(".Zip");
}

void build(const QStringList& files, const QString& zipPath)
{
    if (files.isEmpty())
        throw buildError(zipPath, QStringLiteral("there are no files to put into it"));
    // Holds case-folded file names, so "A.txt" and "a.TXT" are refused as a pair.
    QSet<QString> names;
    for (const QString& path : files) {
        const QFileInfo info(path);
        if (!info.isFile()) {
            throw buildError(zipPath,
                             QStringLiteral("\"%1\" does not exist or is not a file").arg(path));
        }
        // Opened only to prove the file is readable; it closes at the end of the iteration.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw buildError(
                zipPath, QStringLiteral("\"%1\" cannot be read: %2").arg(path, file.errorString()));
        }
        // Only the file name is compared, because entries are stored without folders.
        const QString key = info.fileName().toCaseFolded();
        if (names.contains(key)) {
            throw buildError(zipPath, QStringLiteral("two of its files are named \"%1\" "
                                                     "(letter case aside)")
                                          .arg(info.fileName()));
        }
        names.insert(key);
    }

    // libzip writes the archive to a temporary file beside zipPath and renames it over zipPath
    // only when it is complete; on failure it removes the temporary file.
    int code = 0;
    // ZIP_TRUNCATE makes libzip ignore whatever zipPath already holds.
    ZipHandle zip(
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!zip)
        throw buildError(zipPath, zipErrorText(code));
    for (const QString& path : files) {
        const QString reason = QStringLiteral("\"%1\" cannot be added: %2");
        // The length -1 takes the file to its end.
        zip_source_t* source =
            zip_source_file(zip.get(), QFile::encodeName(path).constData(), 0, -1);
        if (source == nullptr)
            throw buildError(zipPath, reason.arg(path, QString::fromUtf8(zip_strerror(zip.get()))));
        const zip_int64_t index = zip_file_add(
            zip.get(), QFileInfo(path).fileName().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // On failure the source still belongs to the caller and is freed here; on success the
        // archive owns it.
        if (index < 0) {
            zip_source_free(source);
            throw buildError(zipPath, reason.arg(path, QString::fromUtf8(zip_strerror(zip.get()))));
        }
        if (zip_set_file_compression(zip.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
            throw buildError(zipPath, reason.arg(path, QString::fromUtf8(zip_strerror(zip.get()))));
    }
    // On failure the handle stays open, so zip_strerror can still be asked, and ZipHandle then
    // discards it.
    if (zip_close(zip.get()) != 0)
        throw buildError(zipPath, QString::fromUtf8(zip_strerror(zip.get())));
    // zip_close has freed the handle, so it must not reach zip_discard.
    zip.release();
}

QStringList unpack(const QString& zipPath, const QString& targetFolder, const Limits& limits)
{
    int code = 0;
    ZipHandle zip(
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!zip) {
        // With ZIP_CHECKCONS libzip refuses names that repeat exactly; other clashes are found
        // by checkedEntries.
        throw unpackError(zipPath, code == ZIP_ER_EXISTS ? QStringLiteral("entries share a name")
                                                         : zipErrorText(code));
    }
    const std::vector<Entry> entries = checkedEntries(zip.get(), zipPath, limits);
    // Made absolute and clean, so the paths built from it are absolute and openTarget's climb ends
    // at the root.
    const QString target = QDir::cleanPath(QDir(targetFolder).absolutePath());
    checkTarget(entries, target, zipPath);

    // Any exception from here on runs the Unpacker's destructor, which removes everything it made.
    Unpacker unpacker(zip.get(), zipPath);
    unpacker.openTarget(target);
    QStringList written;
    for (const Entry& entry : entries) {
        const QString path = unpacker.write(entry, target);
        if (!path.isEmpty())
            written.append(path);
    }
    // Called only after every entry is written, so the destructor keeps them.
    unpacker.finish();
    return written;
}

} // namespace ZipArchive
