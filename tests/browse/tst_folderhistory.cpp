/*
 * Checks TFolderHistory as a back-and-forward list of folders: append adds a folder and makes it
 * current, and back and forward step the current index and return the folder reached, or a value
 * that tests false at either end. currentIndex is -1 while the list is empty. The last case pins
 * down that appending after going back adds at the end and keeps every later entry.
 */
#include "browse/TFolderHistory.h"

#include <QTest>

class TestFolderHistory : public QObject
{
    Q_OBJECT

private slots:
    void emptyHistoryGoesNowhere()
    {
        TFolderHistory history;
        QVERIFY(!history.back());
        QVERIFY(!history.forward());
        QCOMPARE(history.currentIndex(), -1);
    }

    void stopsAtBothEnds()
    {
        TFolderHistory history;
        history.append("/a");
        history.append("/b");
        history.append("/c");
        // Right after three appends the newest entry is current, so forward has nowhere to go.
        QVERIFY(!history.forward());
        QCOMPARE(history.currentIndex(), 2);

        QCOMPARE(history.back(), QString("/b"));
        QCOMPARE(history.back(), QString("/a"));
        QVERIFY(!history.back());
        QCOMPARE(history.currentIndex(), 0);

        QCOMPARE(history.forward(), QString("/b"));
        QCOMPARE(history.forward(), QString("/c"));
        QVERIFY(!history.forward());
    }

    // A folder reached after going back goes to the end; nothing is dropped.
    void appendsAfterBackAtTheEnd()
    {
        TFolderHistory history;
        history.append("/a");
        history.append("/b");
        history.back();
        history.append("/c");
        // The entry "/b" that was stepped back from stays in the list, and "/c" follows it.
        QCOMPARE(history.entries(), QStringList({"/a", "/b", "/c"}));
        QCOMPARE(history.currentIndex(), 2);
        QVERIFY(!history.canGoForward());
        QCOMPARE(history.back(), QString("/b"));
    }
};

QTEST_GUILESS_MAIN(TestFolderHistory)
#include "tst_folderhistory.moc"
