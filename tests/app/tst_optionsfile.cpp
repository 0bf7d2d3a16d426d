/*
 * Tests how options are saved to and loaded from a fixed 36-line text file. SaveOptions writes
 * TGlobals and TMainWindowState in a set line order. LoadOptions reads the file over values
 * already set, and returns the path if the file counted as read or an empty string if not. Most
 * cases edit a known line table, load it, then save again through loadAndRewrite, so every value
 * read is checked in the form SaveOptions gives it. init gives each test function a fresh
 * temporary directory to work in.
 */
#include "app/OptionsFile.h"
#include "base/DataFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <memory>

namespace
{

const QString kHomePage = QString::fromLatin1(kHomePageAddress);

// The file written for a fresh start: option defaults, the media volume the file-kind tables
// set, and the main window's initial place and size.
const QStringList kDefaultLines = {
    "",
    "",
    "8",
    "10",
    "550",
    "800",
    "0",
    " 2.20000000000000E+0000",
    " 2.20000000000000E+0000",
    "8",
    "500",
    "100",
    "400",
    "600",
    "9",
    "-600",
    kHomePage,
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "FALSE",
    "FALSE",
    "FALSE",
    "FALSE",
    "FALSE",
    "FALSE",
    "FALSE",
    "FALSE",
};

// A hand-written file with a different value on every line.
const QStringList kSampleLines = {
    QStringLiteral("/home/zoë/Bilder"),
    QStringLiteral("/home/zoë/Bilder/straße.jpg"),
    "-20",
    "-5",
    "700",
    "1024",
    "12",
    " 1.50000000000000E+0000",
    " 3.25000000000000E+0000",
    "24",
    "501",
    "102",
    "403",
    "604",
    "75",
    "-1234",
    QStringLiteral("https://example.org/ä"),
    QStringLiteral("jörg@example.org"),
    "to1@example.org",
    "to2@example.org",
    "to3@example.org",
    "to4@example.org",
    "to5@example.org",
    "to6@example.org",
    "to7@example.org",
    "to8@example.org",
    "to9@example.org",
    "to10@example.org",
    "FALSE",
    "TRUE",
    "FALSE",
    "TRUE",
    "FALSE",
    "TRUE",
    "FALSE",
    "TRUE",
};

// The flag of each flag line, in file order (lines 29 to 36).
constexpr std::array<bool TGlobals::*, 8> kFlagLines = {
    &TGlobals::BoldText,           &TGlobals::GridLines,
    &TGlobals::ShowDocumentSource, &TGlobals::PictureWindowsMaximized,
    &TGlobals::ShowPlayLists,      &TGlobals::ShowImageToolbar,
    &TGlobals::ShowPhotoAlbums,    &TGlobals::ShowStartUpTips,
};

// Every line, the last included, ends with `ending`, so an empty list gives an empty file. The
// default CRLF is the ending SaveOptions writes, as writesDefaultFile checks byte for byte.
QByteArray joined(const QStringList& lines, const char* ending = "\r\n")
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + ending;
    return bytes;
}

// lineNumber counts from 1 as file lines do, so replaced(kSampleLines, 8, "2.5") changes index 7.
// The list is taken by value, so the shared tables stay unchanged.
QStringList replaced(QStringList lines, int lineNumber, const QString& text)
{
    lines[lineNumber - 1] = text;
    return lines;
}

// The first `count` lines of `first`, the rest from `second`.
QStringList spliced(const QStringList& first, qsizetype count, const QStringList& second)
{
    return first.mid(0, count) + second.mid(count);
}

