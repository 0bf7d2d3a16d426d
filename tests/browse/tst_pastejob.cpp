/*
 * Exercises the paste helpers against real files in a temporary directory. freeChildName and
 * resolveTypedFolder are checked on their own. planPaste checks sources and targets and returns
 * items plus failure messages. runPaste then carries out those items inside a QPromise, copying or
 * moving, merging folders and overwriting marked targets. Planning only marks existing targets and
 * writes nothing. init rebuilds the same fixture before every test, so tests may move or delete
 * files freely.
 */
#include "browse/FolderNames.h"
#include "browse/PasteJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Creates missing parent folders first. Reports failure when the file cannot be opened or when
// fewer bytes were written than given.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A missing or unreadable file reads as the marker '<missing>', so a QCOMPARE against the expected
// content fails with a readable value.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs runPaste on the calling thread. The promise is started before the call and finished after
// it, so future.result() is ready at once.
TPasteResult run(const QList<TPasteItem>& items, TPasteMode mode)
{
    QPromise<TPasteResult> promise;
    QFuture<TPasteResult> future = promise.future();
    promise.start();
    runPaste(promise, items, mode);
    promise.finish();
    return future.result();
}

} // namespace

class TestPasteJob : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDir;
    QString mSource;
    QString mTarget;

    QString source(const QString& name) const { return mSource + '/' + name; }
    QString target(const QString& name) const { return mTarget + '/' + name; }

