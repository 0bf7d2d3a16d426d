/*
 * Tests the help browser parts that need no widgets: the topic table, selectTopicRow,
 * correctedHelpWindowGeometry, helpWindowCaption and helpAddressOf. The test runs without a GUI,
 * and only everyTopicPageIsShipped touches the disk, through the Help folder beside the
 * executable. Data-driven tests feed tables of inputs and expected outputs to one call each.
 * HelpWindowGeometry is registered as a metatype and given a toString so it can serve as a column
 * type and be printed when a comparison fails.
 */
#include "documents/HelpTopics.h"
#include "documents/HelpWindowRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QUrl>

#include <algorithm>

// Registration lets HelpWindowGeometry be used as a column type in the data tables below.
Q_DECLARE_METATYPE(HelpWindowGeometry)

// Found by QCOMPARE through the argument's type.
static char* toString(const HelpWindowGeometry& g)
{
    // Prints the fields as "left,top widthxheight". The aggregate order is left, top, height,
    // width, so {500, 100, 400, 600} prints as "500,100 600x400". qstrdup allocates the copy with
    // new[], and QTest frees it after printing.
    const QByteArray text = QByteArray::number(g.left) + ',' + QByteArray::number(g.top) + ' ' +
                            QByteArray::number(g.width) + 'x' + QByteArray::number(g.height);
    return qstrdup(text.constData());
}

// The help browser's topic index and its widget-free rules: the rows and their pages, the
// selection by typed prefix, the correction of a stored geometry, the caption and how a
// reported address is recorded.
class TestHelpTopics : public QObject
{
    Q_OBJECT

    static int rowOf(const QString& text) { return int(helpTopicTexts().indexOf(text)); }

private slots:
    void tableHoldsOnePagePerRow()
    {
        // The texts, the pages and the combined table must all have the same length, one page for
        // each row.
        QCOMPARE(helpTopicTexts().size(), 112);
        QCOMPARE(HelpTopicPages().size(), 112);
        QCOMPARE(qsizetype(helpTopics().size()), 112);
    }

