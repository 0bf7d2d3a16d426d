/*
 * Checks TFileKinds. BuildFileKindTables fills the picture, media, text and other extension lists
 * and the 38-row filter table. ClassifyFileName sets the Is flags from a dot-prefixed extension.
 * The filter helpers join the table into a pipe-separated open-dialog string and turn that into Qt
 * dialog filters. init replaces the object before each test, so edits such as the changed mask in
 * openDialogFilterTrimsMasks do not carry over.
 */
#include "browse/TFileKinds.h"

#include <QTest>

#include <array>

namespace
{

// Copies the six public flags so that each can be compared by name.
struct Flags {
    bool picture = false;
    bool media = false;
    bool video = false;
    bool text = false;
    bool webDocument = false;
    bool other = false;
};

Flags flagsOf(const TFileKinds& kinds)
{
    return {kinds.IsPicture, kinds.IsMedia,       kinds.IsVideo,
            kinds.IsText,    kinds.IsWebDocument, kinds.IsOther};
}

// One row of the expected table: the caption and its semicolon-separated mask as Latin-1 text.
struct FilterText {
    const char* caption;
    const char* mask;
};

// The filter table as the program must show it, row by row.
constexpr std::array<FilterText, 38> ExpectedFilters{{
    {"JPEG and JPEG2000 (JPG, JP2 and J2K)", "*.JPG;*.JPE;*.JPEG;*.J2K;*.JP2"},
    {"TIFF Formats", "*.TIFF;*.TIF"},
    {"BMP Formats", "*.BMP"},
    {"Icons and Cursors", "*.ICO;*.CUR"},
    {"PCX Formats", "*.PCX;*.DCX"},
    {"Kodak Formats (PCD And FPX)", "*.PCD;*.FPX"},
    {"Microsoft Fax Format (AWD)", "*.AWD"},
    {"Graphic Interchange Format (GIF)", "*.GIF;*.TIF;*.TIFF"},
    {"Windows MetaFile Formats (WMF and EMF)", "*.WMF;*.EMF"},
    {"Raw Fax Format (FAX)", "*.FAX"},
    {"XPicMap (XPM)", "*.XPM"},
    {"Microsoft HD Photo Format (WMP)", "*.WMP"},
    {"Portable Bitmap Utilities (PBM)", "*.PBM"},
    {"Dr.Halo (CUT)", "*.CUT"},
    {"Photoshop 3.0 Format (PSD)", "*.PSD"},
    {"Truevision TARGA Format (TGA)", "*.TGA"},
    {"Encapsulated PostScript (EPS)", "*.EPS"},
    {"Portable Network Graphics Format (PNG)", "*.PNG"},
    {"SUN Raster Format (RAS,SUN)", "*.RAS;*.SUN"},
    {"WorkPerfect Format (WPG)", "*.WPG"},
    {"Macintosh Pict Format (PCT)", "*.PCT"},
    {"Microsoft Windows Clipboard (CLP)", "*.CLP"},
    {"X Window Dump (XWD)", "*.XBM"},
    {"Flic Animation (FLC)", "*.CIN"},
    {"Windows Animated Cursor (ANI)", "*.ANI"},
    {"Silicon Graphics Image (SGI)", "*.SGI"},
    {"Wave Files (WAV)", "*.SND;*.WAV"},
    {"MIDI Files (MID, RMI)", "*.MID;*.RMI"},
    {"Audio-Video (AVI,MPG,MPEG,MOV,ASF,WMV,WMA,FLV,MP4)",
     "*.AVI;*.MPG;*.MPEG;*.MOV;*.ASF;*.ASX;*.WMV;*.MP2;*.FLV;*.MP4"},
    {"Music Files (MP3)", "*.MID;*.RMI;*.MP3;*.M3U;*.WMA"},
    {"Portable Bitmap (PPM,PXM,MTV,AVS,PGM) ", "*.PPM;*.PXM;*.MTV;*.AVS;*.PGM"},
    {"All Picture Files",
     "*.JPG;*.JPE;*.JPEG;*.J2K;*.TIFF;*.TIF;*.GIF;*.JP2;*.BMP;*.ICO;*.CUR;*.PCX;*.DCX;*.PCD;*.FPX;*"
     ".DIC;*.WMF;*.EMF;*.FAX;*.AWD;*.XPM;*.IFF;*.PBM;*.CUT;*.PSD;*.PNG;*.TGA;*.EPS;*.JBG;*.RAS;*."
     "WPG;*.PCT;*.CLP;*.XBM;*.CIN;*.ANI;*.SGI;*.PPM;*.PVM;*.MTV;*.ICA;*.PGM"},
    {"CD Player Files", "*.CDA;*.DAT"},
    {"All MultiMedia Files", ""},
    {"Text Files "
     "(TXT,RTF,INI,LOG,BAT,BAK,DOS,SYS,DOC,WPS,WDB,WRI,LST,HTM,HTML,SHTM,SHTML,ASP,URL,MSG)",
     "*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;*.LST;*.HTM;*.HTML;*."
     "SHTM;*.SHTML;*.ASP;*.URL;*.MSG;*.PDF;*.PHP;*.EML"},
    {"Database Files (DBF,DB,MDB,XLS)", "*.DBF;*.DB;*.MDB;*.XLS"},
    {"Zip/Cab Files (*.Zip/*.Cab)", "*.ZIP;*.CAB"},
    {"All Files (*.*)", "*.*"},
}};

} // namespace

