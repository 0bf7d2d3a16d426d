/*
 * Tests the history file helpers. They cover parsing lines into a tree of level-0 nodes with entry
 * children, choosing an icon for each entry from the kind of its path, and taking the path an
 * entry opens. They also cover finding a day by its text and reading and writing the file. A line
 * beginning "## " starts a day, and the lines after it become its entries; lines before any day
 * become level-0 nodes themselves. File kind tables are built once in initTestCase, and reading
 * and writing are checked as round trips through a temporary folder.
 */
#include "HistoryFixtures.h"

#include "browse/HistoryFile.h"
#include "browse/HistoryIcons.h"
#include "browse/TFileKinds.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace
{

// The tree as one line per node: "text|icon" for a level-0 node, "  text|icon" for an entry;
// "kind" stands for an icon left to the kind of the path.
QStringList describeHistory(const THistory& history)
{
    // Parsed trees leave entry icons as HistoryIcon::ByKind, shown here as "kind", so the parsing
    // rows do not depend on the kind tables.
    const auto icon = [](int number) {
        return number == HistoryIcon::ByKind ? QStringLiteral("kind") : QString::number(number);
    };
    QStringList nodes;
    for (const THistoryNode& day : history) {
        nodes << day.text + QLatin1Char('|') + icon(day.icon);
        for (const THistoryEntry& entry : day.entries)
            nodes << QStringLiteral("  ") + entry.text + QLatin1Char('|') + icon(entry.icon);
    }
    return nodes;
}

} // namespace

class TestHistoryFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parsesLines_data();
    void parsesLines();
    void entryIcons_data();
    void entryIcons();
    void iconOrder_data();
    void iconOrder();
    void entryTarget_data();
    void entryTarget();
    void findsDay_data();
    void findsDay();
    void writesEveryNode();
    void roundTrip_data();
    void roundTrip();
    void unreadableFiles_data();
    void unreadableFiles();
    void failedWriteKeepsFile();

private:
    TFileKinds mKinds;
};

void TestHistoryFile::initTestCase()
{
    mKinds.BuildFileKindTables();
}

void TestHistoryFile::parsesLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("tree");

    QTest::newRow("empty file") << QStringList{} << QStringList{};
    QTest::newRow("days and their entries")
        << QStringList{"## 14.12.2025", "/p/a.jpg - ", "/p/b.txt - ", "## 15.12.2025",
                       "/p/c.avi - "}
        << QStringList{"14.12.2025|5", "  /p/a.jpg - |kind", "  /p/b.txt - |kind", "15.12.2025|5",
                       "  /p/c.avi - |kind"};
    // Entry lines met before any day become level-0 nodes that keep their text and ByKind icon.
    QTest::newRow("entries before any day are level-0 nodes")
        << QStringList{"/p/a.jpg - ", "/p/b - ", "## 15.12.2025", "/p/c.mp3 - "}
        << QStringList{"/p/a.jpg - |kind", "/p/b - |kind", "15.12.2025|5", "  /p/c.mp3 - |kind"};
    // The marker is "## " with its blank. "## " alone gives a day with empty text, and "## ## 2"
    // strips only the first marker, giving day "## 2". "##x.jpg", "#", an empty line and a line
    // with a leading blank all become entries under the day before them.
    QTest::newRow("only \"## \" starts a day")
        << QStringList{"## ", "##x.jpg", "#", "", " ## a.txt", "## ## 2"}
        << QStringList{"|5", "  ##x.jpg|kind", "  #|kind", "  |kind", "   ## a.txt|kind", "## 2|5"};
}

void TestHistoryFile::parsesLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, tree);
    QCOMPARE(describeHistory(parseHistoryLines(lines)), tree);
}

