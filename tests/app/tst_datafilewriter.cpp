/*
 * Tests writeDataFile, encodeDataLines and the cleanup of leftovers from earlier runs, using real
 * files in temporary folders. Each writer test checks both the target and the folder around it.
 * snapshot captures every entry with its bytes, so a stray temporary or a changed neighbour shows
 * up as a map difference. The rows fix several rules: a replaced file keeps its mode and owner, a
 * symbolic link is written through only to a regular file, and fifos and other non-files are
 * refused. Any failure leaves the folder as it was. The last two tests cover
 * removeAbandonedWriteTemporaries, and removeAbandonedTempFolders together with TRunTempFolder.
 */
#include "base/DataFileWriter.h"

#include "base/AbandonedFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace
{

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY2 and QCOMPARE here return from this helper only; the failure is still recorded for
    // the running test.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives a marker instead of empty bytes, so it cannot pass for an empty
    // file in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry below `root`, hidden ones included: relative path -> contents ("<dir>" for folders).
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> entries;
    // Hidden and System entries are included so dot-named temporaries, fifos and links show up;
    // QMap keeps entries sorted by path, so two snapshots compare entry by entry.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        entries.insert(QDir(root).relativeFilePath(path),
                       info.isDir() ? QByteArray("<dir>") : readBytes(path));
    }
    return entries;
}

QByteArray bigContents()
{
    QByteArray bytes;
    // Appends numbered lines until the size reaches 3 MiB, far past the 4096-byte limit set in
    // failureKeepsPreviousFile.
    for (int i = 0; bytes.size() < 3 * 1024 * 1024; ++i)
        bytes += QByteArray::number(i) + "\r\n";
    return bytes;
}

// Lowers the file size limit of the process for its lifetime, with SIGXFSZ ignored so that a
// write past the limit fails with EFBIG instead of killing the test.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ is ignored before the limit drops, so no write between the two steps can meet
        // the signal's default action.
        mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        mActive = ::getrlimit(RLIMIT_FSIZE, &mPrevious) == 0;
        rlimit lowered = mPrevious;
        lowered.rlim_cur = bytes;
        // mActive ends true only if both getrlimit and setrlimit succeeded; the destructor
        // restores the limit only then, but always restores the handler.
        mActive = mActive && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        if (mActive)
            ::setrlimit(RLIMIT_FSIZE, &mPrevious);
        std::signal(SIGXFSZ, mPreviousHandler);
    }
    // Copying is deleted so the old limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return mActive; }

private:
    rlimit mPrevious{};
    bool mActive = false;
    void (*mPreviousHandler)(int) = SIG_DFL;
};

enum class Failure { WritePastSizeLimit, FolderIsAFile, TargetIsAFolder, FolderMissing };

// What a symbolic link that the writer must not replace points to.
enum class LinkTarget { Fifo, CharacterDevice, Folder, Nothing };

// The uid and gid that keepsOwnerOfReplacedFile gives the file, so it belongs to someone other
// than the root test process.
constexpr uid_t kNobody = 65534;

} // namespace

class TestDataFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesAndReplaces_data();
    void writesAndReplaces();
    void keepsPermissionsOfReplacedFile();
    void replacesTargetOfSymbolicLink();
    void keepsOwnerOfReplacedFile();
    void refusesLinkToAnythingButARegularFile_data();
    void refusesLinkToAnythingButARegularFile();
    void refusesToReplaceAFifo();
    void failureKeepsPreviousFile_data();
    void failureKeepsPreviousFile();
    void encodesLines_data();
    void encodesLines();
    void removesOnlyAbandonedWriteTemporaries();
    void removesOnlyTempFoldersOfEndedRuns();
};

void TestDataFileWriter::writesAndReplaces_data()
{
    QTest::addColumn<bool>("hasPrevious");
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("new file") << false << QByteArray() << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("new empty file") << false << QByteArray() << QByteArray();
    QTest::newRow("longer by shorter")
        << true << QByteArray("a much longer old text\r\n") << QByteArray("new\r\n");
    QTest::newRow("shorter by longer") << true << QByteArray("x") << QByteArray("longer new text");
    QTest::newRow("by empty") << true << QByteArray("old\r\n") << QByteArray();
    QTest::newRow("several megabytes") << true << QByteArray("old\r\n") << bigContents();
}

