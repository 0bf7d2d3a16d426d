/*
 * Drives TQuickFolderList through its public calls. setEntries or LoadFolderList fills it with
 * lines, and each next(filterCount) hands back a TQuickFolderStep for the entry at currentIndex()
 * and then moves on. A step carries a kind, the folder part of the line and an optional filter
 * row. The data rows below pin down how a line is split and how its row is read.
 */
#include "browse/TQuickFolderList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Passed to every next() call; by the data rows, row 37 is still kept and 38 already falls
// outside.
constexpr int kFilterCount = 38;
constexpr int kNoRow = -1;

// Turns an absent row into -1 so that it fits the int column; a line ending in "-1" also gives no
// row, so both compare equal.
int rowOrNone(const TQuickFolderStep& step)
{
    return step.row.value_or(kNoRow);
}

} // namespace

class TestQuickFolderList : public QObject
{
    Q_OBJECT

private slots:
    void lineRules_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("row");

        // Kinds go through int because the data column holds ints.
        const int move = static_cast<int>(TQuickFolderStep::Kind::Move);
        const int none = static_cast<int>(TQuickFolderStep::Kind::NoSeparator);
        QTest::newRow("row 31") << "C:/Photos - All Picture Files - 31" << move << "C:/Photos"
                                << 31;
        QTest::newRow("single digit")
            << "/home/u/Scans - Kodak Formats (PCD And FPX) - 5" << move << "/home/u/Scans" << 5;
        QTest::newRow("no filter row")
            << "/home/u/Mixed - No Filter - -1" << move << "/home/u/Mixed" << kNoRow;
        QTest::newRow("two letters") << "/home/u/Docs - Text - ab" << move << "/home/u/Docs" << 0;
        // The folder ends at the first " - ", so a folder name that holds the separator itself is
        // cut short.
        QTest::newRow("separator inside folder name")
            << "/home/u/Trip - Day 1 - All Files (*.*) - 37" << move << "/home/u/Trip" << 37;
        QTest::newRow("no separator") << "/home/u/Photos" << none << QString() << kNoRow;
        // Only the last two characters are read as the row: "123" gives 23.
        QTest::newRow("only the last two characters") << "/m - x - 123" << move << "/m" << 23;
        // Trailing non-digits are dropped and a leading sign is read, so "7a" gives 7 and "+3"
        // gives 3. Two characters with no digit, such as "ab" or " -", give 0.
        QTest::newRow("digit then letter") << "/m - x - 7a" << move << "/m" << 7;
        QTest::newRow("plus sign") << "/m - x - +3" << move << "/m" << 3;
        QTest::newRow("sign alone") << "/m - x - -" << move << "/m" << 0;
        QTest::newRow("first row outside the table") << "/m - x - 38" << move << "/m" << kNoRow;
        QTest::newRow("last row of the table") << "/m - x - 37" << move << "/m" << 37;
        QTest::newRow("empty folder part") << " - x - 2" << move << "" << 2;
    }

    void lineRules()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QString, folder);
        QFETCH(int, row);

        TQuickFolderList list;
        list.setEntries({line});
        const TQuickFolderStep step = list.next(kFilterCount);
        QCOMPARE(static_cast<int>(step.kind), kind);
        QCOMPARE(step.folder, folder);
        QCOMPARE(rowOrNone(step), row);
    }

    // Four presses over three entries visit the first, second, third and first again.
    void cyclesThroughEntries()
    {
        TQuickFolderList list;
        list.setEntries({"/a - A - 1", "/b - B - 2", "/c - C - 3"});
        QVERIFY(!list.currentIndex());
        QStringList visited;
        for (int press = 0; press < 4; ++press)
            visited.append(list.next(kFilterCount).folder);
        QCOMPARE(visited, QStringList({"/a", "/b", "/c", "/a"}));
        // The four presses moved the index 0→1→2→0→1, so the index names the entry the next press
        // will visit.
        QCOMPARE(list.currentIndex(), 1);
    }

    // A line without separator stops the cycle on that entry.
    void lineWithoutSeparatorKeepsItsPlace()
    {
        TQuickFolderList list;
        list.setEntries({"/a - A - 1", "just text", "/c - C - 3"});
        QCOMPARE(list.next(kFilterCount).folder, QString("/a"));
        for (int press = 0; press < 2; ++press) {
            // Each press on the entry without a separator returns NoSeparator and leaves the index
            // on it, so "/c" is never reached.
            QCOMPARE(list.next(kFilterCount).kind, TQuickFolderStep::Kind::NoSeparator);
            QCOMPARE(list.currentIndex(), 1);
        }
    }

    void emptyList()
    {
        TQuickFolderList list;
        // An empty list gives the Empty kind and does not move the index off 0.
        QCOMPARE(list.next(kFilterCount).kind, TQuickFolderStep::Kind::Empty);
        QVERIFY(!list.currentIndex());
        QCOMPARE(TQuickFolderList::emptyListMessage(),
                 QString("Folder List Empty - Use Set Folder List on the Utilities Menu."));
    }

    void loadsEveryLineAndStartsAgain()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("FldrList.Ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The blank middle line must come back as an empty entry, not be skipped.
        file.write("/a - A - 1\r\n\r\n/b - B - 2\r\n");
        file.close();

        TQuickFolderList list;
        list.setEntries({"/old - Old - 3"});
        // Moves the index off 0 first, so the check after loading shows that the cycle starts
        // again.
        list.next(kFilterCount);
        QVERIFY(list.LoadFolderList(path));
        QCOMPARE(list.entries(), QStringList({"/a - A - 1", "", "/b - B - 2"}));
        QVERIFY(!list.currentIndex());

        // A missing file makes the call return false and also drops the entries loaded before.
        QVERIFY(!list.LoadFolderList(dir.filePath("missing.Ini")));
        QVERIFY(list.entries().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQuickFolderList)
#include "tst_quickfolderlist.moc"
