/*
 * Fills the fixed extension lists and the filter table, classifies an extension into kind flags,
 * and converts the filter table into Qt file dialog name filters. Classification searches the
 * lists in a fixed priority and reads meaning from list positions: index ranges inside MediaExts
 * and TextExts mark video and web documents, so moving an entry can change its kind. Filter rows
 * are also identified only by position, and the FilterRow constants and Rename's last row depend
 * on the order of Filters.
 */
#include "browse/TFileKinds.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace
{

// Media entries from this index on are played as video (WMA, MP2 and CDA included).
constexpr int FirstVideoExt = 10;
// Text entries in this range are documents shown through the web browser view.
constexpr int FirstWebDocumentExt = 12;
// In TextExts these indexes run from WPS (12) through PDF (21), covering DOC, HTM, HTML, SHTM,
// SHTML, ASP and PHP in between.
constexpr int LastWebDocumentExt = 21;

// The two texts of one filter row, kept together so a caption cannot drift from its mask.
struct FilterDefinition {
    const char16_t* caption;
    const char16_t* mask;
};

// clang-format off
constexpr std::array<FilterDefinition, 38> Filters{{
    {u"JPEG and JPEG2000 (JPG, JP2 and J2K)", u"*.JPG;*.JPE;*.JPEG;*.J2K;*.JP2"},
    {u"TIFF Formats", u"*.TIFF;*.TIF"},
    {u"BMP Formats", u"*.BMP"},
    {u"Icons and Cursors", u"*.ICO;*.CUR"},
    {u"PCX Formats", u"*.PCX;*.DCX"},
    {u"Kodak Formats (PCD And FPX)", u"*.PCD;*.FPX"},
    {u"Microsoft Fax Format (AWD)", u"*.AWD"},
    {u"Graphic Interchange Format (GIF)", u"*.GIF;*.TIF;*.TIFF"},
    {u"Windows MetaFile Formats (WMF and EMF)", u"*.WMF;*.EMF"},
    {u"Raw Fax Format (FAX)", u"*.FAX"},
    {u"XPicMap (XPM)", u"*.XPM"},
    {u"Microsoft HD Photo Format (WMP)", u"*.WMP"},
    {u"Portable Bitmap Utilities (PBM)", u"*.PBM"},
    {u"Dr.Halo (CUT)", u"*.CUT"},
    {u"Photoshop 3.0 Format (PSD)", u"*.PSD"},
    {u"Truevision TARGA Format (TGA)", u"*.TGA"},
    {u"Encapsulated PostScript (EPS)", u"*.EPS"},
    {u"Portable Network Graphics Format (PNG)", u"*.PNG"},
    {u"SUN Raster Format (RAS,SUN)", u"*.RAS;*.SUN"},
    {u"WorkPerfect Format (WPG)", u"*.WPG"},
    {u"Macintosh Pict Format (PCT)", u"*.PCT"},
    {u"Microsoft Windows Clipboard (CLP)", u"*.CLP"},
    {u"X Window Dump (XWD)", u"*.XBM"},
    {u"Flic Animation (FLC)", u"*.CIN"},
    {u"Windows Animated Cursor (ANI)", u"*.ANI"},
    {u"Silicon Graphics Image (SGI)", u"*.SGI"},
    {u"Wave Files (WAV)", u"*.SND;*.WAV"},
    {u"MIDI Files (MID, RMI)", u"*.MID;*.RMI"},
    {u"Audio-Video (AVI,MPG,MPEG,MOV,ASF,WMV,WMA,FLV,MP4)",
     u"*.AVI;*.MPG;*.MPEG;*.MOV;*.ASF;*.ASX;*.WMV;*.MP2;*.FLV;*.MP4"},
    {u"Music Files (MP3)", u"*.MID;*.RMI;*.MP3;*.M3U;*.WMA"},
    // The trailing blank belongs to the caption.
    {u"Portable Bitmap (PPM,PXM,MTV,AVS,PGM) ", u"*.PPM;*.PXM;*.MTV;*.AVS;*.PGM"},
    // A list of its own, not derived from the picture extensions.
    {u"All Picture Files",
     u"*.JPG;*.JPE;*.JPEG;*.J2K;*.TIFF;*.TIF;*.GIF;*.JP2;*.BMP;*.ICO;*.CUR;*.PCX;*.DCX;*.PCD;"
     u"*.FPX;*.DIC;*.WMF;*.EMF;*.FAX;*.AWD;*.XPM;*.IFF;*.PBM;*.CUT;*.PSD;*.PNG;*.TGA;*.EPS;"
     u"*.JBG;*.RAS;*.WPG;*.PCT;*.CLP;*.XBM;*.CIN;*.ANI;*.SGI;*.PPM;*.PVM;*.MTV;*.ICA;*.PGM"},
    {u"CD Player Files", u"*.CDA;*.DAT"},
    // An empty mask lists every file.
    {u"All MultiMedia Files", u""},
    {u"Text Files (TXT,RTF,INI,LOG,BAT,BAK,DOS,SYS,DOC,WPS,WDB,WRI,LST,HTM,HTML,SHTM,SHTML,ASP,"
     u"URL,MSG)",
     u"*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;*.LST;*.HTM;"
     u"*.HTML;*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG;*.PDF;*.PHP;*.EML"},
    {u"Database Files (DBF,DB,MDB,XLS)", u"*.DBF;*.DB;*.MDB;*.XLS"},
    {u"Zip/Cab Files (*.Zip/*.Cab)", u"*.ZIP;*.CAB"},
    {u"All Files (*.*)", u"*.*"},
}};
// clang-format on

QStringList listFrom(std::initializer_list<const char*> entries)
{
    QStringList list;
    // Each entry is read as Latin-1, so only plain ASCII names belong in these lists.
    list.reserve(static_cast<qsizetype>(entries.size()));
    for (const char* entry : entries)
        list.append(QString::fromLatin1(entry));
    return list;
}

int lastIndexOf(const QStringList& list)
{
    // Gives -1 for an empty list, so a loop up to this index runs zero times.
    return static_cast<int>(list.size()) - 1;
}

// Index of the first entry e of list[0..last] with ext == "." + e, or -1.
int findExt(const QString& ext, const QStringList& list, int last)
{
    // Without a leading dot nothing matches, even "JPG".
    if (!ext.startsWith(QLatin1Char('.')))
        return -1;
    const QStringView bare = QStringView(ext).mid(1);
    // Clamping to the list's real size keeps a stale last index from reading past the end.
    const int end = std::min(last, lastIndexOf(list));
    for (int i = 0; i <= end; ++i) {
        if (bare == list.at(i))
            return i;
    }
    return -1;
}

} // namespace