// The icon comes from the extension of the path before the last " - ", or of the whole text when
// there is none. For example, "/m/a.b - c.txt - x.jpg" keeps "/m/a.b - c.txt", which gives txt and
// icon 4. A dot only in a folder name, an unknown extension or an empty entry gives 0, and a name
// ending in a dot gives 5.
void TestHistoryFile::entryIcons_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("icon");

    QTest::newRow("jpg") << "/p/a.jpg - " << 1;
    QTest::newRow("JPG") << "/p/a.JPG - " << 1;
    QTest::newRow("avi") << "/p/a.avi - " << 2;
    QTest::newRow("mp3") << "/p/a.mp3 - " << 3;
    QTest::newRow("wav") << "/p/a.wav - " << 3;
    QTest::newRow("txt") << "/p/a.txt - " << 4;
    QTest::newRow("htm") << "/p/a.htm - " << 4;
    QTest::newRow("name ending in a dot") << "/p/a. - " << 5;
    QTest::newRow("no extension") << "/p/a - " << 0;
    QTest::newRow("unknown extension") << "/p/a.xyz - " << 0;
    QTest::newRow("dot in the folder only") << "/p.d/name - " << 0;
    QTest::newRow("no separator") << "/p/song.mp3" << 3;
    QTest::newRow("remainder with another extension") << "/p/clip.avi - seen.jpg" << 2;
    QTest::newRow("separator inside the path") << "/m/Band - Song.mp3 - " << 3;
    QTest::newRow("remainder after the last separator") << "/m/a.b - c.txt - x.jpg" << 4;
    QTest::newRow("empty") << "" << 0;
}

void TestHistoryFile::entryIcons()
{
    QFETCH(QString, entry);
    QFETCH(int, icon);

    // Each row works on its own copy, so whatever historyEntryIcon does to the kinds object does
    // not reach the next row.
    TFileKinds kinds = mKinds;
    QCOMPARE(historyEntryIcon(entry, kinds), icon);
}

// Later kinds override earlier ones: picture 1, media 3, or 2 when video is also set, then text 4
// and other 5. The video flag without media gives 0.
void TestHistoryFile::iconOrder_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("media");
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("other");
    QTest::addColumn<int>("icon");

    QTest::newRow("none") << false << false << false << false << false << 0;
    QTest::newRow("picture") << true << false << false << false << false << 1;
    QTest::newRow("video") << false << true << true << false << false << 2;
    QTest::newRow("sound") << false << true << false << false << false << 3;
    QTest::newRow("video flag alone is no media") << false << false << true << false << false << 0;
    QTest::newRow("text") << false << false << false << true << false << 4;
    QTest::newRow("other") << false << false << false << false << true << 5;
    QTest::newRow("media overrides picture") << true << true << false << false << false << 3;
    QTest::newRow("text overrides media") << false << true << true << true << false << 4;
    QTest::newRow("web address picture") << true << false << false << true << false << 4;
    QTest::newRow("other overrides everything") << true << true << true << true << true << 5;
}

void TestHistoryFile::iconOrder()
{
    QFETCH(bool, picture);
    QFETCH(bool, media);
    QFETCH(bool, video);
    QFETCH(bool, text);
    QFETCH(bool, other);
    QFETCH(int, icon);

    TFileKinds kinds;
    kinds.IsPicture = picture;
    kinds.IsMedia = media;
    kinds.IsVideo = video;
    kinds.IsText = text;
    kinds.IsOther = other;
    QCOMPARE(historyIconForKinds(kinds), icon);
}

// The target is the text before the last " - ", which needs a blank on both sides. For example,
// "/p/a.jpg - 2 times" gives "/p/a.jpg", while "-x" with no blank after the dash is no separator.
// An entry that starts with the separator gives an empty target.
void TestHistoryFile::entryTarget_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("target");

    QTest::newRow("recorded entry") << historyEntryText("/p/a.jpg") << "/p/a.jpg";
    QTest::newRow("separator inside the path") << "/m/Band - Song.mp3 - "
                                               << "/m/Band - Song.mp3";
    QTest::newRow("separator inside a recorded path")
        << historyEntryText("/p/Beach - 2019.jpg") << "/p/Beach - 2019.jpg";
    QTest::newRow("remainder") << "/p/a.jpg - 2 times"
                               << "/p/a.jpg";
    QTest::newRow("no separator") << "/p/a.jpg"
                                  << "/p/a.jpg";
    QTest::newRow("dash without blanks") << "/p/a-b.jpg -x"
                                         << "/p/a-b.jpg -x";
    QTest::newRow("starts with the separator") << " - /p/a.jpg"
                                               << "";
}

void TestHistoryFile::entryTarget()
{
    QFETCH(QString, entry);
    QFETCH(QString, target);
    QCOMPARE(historyEntryTarget(entry), target);
}

// Only level-0 nodes are searched, ignoring case. When rows 0 and 2 both match, the first row is
// returned, and no match gives -1.
void TestHistoryFile::findsDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");

    QTest::newRow("exact") << "16-Dec-2025" << 1;
    QTest::newRow("other letter case") << "16-DEC-2025" << 1;
    QTest::newRow("first of two matches") << "15-dec-2025" << 0;
    QTest::newRow("missing") << "17-Dec-2025" << -1;
    QTest::newRow("entries are no days") << "/p/a.jpg - " << -1;
}