void TestDataFileWriter::writesAndReplaces()
{
    QFETCH(bool, hasPrevious);
    QFETCH(QByteArray, previous);
    QFETCH(QByteArray, contents);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(QStringLiteral("Data.Ini"));
    if (hasPrevious)
        writeBytes(path, previous);

    // Starts non-empty, so success must clear it.
    QString error = QStringLiteral("stale");
    QVERIFY(writeDataFile(path, contents, &error));
    QVERIFY(error.isEmpty());
    // Exactly one entry: no temporary may remain beside the file, and the previous contents must
    // be fully replaced whatever their length.
    QCOMPARE(snapshot(sandbox.path()), (QMap<QString, QByteArray>{{"Data.Ini", contents}}));
}

void TestDataFileWriter::keepsPermissionsOfReplacedFile()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(QStringLiteral("Data.Ini"));
    writeBytes(path, "old");
    // The mode is set explicitly so the check shows the writer carries it over rather than
    // choosing its own.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);

    QVERIFY(writeDataFile(path, "new"));

    struct stat info {
    };
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    QCOMPARE(readBytes(path), QByteArray("new"));
}

void TestDataFileWriter::replacesTargetOfSymbolicLink()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(QDir(sandbox.path()).mkdir(QStringLiteral("real")));
    const QString target = sandbox.filePath(QStringLiteral("real/Data.Ini"));
    const QString link = sandbox.filePath(QStringLiteral("Data.Ini"));
    writeBytes(target, "old");
    QVERIFY(QFile::link(target, link));

    QVERIFY(writeDataFile(link, "new"));

    // The link itself stays a link; only its target gets the new contents.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), QByteArray("new"));
    // real holds only Data.Ini, so no temporary is left next to the target.
    QCOMPARE(QDir(sandbox.filePath(QStringLiteral("real")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Data.Ini")});
}

void TestDataFileWriter::keepsOwnerOfReplacedFile()
{
    if (::geteuid() != 0)
        QSKIP("Only root can give a file to another user");
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(QStringLiteral("Data.Ini"));
    writeBytes(path, "old");
    const QByteArray name = QFile::encodeName(path);
    // The owner differs from the root test process, so the replacement keeps it only if the writer
    // carries the owner over.
    QVERIFY(::chown(name.constData(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(name.constData(), 0640) == 0);

    QString error;
    QVERIFY2(writeDataFile(path, "new", &error), qPrintable(error));

    struct stat info {
    };
    QVERIFY(::stat(name.constData(), &info) == 0);
    QCOMPARE(info.st_uid, kNobody);
    QCOMPARE(info.st_gid, gid_t(kNobody));
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    QCOMPARE(readBytes(path), QByteArray("new"));
}

void TestDataFileWriter::refusesLinkToAnythingButARegularFile_data()
{
    QTest::addColumn<LinkTarget>("target");

    QTest::newRow("fifo") << LinkTarget::Fifo;
    QTest::newRow("character device") << LinkTarget::CharacterDevice;
    QTest::newRow("folder") << LinkTarget::Folder;
    QTest::newRow("dangling link") << LinkTarget::Nothing;
}

void TestDataFileWriter::refusesLinkToAnythingButARegularFile()
{
    QFETCH(LinkTarget, target);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString targetPath = sandbox.filePath(QStringLiteral("Target"));
    const QByteArray targetName = QFile::encodeName(targetPath);
    switch (target) {
    case LinkTarget::Fifo:
        QVERIFY(::mkfifo(targetName.constData(), 0600) == 0);
        break;
    case LinkTarget::CharacterDevice:
        // The same device numbers as /dev/null, made in the sandbox.
        if (::mknod(targetName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("Cannot make a device node here");
        break;
    case LinkTarget::Folder:
        QVERIFY(QDir(sandbox.path()).mkdir(QStringLiteral("Target")));
        break;
    case LinkTarget::Nothing:
        break;
    }
    const QString link = sandbox.filePath(QStringLiteral("Data.Ini"));
    QVERIFY(QFile::link(targetPath, link));
    struct stat before {
    };
    // lstat describes the target entry itself; for the dangling link it records that nothing
    // exists there.
    const bool targetExists = ::lstat(targetName.constData(), &before) == 0;

    QString error;
    QVERIFY(!writeDataFile(link, "new", &error));

    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(link).isSymLink());
    struct stat after {
    };
    // The target must be unchanged in existence, mode, inode and device numbers, so it was neither
    // replaced nor, for the dangling link, created.
    QCOMPARE(::lstat(targetName.constData(), &after) == 0, targetExists);
    if (targetExists) {
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
    }
    // Only the link and its target may be in the folder, so no temporary is left behind.
    QStringList expected{QStringLiteral("Data.Ini")};
    if (targetExists)
        expected << QStringLiteral("Target");
    QCOMPARE(QDir(sandbox.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             expected);
}

void TestDataFileWriter::refusesToReplaceAFifo()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(QStringLiteral("Data.Ini"));
    // A fifo at the path itself, not behind a link, must be refused as well.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);

    QString error;
    QVERIFY(!writeDataFile(path, "new", &error));

    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path).exists());
    QVERIFY(!QFileInfo(path).isFile());
}

void TestDataFileWriter::failureKeepsPreviousFile_data()
{
    QTest::addColumn<Failure>("failure");

    QTest::newRow("write stops at the file size limit") << Failure::WritePastSizeLimit;
    QTest::newRow("folder is a regular file") << Failure::FolderIsAFile;
    QTest::newRow("target is a non-empty folder") << Failure::TargetIsAFolder;
    QTest::newRow("folder does not exist") << Failure::FolderMissing;
}

void TestDataFileWriter::failureKeepsPreviousFile()
{
    QFETCH(Failure, failure);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    // Not const: two cases move the target below a folder that is unusable.
    QString path = sandbox.filePath(QStringLiteral("Data.Ini"));
    switch (failure) {
    case Failure::WritePastSizeLimit:
        writeBytes(path, "previous contents\r\n");
        break;
    case Failure::FolderIsAFile:
        writeBytes(sandbox.filePath(QStringLiteral("Plain")), "a plain file");
        path = sandbox.filePath(QStringLiteral("Plain/Data.Ini"));
        break;
    case Failure::TargetIsAFolder:
        QVERIFY(QDir(sandbox.path()).mkdir(QStringLiteral("Data.Ini")));
        writeBytes(sandbox.filePath(QStringLiteral("Data.Ini/inside.txt")), "inside");
        break;
    case Failure::FolderMissing:
        path = sandbox.filePath(QStringLiteral("Missing/Data.Ini"));
        break;
    }
    // Taken once the fixture is in place; after the failed write the folder must match it exactly,
    // so neither the target nor any temporary may change or linger.
    const QMap<QString, QByteArray> before = snapshot(sandbox.path());

    QString error;
    bool written = true;
    if (failure == Failure::WritePastSizeLimit) {
        // The limit applies only inside this block, around the one write, and is undone before the
        // second snapshot.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        // The previous contents are 19 bytes and the new ones over 3 MiB, so the write must cross
        // the 4096-byte limit.
        written = writeDataFile(path, bigContents(), &error);
    } else {
        written = writeDataFile(path, "new contents\r\n", &error);
    }

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(snapshot(sandbox.path()), before);
}

void TestDataFileWriter::encodesLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no lines") << QStringList() << QByteArray();
    // Every line, empty or last, ends with CR LF; no lines give no bytes.
    QTest::newRow("one empty line") << QStringList{QString()} << QByteArray("\r\n");
    QTest::newRow("ascii") << QStringList{"8", "-600", ""} << QByteArray("8\r\n-600\r\n\r\n");
    QTest::newRow("non-ascii as UTF-8")
        << QStringList{QStringLiteral("Café €"), QStringLiteral("日本")}
        << QByteArray("Caf\xc3\xa9 \xe2\x82\xac\r\n\xe6\x97\xa5\xe6\x9c\xac\r\n");
    // Each CR and each LF inside a line becomes one blank, so "c\r\nd" gives "c  d" with two
    // blanks.
    QTest::newRow("line breaks inside a line become blanks")
        << QStringList{"a\nb", "c\r\nd"} << QByteArray("a b\r\nc  d\r\n");
}

void TestDataFileWriter::encodesLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);

    QCOMPARE(encodeDataLines(lines), bytes);
}

