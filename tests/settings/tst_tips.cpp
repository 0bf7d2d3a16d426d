/*
 * Drives the tips window against tip files the test writes into a temporary resource folder:
 * StartTip.Txt gets numbered lines and TipHelp.Txt the quick tips. Each test sets the shared
 * TGlobals topic and builds a window through tipsWindow, whose picker returns mPicked, so the test
 * controls which quick tip appears. Fixture members outlive each test function, so tests that
 * rewrite a file or redirect ResourceFolder restore it at their end for the tests after them.
 */
#include "base/TGlobals.h"
#include "settings/TQuikTips1.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The tips window on tip files written by the test: topics, cycling, quick tips and the start-up
// check box.
class TestTips : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;     // the shipped files: StartTip.Txt and TipHelp.Txt
    // Kept apart from mDir so passing tests show tips come from ResourceFolder, not ProgramFolder.
    QTemporaryDir mDataDir; // the user's data folder, which holds no tips
    TGlobals mGlobals;
    int mPicked = 0; // the quick tip the picker draws next

    // Replaces the file with lines prefix1 to prefixN, each ending in CRLF; count 3 with "quick "
    // gives "quick 1" to "quick 3". A failed open returns only from this helper.
    void writeLines(const QString& name, int count, const QString& prefix)
    {
        QFile file(mDir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= count; ++i)
            file.write((prefix + QString::number(i) + QStringLiteral("\r\n")).toUtf8());
    }

    std::unique_ptr<TQuikTips1> tipsWindow()
    {
        // The picker ignores its argument and reads mPicked when called, so setting mPicked before
        // show or Next decides the quick tip.
        return std::make_unique<TQuikTips1>(
            mGlobals, [](const QString&) {}, [this](int) { return mPicked; });
    }

    // OKBtn1 advances to the next tip in these tests.
    static void next(TQuikTips1& window)
    {
        window.findChild<QPushButton*>(QStringLiteral("OKBtn1"))->click();
    }

private slots:
    void initTestCase()
    {
        // An installed copy: the tips ship apart from the data files.
        mGlobals.ResourceFolder = mDir.path();
        mGlobals.ProgramFolder = mDataDir.path();
        // Twenty-six lines, so every row below indexes an existing line.
        writeLines(QStringLiteral("StartTip.Txt"), 26, QStringLiteral("line "));
        writeLines(QStringLiteral("TipHelp.Txt"), 3, QStringLiteral("quick "));
    }

    void topicsShowTheirLinesAndCycle_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QStringList>("shown"); // first show, then each "  Next"
        QTest::addColumn<QString>("heading");
        QTest::newRow("79 cycles 23, 24")
            << 79 << QStringList{"line 23", "line 24", "line 23"}
            << "Getting Started with Organizing Pictures and Multimedia Files.";
        QTest::newRow("66 repeats 10") << 66 << QStringList{"line 10", "line 10"}
                                       << "Getting Started with Viewing ThumbNails.";
        QTest::newRow("78 is the general tip") << 78 << QStringList{"line 26", "line 26"}
                                               << "Getting Started with Viewing Text Files.";
        QTest::newRow("73 web surfing, no full stop")
            << 73 << QStringList{"line 20"} << "Getting Started with Web Surfing";
    }

    void topicsShowTheirLinesAndCycle()
    {
        QFETCH(int, topic);
        QFETCH(QStringList, shown);
        QFETCH(QString, heading);
        mGlobals.TipTopic = quint16(topic);
        auto window = tipsWindow();
        window->show();
        QCOMPARE(window->heading(), heading);
        // takeFirst drops the line shown on open, leaving the loop only the lines reached by Next.
        QCOMPARE(window->shownText(), shown.takeFirst());
        for (const QString& expected : shown) {
            next(*window);
            QCOMPARE(window->shownText(), expected);
        }
    }

    void paragraphsAndQuickTips()
    {
        QFile file(mDir.filePath(QStringLiteral("TipHelp.Txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The '|' in the first line is expected to split it into paragraphs, each preceded by two
        // newlines.
        file.write("first|second\r\nonly\r\n");
        file.close();
        mGlobals.TipTopic = 88;
        auto window = tipsWindow();
        // Set before show because the first quick tip is picked then; index 0 is "first|second",
        // index 1 is "only".
        mPicked = 0;
        window->show();
        QCOMPARE(window->shownText(), QStringLiteral("\n\nfirst\n\n\nsecond"));
        mPicked = 1;
        next(*window);
        QCOMPARE(window->shownText(), QStringLiteral("\n\nonly"));
        // Restores the three-line file for later tests.
        writeLines(QStringLiteral("TipHelp.Txt"), 3, QStringLiteral("quick "));
    }

    void shortStartTipFileKeepsEarlierLines()
    {
        auto window = tipsWindow();
        // The topic is set after construction, so this passes only if show reads TipTopic.
        mGlobals.TipTopic = 77;
        window->show(); // loads all 26 lines
        window->hide();
        writeLines(QStringLiteral("StartTip.Txt"), 12, QStringLiteral("short "));
        window->show();
        QCOMPARE(window->shownText(), QStringLiteral("short 11"));
        next(*window);
        QCOMPARE(window->shownText(), QStringLiteral("short 12"));
        next(*window);
        QCOMPARE(window->shownText(), QStringLiteral("line 13")); // left by the first load
        // Restores the full file for later tests.
        writeLines(QStringLiteral("StartTip.Txt"), 26, QStringLiteral("line "));
    }

    void missingFileShowsNothing()
    {
        QTemporaryDir empty;
        // An empty folder has no StartTip.Txt; the window must then show empty text.
        mGlobals.ResourceFolder = empty.path();
        mGlobals.TipTopic = 80;
        auto window = tipsWindow();
        window->show();
        QCOMPARE(window->shownText(), QString());
        mGlobals.ResourceFolder = mDir.path();
    }

    void doNotShowOnStartUpClearsTheOption()
    {
        mGlobals.ShowStartUpTips = true;
        mGlobals.TipTopic = 80;
        auto window = tipsWindow();
        window->show();
        auto* box = window->findChild<QCheckBox*>(QStringLiteral("CHKSTART"));
        // The box starts unchecked although ShowStartUpTips is true, so checking it means do not
        // show; each click flips the global directly.
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(!mGlobals.ShowStartUpTips);
        box->click();
        QVERIFY(mGlobals.ShowStartUpTips);
    }
};

QTEST_MAIN(TestTips)
#include "tst_tips.moc"
