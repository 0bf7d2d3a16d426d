/*
 * Tests the saving and loading of the 29 color settings against an independent table of names,
 * TGlobals member pointers and defaults. Helpers turn the table into expected file lines, holding
 * either the defaults or distinct values. They also read the same fields back through the member
 * pointers, so every check becomes a list comparison in table order. init gives each test a fresh
 * temporary folder whose Colors.Ini is the file under test. partialReads fixes the load rule:
 * leading valid lines are taken, the rest keep their defaults, and LoadColors reports true only
 * when all 29 were read.
 */
#include "app/ColorsFile.h"
#include "base/DataFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>

namespace
{

// name also serves as the row tag in eachSetting_data; field lets one loop read or set any setting
// of a TGlobals.
struct ExpectedColor {
    const char* name;
    std::int32_t TGlobals::*field;
    std::int32_t defaultValue;
};

// The file layout and the defaults, written out independently of the program's own table.
const std::array<ExpectedColor, 29> kExpected = {{
    {"MainBackColor", &TGlobals::MainBackColor, -16777211},
    {"MainBackColorTo", &TGlobals::MainBackColorTo, 8421504},
    {"MainTextColor", &TGlobals::MainTextColor, -16777208},
    {"ToolbarBackColor", &TGlobals::ToolbarBackColor, -16777194},
    {"ToolbarTextColor", &TGlobals::ToolbarTextColor, -16777208},
    {"ToolbarBackColorTo", &TGlobals::ToolbarBackColorTo, -16777195},
    {"ListBackColor", &TGlobals::ListBackColor, 12632256},
    {"ListTextColor", &TGlobals::ListTextColor, 0},
    {"EntryBackColor", &TGlobals::EntryBackColor, 16777215},
    {"EntryTextColor", &TGlobals::EntryTextColor, 0},
    {"DisplayBackColor", &TGlobals::DisplayBackColor, 16777215},
    {"DisplayTextColor", &TGlobals::DisplayTextColor, 0},
    {"ThumbBackColor", &TGlobals::ThumbBackColor, 16776960},
    {"ThumbTextColor", &TGlobals::ThumbTextColor, 0},
    {"ThumbSelectedColor", &TGlobals::ThumbSelectedColor, 16711680},
    {"ThumbSelectedTextColor", &TGlobals::ThumbSelectedTextColor, 16777215},
    {"SelectionBackColor", &TGlobals::SelectionBackColor, -16777211},
    {"SelectionBackColorTo", &TGlobals::SelectionBackColorTo, 8421504},
    {"SelectionTextColor", &TGlobals::SelectionTextColor, -16777208},
    {"TipsBackColor", &TGlobals::TipsBackColor, 32896},
    {"TipsBackColorTo", &TGlobals::TipsBackColorTo, 8421504},
    {"TipsTextColor", &TGlobals::TipsTextColor, 8388608},
    {"PictureBackColor", &TGlobals::PictureBackColor, 16711680},
    {"ButtonBackColor", &TGlobals::ButtonBackColor, 32896},
    {"ButtonBackColorTo", &TGlobals::ButtonBackColorTo, 8421504},
    {"ButtonTextColor", &TGlobals::ButtonTextColor, 8388608},
    {"HotBackColor", &TGlobals::HotBackColor, 65535},
    {"HotBackColorTo", &TGlobals::HotBackColorTo, 255},
    {"HotTextColor", &TGlobals::HotTextColor, 8388608},
}};

QStringList defaultLines()
{
    // One decimal line per setting in table order, the file that saving defaulted TGlobals is
    // expected to produce.
    QStringList lines;
    for (const ExpectedColor& color : kExpected)
        lines.append(QString::number(color.defaultValue));
    return lines;
}

// A value on every line that differs from every default.
QStringList distinctLines()
{
    QStringList lines;
    // Index i holds 1000 + i, so the 29th line holds 1028.
    for (std::size_t i = 0; i < kExpected.size(); ++i)
        lines.append(QString::number(1000 + int(i)));
    return lines;
}

QByteArray joined(const QStringList& lines, const char* ending = "\r\n")
{
    // Every line, the last included, gets the ending; callers chop it off to build a file without
    // a final ending.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + ending;
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList valuesOf(const TGlobals& globals)
{
    QStringList values;
    for (const ExpectedColor& color : kExpected)
        values.append(QString::number(globals.*color.field));
    return values;
}

} // namespace

class TestColorsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void eachSetting_data();
    void eachSetting();
    void roundTrip();
    void partialReads_data();
    void partialReads();
    void failedWriteKeepsPreviousFile();

private:
    QString colorsPath() const { return mSandbox->filePath(QStringLiteral("Colors.Ini")); }

    std::unique_ptr<QTemporaryDir> mSandbox;
};

void TestColorsFile::init()
{
    // Qt Test calls init before each test function and each data row, so no row sees a file left
    // by another.
    mSandbox = std::make_unique<QTemporaryDir>();
    QVERIFY(mSandbox->isValid());
}

void TestColorsFile::eachSetting_data()
{
    QTest::addColumn<int>("index");

    for (std::size_t i = 0; i < kExpected.size(); ++i)
        QTest::newRow(kExpected[i].name) << int(i);
}