class TstFileKinds : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning a fresh object discards flags and edits from the previous test before the
        // tables are built again.
        mKinds = TFileKinds();
        mKinds.BuildFileKindTables();
    }

    void classify_data()
    {
        QTest::addColumn<QString>("ext");
        // P picture, M media, V video, T text, W web document, O other; every flag not named must
        // be false.
        QTest::addColumn<QString>("expected"); // letters of the flags that must be set
        QTest::newRow("JPEG") << ".JPEG"
                              << "P";
        // Matching is case-sensitive, so a lower-case extension sets no flag.
        QTest::newRow("lower-case jpeg") << ".jpeg"
                                         << "";
        // XBM appears twice in the picture list, at 31 and 44, and still classifies as a picture.
        QTest::newRow("second XBM entry") << ".XBM"
                                          << "P";
        QTest::newRow("last picture") << ".WBMP"
                                      << "P";
        QTest::newRow("M3U, last sound") << ".M3U"
                                         << "M";
        // AVI is the first media entry that also sets video, while M3U just before it sets media
        // only.
        QTest::newRow("AVI, first video") << ".AVI"
                                          << "MV";
        QTest::newRow("WMA counts as video") << ".WMA"
                                             << "MV";
        // CDA is in both the media and the text list, but only media and video are set, so the
        // media match is the one that counts.
        QTest::newRow("CDA is media before text") << ".CDA"
                                                  << "MV";
        QTest::newRow("DAT") << ".DAT"
                             << "T";
        QTest::newRow("MSG, before web documents") << ".MSG"
                                                   << "T";
        // WPS at text index 12 through PDF at 21 also set the web-document flag, while MSG before
        // and XML after set text only.
        QTest::newRow("WPS, first web document") << ".WPS"
                                                 << "TW";
        QTest::newRow("PDF, last web document") << ".PDF"
                                                << "TW";
        QTest::newRow("XML, after web documents") << ".XML"
                                                  << "T";
        // A bare dot sets only the other flag, and OtherExts holds five empty strings.
        QTest::newRow("name ending in a dot") << "."
                                              << "O";
        // ZIP appears in a filter row but sets no flag.
        QTest::newRow("ZIP") << ".ZIP"
                             << "";
        QTest::newRow("unknown") << ".QQQ"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no dot") << "JPG"
                                << "";
        // The input must be exactly a dot followed by the extension: without the dot, or with an
        // extra one, nothing matches.
        QTest::newRow("dot inside") << "..JPG"
                                    << "";
    }

    void classify()
    {
        QFETCH(QString, ext);
        QFETCH(QString, expected);

        // Flags left by an earlier call must not survive.
        mKinds.ClassifyFileName(QStringLiteral(".HTM"));
        mKinds.ClassifyFileName(ext);

        const Flags flags = flagsOf(mKinds);
        QCOMPARE(flags.picture, expected.contains(QLatin1Char('P')));
        QCOMPARE(flags.media, expected.contains(QLatin1Char('M')));
        QCOMPARE(flags.video, expected.contains(QLatin1Char('V')));
        QCOMPARE(flags.text, expected.contains(QLatin1Char('T')));
        QCOMPARE(flags.webDocument, expected.contains(QLatin1Char('W')));
        QCOMPARE(flags.other, expected.contains(QLatin1Char('O')));
    }

    void classifyBeforeTablesAreBuilt()
    {
        // Before the tables are built, even JPG and a bare dot leave every flag clear.
        TFileKinds empty;
        empty.ClassifyFileName(QStringLiteral(".JPG"));
        empty.ClassifyFileName(QStringLiteral("."));
        QVERIFY(!empty.IsPicture && !empty.IsOther);
    }

    void buildClearsFlags()
    {
        // Building again also clears flags that an earlier ClassifyFileName left set.
        mKinds.ClassifyFileName(QStringLiteral(".AVI"));
        mKinds.BuildFileKindTables();
        const Flags flags = flagsOf(mKinds);
        QVERIFY(!flags.media && !flags.video);
    }

    void extensionLists()
    {
        // Each Last*Ext holds the last valid index, one less than its list's size.
        QCOMPARE(mKinds.PictureExts.size(), 52);
        QCOMPARE(mKinds.LastPictureExt, 51);
        QCOMPARE(mKinds.MediaExts.size(), 27);
        QCOMPARE(mKinds.LastMediaExt, 26);
        QCOMPARE(mKinds.TextExts.size(), 26);
        QCOMPARE(mKinds.LastTextExt, 25);
        QCOMPARE(mKinds.OtherExts, QStringList(5, QString()));
        QCOMPARE(mKinds.LastOtherExt, 4);

        QCOMPARE(mKinds.PictureExts.at(0), QStringLiteral("JPG"));
        QCOMPARE(mKinds.PictureExts.at(31), QStringLiteral("XBM"));
        QCOMPARE(mKinds.PictureExts.at(44), QStringLiteral("XBM"));
        QCOMPARE(mKinds.PictureExts.at(50), QStringLiteral("VICAR"));
        QCOMPARE(mKinds.MediaExts.at(9), QStringLiteral("M3U"));
        QCOMPARE(mKinds.MediaExts.at(10), QStringLiteral("AVI"));
        QCOMPARE(mKinds.MediaExts.at(26), QStringLiteral("FLV"));
        QCOMPARE(mKinds.TextExts.at(12), QStringLiteral("WPS"));
        QCOMPARE(mKinds.TextExts.at(21), QStringLiteral("PDF"));
        QCOMPARE(mKinds.TextExts.at(25), QStringLiteral("CDA"));
    }

    void filterTable_data()
    {
        QTest::addColumn<int>("row");
        // One data row per expected filter row, so a mismatch is reported by row.
        for (int row = 0; row < int(ExpectedFilters.size()); ++row)
            QTest::addRow("row %d", row) << row;
    }

    void filterTable()
    {
        QFETCH(int, row);
        QCOMPARE(mKinds.filterCount(), int(ExpectedFilters.size()));
        QCOMPARE(mKinds.filterCaption(row), QString::fromLatin1(ExpectedFilters[row].caption));
        QCOMPARE(mKinds.filterMask(row), QString::fromLatin1(ExpectedFilters[row].mask));
        // The accessors must agree with the public FilterCaptions and FilterMasks lists.
        QCOMPARE(mKinds.FilterCaptions.at(row), mKinds.filterCaption(row));
        QCOMPARE(mKinds.FilterMasks.at(row), mKinds.filterMask(row));
    }

    void filterOutsideTable()
    {
        // Indexes outside 0 to 37, and a table not yet built, give empty strings.
        QCOMPARE(mKinds.filterMask(-1), QString());
        QCOMPARE(mKinds.filterMask(38), QString());
        QCOMPARE(mKinds.filterCaption(38), QString());
        QCOMPARE(TFileKinds().filterMask(0), QString());
    }

    void buttonRows()
    {
        // FilterRow constants pick rows by meaning instead of by number.
        QCOMPARE(mKinds.filterCaption(FilterRow::Pictures), QStringLiteral("All Picture Files"));
        QVERIFY(mKinds.filterMask(FilterRow::Videos).startsWith(QStringLiteral("*.AVI;")));
        QVERIFY(mKinds.filterMask(FilterRow::Music).contains(QStringLiteral("*.MP3")));
        QCOMPARE(mKinds.filterMask(FilterRow::Sounds), QStringLiteral("*.SND;*.WAV"));
        QVERIFY(mKinds.filterMask(FilterRow::Text).startsWith(QStringLiteral("*.TXT;")));
        QCOMPARE(mKinds.filterMask(FilterRow::Zip), QStringLiteral("*.ZIP;*.CAB"));
        QCOMPARE(mKinds.filterMask(FilterRow::All), QStringLiteral("*.*"));
    }

    void openDialogFilter()
    {
        // Captions and masks alternate, joined by |, so 38 rows give 76 fields and 75 separators.
        // The empty mask of All MultiMedia Files leaves two separators side by side, and a
        // caption's trailing blank is kept.
        const QString filter = mKinds.openDialogFilter();
        QVERIFY(filter.startsWith(QStringLiteral(
            "JPEG and JPEG2000 (JPG, JP2 and J2K)|*.JPG;*.JPE;*.JPEG;*.J2K;*.JP2|TIFF Formats|")));
        QVERIFY(filter.endsWith(QStringLiteral("|All Files (*.*)|*.*")));
        QVERIFY(filter.contains(QStringLiteral("|All MultiMedia Files||Text Files (")));
        QVERIFY(filter.contains(QStringLiteral("|Portable Bitmap (PPM,PXM,MTV,AVS,PGM) |*.PPM;")));
        QCOMPARE(filter.count(QLatin1Char('|')), 2 * 38 - 1);
    }

    void openDialogFilterTrimsMasks()
    {
        // Blanks at either end of a mask are dropped when the string is joined.
        mKinds.FilterMasks[0] = QStringLiteral("  *.A;*.B  ");
        QVERIFY(mKinds.openDialogFilter().startsWith(
            QStringLiteral("JPEG and JPEG2000 (JPG, JP2 and J2K)|*.A;*.B|TIFF")));
    }

    void qtDialogFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // Each caption|mask pair becomes caption (patterns) with spaces between the patterns. An
        // upper-case *.EXT gains a lower-case twin, and an empty or missing mask, or *.*, becomes
        // *.
        QTest::newRow("nothing") << QString() << QStringList();
        QTest::newRow("two patterns get lower-case twins")
            << "Pictures|*.JPG;*.PNG" << QStringList{"Pictures (*.JPG *.jpg *.PNG *.png)"};
        QTest::newRow("empty mask and *.* list everything")
            << "A|*.A|Empty||All|*.*" << QStringList{"A (*.A *.a)", "Empty (*)", "All (*)"};
        // Patterns are trimmed and empty ones dropped; *.Zip gains *.zip while x*.y is kept once.
        QTest::newRow("blanks, empties, mixed case")
            << "Mixed |*.Zip; x*.y ;;" << QStringList{"Mixed (*.Zip *.zip x*.y)"};
        QTest::newRow("caption without mask") << "Lonely" << QStringList{"Lonely (*)"};
    }

    void qtDialogFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(TFileKinds::toQtDialogFilters(filter), expected);
    }

    void qtDialogFiltersOfTheTable()
    {
        // Converting the whole table keeps one filter per row, 38 in all.
        const QStringList filters = TFileKinds::toQtDialogFilters(mKinds.openDialogFilter());
        QCOMPARE(filters.size(), 38);
        QCOMPARE(filters.at(0), QStringLiteral("JPEG and JPEG2000 (JPG, JP2 and J2K) (*.JPG *.jpg "
                                               "*.JPE *.jpe *.JPEG *.jpeg *.J2K *.j2k *.JP2 "
                                               "*.jp2)"));
        QCOMPARE(filters.at(33), QStringLiteral("All MultiMedia Files (*)"));
        // The caption keeps its own (*.*) text, while the pattern becomes *.
        QCOMPARE(filters.at(37), QStringLiteral("All Files (*.*) (*)"));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList();
        // Masks split only on semicolons, each piece is trimmed, and empty pieces are skipped.
        QTest::newRow("only separators and blanks") << " ; ;; " << QStringList();
        QTest::newRow("two patterns") << "*.JPG;*.PNG" << QStringList{"*.JPG", "*.PNG"};
        // A comma is no separator, so *.A , *.B stays one pattern with its inner blanks.
        QTest::newRow("comma belongs to the pattern")
            << " *.A , *.B ; ;*.C " << QStringList{"*.A , *.B", "*.C"};
        QTest::newRow("one pattern, no separator") << "holi*" << QStringList{"holi*"};
    }

    void patterns()
    {
        QFETCH(QString, mask);
        QFETCH(QStringList, expected);
        QCOMPARE(maskPatterns(mask), expected);
    }

private:
    TFileKinds mKinds;
};

// A core application is enough, since classification and filters need no window.
QTEST_GUILESS_MAIN(TstFileKinds)
#include "tst_filekinds.moc"
