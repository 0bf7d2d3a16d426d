/*
 * Tests backup and restore of the four organizer store files: a list file and an item file each
 * for play lists and albums. The backup set is named after one chosen file. init empties the
 * program folder and creates its BackUpOrganizer subfolder before each test. Tests write versions
 * of the files whose lines carry a version word, so comparing bytes shows which copy a file came
 * from. Backup and restore return futures read with result(). copyOrganizerFiles is also called
 * directly, so that permission changes made on this thread apply to the copy.
 */
#include "organizer/OrganizerBackup.h"
#include "organizer/OrganizerFiles.h"
#include "organizer/OrganizerStorage.h"

#include "OrganizerFixtures.h"
#include "common/WithoutFileAccessOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace
{

// The four organizer files, in the order of a backup set.
QStringList organizerPaths(const QString& folder)
{
    // backupPaths uses the same order, so store[i] and set[i] always name the same piece, and
    // storeContents(i, ...) matches both.
    const TOrganizerFilePair playLists = playListFiles(folder);
    const TOrganizerFilePair albums = albumFiles(folder);
    return {playLists.listFile, playLists.itemFile, albums.listFile, albums.itemFile};
}

QStringList backupPaths(const QString& chosen)
{
    const TOrganizerBackupNames names = organizerBackupNames(chosen);
    return {names.playLists, names.playListItems, names.albums, names.albumItems};
}

// Contents that tell the four files apart.
QByteArray storeContents(int piece, const char* version)
{
    // %1 receives the version word, and the index matches the order of organizerPaths. For
    // example, storeContents(2, "second") gives "Family|@| |@|second|@|A" followed by CR LF.
    static const char* const lines[] = {
        "Trips|@| |@|%1|@|V\r\n",
        "Trips|@|a.avi|@|/v/a.avi|@|%1|@|V\r\n",
        "Family|@| |@|%1|@|A\r\n",
        "Family|@|p.jpg|@|/p/p.jpg|@|%1|@|A\r\n",
    };
    return QString::fromLatin1(lines[piece]).arg(QLatin1String(version)).toUtf8();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failure marks the test failed and returns from this helper only.
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
             qPrintable(path));
}

void writeVersion(const QStringList& paths, const char* version)
{
    for (int piece = 0; piece < paths.size(); ++piece)
        writeBytes(paths[piece], storeContents(piece, version));
}

QList<QByteArray> contentsOf(const QStringList& paths)
{
    QList<QByteArray> contents;
    for (const QString& path : paths)
        contents << fileBytes(path);
    return contents;
}

} // namespace

class TstOrganizerBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    QString mProgram;
    QString mSet;