void TFileKinds::BuildFileKindTables()
{
    // clang-format off
    PictureExts = listFrom({
        "JPG", "JPE", "JPEG", "JP2", "TIFF", "TIF", "J2K", "BMP", "ICO", "CUR",
        "PCX", "DCX", "PCD", "FPX", "AWD", "WMF", "EMF", "FAX", "XPM", "WMP",
        "PBM", "CUT", "PSD", "PNG", "TGA", "EPS", "JBG", "RAS", "WPG", "PCT",
        "CLP", "XBM", "CIN", "ANI", "SGI", "AVS", "PGM", "PPM", "PXM", "MTV",
        "GIF", "DPX", "AFP", "PALM", "XBM", "SUN", "DOT", "PAL", "RLA", "RGB",
        "VICAR", "WBMP"});
    // Indexes 0 to 9 (WAV to M3U) are sound; from AVI at 10 on, entries count as video.
    MediaExts = listFrom({
        "WAV", "SND", "AU", "AIF", "AIFC", "AIFF", "MID", "RMI", "MP3", "M3U",
        "AVI", "MPG", "MPEG", "MOV", "ASX", "ASF", "QT", "WMA", "WMV", "MPE",
        "M1V", "MP2", "CDA", "DIVX", "VOB", "MP4", "FLV"});
    // CDA is also in MediaExts, which is searched first, so ".CDA" becomes media at index 22,
    // which counts as video.
    TextExts = listFrom({
        "TXT", "RTF", "INI", "LOG", "BAT", "BAK", "DOS", "SYS", "WRI", "LST",
        "URL", "MSG", "WPS", "DOC", "WDB", "HTM", "HTML", "SHTM", "SHTML", "ASP",
        "PHP", "PDF", "XML", "EML", "DAT", "CDA"});
    // clang-format on
    OtherExts = QStringList(5, QString());

    LastPictureExt = lastIndexOf(PictureExts);
    LastMediaExt = lastIndexOf(MediaExts);
    LastTextExt = lastIndexOf(TextExts);
    // With five empty entries, LastOtherExt is 4.
    LastOtherExt = lastIndexOf(OtherExts);

    // Clearing the filter lists first lets a second call rebuild them without doubling the rows.
    // The extension lists are simply reassigned.
    FilterCaptions.clear();
    FilterMasks.clear();
    for (const FilterDefinition& filter : Filters) {
        FilterCaptions.append(QString::fromUtf16(filter.caption));
        FilterMasks.append(QString::fromUtf16(filter.mask));
    }

    clearKindFlags();
}