// Sets the last change of `path` to `seconds` ago.
void age(const QString& path, int seconds)
{
    // Access and modification times are both set to the same moment.
    const time_t then = time(nullptr) - seconds;
    const utimbuf times{then, then};
    QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
}

void TestDataFileWriter::removesOnlyAbandonedWriteTemporaries()
{
    QTemporaryDir sandbox;
    const auto path = [&sandbox](const char* name) {
        return sandbox.filePath(name);
    };
    // Every file is aged an hour, so the name, a mark or a recent change is what keeps one;
    // History.Ini, notes.tmp and .History.Ini.UPPER.tmp are expected to stay for their names
    // alone.
    const QStringList names = {
        ".History.Ini.3k2j9x0aq1.tmp", ".Options.INI.zz81.tmp", ".Colors.Ini.b7.tmp",
        ".FldrList.Ini.q1.tmp",        "History.Ini",           "notes.tmp",
        ".History.Ini.UPPER.tmp"};
    for (const QString& name : names) {
        writeBytes(sandbox.filePath(name), "x");
        age(sandbox.filePath(name), 3600);
    }
    // A write going on in another run holds its mark; one that has just begun may not hold it
    // yet.
    const int otherRun =
        ::open(QFile::encodeName(path(".Options.INI.zz81.tmp")).constData(), O_RDONLY);
    QVERIFY(otherRun >= 0);
    // A mark held through a descriptor of this process stands for another run writing that file,
    // so the file must stay.
    QVERIFY(markInUse(otherRun));
    // Just changed and unmarked: .Colors.Ini.b7.tmp is expected to stay.
    age(path(".Colors.Ini.b7.tmp"), 0);
    // A symbolic link named like a temporary must not be removed.
    QVERIFY(::symlink("History.Ini", QFile::encodeName(path(".Link.Ini.a1.tmp")).constData()) == 0);

    // otherRun stays open until this returns, so its mark holds through the whole removal.
    const QStringList removed = removeAbandonedWriteTemporaries(sandbox.path());
    ::close(otherRun);

    QStringList expected{path(".History.Ini.3k2j9x0aq1.tmp"), path(".FldrList.Ini.q1.tmp")};
    expected.sort();
    // Sorted copies, since the order of removal is not part of what is tested.
    QStringList sorted = removed;
    sorted.sort();
    QCOMPARE(sorted, expected);
    for (const QString& name : names)
        QCOMPARE(QFile::exists(sandbox.filePath(name)), !removed.contains(sandbox.filePath(name)));
    QVERIFY(QFileInfo(path(".Link.Ini.a1.tmp")).isSymLink());
}

