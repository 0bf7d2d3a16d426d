/*
 * Drives TMaskMatcher through a table of mask and name pairs, and through matchesAll, to fix the
 * rules its file filter follows. Patterns are separated by semicolons only, trimmed, and compared
 * case-insensitively against the whole name. A '*' may match nothing and a '?' matches exactly one
 * character. '*.*' and an empty or blank mask accept every name. QFETCH feeds each table row to
 * the test function of the same name.
 */
#include "browse/TMaskMatcher.h"

#include <QTest>

class TestMaskMatcher : public QObject
{
    Q_OBJECT

private slots:
    // Rows are (mask, name, expected). A name must fit a pattern in full: 'a.jpg.bak' fails
    // '*.JPG' because the pattern ends at JPG, and 'a.jpge' fails because nothing may follow it.
    void matches_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");

        QTest::newRow("same case") << "*.JPG"
                                   << "A.JPG" << true;
        QTest::newRow("lower case") << "*.JPG"
                                    << "a.jpg" << true;
        QTest::newRow("mixed case") << "*.JPG"
                                    << "B.JpG" << true;
        QTest::newRow("other extension") << "*.JPG"
                                         << "c.png" << false;
        QTest::newRow("extension as name") << "*.JPG"
                                           << "jpg" << false;
        // '*' may match zero characters, so the leading-dot name '.jpg' still fits '*.JPG'.
        QTest::newRow("hidden name") << "*.JPG"
                                     << ".jpg" << true;
        QTest::newRow("not the last extension") << "*.JPG"
                                                << "a.jpg.bak" << false;
        QTest::newRow("two dots") << "*.JPG"
                                  << "a.b.jpg" << true;
        QTest::newRow("longer extension") << "*.JPG"
                                          << "a.jpge" << false;
        QTest::newRow("empty mask") << ""
                                    << "anything" << true;
        // '*.*' counts as every file even though 'README' holds no dot, so it is not read as a
        // literal dot requirement.
        QTest::newRow("star dot star without dot") << "*.*"
                                                   << "README" << true;
        QTest::newRow("star") << "*"
                              << "x.y" << true;
        // One all-files pattern anywhere in the list is enough for a name with no extension.
        QTest::newRow("all files among others") << "*.BMP;*.*"
                                                << "x" << true;
        QTest::newRow("second pattern") << "*.txt;*.log"
                                        << "run.LOG" << true;
        QTest::newRow("neither pattern") << "*.txt;*.log"
                                         << "notes.md" << false;
        // Blanks around each pattern are dropped, and the empty piece after the last semicolon
        // adds nothing.
        QTest::newRow("blanks around patterns") << "  *.BMP ; "
                                                << "x.bmp" << true;
        QTest::newRow("extension with a dot") << "*.TAR.GZ"
                                              << "a.tar.gz" << true;
        QTest::newRow("extension with a dot, other") << "*.TAR.GZ"
                                                     << "a.gz" << false;
        QTest::newRow("question mark") << "a?c.*"
                                       << "ABC.txt" << true;
        QTest::newRow("question mark is one character") << "a?c.*"
                                                        << "abbc.txt" << false;
        // Only ';' separates patterns. With a comma the mask is one pattern, which matches the
        // single name 'a.jpg,b.png' but not 'a.png'.
        QTest::newRow("comma belongs to the pattern") << "*.JPG,*.PNG"
                                                      << "a.png" << false;
        QTest::newRow("comma pattern matched whole") << "*.JPG,*.PNG"
                                                     << "a.jpg,b.png" << true;
        // A pattern that cannot be parsed matches nothing, not even its own text.
        QTest::newRow("malformed pattern") << "["
                                           << "[" << false;
        // A long list is checked against its last entry, so matching has to go through every
        // pattern rather than stop early.
        QTest::newRow("picture row, last pattern")
            << "*.JPG;*.JPE;*.JPEG;*.J2K;*.TIFF;*.TIF;*.GIF;*.JP2;*.BMP;*.ICO;*.CUR;*.PCX;*.DCX;"
               "*.PCD;*.FPX;*.DIC;*.WMF;*.EMF;*.FAX;*.AWD;*.XPM;*.IFF;*.PBM;*.CUT;*.PSD;*.PNG;"
               "*.TGA;*.EPS;*.JBG;*.RAS;*.WPG;*.PCT;*.CLP;*.XBM;*.CIN;*.ANI;*.SGI;*.PPM;*.PVM;"
               "*.MTV;*.ICA;*.PGM"
            << "scan.pgm" << true;
        QTest::newRow("picture row, no match") << "*.JPG;*.PNG;*.GIF"
                                               << "clip.webp" << false;
    }

    void matches()
    {
        QFETCH(QString, mask);
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QCOMPARE(TMaskMatcher(mask).matches(name), expected);
    }

    // matchesAll is expected to be true only for masks that accept every name: empty, made of
    // blank pieces, or '*.*'. A single extension gives false.
    void matchesAllOnlyForEveryName_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("all");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank patterns") << " ; ;" << true;
        QTest::newRow("star dot star") << "*.*" << true;
        QTest::newRow("one extension") << "*.JPG" << false;
    }

    void matchesAllOnlyForEveryName()
    {
        QFETCH(QString, mask);
        QFETCH(bool, all);
        QCOMPARE(TMaskMatcher(mask).matchesAll(), all);
    }
};

QTEST_GUILESS_MAIN(TestMaskMatcher)
#include "tst_maskmatcher.moc"