void TestHistoryFile::findsDay()
{
    QFETCH(QString, text);
    QFETCH(int, row);

    const THistory history =
        parseHistoryLines({"## 15-Dec-2025", "/p/a.jpg - ", "## 16-dec-2025", "## 15-DEC-2025"});
    QCOMPARE(findHistoryDay(history, text), row);
}

void TestHistoryFile::writesEveryNode()
{
    // The first line comes before any day, so it becomes a level-0 node.
    THistory history = parseHistoryLines({"/p/early.jpg - ", "## d1", "/p/a.jpg - "});
    history.append(THistoryNode{"d2", HistoryIcon::Today, {{"/p/b.avi - ", 2}, {"", 0}}});

    // Counts level-0 nodes and entries alike: early, d1, a, d2, b and the empty entry make 6.
    QCOMPARE(historyNodeCount(history), 6);
    // Every level-0 node is written with the "## " marker, so an entry read before any day comes
    // back as a day. An empty entry still writes an empty line.
    QCOMPARE(historyFileLines(history), (QStringList{"## /p/early.jpg - ", "## d1", "/p/a.jpg - ",
                                                     "## d2", "/p/b.avi - ", ""}));
}

// Lines are written with CRLF whatever they were read with. A byte that is not valid UTF-8 is read
// as Windows-1252 and written back as UTF-8, while valid UTF-8 passes through unchanged.
void TestHistoryFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("written");

    const QByteArray typical = historyFileBytes(
        {"## 14.12.2025", "/p/a.jpg - ", "/p/b c/d.mp3 - played twice", "/m/Band - Song.mp3 - ",
         "https://www.example.com/ - ", "", "## 15.12.2025", "/p/noext", "## 16.12.2025"});
    QTest::newRow("every line kept") << typical << typical;
    QTest::newRow("LF line ends") << QByteArray("## d\n/p/a.jpg - \n")
                                  << QByteArray("## d\r\n/p/a.jpg - \r\n");
    QTest::newRow("entry before a day gets its day mark")
        << QByteArray("/p/a.jpg - \r\n## d\r\n") << QByteArray("## /p/a.jpg - \r\n## d\r\n");
    QTest::newRow("Windows-1252 byte") << QByteArray("## d\r\n/p/caf\xe9.jpg - \r\n")
                                       << QByteArray("## d\r\n/p/caf\xc3\xa9.jpg - \r\n");
    QTest::newRow("UTF-8") << QByteArray("## d\r\n/p/caf\xc3\xa9 \xe2\x82\xac.jpg - \r\n")
                           << QByteArray("## d\r\n/p/caf\xc3\xa9 \xe2\x82\xac.jpg - \r\n");
}

void TestHistoryFile::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, written);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = writeHistoryFixture(sandbox, bytes);
    QVERIFY(!path.isEmpty());

    const std::optional<THistory> history = readHistoryFile(path);
    QVERIFY(history.has_value());
    QVERIFY(writeHistoryFile(path, *history));
    QCOMPARE(fileBytes(path), written);
    // The written file reads back to the same lines.
    const std::optional<THistory> again = readHistoryFile(path);
    QVERIFY(again.has_value());
    // Compared as lines, so the check also holds for rows whose bytes change on the first write.
    QCOMPARE(historyFileLines(*again), historyFileLines(*history));
}

// Both a missing file and a folder give no history rather than an empty one.
void TestHistoryFile::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("missing file") << "History.Ini";
    QTest::newRow("folder") << ".";
}

void TestHistoryFile::unreadableFiles()
{
    QFETCH(QString, name);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(!readHistoryFile(sandbox.filePath(name)).has_value());
}

void TestHistoryFile::failedWriteKeepsFile()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const THistory history = parseHistoryLines({"## d", "/p/a.jpg - "});
    // Fails when the parent folder does not exist.
    QVERIFY(!writeHistoryFile(sandbox.filePath("missing/History.Ini"), history));

    // A folder in the file's place cannot be replaced; it stays.
    QVERIFY(QDir(sandbox.path()).mkdir("History.Ini"));
    QVERIFY(!writeHistoryFile(sandbox.filePath("History.Ini"), history));
    QVERIFY(QFileInfo(sandbox.filePath("History.Ini")).isDir());
}

QTEST_GUILESS_MAIN(TestHistoryFile)
#include "tst_historyfile.moc"