void TestDataFileWriter::removesOnlyTempFoldersOfEndedRuns()
{
    QTemporaryDir sandbox;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    // The run folders are expected under TMPDIR, here the sandbox.
    qputenv("TMPDIR", QFile::encodeName(sandbox.path()));

    // A run killed while it used its folder: the child never runs its destructors.
    int channel[2];
    // The child sends its folder's path through the pipe, since the parent cannot learn it
    // otherwise once the child exits.
    QVERIFY(::pipe(channel) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        TRunTempFolder killed(QStringLiteral("magick"));
        const QByteArray name = QFile::encodeName(killed.path());
        QFile(killed.path() + QStringLiteral("/picture")).open(QIODevice::WriteOnly);
        const bool sent = ::write(channel[1], name.constData(), size_t(name.size())) > 0;
        ::_exit(killed.isValid() && sent ? 0 : 1);
    }
    ::close(channel[1]);
    char name[4096] = {};
    // Reading at most sizeof name - 1 bytes into the zeroed buffer keeps the path zero-terminated
    // for decodeName.
    const ssize_t length = ::read(channel[0], name, sizeof name - 1);
    ::close(channel[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Exit status 0 means the folder was valid and the path was sent.
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0 && length > 0);
    const QString killedFolder = QFile::decodeName(name);
    QVERIFY(QFileInfo::exists(killedFolder + QStringLiteral("/picture")));
    // A mark made moments ago may be one that is not locked yet.
    QCOMPARE(removeAbandonedTempFolders(), QStringList());
    // Aging the mark ten seconds makes the killed run's folder removable on the next call.
    age(killedFolder + QStringLiteral("/.in-use"), 10);

    // A folder this process holds; it must survive the removal.
    const TRunTempFolder running(QStringLiteral("magick"));
    QVERIFY(running.isValid());
    QVERIFY(QDir(sandbox.path()).mkdir(QStringLiteral("vvi-other-abcdef"))); // never marked
    // A second unmarked folder, named unlike the others, which must stay as well.
    QVERIFY(QDir(sandbox.path()).mkdir(QStringLiteral("mine")));

    const QStringList removed = removeAbandonedTempFolders();
    // TMPDIR is restored before the checks, so a failing check does not leave it pointing at the
    // sandbox.
    qputenv("TMPDIR", previousTemp);

    // Only the killed run's folder is removed, and the list names it by the path the child
    // reported.
    QCOMPARE(removed, QStringList{killedFolder});
    QVERIFY(!QFileInfo::exists(killedFolder));
    QVERIFY(QFileInfo(running.path()).isDir());
    QVERIFY(QFileInfo(sandbox.filePath(QStringLiteral("vvi-other-abcdef"))).isDir());
    QVERIFY(QFileInfo(sandbox.filePath(QStringLiteral("mine"))).isDir());
}

QTEST_GUILESS_MAIN(TestDataFileWriter)
#include "tst_datafilewriter.moc"