private slots:
    // Qt Test calls this before each test function and data row. removeRecursively also deletes
    // the temporary root, and the mkpath inside writeFile recreates it. The fixture is
    // source/a.jpg, source/Album/one.jpg, source/Album/Inner/.hidden and an empty target folder.
    void init()
    {
        QVERIFY(mDir.isValid());
        QDir(mDir.path()).removeRecursively();
        mSource = mDir.filePath("source");
        mTarget = mDir.filePath("target");
        QVERIFY(writeFile(source("a.jpg"), "picture"));
        QVERIFY(writeFile(source("Album/one.jpg"), "one"));
        QVERIFY(writeFile(source("Album/Inner/.hidden"), "hidden"));
        QVERIFY(QDir().mkpath(mTarget));
    }

    // The number goes before the last extension, so 'a.jpg' becomes 'a (2).jpg', and it counts
    // past names already taken. A name starting with a dot is treated as having no extension.
    void freeNames_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{} << "New Folder"
                              << "New Folder";
        QTest::newRow("taken") << QStringList{"New Folder"} << "New Folder"
                               << "New Folder (2)";
        QTest::newRow("two taken") << QStringList{"New Folder", "New Folder (2)"} << "New Folder"
                                   << "New Folder (3)";
        QTest::newRow("number before the extension") << QStringList{"a.jpg"} << "a.jpg"
                                                     << "a (2).jpg";
        QTest::newRow("hidden name has no extension") << QStringList{".profile"} << ".profile"
                                                      << ".profile (2)";
    }

    void freeNames()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Taken names are created as folders, even 'a.jpg', so these results hold when a folder
        // occupies the name.
        for (const QString& entry : existing)
            QVERIFY(QDir(mTarget).mkdir(entry));
        QCOMPARE(freeChildName(mTarget, name), expected);
    }

    // Typed text is trimmed and a trailing slash dropped. Relative text, including '..', resolves
    // against the base. '~' expands to the home folder, and blank text gives an empty string.
    void typedFolders_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute") << " /usr/share/ "
                                  << "/usr/share";
        QTest::newRow("relative") << "Album/Inner"
                                  << "/base/Album/Inner";
        QTest::newRow("up") << ".."
                            << "/";
        QTest::newRow("home") << "~" << QDir::homePath();
        QTest::newRow("inside home") << "~/Music" << QDir::homePath() + "/Music";
        QTest::newRow("blank") << "   "
                               << "";
    }

    void typedFolders()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(resolveTypedFolder(typed, "/base"), expected);
    }

    // A folder is one plan item rather than one item per file inside it. Copying it brings the
    // nested hidden file along and leaves the source in place.
    void copiesFilesAndFolders()
    {
        const TPastePlan plan =
            planPaste({source("a.jpg"), source("Album")}, mTarget, TPasteMode::Copy);
        QVERIFY(plan.failures.isEmpty());
        QCOMPARE(plan.items.size(), 2);
        QVERIFY(run(plan.items, TPasteMode::Copy).failures.isEmpty());
        QCOMPARE(readFile(target("a.jpg")), QByteArray("picture"));
        QCOMPARE(readFile(target("Album/one.jpg")), QByteArray("one"));
        QCOMPARE(readFile(target("Album/Inner/.hidden")), QByteArray("hidden"));
        QVERIFY(QFileInfo::exists(source("Album/Inner/.hidden")));
    }

    void movesFilesAndFolders()
    {
        const TPastePlan plan =
            planPaste({source("a.jpg"), source("Album")}, mTarget, TPasteMode::Move);
        QVERIFY(run(plan.items, TPasteMode::Move).failures.isEmpty());
        QCOMPARE(readFile(target("Album/Inner/.hidden")), QByteArray("hidden"));
        QCOMPARE(readFile(target("a.jpg")), QByteArray("picture"));
        QVERIFY(!QFileInfo::exists(source("a.jpg")));
        QVERIFY(!QFileInfo::exists(source("Album")));
    }

    // Moving into an existing folder merges, and leaves no emptied folder behind.
    void moveMergesIntoExistingFolder()
    {
        QVERIFY(writeFile(target("Album/one.jpg"), "old"));
        QVERIFY(writeFile(target("Album/two.jpg"), "two"));
        // targetExists is set because target/Album already exists. The run overwrites one.jpg with
        // the source copy and keeps two.jpg, which the source lacked.
        const TPastePlan plan = planPaste({source("Album")}, mTarget, TPasteMode::Move);
        QCOMPARE(plan.items.size(), 1);
        QVERIFY(plan.items[0].targetExists);
        QVERIFY(run(plan.items, TPasteMode::Move).failures.isEmpty());
        QCOMPARE(readFile(target("Album/one.jpg")), QByteArray("one"));
        QCOMPARE(readFile(target("Album/two.jpg")), QByteArray("two"));
        QVERIFY(!QFileInfo::exists(source("Album")));
    }

    // Copying into the source's own folder is renamed to a free name, so the plan has no existing
    // target. Moving there plans nothing at all.
    void copyIntoItsOwnFolderGetsAFreeName()
    {
        const TPastePlan plan = planPaste({source("a.jpg")}, mSource, TPasteMode::Copy);
        QCOMPARE(plan.items.size(), 1);
        QCOMPARE(plan.items[0].target, source("a (2).jpg"));
        QVERIFY(!plan.items[0].targetExists);
        run(plan.items, TPasteMode::Copy);
        QCOMPARE(readFile(source("a (2).jpg")), QByteArray("picture"));
        QVERIFY(planPaste({source("a.jpg")}, mSource, TPasteMode::Move).items.isEmpty());
    }

    // An existing target is only marked; the caller decides whether it is replaced.
    void existingTargetIsMarked()
    {
        QVERIFY(writeFile(target("a.jpg"), "old"));
        const TPastePlan plan = planPaste({source("a.jpg")}, mTarget, TPasteMode::Copy);
        QCOMPARE(plan.items.size(), 1);
        QVERIFY(plan.items[0].targetExists);
        QCOMPARE(readFile(target("a.jpg")), QByteArray("old"));
        run(plan.items, TPasteMode::Copy);
        QCOMPARE(readFile(target("a.jpg")), QByteArray("picture"));
    }

    // blocker names an entry created before planning: a trailing '/' means a folder, other text a
    // file, and empty means none. Each row is a case planPaste must refuse.
    void refusals_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QString>("blocker");
        QTest::newRow("folder into itself") << "Album"
                                            << "source/Album"
                                            << "";
        QTest::newRow("folder into its own subfolder") << "Album"
                                                       << "source/Album/Inner"
                                                       << "";
        QTest::newRow("missing source") << "gone.jpg"
                                        << "target"
                                        << "";
        QTest::newRow("file over folder") << "a.jpg"
                                          << "target"
                                          << "target/a.jpg/";
        QTest::newRow("folder over file") << "Album"
                                          << "target"
                                          << "target/Album";
    }

    void refusals()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, folderName);
        QFETCH(QString, blocker);
        if (blocker.endsWith('/'))
            QVERIFY(QDir().mkpath(mDir.filePath(blocker)));
        else if (!blocker.isEmpty())
            QVERIFY(writeFile(mDir.filePath(blocker), "file"));

        const TPastePlan plan =
            planPaste({source(sourceName)}, mDir.filePath(folderName), TPasteMode::Copy);
        // A refusal yields no item and exactly one failure message naming the source. QVERIFY2
        // prints that message when the check fails.
        QVERIFY(plan.items.isEmpty());
        QCOMPARE(plan.failures.size(), 1);
        QVERIFY2(plan.failures[0].contains(sourceName), qPrintable(plan.failures[0]));
    }

    // The future is cancelled before runPaste starts, and the target must stay empty. runPaste
    // therefore has to check for cancellation before its first copy.
    void cancelledRunStopsEarly()
    {
        const TPastePlan plan =
            planPaste({source("a.jpg"), source("Album")}, mTarget, TPasteMode::Copy);
        QPromise<TPasteResult> promise;
        QFuture<TPasteResult> future = promise.future();
        promise.start();
        future.cancel();
        runPaste(promise, plan.items, TPasteMode::Copy);
        promise.finish();
        QCOMPARE(QDir(mTarget).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPasteJob)
#include "tst_pastejob.moc"
