/*
 * Tests readRtf and isRtf on byte arrays and checks the text and formats they place into a
 * QTextDocument. read starts every document with other text, so each successful read also shows
 * that the old contents are replaced, while notRtf shows that a refused read leaves them alone.
 * textOf turns paragraph separators into '\n' so the expected strings stay readable, while line
 * breaks stay U+2028. kFormattedSample holds one marker word per formatting feature, and
 * formatOfWord looks each one up. The malformed-input and mutation tests only demand that the
 * reader returns, and, where a text is given, exactly what survives.
 */
#include "documents/RtfReader.h"

#include <QColor>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace
{

// Reads `rtf` into a document that held other text before.
std::unique_ptr<QTextDocument> read(const QByteArray& rtf)
{
    auto document = std::make_unique<QTextDocument>();
    document->setPlainText(QStringLiteral("previous contents"));
    // A refused read gives null, which every caller checks with QVERIFY before using the document.
    if (!readRtf(rtf, *document))
        return nullptr;
    return document;
}

// The document's text with paragraphs ended by '\n'; other special characters stay as they are.
QString textOf(QTextDocument& document)
{
    // toRawText keeps the non-breaking spaces and U+2028 line separators that the control-symbol
    // and line rows expect, where toPlainText would turn non-breaking spaces into plain spaces.
    return document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

QTextCharFormat formatOfWord(QTextDocument& document, const QString& word)
{
    // Each separator is one character, just as a block boundary is one document position, so this
    // index is also a cursor position. A word that is not found gives an empty format.
    const qsizetype position = textOf(document).indexOf(word);
    if (position < 0)
        return {};
    QTextCursor cursor(&document);
    // "plain" starts at offset 0, so the cursor goes to 1 and reports the format of the 'p'.
    cursor.setPosition(static_cast<int>(position + 1)); // the format of the character before
    return cursor.charFormat();
}

QColor colorOf(const QTextCharFormat& format, QTextFormat::Property property)
{
    // An unset brush gives an invalid QColor, which is the "none" value in the format table.
    return format.hasProperty(property) ? format.brushProperty(property).color() : QColor();
}

// \fs counts half-points, so \fs20 gives 10 points and \fs36 gives 18. The colour table starts
// with an empty "auto" entry, so \cf1 and \highlight1 mean red and \cb2 means blue. The indents
// are in twips: \li720 is half an inch, 48 pixels at 96 dpi, and \ri360 and \fi-360 give 24 and
// -24.
const QByteArray kFormattedSample =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman{\\*\\panose 02020603}Times "
    "New "
    "Roman;}}\n"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
    "\\fs20 plain {\\b bold} {\\i italic} {\\ul under\\ulnone line} {\\strike struck} "
    "{\\f1\\fs36 big} {\\cf1 red} {\\cf0 auto} {\\cb2 onblue} {\\highlight1 marked} "
    "{\\b\\i both\\b0  nobold\\plain reset} after\\b0\\i0\\par\n"
    "\\pard\\qc centred\\par\\qr right\\par\\pard\\qj justified\\par\n"
    "\\pard\\li720\\ri360\\fi-360 indented\\par{\\qc grouped}\\par\\pard last}";

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data();
    void plainText();
    void skippedDestinations_data();
    void skippedDestinations();
    void characterFormats_data();
    void characterFormats();
    void paragraphFormats_data();
    void paragraphFormats();
    void notRtf_data();
    void notRtf();
    void malformedInput_data();
    void malformedInput();
    void randomMutations();
};

void TestRtfReader::plainText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("paragraphs and lines")
        << QByteArray("{\\rtf1 one\\par two\\line three}") << QStringLiteral("one\ntwo\u2028three");
    // In "\b0  plain" only the first space ends the control word, and the second one is text.
    // "\i1\i0 x" leaves no space before x.
    QTest::newRow("space ends a control word")
        << QByteArray("{\\rtf1\\b bold\\b0  plain\\i1\\i0 x}") << QStringLiteral("bold plainx");
    QTest::newRow("line breaks carry no meaning")
        << QByteArray("{\\rtf1 ab\r\ncd\ne}") << QStringLiteral("abcde");
    // A backslash followed by a line break, bare or CR LF, acts as \par.
    QTest::newRow("backslash before a line break ends a paragraph")
        << QByteArray("{\\rtf1 ab\\\ncd\\\r\nef}") << QStringLiteral("ab\ncd\nef");
    QTest::newRow("escaped braces and backslash")
        << QByteArray("{\\rtf1 a\\\\b\\{c\\}}") << QStringLiteral("a\\b{c}");
    QTest::newRow("typographic words")
        << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
        << QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201C\u201D");
    QTest::newRow("control symbols")
        << QByteArray("{\\rtf1 a\\~b\\-c\\_d\\:e}") << QStringLiteral("a\u00A0b\u00ADc\u2011de");
    QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << QStringLiteral("a\tb");
    // \cell becomes a tab and \row ends the paragraph, so the row text ends "b\t" before the
    // break.
    QTest::newRow("table cells and rows")
        << QByteArray("{\\rtf1\\trowd\\cellx100 a\\cell b\\cell\\row c}")
        << QStringLiteral("a\tb\t\nc");
    // "-5" after \baz is its numeric parameter, and the space after it is swallowed. In "\qux-y"
    // no digit follows the '-', so "-y" stays as text.
    QTest::newRow("unknown words are skipped")
        << QByteArray("{\\rtf1\\foo\\bar123 \\baz-5 x\\qux-y}") << QStringLiteral("x-y");
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}")
                                 << QStringLiteral("abd");
    QTest::newRow("field result shown, instruction not")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}")
        << QStringLiteral("link");
    // Once the outermost group closes, the rest of the bytes is ignored.
    QTest::newRow("nothing after the outermost group")
        << QByteArray("{\\rtf1 in}out{more}") << QStringLiteral("in");

    // Bytes through the code page of the document or of the font.
    QTest::newRow("cp1252 by default") << QByteArray("{\\rtf1\\ansi caf\\'e9 \\'80 \\'93q\\'94}")
                                       << QStringLiteral("caf\u00E9 \u20AC \u201Cq\u201D");
    QTest::newRow("raw bytes in the code page too")
        << QByteArray("{\\rtf1\\ansi caf\xE9}") << QStringLiteral("caf\u00E9");
    QTest::newRow("document code page 1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'e4\\'e0}") << QStringLiteral("\u0434\u0430");
    QTest::newRow("cyrillic font character set")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial "
                      "Cyr;}}\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\f0  \\'e9}")
        << QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442 \u00E9");
    // A font's \cpg takes precedence over its \fcharset.
    QTest::newRow("font code page wins over character set")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204\\cpg1253 Greek;}}\\f0 \\'e1}")
        << QStringLiteral("\u03B1");
    QTest::newRow("double-byte shift-jis")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b}")
        << QStringLiteral("\u65E5\u672C");
    // A font selected inside a group reverts when the group closes, so the second \'e4 goes
    // through the default code page.
    QTest::newRow("font charset ends with its group")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset204 Cyr;}}{\\f1 \\'e4}\\'e4}")
        << QStringLiteral("\u0434\u00E4");

    // Unicode characters and the fallback text after them.
    QTest::newRow("unicode, one fallback character")
        << QByteArray("{\\rtf1 \\u1055?\\u1088?}") << QStringLiteral("\u041F\u0440");
    QTest::newRow("uc2 skips two hex bytes")
        << QByteArray("{\\rtf1\\uc2\\u8364\\'80\\'80x}") << QStringLiteral("\u20ACx");
    QTest::newRow("uc0 skips nothing")
        << QByteArray("{\\rtf1\\uc0\\u233 x}") << QStringLiteral("\u00E9x");
    // Negative values have 65536 added: -4064 gives 0xF020, and -10179 and -8704 give 0xD83D and
    // 0xDE00, which join as a surrogate pair into U+1F600.
    QTest::newRow("negative values and surrogate pairs")
        << QByteArray("{\\rtf1 \\u-4064?\\u-10179?\\u-8704?}")
        << QStringLiteral("\uF020\U0001F600");
    QTest::newRow("uc belongs to its group")
        << QByteArray("{\\rtf1{\\uc2\\u233 ab}\\u233 cd}") << QStringLiteral("\u00E9\u00E9d");
    // The skip count of 3 stops at the '{', so "x" and "y" both appear.
    QTest::newRow("fallback ends at a group boundary")
        << QByteArray("{\\rtf1\\uc3\\u233{x}y}") << QStringLiteral("\u00E9xy");
    // \'e9 and \par each count as one fallback character, so both are skipped and no paragraph
    // break appears.
    QTest::newRow("a control word counts as one fallback character")
        << QByteArray("{\\rtf1\\uc2\\u233\\'e9\\par x}") << QStringLiteral("\u00E9x");
}