private slots:
    void init()
    {
        QVERIFY(mDir.isValid());
        mProgram = mDir.filePath(QStringLiteral("program"));
        QDir(mProgram).removeRecursively();
        QVERIFY(QDir().mkpath(mProgram + QLatin1String("/BackUpOrganizer")));
        mSet = mProgram + QLatin1String("/BackUpOrganizer/Monday.Poz");
    }

    void namesOfASet_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("names");
        // The chosen name is the first file of the set. The other three drop the last four
        // characters of the file name and add D.Poz, 2.Poz and D2.Poz. For example, "Monday.Poz"
        // loses ".Poz", "Monday.text" loses "text" and "Mondays" loses "days". A name of three
        // characters, such as "a.b", becomes empty but keeps its folder.
        QTest::newRow(".Poz") << "/b/Monday.Poz"
                              << QStringList{"/b/Monday.Poz", "/b/MondayD.Poz", "/b/Monday2.Poz",
                                             "/b/MondayD2.Poz"};
        QTest::newRow("lower-case .poz")
            << "/b/set.poz"
            << QStringList{"/b/set.poz", "/b/setD.Poz", "/b/set2.Poz", "/b/setD2.Poz"};
        QTest::newRow("other extension loses four characters")
            << "/b/Monday.text"
            << QStringList{"/b/Monday.text", "/b/Monday.D.Poz", "/b/Monday.2.Poz",
                           "/b/Monday.D2.Poz"};
        QTest::newRow("no extension loses four characters")
            << "/b/Mondays"
            << QStringList{"/b/Mondays", "/b/MonD.Poz", "/b/Mon2.Poz", "/b/MonD2.Poz"};
        QTest::newRow("short name keeps its folder")
            << "/b/a.b" << QStringList{"/b/a.b", "/b/D.Poz", "/b/2.Poz", "/b/D2.Poz"};
    }

    void namesOfASet()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, names);
        QCOMPARE(backupPaths(chosen), names);
    }

    void backupAndRestoreGiveTheSameBytes()
    {
        const QStringList store = organizerPaths(mProgram);
        writeVersion(store, "first");
        const QList<QByteArray> original = contentsOf(store);

        // The backup copies each store file onto its set name and reports the targets, in set
        // order, as copied.
        const TOrganizerCopyResult backup = backupOrganizer(mProgram, mSet).result();
        QCOMPARE(backup.failures, QStringList());
        QCOMPARE(backup.copied, backupPaths(mSet));
        QCOMPARE(contentsOf(backupPaths(mSet)), original);

        // The store is overwritten with "second" and the album item file is deleted. Restoring
        // play lists then replaces only the first two files, and the album list keeps "second".
        // Restoring albums afterwards brings back all four original contents, including the
        // deleted file.
        writeVersion(store, "second");
        QVERIFY(QFile::remove(store[3]));
        const TOrganizerCopyResult playLists = restoreOrganizerPlayLists(mProgram, mSet).result();
        QCOMPARE(playLists.copied, store.mid(0, 2));
        QCOMPARE(contentsOf(store.mid(0, 2)), original.mid(0, 2));
        QCOMPARE(fileBytes(store[2]), storeContents(2, "second"));
        const TOrganizerCopyResult albums = restoreOrganizerAlbums(mProgram, mSet).result();
        QCOMPARE(albums.failures, QStringList());
        QCOMPARE(contentsOf(store), original);
    }

    void missingPiecesAreSkipped()
    {
        // A set of which only the first file exists replaces the play list file alone.
        const QStringList store = organizerPaths(mProgram);
        writeVersion(store, "current");
        QVERIFY(QFile::remove(store[3]));
        // Only the set's first file exists. The three absent pieces are neither copied nor
        // reported as failures, and the store files they would replace stay as they were.
        writeBytes(mSet, storeContents(0, "saved"));

        const TOrganizerCopyResult playLists = restoreOrganizerPlayLists(mProgram, mSet).result();
        const TOrganizerCopyResult albums = restoreOrganizerAlbums(mProgram, mSet).result();
        QCOMPARE(playLists.copied, QStringList{store[0]});
        QCOMPARE(playLists.failures + albums.failures + albums.copied, QStringList());
        QCOMPARE(fileBytes(store[0]), storeContents(0, "saved"));
        QCOMPARE(fileBytes(store[1]), storeContents(1, "current"));
        QCOMPARE(fileBytes(store[2]), storeContents(2, "current"));
        QVERIFY(!QFile::exists(store[3]));
    }

    void aFailedCopyKeepsTheOldFileWhole_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("source is a folder") << "folder";
        QTest::newRow("source cannot be read") << "unreadable";
        QTest::newRow("target folder is read-only") << "readOnlyFolder";
    }

    void aFailedCopyKeepsTheOldFileWhole()
    {
        QFETCH(QString, how);
        const QStringList store = organizerPaths(mProgram);
        const QStringList set = backupPaths(mSet);
        writeVersion(set, "old backup");
        writeVersion(store, "now");
        // When the override is not active, the permission changes below would not stop this
        // process from reading and writing, so those rows are skipped.
        WithoutFileAccessOverride noOverride;
        // Three ways to make a copy fail. "folder" puts a directory where the play list item file
        // was. "unreadable" leaves that file writable by its owner only. Otherwise the set folder
        // becomes read and execute only.
        if (how == QLatin1String("folder")) {
            QVERIFY(QFile::remove(store[1]));
            QVERIFY(QDir().mkdir(store[1]));
        } else if (how == QLatin1String("unreadable")) {
            QVERIFY(QFile::setPermissions(store[1], QFileDevice::WriteOwner));
        } else {
            QVERIFY(QFile::setPermissions(QFileInfo(mSet).path(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const bool needsPermissions = how != QLatin1String("folder");
        if (needsPermissions && !noOverride.active())
            QSKIP("Cannot take away root's power to read and write any file");

        // On this thread: the powers taken away are this thread's.
        QList<TOrganizerCopy> copies;
        for (int piece = 0; piece < 4; ++piece)
            copies.append({store[piece], set[piece]});
        const TOrganizerCopyResult result = copyOrganizerFiles(copies);
        // Permissions are restored before any check, so a failing compare cannot return early and
        // leave them taken away.
        QFile::setPermissions(QFileInfo(mSet).path(), QFile::permissions(mProgram));
        QFile::setPermissions(store[1], QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        if (how == QLatin1String("readOnlyFolder")) {
            // With a read-only set folder all four copies fail and each old backup keeps its
            // bytes. Otherwise only piece 1 fails: its message names both paths with native
            // separators, and the other three are copied.
            QCOMPARE(result.failures.size(), 4);
            for (int piece = 0; piece < 4; ++piece)
                QCOMPARE(fileBytes(set[piece]), storeContents(piece, "old backup"));
        } else {
            QCOMPARE(result.failures.size(), 1);
            QVERIFY2(result.failures[0].contains(QDir::toNativeSeparators(store[1])) &&
                         result.failures[0].contains(QDir::toNativeSeparators(set[1])),
                     qPrintable(result.failures[0]));
            QCOMPARE(fileBytes(set[1]), storeContents(1, "old backup"));
            QCOMPARE(result.copied, (QStringList{set[0], set[2], set[3]}));
        }
        // No temporary file of a failed write stays beside the set.
        QCOMPARE(QDir(QFileInfo(mSet).path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    void aLoadAskedForAfterARestoreReadsTheRestoredFiles()
    {
        const QStringList set = backupPaths(mSet);
        writeVersion(set, "restored");
        // Nothing is waited for before the load is asked for.
        restoreOrganizerPlayLists(mProgram, mSet);
        restoreOrganizerAlbums(mProgram, mSet);
        const QFuture<TOrganizerLoaded> load =
            loadOrganizer(organizeTabShape(), {playListFiles(mProgram), albumFiles(mProgram)});
        // Waiting on the load itself would run it at once on this thread, ahead of the copies.
        waitForOrganizerWrites();
        // Captions join name and description, so "restored" here proves the load read the restored
        // files and not an empty store.
        const TOrganizerLoaded loaded = load.result();
        QCOMPARE(loaded.tree.categories[0].lists.value(0).caption,
                 QStringLiteral("Trips - restored"));
        QCOMPARE(loaded.tree.categories[2].lists.value(0).items.value(0).caption,
                 QStringLiteral("p.jpg - restored"));
    }
};

QTEST_GUILESS_MAIN(TstOrganizerBackup)
#include "tst_organizerbackup.moc"
