/*
 * Qt Test cases for searching. TSearchText turns a search text into walker masks, prefix and
 * whole-name flags and name tests. folderOfPath takes a path to the folder to show. TSearchRun
 * runs one whole search with a TDIWildFileFinder over a generated tree and returns a
 * TSearchOutcome with the folder, walk and pass counts and a stopped flag. SearchFixture keeps one
 * finder and one stop flag across its searches, so each search goes on from where the previous one
 * left the walker. Expected folders often come from FindTestTree helpers that list the tree in
 * walk order.
 */
#include "find/SearchRun.h"
#include "find/SearchText.h"
#include "find/TDIWildFileFinder.h"

#include "FindTestTree.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace
{

constexpr int kJpegKind = 0;
constexpr int kTypedName = 37;
const QString kJpegMasks = QStringLiteral("*.JPG;*.JPEG;*J2K;*.JP2");

// A walker over one tree, and searches over it as the worker runs them.
struct SearchFixture {
    QTemporaryDir dir;
    TDIWildFileFinder finder;
    std::atomic<bool> stop{false};

    // The finder and each run share the same stop flag, so setting it ends both the walk and the
    // run.
    SearchFixture() { finder.setCancelFlag(&stop); }
    QString root() const { return dir.path() + QLatin1Char('/'); }
    bool make(const QStringList& entries)
    {
        // Points the finder at the directory as encoded file-name bytes. The result is false if
        // the temporary directory is invalid or the tree cannot be made.
        finder.setSearchFolder(QFile::encodeName(dir.path()).toStdString());
        return dir.isValid() && makeTree(dir.path(), entries);
    }
    TSearchOutcome search(const QString& text, int kind)
    {
        // A fresh run is made per search on the shared finder and stop flag; it holds no state
        // between searches.
        TSearchRun run(finder, {text, kind, kTypedName}, stop);
        return run.RunSearch();
    }
};

} // namespace

// The search texts, the masks they give the walker and the names that end them; then whole
// searches over generated trees.
class TestSearchRun : public QObject
{
    Q_OBJECT

private slots:
    void masks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QStringList>("masks");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<bool>("wholeName");