void TestRtfReader::plainText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);

    const auto document = read(rtf);
    QVERIFY(document);
    QCOMPARE(textOf(*document), text);
}

void TestRtfReader::skippedDestinations_data()
{
    QTest::addColumn<QByteArray>("group");

    // Each group is put between "before " and "after", and none of its text may reach the
    // document.
    QTest::newRow("font table") << QByteArray("{\\fonttbl{\\f0\\fnil Arial;}\\f1 Sans;}");
    QTest::newRow("colour table") << QByteArray("{\\colortbl;\\red1\\green2\\blue3;}");
    QTest::newRow("information") << QByteArray("{\\info{\\title Secret}{\\author Me}}");
    QTest::newRow("style sheet") << QByteArray("{\\stylesheet{\\s0 Normal;}{\\s1 Heading;}}");
    QTest::newRow("picture") << QByteArray("{\\pict\\pngblip 89504e470d0a}");
    QTest::newRow("binary data with braces")
        << QByteArray("{\\pict\\bin6 a{b}\\c}"); // the six bytes would unbalance the groups
    QTest::newRow("object") << QByteArray("{\\object\\objemb{\\*\\objdata 0102}{\\result r}}");
    QTest::newRow("list table") << QByteArray("{\\listtable{\\list{\\listlevel x}}}");
    QTest::newRow("header") << QByteArray("{\\header Page}");
    QTest::newRow("footer") << QByteArray("{\\footerr Foot}");
    QTest::newRow("footnote") << QByteArray("{\\footnote Note}");
    // \* marks a destination to drop entirely, nested groups included, even when its word is
    // unknown.
    QTest::newRow("optional destination") << QByteArray("{\\*\\unknownthing text{inner}}");
    QTest::newRow("bookmark") << QByteArray("{\\*\\bkmkstart mark}");
    QTest::newRow("generator") << QByteArray("{\\*\\generator Writer 1.0;}");
}