    void rowsKeepTheirOrderTextAndPage_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("page");
        // The rows pin down quirks the table must keep: doubled blanks, a missing blank, odd
        // spellings, pages in differing letter case, several rows sharing one page, and an entry
        // out of alphabetical order.
        QTest::newRow("first") << 0 << "About Vantorell Virar Izezar"
                               << "About Vantorell Virar Izezar.HTM";
        QTest::newRow("double blanks") << 55 << "MAPI Send  File  Function"
                                       << "Sending Files over the Internet.htm";
        QTest::newRow("missing blank") << 89 << "Selecting Files forVantorell Virar Izezar"
                                       << "selecting files for vantorell virar izezar.htm";
        QTest::newRow("odd spelling") << 63 << "OLE with Mutimedia Files"
                                      << "loading another program for a file.htm";
        QTest::newRow("grouped page") << 69 << "Playing AVI, MID, MPG or MP3 Files"
                                      << "playing multimedia files.htm";
        QTest::newRow("same topic, other case") << 7 << "Brightness"
                                                << "Altering Picture and Image Colors.htm";
        QTest::newRow("out of alphabetical order") << 110 << "Setting Folder List"
                                                   << "selecting folders fo a quick list.htm";
        QTest::newRow("last") << 111 << "Zoom Image View"
                              << "viewing images and pictures.htm";
    }

    void rowsKeepTheirOrderTextAndPage()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, page);
        QCOMPARE(helpTopicTexts().at(row), text);
        QCOMPARE(HelpTopicPages().at(row), page);
    }

    void everyTopicPageIsShipped()
    {
        const QDir help(QCoreApplication::applicationDirPath() + QStringLiteral("/Help"));
        QVERIFY2(help.exists(), qPrintable(help.path()));
        const QStringList files = help.entryList({QStringLiteral("*.htm")}, QDir::Files);
        // Table page names differ in case from the file names, so a page counts as shipped if any
        // file matches it case-insensitively.
        for (const QString& page : HelpTopicPages()) {
            const bool shipped =
                std::any_of(files.cbegin(), files.cend(), [&page](const QString& file) {
                    return file.compare(page, Qt::CaseInsensitive) == 0;
                });
            QVERIFY2(shipped, qPrintable(page));
        }
    }

    void typedTextSelectsTheFirstRowItBegins_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("selected");
        const int playing = rowOf(QStringLiteral("Playing AVI, MID, MPG or MP3 Files"));
        // The columns are the typed text, the current row before typing and the expected row. A
        // prefix matched without regard to case picks the first such row in table order. No match
        // keeps the current row, even -1. Empty text selects row 0, and text longer than every row
        // matches none.
        QTest::newRow("pla") << "pla" << -1 << playing;
        QTest::newRow("PLA") << "PLA" << 3 << playing;
        QTest::newRow("more letters pick a later row")
            << "playing m" << 0 << rowOf(QStringLiteral("Playing Multimedia Files"));
        QTest::newRow("zz keeps the row") << "zz" << 7 << 7;
        QTest::newRow("zz without a row") << "zz" << -1 << -1;
        QTest::newRow("longer than the row") << "Zoom Image View!" << 5 << 5;
        QTest::newRow("empty selects the first") << "" << 40 << 0;
        QTest::newRow("whole text, other case")
            << "e-mail address list" << 0 << rowOf(QStringLiteral("E-Mail Address List"));
    }

    void typedTextSelectsTheFirstRowItBegins()
    {
        QFETCH(QString, typed);
        QFETCH(int, current);
        QFETCH(int, selected);
        QCOMPARE(selectTopicRow(helpTopicTexts(), typed, current), selected);
    }

    void storedGeometryIsCorrected_data()
    {
        QTest::addColumn<HelpWindowGeometry>("stored");
        QTest::addColumn<HelpWindowGeometry>("corrected");
        // The values are left, top, height, width. A height or width over 2000 becomes 250, and a
        // left or top over 1000 becomes 100. The boundary values and negative values stay as they
        // are.
        QTest::newRow("defaults stay")
            << HelpWindowGeometry{500, 100, 400, 600} << HelpWindowGeometry{500, 100, 400, 600};
        QTest::newRow("width 2001")
            << HelpWindowGeometry{500, 100, 400, 2001} << HelpWindowGeometry{500, 100, 400, 250};
        QTest::newRow("height 2001")
            << HelpWindowGeometry{500, 100, 2001, 600} << HelpWindowGeometry{500, 100, 250, 600};
        QTest::newRow("2000 stays")
            << HelpWindowGeometry{500, 100, 2000, 2000} << HelpWindowGeometry{500, 100, 2000, 2000};
        QTest::newRow("left and top 1001")
            << HelpWindowGeometry{1001, 1001, 400, 600} << HelpWindowGeometry{100, 100, 400, 600};
        QTest::newRow("1000 stays")
            << HelpWindowGeometry{1000, 1000, 400, 600} << HelpWindowGeometry{1000, 1000, 400, 600};
        QTest::newRow("negatives stay")
            << HelpWindowGeometry{-20, -5, -1, -300} << HelpWindowGeometry{-20, -5, -1, -300};
    }

    void storedGeometryIsCorrected()
    {
        QFETCH(HelpWindowGeometry, stored);
        QFETCH(HelpWindowGeometry, corrected);
        QCOMPARE(correctedHelpWindowGeometry(stored), corrected);
    }

    void captionDropsTheExtension()
    {
        QCOMPARE(helpWindowCaption(QStringLiteral("/opt/vvi/Help/playing multimedia files.htm")),
                 QStringLiteral("Help with /opt/vvi/Help/playing multimedia files"));
        // The last four characters are dropped whatever they are, so "ab", being shorter, leaves
        // only "Help with ".
        QCOMPARE(helpWindowCaption(QStringLiteral("ab")), QStringLiteral("Help with "));
    }

    void reportedAddressesAreRecorded_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("address");
        const QString page = QStringLiteral("/opt/vvi/Help/run the slide show.htm");
        // A local file URL is recorded as its path, with any fragment appended after '#'. Any
        // other URL is kept as its full string, with its percent-encoding untouched.
        QTest::newRow("local page as its path") << QUrl::fromLocalFile(page) << page;
        QUrl anchored = QUrl::fromLocalFile(page);
        anchored.setFragment(QStringLiteral("steps"));
        QTest::newRow("anchor kept") << anchored << page + QStringLiteral("#steps");
        QTest::newRow("web address as its URL")
            << QUrl(QStringLiteral("https://example.org/a%20b?q=1"))
            << QStringLiteral("https://example.org/a%20b?q=1");
    }

    void reportedAddressesAreRecorded()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, address);
        QCOMPARE(helpAddressOf(url), address);
    }
};

QTEST_GUILESS_MAIN(TestHelpTopics)
#include "tst_helptopics.moc"