// The state start-up has when it reads the file.
void setStartupDefaults(TGlobals& globals)
{
    SetDefaultOptions(globals);
    globals.MediaVolume = -600;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // This fails if the open fails or fewer bytes are written than given. QFile closes and flushes
    // when it goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void compareReal(double actual, double expected)
{
    // The tolerance is relative, so an expected 0 needs an exact match. Writing keeps 15
    // significant digits: 1.2345678901234567 comes back as 1.23456789012346, which is off by about
    // 3e-16 relative and so passes. The message prints 17 digits so both values show in full.
    QVERIFY2(
        std::abs(actual - expected) <= 1e-14 * std::abs(expected),
        qPrintable(QStringLiteral("%1 != %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// Compares only the fields the file carries, in file order. A failed QCOMPARE returns from this
// helper and not from the caller, but Qt Test still records the failure.
void compareOptions(const TGlobals& g, const TMainWindowState& w, const TGlobals& eg,
                    const TMainWindowState& ew)
{
    QCOMPARE(w.LastFolder, ew.LastFolder);
    QCOMPARE(w.LastViewedFile, ew.LastViewedFile);
    QCOMPARE(w.WindowLeft, ew.WindowLeft);
    QCOMPARE(w.WindowTop, ew.WindowTop);
    QCOMPARE(w.WindowHeight, ew.WindowHeight);
    QCOMPARE(w.WindowWidth, ew.WindowWidth);
    QCOMPARE(w.FilterIndex, ew.FilterIndex);
    compareReal(g.ThumbHeightCm, eg.ThumbHeightCm);
    compareReal(g.ThumbWidthCm, eg.ThumbWidthCm);
    QCOMPARE(g.ThumbColorBits, eg.ThumbColorBits);
    QCOMPARE(g.HelpWindowLeft, eg.HelpWindowLeft);
    QCOMPARE(g.HelpWindowTop, eg.HelpWindowTop);
    QCOMPARE(g.HelpWindowHeight, eg.HelpWindowHeight);
    QCOMPARE(g.HelpWindowWidth, eg.HelpWindowWidth);
    QCOMPARE(g.JpegQuality, eg.JpegQuality);
    QCOMPARE(g.MediaVolume, eg.MediaVolume);
    QCOMPARE(g.StartWebAddress, eg.StartWebAddress);
    QCOMPARE(g.FromAddress, eg.FromAddress);
    QCOMPARE(g.DefaultToAddresses, eg.DefaultToAddresses);
    for (bool TGlobals::*flag : kFlagLines)
        QCOMPARE(g.*flag, eg.*flag);
}

} // namespace

// Each slot is one Qt Test function; a slot with a _data partner runs once per row that the
// partner adds.
class TestOptionsFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. Replacing mSandbox deletes the previous
    // QTemporaryDir, which removes its directory and contents.
    void init();

    void writesDefaultFile();
    void readsEveryLineIntoItsField();
    void roundTrip();
    void flagLines_data();
    void flagLines();
    void tolerantReads_data();
    void tolerantReads();
    void missingFile();
    void failedWriteKeepsPreviousFile();

private:
    // Reads `bytes` as an options file over the start-up defaults and gives back the values as
    // the program writes them, with whether the file counted as read.
    QStringList loadAndRewrite(const QByteArray& bytes, bool* read);

    // Created anew by init. Every test file path is built inside it.
    std::unique_ptr<QTemporaryDir> mSandbox;
};

void TestOptionsFile::init()
{
    mSandbox = std::make_unique<QTemporaryDir>();
    QVERIFY(mSandbox->isValid());
}

QStringList TestOptionsFile::loadAndRewrite(const QByteArray& bytes, bool* read)
{
    const QString path = mSandbox->filePath(QStringLiteral("Options.INI"));
    const QString rewritten = mSandbox->filePath(QStringLiteral("Rewritten.INI"));
    if (!writeFile(path, bytes))
        return {"<cannot write>"};
    TGlobals globals;
    TMainWindowState window;
    setStartupDefaults(globals);
    const QString result = LoadOptions(path, globals, window);
    *read = !result.isEmpty();
    // A read file must be reported by its own path. An empty result means it was not read, and the
    // values are still saved so that the defaults it left can be checked.
    if (*read && result != path)
        return {"<wrong path returned>"};
    if (!SaveOptions(rewritten, globals, window))
        return {"<cannot save>"};
    // readDataLines returns an optional, and an empty one becomes a marker line.
    return readDataLines(rewritten).value_or(QStringList{"<cannot read>"});
}

void TestOptionsFile::writesDefaultFile()
{
    TGlobals globals;
    TMainWindowState window;
    setStartupDefaults(globals);
    const QString path = mSandbox->filePath(QStringLiteral("Options.INI"));

    QVERIFY(SaveOptions(path, globals, window));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares raw bytes, so the line endings, including the one after the last line, are checked
    // as well as the values.
    QCOMPARE(file.readAll(), joined(kDefaultLines));
}

// Each sample line differs, so a field read from the wrong line would show. The sample flags
// alternate FALSE and TRUE, which is why only the second, fourth, sixth and eighth flags are set
// below.
void TestOptionsFile::readsEveryLineIntoItsField()
{
    const QString path = mSandbox->filePath(QStringLiteral("Options.INI"));
    QVERIFY(writeFile(path, joined(kSampleLines)));
    TGlobals globals;
    TMainWindowState window;
    setStartupDefaults(globals);

    QCOMPARE(LoadOptions(path, globals, window), path);

    TGlobals expected;
    TMainWindowState expectedWindow;
    expectedWindow.LastFolder = QStringLiteral("/home/zoë/Bilder");
    expectedWindow.LastViewedFile = QStringLiteral("/home/zoë/Bilder/straße.jpg");
    expectedWindow.WindowLeft = -20;
    expectedWindow.WindowTop = -5;
    expectedWindow.WindowHeight = 700;
    expectedWindow.WindowWidth = 1024;
    expectedWindow.FilterIndex = 12;
    expected.ThumbHeightCm = 1.5;
    expected.ThumbWidthCm = 3.25;
    expected.ThumbColorBits = 24;
    expected.HelpWindowLeft = 501;
    expected.HelpWindowTop = 102;
    expected.HelpWindowHeight = 403;
    expected.HelpWindowWidth = 604;
    expected.JpegQuality = 75;
    expected.MediaVolume = -1234;
    expected.StartWebAddress = QStringLiteral("https://example.org/ä");
    expected.FromAddress = QStringLiteral("jörg@example.org");
    for (int i = 0; i < 10; ++i)
        expected.DefaultToAddresses[std::size_t(i)] = QStringLiteral("to%1@example.org").arg(i + 1);
    expected.GridLines = true;
    expected.PictureWindowsMaximized = true;
    expected.ShowImageToolbar = true;
    expected.ShowStartUpTips = true;
    compareOptions(globals, window, expected, expectedWindow);
}

// Uses edge values: the smallest and largest int, a zero height, non-BMP characters, a tiny
// negative real that needs a negative exponent, and an address with blanks on both ends that must
// come back unchanged.
void TestOptionsFile::roundTrip()
{
    TGlobals globals;
    TMainWindowState window;
    window.LastFolder = QStringLiteral("/srv/Фото/日本 2024");
    window.LastViewedFile = QStringLiteral("/srv/Фото/😀 ünïcödé.jpg");
    // Written as -2147483647 - 1 so the expression stays of type int; the literal 2147483648 does
    // not fit in an int.
    window.WindowLeft = -2147483647 - 1;
    window.WindowTop = 2147483647;
    window.WindowHeight = 0;
    window.WindowWidth = 1;
    window.FilterIndex = 37;
    globals.ThumbHeightCm = 1.2345678901234567;
    globals.ThumbWidthCm = -4.999999999999999e-7;
    globals.ThumbColorBits = 16;
    globals.HelpWindowLeft = -1;
    globals.HelpWindowTop = -100;
    globals.HelpWindowHeight = 12;
    globals.HelpWindowWidth = 13;
    globals.JpegQuality = 99;
    globals.MediaVolume = -10000;
    globals.StartWebAddress = QStringLiteral("https://example.com/straße");
    globals.FromAddress = QStringLiteral(" padded@example.org ");
    for (int i = 0; i < 10; ++i)
        globals.DefaultToAddresses[std::size_t(i)] = QStringLiteral("ñ%1@example.org").arg(i);
    // Sets the flags at even positions (BoldText, ShowDocumentSource, ShowPlayLists,
    // ShowPhotoAlbums) and clears the others, so two neighbouring flag lines never agree.
    for (std::size_t i = 0; i < kFlagLines.size(); ++i)
        globals.*kFlagLines[i] = i % 2 == 0;
    const QString path = mSandbox->filePath(QStringLiteral("Options.INI"));

    QVERIFY(SaveOptions(path, globals, window));
    TGlobals loaded;
    TMainWindowState loadedWindow;
    setStartupDefaults(loaded);
    QCOMPARE(LoadOptions(path, loaded, loadedWindow), path);

    compareOptions(loaded, loadedWindow, globals, window);
}

// The row names follow kFlagLines order, and the int column is an index into it.
void TestOptionsFile::flagLines_data()
{
    QTest::addColumn<int>("flag");

    const char* const names[] = {
        "BoldText",      "GridLines",        "ShowDocumentSource", "PictureWindowsMaximized",
        "ShowPlayLists", "ShowImageToolbar", "ShowPhotoAlbums",    "ShowStartUpTips"};
    for (int i = 0; i < 8; ++i)
        QTest::newRow(names[i]) << i;
}

// Each flag alone set: it is written to its own line and read back into its own field.
void TestOptionsFile::flagLines()
{
    QFETCH(int, flag);

    TGlobals globals;
    TMainWindowState window;
    setStartupDefaults(globals);
    globals.*kFlagLines[std::size_t(flag)] = true;
    const QString path = mSandbox->filePath(QStringLiteral("Options.INI"));
    QVERIFY(SaveOptions(path, globals, window));

    QCOMPARE(readDataLines(path).value_or(QStringList()),
             replaced(kDefaultLines, 29 + flag, QStringLiteral("TRUE")));

    TGlobals loaded;
    TMainWindowState loadedWindow;
    // All flags start true, so every FALSE line read must clear its field rather than leave it as
    // it was.
    for (bool TGlobals::*other : kFlagLines)
        loaded.*other = true;
    QCOMPARE(LoadOptions(path, loaded, loadedWindow), path);
    for (std::size_t i = 0; i < kFlagLines.size(); ++i)
        QCOMPARE(loaded.*kFlagLines[i], int(i) == flag);
}

// Rows fall into three groups: values read with tolerance, a first bad line that stops the
// reading, and short files.
void TestOptionsFile::tolerantReads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected"); // the values read, as the program writes them
    QTest::addColumn<bool>("read");

    const QByteArray sample = joined(kSampleLines);
    QTest::newRow("sample file") << sample << kSampleLines << true;
    QTest::newRow("LF line endings") << joined(kSampleLines, "\n") << kSampleLines << true;
    QTest::newRow("lines after the 36th ignored")
        << joined(kSampleLines + QStringList{"extra", "lines"}) << kSampleLines << true;

    // line counts from 1; text is put into the file; value is what SaveOptions then writes. Reals
    // are written with a sign column (blank when positive), 15 significant digits and a four-digit
    // exponent, so "-0.075" becomes "-7.50000000000000E-0002". Only "true" in any letter case
    // reads as true; "yes", "1" and "TRUE " read as false.
    const struct {
        const char* name;
        int line;
        const char* text;
        const char* value;
    } values[] = {
        {"plain decimal real", 8, "2.5", " 2.50000000000000E+0000"},
        {"scientific real", 9, "3e0", " 3.00000000000000E+0000"},
        {"real with blank and exponent", 8, " 1.0E+0000", " 1.00000000000000E+0000"},
        {"negative real", 9, "-0.075", "-7.50000000000000E-0002"},
        {"real without leading digit", 8, ".5", " 5.00000000000000E-0001"},
        {"integer in a real line", 8, "4", " 4.00000000000000E+0000"},
        {"real rounded to 15 digits", 9, "1.234567890123456789", " 1.23456789012346E+0000"},
        {"blanks around an integer", 10, "  32 ", "32"},
        {"integer with plus sign", 15, "+50", "50"},
        {"-1 in line 7", 7, "-1", "-1"},
        {"flag true", 29, "true", "TRUE"},
        {"flag True", 31, "True", "TRUE"},
        {"flag tRuE", 33, "tRuE", "TRUE"},
        {"flag yes", 30, "yes", "FALSE"},
        {"flag 1", 32, "1", "FALSE"},
        {"flag with a trailing blank", 34, "TRUE ", "FALSE"},
        {"empty flag", 36, "", "FALSE"},
        {"string keeps its blanks", 18, "  a b  ", "  a b  "},
        {"blank line 17", 17, "   ", kHomePageAddress},
        {"empty line 17", 17, "", kHomePageAddress},
    };
    for (const auto& value : values) {
        QTest::newRow(value.name) << joined(replaced(kSampleLines, value.line, value.text))
                                  << replaced(kSampleLines, value.line, value.value) << true;
    }

    // The first bad line stops the reading: lines before it come from the file, it and every
    // line after it keep the defaults.
    const struct {
        const char* name;
        int line;
        const char* text;
    } badLines[] = {
        {"bad number in line 8", 8, "abc"},
        {"abc in an integer line", 3, "abc"},
        {"number followed by text", 10, "12 abc"},
        {"empty integer line", 5, ""},
        {"blank real line", 9, "   "},
        {"decimal comma", 8, "2,5"},
        {"real in an integer line", 15, "7.5"},
        {"integer too large", 4, "2147483648"},
        {"hexadecimal", 11, "0x10"},
        {"infinity", 8, "inf"},
        {"bad number in the last number line", 16, "-"},
    };
    for (const auto& bad : badLines) {
        QTest::newRow(bad.name) << joined(replaced(kSampleLines, bad.line, bad.text))
                                << spliced(kSampleLines, bad.line - 1, kDefaultLines) << false;
    }

    // Lines missing at the end read as 0, empty or false, and the file still counts as read.
    QStringList sixteenLines = spliced(kSampleLines, 16, QStringList(36, QString()));
    sixteenLines[16] = kHomePage;
    for (int line = 29; line <= 36; ++line)
        sixteenLines[line - 1] = QStringLiteral("FALSE");
    QTest::newRow("16 lines") << joined(kSampleLines.mid(0, 16)) << sixteenLines << true;
    QTest::newRow("30 lines") << joined(kSampleLines.mid(0, 30))
                              << spliced(kSampleLines, 30, sixteenLines) << true;
    QStringList noLines = sixteenLines;
    for (int line = 1; line <= 16; ++line)
        noLines[line - 1] = line <= 2 ? QString() : QStringLiteral("0");
    // Indices 7 and 8 are the two real lines, 8 and 9, which are written in the real format even
    // for zero.
    noLines[7] = noLines[8] = QStringLiteral(" 0.00000000000000E+0000");
    QTest::newRow("empty file") << QByteArray() << noLines << true;

    // A file from the old Windows program: Windows-1252 throughout.
    QTest::newRow("Windows-1252 line")
        << QByteArray("/daten/Caf\xe9 \x80\r\n") + joined(kDefaultLines.mid(1))
        << replaced(kDefaultLines, 1, QStringLiteral("/daten/Café €")) << true;
}

void TestOptionsFile::tolerantReads()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QFETCH(bool, read);

    bool wasRead = false;
    // Both the values and the read flag must match the row.
    QCOMPARE(loadAndRewrite(file, &wasRead), expected);
    QCOMPARE(wasRead, read);
}

// LoadOptions returns an empty string for a file that does not exist.
void TestOptionsFile::missingFile()
{
    TGlobals globals;
    TMainWindowState window;
    setStartupDefaults(globals);
    globals.StartWebAddress = QStringLiteral("  ");
    globals.ThumbColorBits = 4;

    QCOMPARE(LoadOptions(mSandbox->filePath(QStringLiteral("Missing.INI")), globals, window),
             QString());
    // Even without a file, a blank StartWebAddress is replaced by the home page.
    QCOMPARE(globals.StartWebAddress, kHomePage);
    // 4 differs from every default, so this shows that fields are not reset when the file is
    // missing; the window's width also stays at 800.
    QCOMPARE(globals.ThumbColorBits, 4);
    QCOMPARE(window.WindowWidth, 800);
}

void TestOptionsFile::failedWriteKeepsPreviousFile()
{
    TGlobals globals;
    TMainWindowState window;
    setStartupDefaults(globals);
    const QString folder = mSandbox->filePath(QStringLiteral("Options.INI"));
    // A directory at the target path makes the write fail.
    QVERIFY(QDir(mSandbox->path()).mkdir(QStringLiteral("Options.INI")));

    QVERIFY(!SaveOptions(folder, globals, window));
    // The failed save must leave what was at the path in place.
    QVERIFY(QFileInfo(folder).isDir());
}

// Builds main with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestOptionsFile)
#include "tst_optionsfile.moc"