void TestRtfReader::skippedDestinations()
{
    QFETCH(QByteArray, group);

    const auto document = read("{\\rtf1 before " + group + "after}");
    QVERIFY(document);
    QCOMPARE(textOf(*document), QStringLiteral("before after"));
}

void TestRtfReader::characterFormats_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<qreal>("pointSize");
    // The columns are the marker word and the format that the character starting it must have.
    QTest::addColumn<QColor>("foreground"); // invalid: not set
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("family");

    const QColor none;
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const QString arial = QStringLiteral("Arial");
    const QString times = QStringLiteral("Times New Roman");
    // clang-format off
    QTest::newRow("plain")   << "plain"   << false << false << false << false << 10.0 << none << none << arial;
    QTest::newRow("bold")    << "bold"    << true  << false << false << false << 10.0 << none << none << arial;
    QTest::newRow("italic")  << "italic"  << false << true  << false << false << 10.0 << none << none << arial;
    QTest::newRow("ul")      << "under"   << false << false << true  << false << 10.0 << none << none << arial;
    QTest::newRow("ulnone")  << "line"    << false << false << false << false << 10.0 << none << none << arial;
    QTest::newRow("strike")  << "struck"  << false << false << false << true  << 10.0 << none << none << arial;
    QTest::newRow("font")    << "big"     << false << false << false << false << 18.0 << none << none << times;
    QTest::newRow("cf")      << "red"     << false << false << false << false << 10.0 << red  << none << arial;
    // \cf0 picks the auto entry, so no foreground brush is set at all.
    QTest::newRow("cf0")     << "auto"    << false << false << false << false << 10.0 << none << none << arial;
    QTest::newRow("cb")      << "onblue"  << false << false << false << false << 10.0 << none << blue << arial;
    QTest::newRow("highlight") << "marked" << false << false << false << false << 10.0 << none << red << arial;
    QTest::newRow("b and i") << "both"    << true  << true  << false << false << 10.0 << none << none << arial;
    QTest::newRow("b0")      << "nobold"  << false << true  << false << false << 10.0 << none << none << arial;
    // \plain clears bold and italic and sets the size to 12 points, not back to the document's
    // \fs20.
    QTest::newRow("plain resets") << "reset" << false << false << false << false << 12.0 << none << none << arial;
    // "after" follows the closed groups, so it has the base Arial at 10 points. The \b0\i0 come
    // only after it.
    QTest::newRow("group restores") << "after" << false << false << false << false << 10.0 << none << none << arial;
    // clang-format on
}

