/*
 * Exercises TDIWildFileFinder, which walks a folder tree and stops at each file that matches its
 * masks. Each test builds a temporary tree, sets masks with addIncludeFilter, a start folder with
 * setSearchFolder and, where needed, recursion or a cancel flag. It then calls NextMatch until the
 * call reports End or Cancelled. Paths are compared relative to the temporary root, so the checks
 * don't depend on where that folder lives. The finder keeps its place between calls:
 * setSearchFolder resets it, while mask changes, LeaveFolder and cancellation leave it for the
 * next call to continue.
 */
#include "FindTestTree.h"
#include "find/TDIWildFileFinder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using Step = TDIWildFileFinder::Step;

namespace
{

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// The path below `root` (given without a trailing "/"), or the whole path when it lies elsewhere.
QString below(const QString& root, const std::string& path)
{
    const QString full = fromStd(path);
    const QString prefix = root + QLatin1Char('/');
    // Example: root "/tmp/x" and path "/tmp/x/sub/a.jpg" give "sub/a.jpg", while "/tmp/xy/a.jpg"
    // doesn't start with "/tmp/x/" and comes back whole.
    return full.startsWith(prefix) ? full.mid(prefix.size()) : full;
}

// Collects the matches of NextMatch, relative to `root`, until the walk reports its end.
QStringList walkToEnd(TDIWildFileFinder& finder, const QString& root)
{
    QStringList matches;
    // The call cap turns a walk that never ends into a visible "<no end>" entry in the compared
    // list instead of a hung test.
    for (int calls = 0; calls < 100000; ++calls) {
        const Step step = finder.NextMatch();
        if (step != Step::Match) {
            // Any step other than End, such as Cancelled, is recorded as a marker, so a comparison
            // against a list of plain paths fails and shows why.
            if (step != Step::End)
                matches << QStringLiteral("<cancelled>");
            return matches;
        }
        matches << below(root, finder.CurrentPath());
    }
    matches << QStringLiteral("<no end>");
    return matches;
}

// Takes the list by value so a temporary can be sorted. It is used where only the set of matches
// matters, not the walk order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A folder of mode 000 stays readable to root, whose capabilities override file modes. This takes
// the two capabilities that do so out of the calling thread's effective set while it lives (they
// stay permitted, so the destructor can put them back). Does nothing for other users.
class WithoutReadOverride
{
public:
    // capget for the calling thread (pid 0) uses the version-3 layout, which spreads the
    // capability bits over two data structs. Both DAC capabilities have numbers below 32, so only
    // the first struct is changed.
    WithoutReadOverride()
    {
        if (geteuid() != 0)
            return;
        mHeader.version = _LINUX_CAPABILITY_VERSION_3;
        mHeader.pid = 0;
        // If reading fails, mDropped stays false and the destructor leaves the set alone. The test
        // then finds the folder still listable through canList and skips.
        if (syscall(SYS_capget, &mHeader, mSaved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        // Copying the saved state keeps the permitted and inheritable bits as they were; only the
        // effective bits of the first struct are cleared.
        std::memcpy(reduced, mSaved, sizeof reduced);
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Only a successful capset leaves something for the destructor to restore.
        mDropped = syscall(SYS_capset, &mHeader, reduced) == 0;
    }
    ~WithoutReadOverride()
    {
        if (mDropped)
            syscall(SYS_capset, &mHeader, mSaved);
    }
    // Copying is deleted because every copy would write the saved set back again when destroyed.
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;

private:
    __user_cap_header_struct mHeader{};
    // The whole capability state as read before the change, in the two-struct layout that version
    // 3 requires.
    __user_cap_data_struct mSaved[2]{};
    bool mDropped = false;
};

// Tries opendir on the folder, with the encoding QFile uses for file names. This tells the test
// whether mode 000 really blocks this process.
bool canList(const QString& folder)
{
    DIR* stream = opendir(QFile::encodeName(folder).constData());
    if (stream == nullptr)
        return false;
    closedir(stream);
    return true;
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills the table of rows for the
// slot of the same name, which reads each column with QFETCH.
class TestWildFileFinder : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the entries of a tree (a trailing "/" marks a folder), the masks, whether to
    // recurse, and the matches expected relative to the root, in any order.
    void matching_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("masks");
        QTest::addColumn<bool>("recurse");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("extension in any case")
            << QStringList{"a.JPG", "b.jpg", "c.jpeg", "d.png", "sub/e.Jpg"} << QStringList{"*.jpg"}
            << true << QStringList{"a.JPG", "b.jpg", "sub/e.Jpg"};
        QTest::newRow("several masks") << QStringList{"a.jpg", "b.png", "c.gif", "sub/deep/d.PNG"}
                                       << QStringList{"*.JPG", "*.PNG"} << true
                                       << QStringList{"a.jpg", "b.png", "sub/deep/d.PNG"};
        // The mask is checked against the whole path and without regard to case. "Holiday/a.txt"
        // matches because "holi*" takes everything after the "/" before "Holiday". "x/aholi.png"
        // has "aholi" after its slash and fails.
        QTest::newRow("prefix name over the full path")
            << QStringList{"Holiday/a.txt", "x/holi.png", "x/aholi.png", "other.txt"}
            << QStringList{"*/holi*"} << true << QStringList{"Holiday/a.txt", "x/holi.png"};
        // The folder "pics.jpg" fits the mask by name but is never reported, and its file
        // readme.txt doesn't fit "*.jpg".
        QTest::newRow("folders are never matches")
            << QStringList{"pics.jpg/", "pics.jpg/readme.txt", "a.jpg"} << QStringList{"*.jpg"}
            << true << QStringList{"a.jpg"};
        QTest::newRow("one-character names")
            << QStringList{"a", "b.c", "xy", "sub/z", "sub/zz", "sub/y/"} << QStringList{"*/?"}
            << true << QStringList{"a", "sub/z"};
        QTest::newRow("star takes every file")
            << QStringList{"a", "b.c", "sub/z", "empty/"} << QStringList{"*"} << true
            << QStringList{"a", "b.c", "sub/z"};
        // "*.*" takes "Makefile" too, which has no dot. No file is named "photo.jpg", so that mask
        // matches nothing.
        QTest::newRow("star dot star takes names without a dot")
            << QStringList{"Makefile", "sub/notes.txt"} << QStringList{"photo.jpg", "*.*"} << true
            << QStringList{"Makefile", "sub/notes.txt"};
        QTest::newRow("no masks, no matches")
            << QStringList{"a.jpg", "b"} << QStringList{} << true << QStringList{};
        QTest::newRow("without recursion") << QStringList{"a.jpg", "sub/b.jpg"}
                                           << QStringList{"*.jpg"} << false << QStringList{"a.jpg"};
        // A leading dot doesn't hide anything from the walk: both the file ".hidden.jpg" and the
        // folder ".cache" are visited.
        QTest::newRow("hidden files and folders")
            << QStringList{".hidden.jpg", ".cache/c.jpg"} << QStringList{"*.jpg"} << true
            << QStringList{".cache/c.jpg", ".hidden.jpg"};
        QTest::newRow("UTF-8 names")
            << QStringList{QStringLiteral("été/Photo.JPG"), QStringLiteral("é.txt"), "ab.txt"}
            << QStringList{"*/?.txt", "*.jpg"} << true
            << QStringList{QStringLiteral("é.txt"), QStringLiteral("été/Photo.JPG")};
    }

    // Lists are compared sorted, since the walk order is checked in other tests.
    void matching()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, masks);
        QFETCH(bool, recurse);
        QFETCH(QStringList, expected);
        // QTemporaryDir deletes the tree when the function returns, including after a failed
        // QVERIFY or QCOMPARE.
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), entries));

        TDIWildFileFinder finder;
        for (const QString& mask : masks)
            finder.addIncludeFilter(mask.toStdString());
        finder.setRecurse(recurse);
        finder.setSearchFolder(root.path().toStdString());
        QCOMPARE(sorted(walkToEnd(finder, root.path())), sorted(expected));
    }

    // A folder is walked whole, its sub-folders included, before the walk goes on in its
    // parent: the matches below any folder come one after another.
    void subFoldersAreWalkedWhereTheyAreMet()
    {
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), {"a/1", "a/2", "a/b/3", "a/b/4", "a/b/c/5", "a/b/6", "d/7",
                                       "d/e/8", "9", "10"}));
        TDIWildFileFinder finder;
        finder.addIncludeFilter("*");
        finder.setSearchFolder(root.path().toStdString());
        const QStringList order = walkToEnd(finder, root.path());
        QCOMPARE(order.size(), 10);
        // Each folder, nested ones included, must hold its matches in one unbroken run of the walk
        // order. The order among siblings isn't checked.
        const QStringList folders{"a/", "a/b/", "a/b/c/", "d/", "d/e/"};
        for (const QString& folder : folders) {
            QList<qsizetype> at;
            for (qsizetype i = 0; i < order.size(); ++i) {
                if (order[i].startsWith(folder))
                    at << i;
            }
            QVERIFY2(!at.isEmpty(), qPrintable(folder));
            // A folder's indices form one run exactly when the span from first to last equals
            // their count. Example: matches of "a/b/" at 2, 3, 4 and 5 give 5 - 2 + 1 = 4.
            QVERIFY2(at.last() - at.first() + 1 == at.size(),
                     qPrintable(folder + QLatin1String(" in ") + order.join(QLatin1Char(' '))));
        }
    }

    // The tree has folders with no matches ("z/", "y/"), so every walk must pass over them as
    // well.
    void resumesAndStartsOverAfterTheEnd()
    {
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), {"a.jpg", "x.txt", "sub/b.jpg", "sub/c.jpg", "sub/d/e.jpg",
                                       "z/", "y/only.txt"}));
        TDIWildFileFinder finder;
        finder.addIncludeFilter("*.jpg");
        finder.setSearchFolder(root.path().toStdString());
        // Before the first call there is no current entry and no folder held open.
        QVERIFY(finder.CurrentPath().empty());
        QVERIFY(!finder.isWalking());

        const QStringList first = walkToEnd(finder, root.path());
        // There are four .jpg files: a.jpg, sub/b.jpg, sub/c.jpg and sub/d/e.jpg. x.txt and
        // y/only.txt fail the mask.
        QCOMPARE(first.size(), 4);
        // At its end the finder names the last entry it looked at and holds no folder open.
        QVERIFY(!finder.isWalking());
        QVERIFY(fromStd(finder.CurrentPath()).startsWith(root.path() + QLatin1Char('/')));
        // The next call starts over, and the new walk goes the same way.
        QCOMPARE(finder.NextMatch(), Step::Match);
        QCOMPARE(below(root.path(), finder.CurrentPath()), first.first());
        // The first match of the second walk plus the rest of that walk must equal the whole first
        // walk, in the same order.
        QCOMPARE(QStringList(first.first()) + walkToEnd(finder, root.path()), first);
    }

    // The place survives a change of masks: the next search goes on where the last one stopped.
    void newMasksContinueTheSameWalk()
    {
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), {"1.jpg", "2.png", "a/3.png", "a/4.jpg", "a/5.png", "b/6.jpg",
                                       "b/7.png", "8.png", "9.jpg"}));
        TDIWildFileFinder finder;
        finder.addIncludeFilter("*");
        finder.setSearchFolder(root.path().toStdString());
        // A walk with "*" records the order of all nine files. This order is the reference for
        // where each later search stands.
        const QStringList all = walkToEnd(finder, root.path());
        QCOMPARE(all.size(), 9);

        // For each k from 0 to 3: reset, advance to the (k+1)-th jpg with "*.JPG", then switch the
        // masks to "*.png" without resetting.
        for (qsizetype jpg = 0; jpg < 4; ++jpg) {
            finder.setSearchFolder(root.path().toStdString());
            finder.clearIncludeFilters();
            // The upper-case mask relies on matching without regard to case to find the lower-case
            // .jpg files.
            finder.addIncludeFilter("*.JPG");
            for (qsizetype i = 0; i <= jpg; ++i)
                QCOMPARE(finder.NextMatch(), Step::Match);
            // Finds where the walk stopped in the "*" order. Only the png files after that
            // position may follow.
            const qsizetype at = all.indexOf(below(root.path(), finder.CurrentPath()));
            QVERIFY(at >= 0);

            finder.clearIncludeFilters();
            finder.addIncludeFilter("*.png");
            QCOMPARE(finder.IncludeFilters(), std::vector<std::string>{"*.png"});
            QStringList expected;
            // Example: if the stop is at index 3 of the full order, only .png files from index 4
            // onward are expected, in the same order.
            for (qsizetype i = at + 1; i < all.size(); ++i) {
                if (all[i].endsWith(QLatin1String(".png")))
                    expected << all[i];
            }
            QCOMPARE(walkToEnd(finder, root.path()), expected);
        }
    }

    // Each row pairs a folder as given with what SearchFolder returns. A trailing "/" is added
    // when missing, and an empty string or a lone backslash becomes the root "/".
    void settingTheSearchFolderForgetsThePlace_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("backslash is the root") << "\\"
                                               << "/";
        QTest::newRow("empty is the root") << ""
                                           << "/";
        QTest::newRow("slash appended") << "/tmp"
                                        << "/tmp/";
        QTest::newRow("slash kept") << "/tmp/"
                                    << "/tmp/";
        QTest::newRow("relative") << "Pictures"
                                  << "Pictures/";
    }

    void settingTheSearchFolderForgetsThePlace()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        TDIWildFileFinder finder;
        // A new finder starts at the root folder.
        QCOMPARE(fromStd(finder.SearchFolder()), QStringLiteral("/"));
        finder.setSearchFolder(given.toStdString());
        QCOMPARE(fromStd(finder.SearchFolder()), stored);

        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), {"a.jpg", "b/c.jpg", "d/e/f.jpg"}));
        finder.addIncludeFilter("*.jpg");
        finder.setSearchFolder(root.path().toStdString());
        const QStringList all = walkToEnd(finder, root.path());
        QCOMPARE(all.size(), 3);
        // Two matches into a second walk, so a walk is under way when the reset happens.
        QCOMPARE(finder.NextMatch(), Step::Match);
        QCOMPARE(finder.NextMatch(), Step::Match);
        QVERIFY(finder.isWalking());

        // The same folder again still resets.
        finder.setSearchFolder(root.path().toStdString());
        QVERIFY(!finder.isWalking());
        QVERIFY(finder.CurrentPath().empty());
        QVERIFY(finder.CurrentName().empty());
        // After the reset the whole walk comes again from its start; it doesn't continue from the
        // third match.
        QCOMPARE(walkToEnd(finder, root.path()), all);
    }

    // After a match in folder F, LeaveFolder skips the rest of F, its sub-folders included,
    // and the walk goes on in F's parent; in the top folder it ends the walk.
    void leaveFolderSkipsTheRestOfTheFolder()
    {
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), {"r1.jpg", "r2.jpg", "a/a1.jpg", "a/a2.jpg", "a/b/b1.jpg",
                                       "a/b/b2.jpg", "a/b/c/c1.jpg", "a/a3.jpg", "d/d1.jpg"}));
        const std::string top = root.path().toStdString();
        TDIWildFileFinder finder;
        finder.addIncludeFilter("*.jpg");
        finder.setSearchFolder(top);
        const QStringList all = walkToEnd(finder, root.path());
        QCOMPARE(all.size(), 9);

        // For each match in turn: reset, advance to that match, call LeaveFolder, then check which
        // matches are still to come.
        for (qsizetype i = 0; i < all.size(); ++i) {
            finder.setSearchFolder(top);
            for (qsizetype call = 0; call <= i; ++call)
                QCOMPARE(finder.NextMatch(), Step::Match);
            const std::string matchPath = finder.CurrentPath();
            QCOMPARE(below(root.path(), matchPath), all[i]);
            // The match's folder relative to the root, with its trailing "/". "a/b/b1.jpg" gives
            // "a/b/". "r1.jpg" gives an empty string, because lastIndexOf returns -1 and left(0)
            // is empty.
            const QString folder = all[i].left(all[i].lastIndexOf(QLatin1Char('/')) + 1);

            finder.LeaveFolder();
            // LeaveFolder doesn't move the current entry; it only changes where the next call
            // goes.
            QCOMPARE(finder.CurrentPath(), matchPath);
            // A match in the top folder: leaving it ends the walk, so the next call starts over at
            // the first match.
            if (folder.isEmpty()) {
                QVERIFY2(!finder.isWalking(), qPrintable(all[i]));
                QCOMPARE(finder.NextMatch(), Step::Match);
                QCOMPARE(below(root.path(), finder.CurrentPath()), all.first());
                continue;
            }
            QStringList expected;
            // Later matches under the left folder are dropped. Leaving "a/" drops everything in
            // a/b/ and a/a3.jpg, while r2.jpg or d/d1.jpg still come if they were later.
            for (qsizetype j = i + 1; j < all.size(); ++j) {
                if (!all[j].startsWith(folder))
                    expected << all[j];
            }
            QCOMPARE(walkToEnd(finder, root.path()), expected);
        }

        // Without a walk under way it changes nothing.
        finder.setSearchFolder(top);
        // Right after a reset there is no folder to leave, so the first call still returns the
        // first match of the walk.
        finder.LeaveFolder();
        QCOMPARE(finder.NextMatch(), Step::Match);
        QCOMPARE(below(root.path(), finder.CurrentPath()), all.first());
    }

    void currentPathAndName()
    {
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), {"x y/Photo 1.JPG"}));
        TDIWildFileFinder finder;
        finder.addIncludeFilter("*.jpg");
        // A folder given without its "/" still gives clean paths.
        finder.setSearchFolder((root.path() + QLatin1String("/x y")).toStdString());
        QCOMPARE(finder.NextMatch(), Step::Match);
        QCOMPARE(fromStd(finder.CurrentPath()), root.path() + QLatin1String("/x y/Photo 1.JPG"));
        QCOMPARE(fromStd(finder.CurrentName()), QStringLiteral("Photo 1.JPG"));

        // A folder is the current entry with a trailing "/", its name without it.
        QTemporaryDir folderOnly;
        QVERIFY(makeTree(folderOnly.path(), {"only/"}));
        finder.setSearchFolder(folderOnly.path().toStdString());
        // No file matches, so the walk ends, yet the current entry stays the last one looked at:
        // the folder, shown with a trailing "/".
        QCOMPARE(finder.NextMatch(), Step::End);
        QCOMPARE(fromStd(finder.CurrentPath()), folderOnly.path() + QLatin1String("/only/"));
        QCOMPARE(fromStd(finder.CurrentName()), QStringLiteral("only"));

        // Without recursion a sub-folder is looked at but not entered.
        QTemporaryDir flat;
        QVERIFY(makeTree(flat.path(), {"sub/inside.jpg"}));
        finder.setSearchFolder(flat.path().toStdString());
        // Set after setSearchFolder, the flag still governs the walk that the next call starts.
        finder.setRecurse(false);
        QCOMPARE(finder.NextMatch(), Step::End);
        QCOMPARE(fromStd(finder.CurrentPath()), flat.path() + QLatin1String("/sub/"));
        QCOMPARE(fromStd(finder.CurrentName()), QStringLiteral("sub"));

        // A relative folder gives relative paths.
        finder.setRecurse(true);
        const QString previous = QDir::currentPath();
        // The working folder is shared by the whole process. It is put back before any check, so a
        // failing QCOMPARE can't leave it changed for later tests.
        QVERIFY(QDir::setCurrent(flat.path()));
        finder.clearIncludeFilters();
        finder.addIncludeFilter("*.jpg");
        finder.setSearchFolder("sub");
        const Step step = finder.NextMatch();
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(step, Step::Match);
        // Paths are built on the relative folder "sub/" as given, without making them absolute.
        QCOMPARE(fromStd(finder.CurrentPath()), QStringLiteral("sub/inside.jpg"));
    }

    void missingSearchFolderEndsAtOnce()
    {
        QTemporaryDir root;
        TDIWildFileFinder finder;
        finder.addIncludeFilter("*");
        finder.setSearchFolder((root.path() + QLatin1String("/missing")).toStdString());
        // The start folder can't be opened, so the first call ends with no current entry at all.
        // This differs from a walk that ends after looking at entries.
        QCOMPARE(finder.NextMatch(), Step::End);
        QVERIFY(finder.CurrentPath().empty());
        QVERIFY(!finder.isWalking());
    }

    void symbolicLinksAreNotFollowed()
    {
        QTemporaryDir root;
        const QString top = root.path();
        QVERIFY(makeTree(top, {"a/real.jpg"}));
        // Three links inside "a" point back up the tree (the absolute root, "." and "..").
        // Following any of them would repeat real.jpg without end.
        QVERIFY(QFile::link(top, top + QLatin1String("/a/loop")));
        QVERIFY(QFile::link(QStringLiteral("."), top + QLatin1String("/a/self")));
        QVERIFY(QFile::link(QStringLiteral(".."), top + QLatin1String("/a/up")));
        QVERIFY(QFile::link(QStringLiteral("a/real.jpg"), top + QLatin1String("/link.jpg")));
        QVERIFY(QFile::link(QStringLiteral("a"), top + QLatin1String("/folderlink.jpg")));
        // A dangling link is still reported as a file under its own name.
        QVERIFY(QFile::link(QStringLiteral("missing"), top + QLatin1String("/broken.jpg")));

        TDIWildFileFinder finder;
        finder.addIncludeFilter("*");
        finder.setSearchFolder(top.toStdString());
        // Links to files are files; links to folders are neither entered nor matched.
        QCOMPARE(sorted(walkToEnd(finder, top)),
                 (QStringList{"a/real.jpg", "broken.jpg", "link.jpg"}));

        // The start folder may itself be a link: the user chose it.
        finder.clearIncludeFilters();
        finder.addIncludeFilter("*");
        finder.setSearchFolder((top + QLatin1String("/folderlink.jpg")).toStdString());
        // Paths are built on the link's name, so real.jpg shows up under folderlink.jpg/ rather
        // than a/.
        QCOMPARE(walkToEnd(finder, top), QStringList{"folderlink.jpg/real.jpg"});
    }

    // The only entry of "walked" is a link to a folder. The walk ends without a match, and the
    // current entry is the link shown as a folder with a trailing "/".
    void linkToFolderIsLookedAtAsFolder()
    {
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), {"target/inside.jpg", "walked/"}));
        QVERIFY(QFile::link(root.path() + QLatin1String("/target"),
                            root.path() + QLatin1String("/walked/link")));
        TDIWildFileFinder finder;
        finder.addIncludeFilter("*");
        finder.setSearchFolder((root.path() + QLatin1String("/walked")).toStdString());
        QCOMPARE(finder.NextMatch(), Step::End);
        QCOMPARE(fromStd(finder.CurrentPath()), root.path() + QLatin1String("/walked/link/"));
        QCOMPARE(fromStd(finder.CurrentName()), QStringLiteral("link"));
    }

    void unreadableFolderIsSkipped()
    {
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(),
                         {"open/1.jpg", "closed/2.jpg", "closed/sub/3.jpg", "z.jpg", "zz/4.jpg"}));
        const QString closed = root.path() + QLatin1String("/closed");
        // Mode 000 denies listing "closed" to any process without the override capabilities.
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0), 0);
        // Restore sets mode 0755 again on every way out, QSKIP and failed checks included. It is
        // declared after root, so it runs before QTemporaryDir deletes the tree.
        struct Restore {
            QByteArray path;
            ~Restore() { ::chmod(path.constData(), 0755); }
        } restore{QFile::encodeName(closed)};

        // This object lives until the function returns, so the finder runs with the capabilities
        // dropped.
        const WithoutReadOverride asOrdinaryUser;
        // If the folder can still be listed, the skip can't be observed, so the test is skipped
        // rather than failed.
        if (canList(closed))
            QSKIP("this process can read a folder of mode 000 (capabilities could not be dropped)");

        TDIWildFileFinder finder;
        finder.addIncludeFilter("*.jpg");
        finder.setSearchFolder(root.path().toStdString());
        // Both 2.jpg and sub/3.jpg are lost with "closed", while "zz", which may come after it, is
        // still walked.
        QCOMPARE(sorted(walkToEnd(finder, root.path())),
                 (QStringList{"open/1.jpg", "z.jpg", "zz/4.jpg"}));
    }

    // Folders removed while the walk holds their names in a listing already read: opening them
    // fails, and the walk goes on with what is left.
    void foldersRemovedDuringTheWalk_data()
    {
        QTest::addColumn<bool>("removeCurrent");
        QTest::newRow("the other folders") << false;
        QTest::newRow("the folder being walked") << true;
    }

    void foldersRemovedDuringTheWalk()
    {
        QFETCH(bool, removeCurrent);
        QTemporaryDir root;
        QStringList entries;
        // Six top folders, each with files one, two and three levels deep: 18 files in all.
        for (int i = 0; i < 6; ++i) {
            entries << QStringLiteral("f%1/m%1.jpg").arg(i)
                    << QStringLiteral("f%1/s/n%1.jpg").arg(i)
                    << QStringLiteral("f%1/t/u/v%1.jpg").arg(i);
        }
        QVERIFY(makeTree(root.path(), entries));
        TDIWildFileFinder finder;
        finder.addIncludeFilter("*.jpg");
        finder.setSearchFolder(root.path().toStdString());
        const QStringList all = walkToEnd(finder, root.path());
        QCOMPARE(all.size(), entries.size());

        // A second walk is started and stopped at its first match before the removals happen under
        // it.
        QCOMPARE(finder.NextMatch(), Step::Match);
        // The top folder of the first match; for example "f3/m3.jpg" gives "f3/".
        const QString firstFolder = all.first().section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
        // What stays on disk: the first folder, or everything but it.
        const auto survives = [&](const QString& path) {
            // With removeCurrent false, the first folder stays and the other five are removed.
            // With true, only the first folder is removed.
            return path.startsWith(firstFolder) != removeCurrent;
        };
        for (int i = 0; i < 6; ++i) {
            const QString folder = QStringLiteral("f%1/").arg(i);
            if (!survives(folder))
                QVERIFY(QDir(root.path() + QLatin1Char('/') + folder).removeRecursively());
        }

        const QStringList rest = walkToEnd(finder, root.path());
        // Whatever was removed, the walk must still reach its end within the call cap.
        QVERIFY(!rest.contains(QStringLiteral("<no end>")));
        QStringList expected;
        // Index 0 was taken by the NextMatch call above, so the expected rest starts at 1.
        for (qsizetype i = 1; i < all.size(); ++i) {
            if (survives(all[i]))
                expected << all[i];
        }
        if (!removeCurrent) {
            QCOMPARE(rest, expected);
            return;
        }
        // Files of the removed folder whose names were already listed may still come (files are
        // not looked up again), so only the part of the tree left in place is compared.
        QStringList restThatSurvives;
        for (const QString& path : rest) {
            if (survives(path))
                restThatSurvives << path;
        }
        QCOMPARE(restThatSurvives, expected);
    }

    void cancelKeepsThePlace()
    {
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), {"1.jpg", "a/2.jpg", "a/3.jpg", "a/b/4.jpg", "5.jpg"}));
        std::atomic<bool> cancel{false};
        TDIWildFileFinder finder;
        finder.setCancelFlag(&cancel);
        finder.addIncludeFilter("*.jpg");
        finder.setSearchFolder(root.path().toStdString());
        const QStringList all = walkToEnd(finder, root.path());
        QCOMPARE(all.size(), 5);

        // Set while no walk is under way, the flag stops the call before it opens anything.
        cancel = true;
        QCOMPARE(finder.NextMatch(), Step::Cancelled);
        QVERIFY(!finder.isWalking());
        // With the flag cleared, the next call starts the walk from the beginning.
        cancel = false;
        QCOMPARE(finder.NextMatch(), Step::Match);
        QCOMPARE(finder.NextMatch(), Step::Match);
        const std::string place = finder.CurrentPath();

        cancel = true;
        // Two cancelled calls in a row: neither moves the current entry nor closes the walk.
        QCOMPARE(finder.NextMatch(), Step::Cancelled);
        QCOMPARE(finder.NextMatch(), Step::Cancelled);
        QCOMPARE(finder.CurrentPath(), place);
        QVERIFY(finder.isWalking());
        cancel = false;
        // The walk then goes on after the second match and gives the remaining three in the
        // original order.
        QCOMPARE(walkToEnd(finder, root.path()), all.mid(2));
    }

    // A stop set by another thread while NextMatch is in the middle of a walk ends that call
    // then and there, not at the end of the walk. The worker makes one call over a tree without
    // matches; the flag is set part-way through the time a whole walk takes. A try can be
    // inconclusive on a busy machine (the worker not yet past its first entry, or already at the
    // end), so several are made; at least one must stop after some entries but before the end.
    void cancelStopsAWalkHalfWay()
    {
        QTemporaryDir root;
        QStringList entries;
        // 100 leaf folders spread over 10 parents, each holding 100 .txt files, make 10000 files
        // and no .jpg, so a single NextMatch walks the whole tree. Example: folder 37 gives
        // d7/e37/f0.txt through d7/e37/f99.txt.
        for (int folder = 0; folder < 100; ++folder) {
            for (int file = 0; file < 100; ++file)
                entries << QStringLiteral("d%1/e%2/f%3.txt").arg(folder % 10).arg(folder).arg(file);
        }
        QVERIFY(makeTree(root.path(), entries));

        std::atomic<bool> cancel{false};
        TDIWildFileFinder finder;
        finder.setCancelFlag(&cancel);
        finder.addIncludeFilter("*.jpg");
        finder.setSearchFolder(root.path().toStdString());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(finder.NextMatch(), Step::End);
        // How long one whole walk took, at least 1000 ns so the sleep below is never zero.
        const qint64 walkNs = std::max<qint64>(clock.nsecsElapsed(), 1000);

        bool stoppedHalfWay = false;
        for (int attempt = 0; attempt < 30 && !stoppedHalfWay; ++attempt) {
            cancel = false;
            finder.setSearchFolder(root.path().toStdString());
            // The main thread waits on started until the worker runs, so the sleep counts time
            // spent inside NextMatch rather than thread start-up.
            std::atomic<bool> started{false};
            Step step = Step::Match;
            std::thread worker([&] {
                started = true;
                // step is written by the worker and read only after join, which orders the two
                // accesses.
                step = finder.NextMatch();
            });
            while (!started)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::nanoseconds(walkNs / 4));
            cancel = true;
            worker.join();
            QVERIFY(step != Step::Match);
            // A non-empty CurrentPath shows the call had looked at entries before it stopped.
            // Cancelled before any entry, or End after all of them, counts as inconclusive.
            if (step == Step::Cancelled && !finder.CurrentPath().empty()) {
                stoppedHalfWay = true;
                // Stopped where it stood: going on finishes the same walk.
                cancel = false;
                // With the flag cleared, the same walk continues. It finishes with End, since
                // nothing matches.
                QCOMPARE(finder.NextMatch(), Step::End);
            }
        }
        QVERIFY(stoppedHalfWay);
    }

    // One thread walks (starting over at every end) until another thread sets the flag.
    void cancelFromAnotherThread()
    {
        QTemporaryDir root;
        QVERIFY(makeTree(root.path(), {"a/1.txt", "a/b/2.txt", "c/3.txt"}));
        std::atomic<bool> cancel{false};
        std::atomic<int> passes{0};
        std::atomic<bool> finished{false};
        // last is written by the worker and read only once finished is seen true.
        Step last = Step::Match;
        TDIWildFileFinder finder;
        finder.setCancelFlag(&cancel);
        finder.addIncludeFilter("*.jpg");
        finder.setSearchFolder(root.path().toStdString());
        std::thread worker([&] {
            Step step = Step::Match;
            // The worker loops until Cancelled; each End makes the next call start a new walk.
            while ((step = finder.NextMatch()) != Step::Cancelled) {
                if (step == Step::End)
                    passes.fetch_add(1);
            }
            last = step;
            finished = true;
        });
        // StopAndJoin sets the flag and joins on every way out. Otherwise a failed QTRY check
        // would destroy a joinable std::thread, which calls std::terminate.
        struct StopAndJoin {
            std::atomic<bool>& cancel;
            std::thread& worker;
            ~StopAndJoin()
            {
                cancel = true;
                worker.join();
            }
        } stopAndJoin{cancel, worker};

        // Two passes show the finder starts over after End and keeps walking until told to stop.
        QTRY_VERIFY_WITH_TIMEOUT(passes.load() >= 2, 30000);
        cancel = true;
        QTRY_VERIFY_WITH_TIMEOUT(finished.load(), 30000);
        QCOMPARE(last, Step::Cancelled);
    }

    // Only the listed exact names under the parent "/" count. "processes" begins with "proc" but
    // isn't one, and "proc" under another parent isn't either.
    void kernelFolders_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("/proc") << "/"
                               << "proc" << true;
        QTest::newRow("/sys") << "/"
                              << "sys" << true;
        QTest::newRow("/dev") << "/"
                              << "dev" << true;
        QTest::newRow("/run") << "/"
                              << "run" << true;
        QTest::newRow("/home") << "/"
                               << "home" << false;
        QTest::newRow("/processes") << "/"
                                    << "processes" << false;
        QTest::newRow("proc elsewhere") << "/home/ann/"
                                        << "proc" << false;
    }

    void kernelFolders()
    {
        QFETCH(QString, parent);
        QFETCH(QString, name);
        QFETCH(bool, expected);
        // A static function, so neither a finder nor a tree is needed.
        QCOMPARE(TDIWildFileFinder::isKernelFolder(parent.toStdString(), name.toStdString()),
                 expected);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestWildFileFinder)
#include "tst_wildfilefinder.moc"
