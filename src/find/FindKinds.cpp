/*
 * Holds the find dialog's 35 kinds as one constant table in the order of the radio buttons, so a
 * button's index, its group id and its table index are the same number. FindKinds::AllPictures
 * (31) and FindKinds::TypedName (34) mark the two entries with an empty mask, whose text the
 * dialog takes from elsewhere. findKinds() hands out the table, and findKindHint() turns an entry
 * into its button's tooltip.
 */
#include "find/FindKinds.h"

#include <array>
#include <string_view>

namespace
{

// clang-format off
constexpr std::array<TFindKind, 35> Kinds{{
    {"RDFIND01", "JPEG and JPEG 2000 Files", "*.JPG;*.JPEG;*J2K;*.JP2", 0},
    {"RDFIND02", "TIFF Formats (TIF and TIFF)", "*.TIF;*.TIFF", 1},
    {"RDFIND03", "BMP Formats", "*.BMP", 2},
    {"RDFIND04", "Icons and Cursors", "*.ICO;*.CUR", 3},
    {"RDFIND05", "PCX Formats", "*.PCX;*.DCX", 4},
    {"RDFIND06", "Kodak Formats (PCD)", "*.PCD;*.FPX", 5},
    {"RDFIND07", "Microsoft Fax Formats", "*.AWD", 6},
    {"RDFIND08", "Graphics Interchange Format (GIF)", "*.GIF", 7},
    {"RDFIND09", "Windows MetaFile Format (WMF, EMF)", "*.WMF;*.EMF", 8},
    {"RDFIND10", "Fax File Format (FAX)", "*.FAX", 9},
    {"RDFIND11", "XPICMap (XPM)", "*.XPM", 10},
    {"RDFIND12", "Microsoft HD Photo (WMP)", "*.WMP", 11},
    {"RDFIND13", "Portable Bitmap Utilities (PBM)", "*.PBM", 12},
    {"RDFIND14", "Dr. Halo (CUT)", "*.CUT", 13},
    {"RDFIND15", "PhotoShop 3.0 Format (PSD)", "*.PSD", 14},
    {"RDFIND16", "TrueVision TARGET Format (TGA)", "*.TGA", 15},
    {"RDFIND17", "Encapsulated PostScript Format (EPS)", "*.EPS", 16},
    {"RDFIND18", "Portable Graphics Format (PNG)", "*.PNG", 17},
    {"RDFIND19", "SUN Raster Format (RAS/SUN)", "*.RAS;*.SUN", 18},
    {"RDFIND20", "Word Perfect Format (WPG)", "*.WPG", 19},
    {"RDFIND21", "Macintosh Pict Format (PCT)", "*.PCT", 20},
    {"RDFIND22", "Microsoft Windows Clipboard Format (CLP)", "*.CLP", 21},
    {"RDFIND23", "XWindow Dump File (XWD)", "*.XWD", 22},
    {"RDFIND24", "Kodak Cineon Format (CIN)", "*.CIN", 23},
    {"RDFIND25", "Windows Animated Cursor Format (ANI)", "*.ANI", 24},
    {"RDFIND26", "Silicon Graphics Image Format (SGI)", "*.SGI", 25},
    {"RDFIND27", "Wave Files (WAV)", "*.SND;*.WAV", 26},
    {"RDFIND28", "MIDI Files (RMI, MID)", "*.MID;*.RMI", 27},
    {"RDFIND29", "Audio/Video Format (AVI,MPG,FLV,WMV,MP4)",
     "*.AVI;*.MPG;*.MPEG;*.MOV;*.ASF;*.ASX;*.WMV;*.MP2;*.MP4;*.FLV", 28},
    {"RDFIND30", "Music Files (WMA, MP3)", "*.MID;*.RMI;*.MP3;*.M3U;*.WMA", 29},
    {"RDFIND31", "Portable Bitmap (PPM, PXM, MTV, AVS, PGM)", "*.PPM;*.PXM;*.MTV;*.AVS;*.PGM", 30},
    // Searches with the filter table's all-pictures masks.
    {"RDFIND32", "Any or all Picture Files", "", 31},
    {"RDFIND33", "Text Files (TXT, HTML, EML, etc.)",
     "*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;*.LST;*.HTM;*.HTML;"
     "*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG;*.PDF;*.PHP;*.EML", 34},
    {"RDFIND34", "Database Files (DBF, DB, MDB)", "*.DBF;*.DB;*.MDB", 35},
    // Searches for the name typed in the dialog.
    {"RDFIND35", "Enter File Name or letters to Locate", "", 37},
}};
// clang-format on

} // namespace

// A view of the constant table that stays valid for the whole run of the program; the entries are
// not copied.
std::span<const TFindKind> findKinds()
{
    return Kinds;
}

QString findKindHint(const TFindKind& kind)
{
    // Captions are stored as UTF-8 bytes.
    const QString caption = QString::fromUtf8(kind.caption);
    // Compares the characters of the object names, not their pointers, so the typed-name kind is
    // recognised by its text. Its caption already reads as an instruction, so it is shown
    // unchanged.
    if (std::string_view(kind.objectName) == Kinds[FindKinds::TypedName].objectName)
        return caption;
    // Every other kind reads as a command: the BMP entry gives "Find BMP Formats.".
    return QStringLiteral("Find ") + caption + QLatin1Char('.');
}