void TestRtfReader::characterFormats()
{
    QFETCH(QString, word);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(qreal, pointSize);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(QString, family);

    // The sample is parsed again for each row, so the rows cannot affect one another.
    const auto document = read(kFormattedSample);
    QVERIFY(document);
    QVERIFY(textOf(*document).contains(word));
    const QTextCharFormat format = formatOfWord(*document, word);
    // Weights are compared by threshold, so any weight at or above Bold counts as bold.
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    QCOMPARE(format.fontStrikeOut(), strike);
    QCOMPARE(format.fontPointSize(), pointSize);
    QCOMPARE(colorOf(format, QTextFormat::ForegroundBrush), foreground);
    QCOMPARE(colorOf(format, QTextFormat::BackgroundBrush), background);
    // value(0) gives an empty string when no family is set, which then fails the comparison.
    QCOMPARE(format.fontFamilies().toStringList().value(0), family);
}

void TestRtfReader::paragraphFormats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<qreal>("leftMargin"); // pixels at 96 dpi
    QTest::addColumn<qreal>("rightMargin");
    QTest::addColumn<qreal>("textIndent");

    const int left = Qt::AlignLeft;
    QTest::newRow("default") << "plain" << left << 0.0 << 0.0 << 0.0;
    QTest::newRow("qc") << "centred" << int(Qt::AlignHCenter) << 0.0 << 0.0 << 0.0;
    QTest::newRow("qr") << "right" << int(Qt::AlignRight) << 0.0 << 0.0 << 0.0;
    QTest::newRow("pard and qj") << "justified" << int(Qt::AlignJustify) << 0.0 << 0.0 << 0.0;
    QTest::newRow("indents") << "indented" << left << 48.0 << 24.0 << -24.0;
    // The alignment is closed with its group before \par, and no \pard came in between, so
    // "grouped" is left-aligned and keeps the indents of the paragraph before it.
    QTest::newRow("properties at the paragraph's end")
        << "grouped" << left << 48.0 << 24.0 << -24.0;
    // Text after the last \pard still forms a block even without a closing \par, and it has the
    // default format.
    QTest::newRow("last paragraph without par") << "last" << left << 0.0 << 0.0 << 0.0;
}

void TestRtfReader::paragraphFormats()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(qreal, leftMargin);
    QFETCH(qreal, rightMargin);
    QFETCH(qreal, textIndent);

    const auto document = read(kFormattedSample);
    QVERIFY(document);
    QTextBlock block = document->begin();
    // Takes the first block that starts with the text; QVERIFY2 prints the whole document when
    // none does.
    while (block.isValid() && !block.text().startsWith(text))
        block = block.next();
    QVERIFY2(block.isValid(), qPrintable(textOf(*document)));
    const QTextBlockFormat format = block.blockFormat();
    QCOMPARE(int(format.alignment()), alignment);
    QCOMPARE(format.leftMargin(), leftMargin);
    QCOMPARE(format.rightMargin(), rightMargin);
    QCOMPARE(format.textIndent(), textIndent);
}

void TestRtfReader::notRtf_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Only bytes that begin exactly with "{\rtf" count as RTF, so leading text, a leading space or
    // a cut header are refused.
    QTest::newRow("plain text") << QByteArray("Just some text {\\rtf1 later}");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut header") << QByteArray("{\\rt");
    QTest::newRow("leading space") << QByteArray(" {\\rtf1 x}");
    QTest::newRow("other format") << QByteArray("<html><body>{\\rtf1}</body></html>");
}

void TestRtfReader::notRtf()
{
    QFETCH(QByteArray, bytes);

    QTextDocument document;
    document.setPlainText(QStringLiteral("kept"));
    QVERIFY(!isRtf(bytes));
    QVERIFY(!readRtf(bytes, document));
    // A refused read must leave the old contents untouched.
    QCOMPARE(document.toPlainText(), QStringLiteral("kept"));
}

