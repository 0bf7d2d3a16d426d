/*
 * Qt Test cases for TFolderSearch running searches on a worker thread over a temporary tree made
 * by makeTree. StartOrStopSearch both starts and stops: called while a search runs, it is the stop
 * request. Results arrive through the runningChanged, workerStarted, folderFound and workerEnded
 * signals, which QSignalSpy records. The search also updates SearchRunning and SearchMask in the
 * shared TGlobals. The tests cover one worker at a time, a start queued behind a stopping worker
 * and dropped by a later stop, start-folder changes while running, and destruction mid-search.
 */
#include "base/TGlobals.h"
#include "find/TFolderSearch.h"

#include "FindTestTree.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// The first filter row, whose mask list is kJpegMasks.
constexpr int kJpegKind = 0;
// The filter row the find dialog stores for a typed name.
constexpr int kTypedName = 37;
const QString kJpegMasks = QStringLiteral("*.JPG;*.JPEG;*J2K;*.JP2");
// Never found: the names are compared whole, ";" included, so it runs until stopped.
const QString kEndless = QStringLiteral("a.jpg;b.jpg");
// In milliseconds, for every QTRY wait on the worker.
constexpr int kTimeout = 30000;

} // namespace

// The search state of the main window with its worker thread: what it reports, one worker at
// most, stops, and start-folder changes while a search runs.
class TestFolderSearch : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mDir;
    // Held by pointer so cleanup can destroy the search before the globals it was given.
    std::unique_ptr<TGlobals> mGlobals;
    std::unique_ptr<TFolderSearch> mSearch;

    // Ends in a slash, as folderFound reports folders.
    QString root() const { return mDir->path() + QLatin1Char('/'); }

    void start(const QString& text, int kind)
    {
        // The kind is set before starting; folderFound later reports it back.
        mSearch->FindKind = kind;
        mSearch->StartOrStopSearch(text);
    }