void TFileKinds::clearKindFlags()
{
    IsPicture = false;
    IsMedia = false;
    IsVideo = false;
    IsText = false;
    IsWebDocument = false;
    IsOther = false;
}

void TFileKinds::ClassifyFileName(const QString& ext)
{
    // Clearing first means a failed match leaves every flag false instead of the previous file's
    // kind.
    clearKindFlags();

    if (findExt(ext, PictureExts, LastPictureExt) >= 0) {
        IsPicture = true;
        return;
    }
    if (const int i = findExt(ext, MediaExts, LastMediaExt); i >= 0) {
        IsMedia = true;
        // For example ".MP3" is at index 8 and stays audio, while ".AVI" at index 10 sets IsVideo.
        IsVideo = i >= FirstVideoExt;
        return;
    }
    if (const int i = findExt(ext, TextExts, LastTextExt); i >= 0) {
        IsText = true;
        // For example ".HTM" at index 15 is a web document, while ".TXT" at index 0 is plain text.
        IsWebDocument = i >= FirstWebDocumentExt && i <= LastWebDocumentExt;
        return;
    }
    // The other entries are all empty, so only a bare "." lands here.
    if (findExt(ext, OtherExts, LastOtherExt) >= 0)
        IsOther = true;
}

QString TFileKinds::filterCaption(int row) const
{
    return row >= 0 && row < FilterCaptions.size() ? FilterCaptions.at(row) : QString();
}

QString TFileKinds::filterMask(int row) const
{
    return row >= 0 && row < FilterMasks.size() ? FilterMasks.at(row) : QString();
}

QString TFileKinds::openDialogFilter() const
{
    QString result;
    // The smaller of the two list sizes is used, so unequal caption and mask lists cannot index
    // out of range.
    const int rows = std::min(filterCount(), static_cast<int>(FilterMasks.size()));
    for (int row = 0; row < rows; ++row) {
        result += FilterCaptions.at(row) + QLatin1Char('|') + FilterMasks.at(row).trimmed() +
                  QLatin1Char('|');
    }
    // Drops the trailing "|". On an empty table there is nothing to chop and the result stays
    // empty.
    result.chop(1);
    return result;
}

QStringList TFileKinds::toQtDialogFilters(const QString& openDialogFilter)
{
    QStringList filters;
    if (openDialogFilter.isEmpty())
        return filters;

    const QStringList parts = openDialogFilter.split(QLatin1Char('|'));
    // Even parts are captions and odd parts are masks; an odd count leaves the last caption with
    // an empty mask.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString caption = parts.at(i).trimmed();
        const QString mask = i + 1 < parts.size() ? parts.at(i + 1) : QString();

        QStringList patterns;
        for (const QString& pattern : maskPatterns(mask)) {
            // On the original platform "*.*" matched every name, dot or not.
            if (pattern == QLatin1String("*.*")) {
                patterns.append(QStringLiteral("*"));
                continue;
            }
            patterns.append(pattern);
            const QString lower = pattern.toLower();
            // Patterns with no upper-case letters, such as "*", are not doubled.
            if (lower != pattern)
                patterns.append(lower);
        }
        patterns.removeDuplicates();
        if (patterns.isEmpty())
            patterns.append(QStringLiteral("*"));

        filters.append(caption + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    return filters;
}

QStringList maskPatterns(const QString& mask)
{
    QStringList patterns;
    // A mask with no ";" comes back as one pattern, and an empty mask as none.
    for (const QString& piece : mask.split(QLatin1Char(';'))) {
        const QString pattern = piece.trimmed();
        if (!pattern.isEmpty())
            patterns.append(pattern);
    }
    return patterns;
}