void TestRtfReader::malformedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // QString("") is empty but not null and demands an empty document. A null QString() accepts
    // any text.
    QTest::addColumn<QString>("text"); // null: any text

    // A bare header is accepted, and the old contents are replaced by nothing.
    QTest::newRow("header only") << QByteArray("{\\rtf") << QString("");
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\b b{{{") << QStringLiteral("ab");
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}}b") << QStringLiteral("a");
    QTest::newRow("truncated after backslash")
        << QByteArray("{\\rtf1 abc\\") << QStringLiteral("abc");
    // A cut or invalid hex escape keeps its characters as text, so "\'4" leaves "4" and "\'4g"
    // leaves "4g".
    QTest::newRow("truncated hex") << QByteArray("{\\rtf1 abc\\'4") << QStringLiteral("abc4");
    QTest::newRow("truncated word") << QByteArray("{\\rtf1 abc\\u12") << QStringLiteral("abc");
    QTest::newRow("truncated tables") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << QString("");
    QTest::newRow("bad hex digits")
        << QByteArray("{\\rtf1 a\\'zzb\\'4gc}") << QStringLiteral("azzb4gc");
    QTest::newRow("control characters")
        << QByteArray("{\\rtf1 a") + '\0' + "b\\'00c\\'0dd\\u0 ?e\\u8233 ?f}"
        << QStringLiteral("abcde\u2028f");
    // A surrogate half without its partner becomes U+FFFD.
    QTest::newRow("unpaired surrogate")
        << QByteArray("{\\rtf1 \\u-10179?x\\u-8704?}") << QStringLiteral("\uFFFDx\uFFFD");
    QTest::newRow("enormous parameters")
        << QByteArray("{\\rtf1\\fs99999999999999999999 a\\li-99999999999999999999 b"
                      "{\\uc99999999999\\u99999999999 gone}c\\f999999999999 d"
                      "\\cf4294967296 e\\ansicpg99999999999 \\'e9\\u-99999999999 ?f"
                      "\\bin99999999999 }")
        << QStringLiteral("abcde\u00E9f");
    // A \bin longer than the input swallows the rest, so only "ok" remains.
    QTest::newRow("binary length beyond the end")
        << QByteArray("{\\rtf1 ok\\bin50 {}") << QStringLiteral("ok");
    // A negative \bin length reads no bytes, so "b" stays text.
    QTest::newRow("negative binary length")
        << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");

    // With the outer group counted, 998 more braces make 999 levels, which are accepted with their
    // text.
    const QByteArray allowedDepth = QByteArray(998, '{') + "x" + QByteArray(998, '}');
    QTest::newRow("999 groups deep")
        << "{\\rtf1 " + allowedDepth + " end}" << QStringLiteral("x end");
    const QByteArray tooDeep = QByteArray(10000, '{') + "x" + QByteArray(10000, '}');
    // Text nested beyond the depth limit is dropped, but the reader finds its way back out and
    // keeps " end".
    QTest::newRow("10000 groups deep") << "{\\rtf1 " + tooDeep + " end}" << QStringLiteral(" end");
    QTest::newRow("10000 groups never closed")
        << "{\\rtf1 a" + QByteArray(10000, '{') + "b" << QStringLiteral("a");

    QByteArray garbage = "{\\rtf1 ";
    // The fixed seed makes the garbage identical on every run, and a null expected text accepts
    // whatever comes out.
    QRandomGenerator random(4711);
    for (int i = 0; i < 20000; ++i)
        garbage.append(static_cast<char>(random.bounded(256)));
    QTest::newRow("binary garbage") << garbage << QString();
}

void TestRtfReader::malformedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);

    const auto document = read(rtf);
    QVERIFY(document);
    if (!text.isNull())
        QCOMPARE(textOf(*document), text);
}

// Random edits of a well-formed document: the reader must neither crash nor hang.
void TestRtfReader::randomMutations()
{
    // The seed is the sample without its last brace, plus groups for Unicode skipping, binary data
    // and a double-byte font, and then a closing brace, so it is still one well-formed group.
    const QByteArray seed = kFormattedSample.chopped(1) +
                            "{\\uc2\\u8364\\'80\\'80{\\*\\x y}\\'e9{\\pict\\bin4 \\{}\\}}"
                            "{\\f1\\fcharset128 \\'93\\'fa}\\u-10179?\\u-8704?}";
    const QByteArray interesting = "{}\\'-;0123456789 ";
    QRandomGenerator random(20240601);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = seed;
        // Each round makes one to eight edits of five kinds: replace a byte, insert a character
        // from the interesting set, remove up to 15 bytes, duplicate up to 63 bytes, or truncate.
        const int edits = 1 + static_cast<int>(random.bounded(8));
        // The loop stops once the bytes are empty, because bounded needs a positive size to pick a
        // position.
        for (int edit = 0; edit < edits && !bytes.isEmpty(); ++edit) {
            const auto at = static_cast<qsizetype>(random.bounded(static_cast<int>(bytes.size())));
            switch (random.bounded(5)) {
            case 0:
                bytes[at] = static_cast<char>(random.bounded(256));
                break;
            case 1:
                bytes.insert(at,
                             interesting.at(random.bounded(static_cast<int>(interesting.size()))));
                break;
            case 2:
                bytes.remove(at, random.bounded(16));
                break;
            case 3:
                bytes.insert(at, bytes.mid(at, random.bounded(64)));
                break;
            default:
                bytes.truncate(at);
                break;
            }
        }
        QTextDocument document;
        // Mutations may break the "{\rtf" start; then the reader must refuse cleanly.
        QCOMPARE(readRtf(bytes, document), isRtf(bytes));
    }
}

QTEST_GUILESS_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
