/*
 * Tests copyFileReplacing and moveFileReplacing, each of which takes a source path, a target path
 * and a QString pointer for an error message, and returns whether it succeeded. A large patterned
 * copy checks that an existing target is replaced byte for byte. A data-driven case runs the same
 * failing inputs through both functions and checks that the source survives and no stray file
 * appears. The move cases cover a change of folder and name and, when the machine has a second
 * writable file system, a move onto it.
 */
#include "browse/FileTransfer.h"

#include "common/FinishesWithin.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace
{

// QVERIFY and QCOMPARE return only from this helper on failure, so the calling test keeps running
// and the failure shows up again in its later comparisons.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A marker that no test writes stands in for an unreadable file, so such a file never compares
    // equal to expected contents, not even empty ones.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A temporary folder on another file system than `other`, when the machine has one.
QString folderOnAnotherDevice(const QString& other)
{
    struct stat first {
    };
    struct stat second {
    };
    // Without a device number for `other` there is nothing to compare, so the empty result makes
    // the caller skip.
    if (::stat(QFile::encodeName(other).constData(), &first) != 0)
        return {};
    // Candidates are tried in order, and the first that exists, has a different st_dev from
    // `other` and is writable is returned.
    for (const char* candidate : {"/dev/shm", "/run", "/var/tmp"}) {
        if (::stat(candidate, &second) == 0 && second.st_dev != first.st_dev &&
            QFileInfo(QLatin1String(candidate)).isWritable())
            return QLatin1String(candidate);
    }
    // Empty means no candidate qualified, which moveAcrossFileSystems treats as a reason to skip.
    return {};
}

} // namespace

// Copies and moves that replace their target only when they succeed, and never a file by itself.
class TstFileTransfer : public QObject
{
    Q_OBJECT

private slots:
    void copyReplacesTheTargetByteForByte()
    {
        QTemporaryDir dir;
        // Three mebibytes plus 17 bytes is not a round block size, and char(i * 7) gives a varying
        // pattern (byte 1 is 7, byte 37 is 259 truncated to 3), so a dropped, repeated or shifted
        // block changes the comparison.
        QByteArray big(3 * 1024 * 1024 + 17, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7);
        writeFile(dir.filePath("source.wav"), big);
        // The target already exists with other contents, so the test proves replacement rather
        // than plain creation.
        writeFile(dir.filePath("target.wav"), "old");
        QString error;
        QVERIFY2(copyFileReplacing(dir.filePath("source.wav"), dir.filePath("target.wav"), &error),
                 qPrintable(error));
        QCOMPARE(readFile(dir.filePath("target.wav")), big);
        // A copy must leave its source as it was.
        QCOMPARE(readFile(dir.filePath("source.wav")), big);
    }

    // Each row runs the whole failure sequence once, through copy or through move.
    void failuresKeepEverything_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("copy") << false;
        QTest::newRow("move") << true;
    }

    void failuresKeepEverything()
    {
        QFETCH(bool, move);
        QTemporaryDir dir;
        writeFile(dir.filePath("a.txt"), "keep me");
        const auto transfer = [move](const QString& from, const QString& to, QString* error) {
            return move ? moveFileReplacing(from, to, error) : copyFileReplacing(from, to, error);
        };
        QString error;
        // Onto itself, also through another spelling of the path.
        QVERIFY(!transfer(dir.filePath("a.txt"), dir.filePath("./a.txt"), &error));
        // Every refusal must come with a message as well as a false result.
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(dir.filePath("a.txt")), QByteArray("keep me"));
        // A missing source, and a target in a folder that does not exist.
        QVERIFY(!transfer(dir.filePath("missing.txt"), dir.filePath("b.txt"), &error));
        QVERIFY(!transfer(dir.filePath("a.txt"), dir.filePath("no/such/b.txt"), &error));
        QCOMPARE(readFile(dir.filePath("a.txt")), QByteArray("keep me"));
        // Listing hidden entries too shows that no temporary or partial file was left behind by
        // the refused transfers.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.txt"}));
        // A FIFO is no file to copy: it is refused at once and left where it is.
        const QString fifo = makeTestFifo(dir, QStringLiteral("pipe.mp3"));
        const QString target = dir.filePath("c.mp3");
        error.clear();
        // Opening a FIFO for reading blocks until a writer appears, so the call runs under
        // finishesWithin with a five-second limit and must still report failure.
        QVERIFY(!finishesWithin(std::chrono::seconds(5), [&transfer, fifo, target, &error] {
            return transfer(fifo, target, &error);
        }));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(fifo).exists());
        QVERIFY(!QFileInfo::exists(target));
    }

    void moveChangesNameAndFolder()
    {
        QTemporaryDir dir;
        // The target lies in a subfolder under another name, so the move changes both at once.
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        writeFile(dir.filePath("a.jpg"), "picture");
        writeFile(dir.filePath("sub/b.jpg"), "replaced");
        QString error;
        QVERIFY(moveFileReplacing(dir.filePath("a.jpg"), dir.filePath("sub/b.jpg"), &error));
        QVERIFY(!QFile::exists(dir.filePath("a.jpg")));
        QCOMPARE(readFile(dir.filePath("sub/b.jpg")), QByteArray("picture"));
    }

    void moveAcrossFileSystems()
    {
        QTemporaryDir dir;
        // An empty string from the helper means no second file system qualified.
        const QString otherRoot = folderOnAnotherDevice(dir.path());
        if (otherRoot.isEmpty())
            QSKIP("no second writable file system on this machine");
        // QTemporaryDir replaces the trailing XXXXXX with a unique suffix under the other root.
        QTemporaryDir other(otherRoot + QStringLiteral("/vvi-XXXXXX"));
        QVERIFY(other.isValid());
        writeFile(dir.filePath("clip.avi"), "frames");
        QString error;
        // Between devices a plain rename(2) fails with EXDEV, so this move has to succeed some
        // other way.
        QVERIFY2(moveFileReplacing(dir.filePath("clip.avi"), other.filePath("clip.avi"), &error),
                 qPrintable(error));
        QVERIFY(!QFile::exists(dir.filePath("clip.avi")));
        QCOMPARE(readFile(other.filePath("clip.avi")), QByteArray("frames"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets needed.
QTEST_GUILESS_MAIN(TstFileTransfer)
#include "tst_filetransfer.moc"