// Each setting has its default, is written to its own line and is read from that line.
void TestColorsFile::eachSetting()
{
    QFETCH(int, index);
    const ExpectedColor& color = kExpected[std::size_t(index)];

    TGlobals globals;
    SetDefaultColors(globals);
    // 4242 matches no default, so the following comparisons show exactly which line the setting
    // occupies.
    QCOMPARE(globals.*color.field, color.defaultValue);

    globals.*color.field = 4242;
    QVERIFY(SaveColors(colorsPath(), globals));
    QStringList expectedLines = defaultLines();
    expectedLines[index] = QStringLiteral("4242");
    // value_or turns an unreadable file into an empty list, so the comparison fails instead of
    // reading an empty optional.
    QCOMPARE(readDataLines(colorsPath()).value_or(QStringList()), expectedLines);

    TGlobals loaded;
    // Defaults are set first, so any setting LoadColors skipped would show its default.
    SetDefaultColors(loaded);
    QVERIFY(LoadColors(colorsPath(), loaded));
    QCOMPARE(valuesOf(loaded), expectedLines);
}

void TestColorsFile::roundTrip()
{
    // Includes the smallest and largest 32-bit values; the smallest is spelled -2147483647 - 1 so
    // the expression stays an int.
    const std::array<std::int32_t, 6> samples = {-16777211, -16777208,       -16777194,
                                                 -16777195, -2147483647 - 1, 2147483647};
    TGlobals globals;
    for (std::size_t i = 0; i < kExpected.size(); ++i)
        globals.*kExpected[i].field = i < samples.size() ? samples[i] : std::int32_t(i * 65793);
    QVERIFY(SaveColors(colorsPath(), globals));

    QFile file(colorsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Checks the text form itself: signed decimal values, each followed by CR LF, in table order.
    QVERIFY(file.readAll().startsWith("-16777211\r\n-16777208\r\n-16777194\r\n"));

    TGlobals loaded;
    SetDefaultColors(loaded);
    QVERIFY(LoadColors(colorsPath(), loaded));
    QCOMPARE(valuesOf(loaded), valuesOf(globals));
}

void TestColorsFile::partialReads_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("readCount"); // leading settings taken from the file
    QTest::addColumn<bool>("complete");

    const QStringList lines = distinctLines();
    // lineNumber is 1-based: withLine(5, ...) replaces index 4.
    auto withLine = [&lines](int lineNumber, const char* text) {
        QStringList changed = lines;
        changed[lineNumber - 1] = QString::fromLatin1(text);
        return joined(changed);
    };

    QTest::newRow("whole file") << true << joined(lines) << 29 << true;
    QTest::newRow("LF line endings") << true << joined(lines, "\n") << 29 << true;
    QTest::newRow("no final line ending") << true << joined(lines).chopped(2) << 29 << true;
    QTest::newRow("lines after the 29th ignored")
        << true << joined(lines + QStringList{"junk"}) << 29 << true;
    // The padded value is that line's own distinct value, 1028, so the blanks are expected to be
    // trimmed rather than to stop the read.
    QTest::newRow("blanks around numbers") << true << withLine(29, "  1028 ") << 29 << true;
    QTest::newRow("missing file") << false << QByteArray() << 0 << false;
    QTest::newRow("empty file") << true << QByteArray() << 0 << false;
    QTest::newRow("3 lines") << true << joined(lines.mid(0, 3)) << 3 << false;
    QTest::newRow("28 lines") << true << joined(lines.mid(0, 28)) << 28 << false;
    QTest::newRow("garbage in line 5") << true << withLine(5, "garbage") << 4 << false;
    QTest::newRow("empty line 1") << true << withLine(1, "") << 0 << false;
    QTest::newRow("number then text") << true << withLine(10, "255 red") << 9 << false;
    QTest::newRow("beyond 32 bits") << true << withLine(2, "4294967295") << 1 << false;
    QTest::newRow("hexadecimal") << true << withLine(7, "$FF") << 6 << false;
    QTest::newRow("real number") << true << withLine(29, "1.0") << 28 << false;
}

void TestColorsFile::partialReads()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, file);
    QFETCH(int, readCount);
    QFETCH(bool, complete);

    if (exists)
        QVERIFY(writeFile(colorsPath(), file));
    TGlobals globals;
    SetDefaultColors(globals);

    QCOMPARE(LoadColors(colorsPath(), globals), complete);

    // Example: readCount 4 expects 1000 to 1003, then the defaults from ToolbarTextColor onward.
    QCOMPARE(valuesOf(globals), distinctLines().mid(0, readCount) + defaultLines().mid(readCount));
}

void TestColorsFile::failedWriteKeepsPreviousFile()
{
    TGlobals globals;
    SetDefaultColors(globals);
    // A folder occupying the file's path makes the save fail; afterwards it must still be that
    // folder.
    QVERIFY(QDir(mSandbox->path()).mkdir(QStringLiteral("Colors.Ini")));

    QVERIFY(!SaveColors(colorsPath(), globals));
    QVERIFY(QFileInfo(colorsPath()).isDir());
}

QTEST_GUILESS_MAIN(TestColorsFile)
#include "tst_colorsfile.moc"