        // A kind's list is split on ";" and used as it stands, with no flags set.
        QTest::newRow("a kind's list")
            << kJpegMasks << false << QStringList{"*.JPG", "*.JPEG", "*J2K", "*.JP2"} << false
            << false;
        QTest::newRow("prefix name") << "holi*" << true << QStringList{"*/holi*"} << true << false;
        QTest::newRow("prefix name with a dot")
            << "holi.j*" << true << QStringList{"*/holi.j*"} << true << false;
        QTest::newRow("a single star") << "*" << true << QStringList{"*/*"} << true << false;
        // A typed name starting with "*" is passed through as it is, and is not a prefix name.
        QTest::newRow("a name with a star in front")
            << "*.jpg" << true << QStringList{"*.jpg"} << false << false;
        // A typed name with no star is a whole name. "*.*" is added so that every file is visited
        // and compared by name.
        QTest::newRow("a one-character name")
            << "x" << true << QStringList{"x", "*.*"} << false << true;
        QTest::newRow("two whole names")
            << "a.jpg;b.jpg" << true << QStringList{"a.jpg", "b.jpg", "*.*"} << false << true;
        // The empty piece after a trailing ";" is kept as a mask of its own.
        QTest::newRow("a trailing separator keeps its empty piece")
            << "*.GIF;" << false << QStringList{"*.GIF", ""} << false << false;
        // Only typed text can be a whole name: the same kind of text from a kind stays a plain
        // mask.
        QTest::newRow("a kind's single name is no whole name")
            << "photo.jpg" << false << QStringList{"photo.jpg"} << false << false;
    }

    void masks()
    {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(QStringList, masks);
        QFETCH(bool, prefix);
        QFETCH(bool, wholeName);
        const TSearchText search(text, typed);
        QCOMPARE(search.masks(), masks);
        QCOMPARE(search.isPrefixName(), prefix);
        QCOMPARE(search.isWholeName(), wholeName);
    }

    void namesThatEndASearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<bool>("stemMatches");

        QTest::newRow("whole name, other case") << "photo.jpg"
                                                << "PHOTO.JPG" << true << false;
        QTest::newRow("whole name, other name") << "photo.jpg"
                                                << "photo.jpeg" << false << true;
        // Joined names are one name to compare, so neither part alone matches. This is why
        // kEndless never ends a search.
        QTest::newRow("joined names are compared whole") << "a.jpg;b.jpg"
                                                         << "a.jpg" << false << false;
        QTest::newRow("prefix in exact case") << "holi*"
                                              << "holiday.png" << true << true;
        // Unlike the path masks, the prefix name test is case-sensitive.
        QTest::newRow("prefix in another case") << "holi*"
                                                << "Holiday.png" << false << true;
        QTest::newRow("prefix longer than the name") << "holi*"
                                                     << "hol" << false << true;
        // For "holi.j*" the stem is "holi", the part before the last dot. "holiday.png" starts
        // with it though the whole prefix fails.
        QTest::newRow("stem before the last dot") << "holi.j*"
                                                  << "holiday.png" << false << true;
        QTest::newRow("stem in another case") << "holi.j*"
                                              << "Holiday.png" << false << false;
        // With the dot in first place there is no stem, and every name passes the stem test.
        QTest::newRow("a dot in first place has no stem") << ".j*"
                                                          << "x.txt" << false << true;
        QTest::newRow("a single star takes any name") << "*"
                                                      << "x.txt" << true << true;
    }

    void namesThatEndASearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QFETCH(bool, stemMatches);
        const TSearchText search(text, true);
        QCOMPARE(search.nameMatches(name), matches);
        QCOMPARE(search.prefixStemMatches(name), stemMatches);
    }

    void folderOfAPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder"); // "-" for none
        // A file gives its folder, a folder gives its parent, and the root, an empty path or a
        // path with no slash give none.
        QTest::newRow("file") << "/home/ann/b/c.jpg"
                              << "/home/ann/b/";
        QTest::newRow("folder") << "/home/ann/b/"
                                << "/home/ann/";
        QTest::newRow("file in the root") << "/c.jpg"
                                          << "/";
        QTest::newRow("the root itself") << "/"
                                         << "-";
        QTest::newRow("empty") << ""
                               << "-";
        QTest::newRow("no slash") << "c.jpg"
                                  << "-";
    }

    void folderOfAPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        const std::optional<QString> shown = folderOfPath(path.toStdString());
        QCOMPARE(shown.value_or(QStringLiteral("-")), folder);
    }

    void kindWithoutMatchEndsAfterTwoWalksAtTheLastEntry()
    {
        SearchFixture f;
        QVERIFY(f.make({"a/x.txt", "a/b/y.doc", "c/", "z.txt", "d/e/f.png"}));
        const TSearchOutcome outcome = f.search(kJpegMasks, kJpegKind);
        QVERIFY(!outcome.stopped);
        QCOMPARE(outcome.walks, std::int64_t{2});
        QCOMPARE(outcome.passes, std::int64_t{2});
        // With no match, the run walks twice, then shows the folder of the walk's last entry.
        QCOMPARE(outcome.folder.value_or(QString()), folderOf(lastEntryOfWalk(f.dir.path())));
    }

    // Each search shows the folder of the next match; the next one goes on in that folder's
    // parent after it, skipping the rest of the folder (its sub-folders included); after the
    // last match the walk starts over. The expected folders follow from the order in which the
    // file system lists the tree.
    void nextGoesOnAfterTheFolderAndStartsOver()
    {
        SearchFixture f;
        QVERIFY(f.make({"A/a1.jpg", "A/a2.JPG", "A/deep/a3.jpg", "A/t.txt", "B/b1.jpeg",
                        "B/s/b2.jpg", "C/c.txt", "D/E/e.jp2", "F/g.png"}));
        // The expected folders are built from the walk order the file system gives, so the test
        // does not depend on that order.
        const QStringList files = filesInWalkOrder(f.dir.path());
        QCOMPARE(files.size(), 9);
        const auto isMatch = [](const QString& path) {
            return QRegularExpression(QStringLiteral("\\.(jpg|jpeg|jp2)$"),
                                      QRegularExpression::CaseInsensitiveOption)
                .match(path)
                .hasMatch();
        };

        QStringList expected;
        qsizetype at = 0;
        for (int search = 0; search < 10; ++search) {
            while (at < files.size() && !isMatch(files[at]))
                ++at;
            // No match is left in this walk, so the expectation starts over from the first file,
            // as the run's next pass does.
            if (at == files.size()) { // the walk ends; the next pass starts over
                at = 0;
                while (!isMatch(files[at]))
                    ++at;
            }
            const QString folder = folderOf(files[at]);
            expected << folder;
            // Skips every file under the shown folder, its sub-folders included. For example, if
            // "A/a1.jpg" comes first, "A/" is shown and "A/deep/a3.jpg" is passed over on that
            // walk.
            while (at < files.size() && files[at].startsWith(folder))
                ++at;
        }

        QStringList shown;
        for (int search = 0; search < 10; ++search) {
            const TSearchOutcome outcome = f.search(kJpegMasks, kJpegKind);
            QVERIFY(!outcome.stopped);
            shown << outcome.folder.value_or(QStringLiteral("<nothing>"));
        }
        QCOMPARE(shown, expected);
        // Every search showed a folder holding a match, and the list came round again.
        QVERIFY(expected.size() > QSet<QString>(expected.begin(), expected.end()).size());
    }

    void singleStarEndsAfterOnePassAtTheFirstFile()
    {
        SearchFixture f;
        QVERIFY(f.make({"p/q/r.txt", "s.txt", "t/u.bin"}));
        const QStringList files = filesInWalkOrder(f.dir.path());
        const TSearchOutcome outcome = f.search(QStringLiteral("*"), kTypedName);
        QCOMPARE(outcome.passes, std::int64_t{1});
        QCOMPARE(outcome.folder.value_or(QString()), folderOf(files.first()));
    }

    void oneCharacterNameIsSearchedAsAWholeName()
    {
        SearchFixture f;
        QVERIFY(f.make({"a/q.txt", "a/b/Q", "c/qq", "d/x", "e/f/g/h.txt"}));
        const TSearchOutcome outcome = f.search(QStringLiteral("q"), kTypedName);
        // Only "Q" equals the one-character name, compared without case; "q.txt" and "qq" do not.
        QCOMPARE(outcome.folder.value_or(QString()), f.root() + QLatin1String("a/b/"));
        // Found by its name: the walker stands on it.
        QVERIFY(QString::fromStdString(outcome.currentPath).endsWith(QLatin1String("a/b/Q")));
    }

    void wholeNameGoesOnWhereItWasFound()
    {
        SearchFixture f;
        QVERIFY(f.make({"one/photo.jpg", "two/PHOTO.JPG", "three/photos.jpg"}));
        QStringList shown;
        for (int search = 0; search < 3; ++search)
            shown << f.search(QStringLiteral("photo.jpg"), kTypedName).folder.value_or(QString());
        const QStringList both{f.root() + QLatin1String("one/"), f.root() + QLatin1String("two/")};
        QCOMPARE(QSet<QString>(shown.begin(), shown.begin() + 2),
                 QSet<QString>(both.begin(), both.end()));
        QCOMPARE(shown[2], shown[0]);
    }

    void twoWholeNamesRunUntilStopped()
    {
        SearchFixture f;
        QVERIFY(f.make({"a.jpg", "b.jpg", "sub/a.jpg", "sub/b.jpg"}));
        TSearchRun run(f.finder, {QStringLiteral("a.jpg;b.jpg"), kTypedName, kTypedName}, f.stop);
        TSearchOutcome outcome;
        // The run is blocking, so it runs on a thread while the main thread waits and then sets
        // the stop flag.
        std::thread worker([&] { outcome = run.RunSearch(); });
        // Walk after walk, every file is looked at and none ends the search.
        QTRY_VERIFY_WITH_TIMEOUT(run.walksCompleted() >= 5, 30000);
        f.stop = true;
        worker.join();
        QVERIFY(outcome.stopped);
        QVERIFY(!outcome.folder);
    }

    void prefixNameWithoutADot_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("folder"); // below the root; "last" for the last entry's
        // The masks match "Holiday" without case, so that folder is shown. "holz.txt" does not
        // begin with "holi".
        QTest::newRow("match") << QStringList{"x/Holiday/a.txt", "x/y.txt", "holz.txt"}
                               << "x/Holiday/";
        // With no match, the folder of the walk's last entry is shown after one pass.
        QTest::newRow("no match") << QStringList{"x/y.txt", "holz.txt", "z/w/"} << "last";
    }

    // Ends after its first pass, whatever it found.
    void prefixNameWithoutADot()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, folder);
        SearchFixture f;
        QVERIFY(f.make(entries));
        const QString expected = folder == QLatin1String("last")
                                     ? folderOf(lastEntryOfWalk(f.dir.path()))
                                     : f.root() + folder;
        const TSearchOutcome outcome = f.search(QStringLiteral("holi*"), kTypedName);
        QCOMPARE(outcome.passes, std::int64_t{1});
        QCOMPARE(outcome.folder.value_or(QString()), expected);
    }

    void prefixNameWithADot_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder"); // below the root; "last" for the last entry's
        QTest::addColumn<int>("passes");
        // "Holi.JPG" matches the path mask without case, so its folder is shown after one pass.
        QTest::newRow("match") << QStringList{"q/r.txt", "p/Holi.JPG", "holiday.png"} << "holi.j*"
                               << "p/" << 1;
        // Nothing matches and no name starts with the stem "holx", so the run walks back to the
        // end and takes two passes.
        QTest::newRow("no match: back at the end")
            << QStringList{"q/r.txt", "s/holiday.png"} << "holx.j*"
            << "last" << 2;
        // The walk's only entry does not match, but begins with the part before the dot.
        QTest::newRow("no match: the name begins with the stem")
            << QStringList{"s/holiday.png"} << "holi.j*"
            << "s/" << 1;
    }

    void prefixNameWithADot()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QFETCH(QString, folder);
        QFETCH(int, passes);
        SearchFixture f;
        QVERIFY(f.make(entries));
        const QString expected = folder == QLatin1String("last")
                                     ? folderOf(lastEntryOfWalk(f.dir.path()))
                                     : f.root() + folder;
        const TSearchOutcome outcome = f.search(text, kTypedName);
        QCOMPARE(outcome.passes, std::int64_t{passes});
        QCOMPARE(outcome.folder.value_or(QString()), expected);
    }

    // The flag is set before the run starts, so it makes no pass at all and shows nothing.
    void aStopBeforeTheFirstPassShowsNothing()
    {
        SearchFixture f;
        QVERIFY(f.make({"a.jpg"}));
        f.stop = true;
        const TSearchOutcome outcome = f.search(kJpegMasks, kJpegKind);
        QVERIFY(outcome.stopped);
        QCOMPARE(outcome.passes, std::int64_t{0});
        QVERIFY(!outcome.folder);
    }

    void aStartFolderThatCannotBeOpenedShowsNothing()
    {
        SearchFixture f;
        // A folder inside the temporary directory that was never made. The run ends without being
        // stopped and without a folder.
        f.finder.setSearchFolder(QFile::encodeName(f.root() + QLatin1String("gone")).toStdString());
        const TSearchOutcome outcome = f.search(kJpegMasks, kJpegKind);
        QVERIFY(!outcome.stopped);
        QVERIFY(!outcome.folder);
    }
};

QTEST_GUILESS_MAIN(TestSearchRun)
#include "tst_searchrun.moc"