private slots:
    void init()
    {
        mDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mDir->isValid());
        QVERIFY(makeTree(mDir->path(), {"one/a.jpg", "one/b.txt", "two/a.jpg", "two/b.jpg",
                                        "three/c.txt", "other/in/x.bmp"}));
        mGlobals = std::make_unique<TGlobals>();
        mSearch = std::make_unique<TFolderSearch>(*mGlobals);
        mSearch->setSearchFolder(mDir->path());
    }

    void cleanup()
    {
        mSearch.reset();
        mGlobals.reset();
        mDir.reset();
    }

    void searchRunsOnAWorkerAndReportsTheFolder()
    {
        QSignalSpy running(mSearch.get(), &TFolderSearch::runningChanged);
        QSignalSpy started(mSearch.get(), &TFolderSearch::workerStarted);
        QSignalSpy found(mSearch.get(), &TFolderSearch::folderFound);
        QSignalSpy ended(mSearch.get(), &TFolderSearch::workerEnded);
        // Runs on each folderFound emission and checks that workerEnded has not been emitted yet,
        // so the folder is reported before the worker's end.
        QObject::connect(mSearch.get(), &TFolderSearch::folderFound, this,
                         [&ended] { QCOMPARE(ended.count(), 0); });

        start(kJpegMasks, kJpegKind);
        QVERIFY(mGlobals->SearchRunning);
        QCOMPARE(mGlobals->SearchMask, kJpegMasks);
        QVERIFY(mSearch->hasWorker());
        QCOMPARE(started.count(), 1);

        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeout);
        QCOMPARE(found.count(), 1);
        const QString folder = found[0][0].toString();
        // Either folder can come first, since the walk follows the order the file system lists
        // them in.
        QVERIFY2(folder == root() + QLatin1String("one/") ||
                     folder == root() + QLatin1String("two/"),
                 qPrintable(folder));
        QCOMPARE(found[0][1].toInt(), kJpegKind);
        QCOMPARE(found[0][2].toString(), kJpegMasks);
        QCOMPARE(running.count(), 2);
        QCOMPARE(running[0][0].toBool(), true);
        QCOMPARE(running[1][0].toBool(), false);
        QVERIFY(!mGlobals->SearchRunning);
        QVERIFY(!mSearch->hasWorker());
    }

    void aWholeNameRunsUntilStoppedAndThenShowsNothing()
    {
        QSignalSpy running(mSearch.get(), &TFolderSearch::runningChanged);
        QSignalSpy found(mSearch.get(), &TFolderSearch::folderFound);
        QSignalSpy ended(mSearch.get(), &TFolderSearch::workerEnded);
        start(kEndless, kTypedName);
        // At least three completed walks show that the endless text really keeps walking rather
        // than ending.
        QTRY_VERIFY_WITH_TIMEOUT(mSearch->walksCompleted() >= 3, kTimeout);
        QVERIFY(mGlobals->SearchRunning);

        // The same command again is the stop request: it counts at once.
        mSearch->StartOrStopSearch(kEndless);
        // The stop takes effect at once on the main thread: SearchRunning is false and
        // runningChanged(false) is emitted before the worker has ended.
        QVERIFY(!mGlobals->SearchRunning);
        QCOMPARE(running.count(), 2);
        QCOMPARE(running[1][0].toBool(), false);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeout);
        QCOMPARE(found.count(), 0);
        // The worker's later end adds no second false signal and shows no folder.
        QCOMPARE(running.count(), 2);
    }

    // A start asked for while the stopped worker is still ending waits for it: the two never
    // run at once, and the new search then runs as usual.
    void aStartWaitsForTheStoppedWorker()
    {
        QSignalSpy started(mSearch.get(), &TFolderSearch::workerStarted);
        QSignalSpy found(mSearch.get(), &TFolderSearch::folderFound);
        QSignalSpy ended(mSearch.get(), &TFolderSearch::workerEnded);
        QSignalSpy running(mSearch.get(), &TFolderSearch::runningChanged);
        start(kEndless, kTypedName);
        QTRY_VERIFY_WITH_TIMEOUT(mSearch->walksCompleted() >= 1, kTimeout);

        // Stop and start again before the worker's end can be handled.
        mSearch->StartOrStopSearch(kEndless);
        // Changed while the old worker is still ending, so the queued start uses the new folder.
        mSearch->setSearchFolder(root() + QLatin1String("other"));
        start(QStringLiteral("*.BMP"), 2);
        QVERIFY(mGlobals->SearchRunning);
        // Still only one worker started: the new start waits for the old worker to end.
        QCOMPARE(started.count(), 1);

        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, kTimeout);
        QCOMPARE(started.count(), 2);
        QCOMPARE(found.count(), 1);
        QCOMPARE(found[0][0].toString(), root() + QLatin1String("other/in/"));
        QCOMPARE(found[0][1].toInt(), 2);
        // Running, stopped, running again, ended.
        QCOMPARE(running.count(), 4);
        QVERIFY(!mGlobals->SearchRunning);
    }

    // Stopping a start that is still waiting drops it.
    void aStopDropsAWaitingStart()
    {
        QSignalSpy started(mSearch.get(), &TFolderSearch::workerStarted);
        QSignalSpy ended(mSearch.get(), &TFolderSearch::workerEnded);
        start(kEndless, kTypedName);
        mSearch->StartOrStopSearch(kEndless);
        start(kJpegMasks, kJpegKind);
        // The second call stops the start that is still waiting, so only the first worker ever
        // started.
        mSearch->StartOrStopSearch(kJpegMasks);
        QVERIFY(!mGlobals->SearchRunning);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeout);
        QVERIFY(!mSearch->hasWorker());
        QCOMPARE(started.count(), 1);
    }

    // A new start folder asked for while a search runs leaves that search alone and counts from
    // the moment it has ended.
    void aStartFolderChangeWaitsForTheRunningSearch()
    {
        QSignalSpy found(mSearch.get(), &TFolderSearch::folderFound);
        QSignalSpy ended(mSearch.get(), &TFolderSearch::workerEnded);
        start(kEndless, kTypedName);
        QTRY_VERIFY_WITH_TIMEOUT(mSearch->walksCompleted() >= 1, kTimeout);

        mSearch->setSearchFolder(root() + QLatin1String("other"));
        // The new folder is reported at once, with a trailing slash, though the running search
        // keeps its old folder.
        QCOMPARE(mSearch->searchFolder(), root() + QLatin1String("other/"));
        const std::int64_t walks = mSearch->walksCompleted();
        // Three more walks after the change show the search still walking its old tree.
        QTRY_VERIFY_WITH_TIMEOUT(mSearch->walksCompleted() >= walks + 3, kTimeout);
        QVERIFY(mGlobals->SearchRunning);

        mSearch->StartOrStopSearch(kEndless);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeout);
        QCOMPARE(mSearch->searchFolder(), root() + QLatin1String("other/"));
        // A single star ends at the first file, so the folder found proves that the new start
        // folder was used.
        start(QStringLiteral("*"), kTypedName);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, kTimeout);
        QCOMPARE(found.count(), 1);
        QCOMPARE(found[0][0].toString(), root() + QLatin1String("other/in/"));
    }

    void theRootFolderNames()
    {
        // Both a backslash and an empty string become the root "/".
        for (const QString& folder : {QStringLiteral("\\"), QString()}) {
            mSearch->setSearchFolder(folder);
            QCOMPARE(mSearch->searchFolder(), QStringLiteral("/"));
        }
        mSearch->setSearchFolder(QStringLiteral("/tmp"));
        QCOMPARE(mSearch->searchFolder(), QStringLiteral("/tmp/"));
    }

    void destroyingStopsARunningSearch()
    {
        start(kEndless, kTypedName);
        QTRY_VERIFY_WITH_TIMEOUT(mSearch->walksCompleted() >= 1, kTimeout);
        // Destroying the search while its worker runs must still clear SearchRunning, and the
        // globals must still exist at that point.
        mSearch.reset();
        QVERIFY(!mGlobals->SearchRunning);
    }
};

QTEST_GUILESS_MAIN(TestFolderSearch)
#include "tst_foldersearch.moc"
