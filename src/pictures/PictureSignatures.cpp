/*
 * Recognises a picture's kind from its first bytes, falling back to the file's extension, and says
 * how it should be decoded. pictureKindOf tries each entry of kSignatures in order against at most
 * kPictureSignatureBytes of the head and takes the first match. Only when none matches does it
 * look up the lowercased suffix in kSuffixKinds. Each entry names a Qt format, a picture-library
 * coder or both, a display name, and optionally a container or whole-file flag, all copied into a
 * TPictureKind by kind(). pictureDecoderCoders lists the library coders both tables use, and
 * unreadablePictureReason explains a few known non-picture files.
 */
#include "pictures/PictureSignatures.h"

#include <QByteArrayView>

#include <array>

namespace
{

// True when `head` holds `bytes` at `offset`.
bool hasAt(QByteArrayView head, qsizetype offset, QByteArrayView bytes)
{
    // The length test comes first, so a short head simply fails: a 3-byte head never matches
    // "GIF87a".
    return head.size() >= offset + bytes.size() && head.sliced(offset, bytes.size()) == bytes;
}

bool isPnmWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "P1" to "P7" followed by white space (P7 is the arbitrary map, read by the fallback only).
bool isPnm(QByteArrayView head, char first, char last)
{
    // The white space after the digit is required, so "P6" followed by a letter is rejected.
    // `first` and `last` bound the accepted digit.
    return head.size() >= 3 && head[0] == 'P' && head[1] >= first && head[1] <= last &&
           isPnmWhitespace(head[2]);
}

quint32 littleEndianAt(QByteArrayView head, qsizetype offset, int bytes)
{
    quint32 value = 0;
    // Builds the value from the last byte down, so bytes 01 02 read as 0x0201, which is 513. The
    // caller must already have checked that offset + bytes fits inside the head.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(head[offset + i]);
    return value;
}

// An icon (type 1) or cursor (type 2) directory: at least one entry, the first one's picture
// placed after the directory. A plain "00 00 02 00" start is also the most common TGA header,
// hence the closer look.
bool isIconDirectory(QByteArrayView head, int type)
{
    // 22 bytes cover the furthest read, the four bytes at offset 18.
    if (head.size() < 22 || !hasAt(head, 0, QByteArrayView("\0\0", 2)) ||
        littleEndianAt(head, 2, 2) != quint32(type))
        return false;
    const quint32 count = littleEndianAt(head, 4, 2);
    const quint8 reserved = quint8(head[9]);
    // The value at offset 18 must be at least 6 + 16 * count, which is 22 for one entry. The byte
    // at offset 9 must be 0 or 255.
    return count >= 1 && (reserved == 0 || reserved == 255) &&
           littleEndianAt(head, 18, 4) >= 6 + 16 * count;
}

TPictureKind kind(const char* qtFormat, const char* magickCoder, const char* name,
                  TPictureContainer container = TPictureContainer::None, bool wholeFile = false)
{
    TPictureKind k;
    // An empty string here leaves the field empty, and the reader tests for that to skip Qt or the
    // library.
    k.qtFormat = qtFormat;
    k.magickCoder = magickCoder;
    k.container = container;
    k.wholeFile = wholeFile;
    k.name = QString::fromLatin1(name);
    return k;
}

struct TSignature {
    // A plain function pointer, to which the capture-free lambdas below convert.
    bool (*matches)(QByteArrayView head);
    const char* qtFormat;
    const char* magickCoder;
    const char* name;
    TPictureContainer container = TPictureContainer::None;
    bool wholeFile = false;
};

// Recognised by content. Order matters only where one signature is a prefix of another.
const std::array kSignatures = {
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "\xFF\xD8\xFF"); }, "jpeg", "", "JPEG"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "\x89PNG\r\n\x1A\n"); }, "png", "", "PNG"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "GIF87a") || hasAt(h, 0, "GIF89a"); },
               "gif", "", "GIF"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "BM"); }, "bmp", "BMP", "BMP"},
    // An OS/2 bitmap array holds one or more bitmaps; only the fallback reads it.
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "BA"); }, "", "BMP", "OS/2 BMP"},
    TSignature{[](QByteArrayView h) {
                   // Only the third and fourth bytes tell this classic TIFF entry apart from the
                   // BigTIFF one below, which goes to the library only.
                   return hasAt(h, 0, QByteArrayView("II*\0", 4)) ||
                          hasAt(h, 0, QByteArrayView("MM\0*", 4));
               },
               "tiff", "TIFF", "TIFF"},
    TSignature{[](QByteArrayView h) {
                   return hasAt(h, 0, QByteArrayView("II+\0", 4)) ||
                          hasAt(h, 0, QByteArrayView("MM\0+", 4));
               },
               "", "TIFF", "BigTIFF"},
    TSignature{[](QByteArrayView h) { return isIconDirectory(h, 1); }, "ico", "ICO", "ICO"},
    TSignature{[](QByteArrayView h) { return isIconDirectory(h, 2); }, "cur", "CUR", "CUR"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "RIFF") && hasAt(h, 8, "WEBP"); }, "webp",
               "", "WebP"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "RIFF") && hasAt(h, 8, "ACON"); }, "", "",
               "ANI", TPictureContainer::AniFrame},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "\x8AMNG\r\n\x1A\n"); }, "mng", "", "MNG"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "icns"); }, "icns", "", "ICNS"},
    TSignature{[](QByteArrayView h) { return isPnm(h, '1', '1') || isPnm(h, '4', '4'); }, "pbm",
               "PNM", "PBM"},
    TSignature{[](QByteArrayView h) { return isPnm(h, '2', '2') || isPnm(h, '5', '5'); }, "pgm",
               "PNM", "PGM"},
    TSignature{[](QByteArrayView h) { return isPnm(h, '3', '3') || isPnm(h, '6', '6'); }, "ppm",
               "PNM", "PPM"},
    TSignature{[](QByteArrayView h) { return isPnm(h, '7', '7'); }, "", "PNM", "PAM"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "/* XPM */"); }, "xpm", "XPM", "XPM"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "! XPM2"); }, "", "XPM", "XPM"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "#define "); }, "xbm", "XBM", "XBM"},
    // ZSoft PCX: manufacturer 10, a known version and run-length encoding.
    TSignature{[](QByteArrayView h) {
                   // The size test comes first because the direct indexing that follows has no
                   // bounds check of its own.
                   return h.size() >= 3 && h[0] == '\x0A' &&
                          (h[1] == 0 || (h[1] >= 2 && h[1] <= 5)) && h[2] == 1;
               },
               "", "PCX", "PCX"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "\xB1\x68\xDE\x3A"); }, "", "DCX", "DCX"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "8BPS"); }, "", "PSD", "PSD"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "\x01\xDA"); }, "", "SGI", "SGI"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "\x59\xA6\x6A\x95"); }, "", "SUN",
               "Sun raster"},
    // PICT: a 512-byte header, the picture size and frame, then the version opcode.
    TSignature{[](QByteArrayView h) {
                   // Looks at offset 522, so it can match only when the head passed in reaches
                   // that far. A shorter head fails here, and the "pct" and "pict" suffix entries
                   // can still catch the file.
                   return hasAt(h, 522, QByteArrayView("\0\x11\x02\xFF", 4)) ||
                          hasAt(h, 522, "\x11\x01");
               },
               "", "PICT", "PICT"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "\xFFWPC"); }, "", "WPG", "WPG"},
    TSignature{[](QByteArrayView h) {
                   return hasAt(h, 0, "\x80\x2A\x5F\xD7") || hasAt(h, 0, "\xD7\x5F\x2A\x80");
               },
               "", "CIN", "Cineon"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "SDPX") || hasAt(h, 0, "XPDS"); }, "",
               "DPX", "DPX"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "LBLSIZE="); }, "", "VICAR", "VICAR"},
    TSignature{[](QByteArrayView h) {
                   // Compared with an explicit length because the bytes start with zeros, where a
                   // plain C string would end.
                   return hasAt(h, 0, QByteArrayView("\0\0\0\x0CjP  \r\n\x87\n", 12));
               },
               "", "JP2", "JPEG 2000"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "\xFF\x4F\xFF\x51"); }, "", "J2K",
               "JPEG 2000 code stream"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0x800, "PCD_IPI"); }, "", "PCD", "Photo CD",
               TPictureContainer::None, true},
    // Windows metafile: placeable, or a plain memory or disk metafile header.
    TSignature{[](QByteArrayView h) {
                   // Three starts are accepted, and the last two differ only in their first byte.
                   return hasAt(h, 0, "\xD7\xCD\xC6\x9A") ||
                          hasAt(h, 0, QByteArrayView("\1\0\x09\0\0\3", 6)) ||
                          hasAt(h, 0, QByteArrayView("\2\0\x09\0\0\3", 6));
               },
               "", "WMF", "WMF"},
    TSignature{[](QByteArrayView h) { return hasAt(h, 0, "\xC5\xD0\xD3\xC6"); }, "", "", "EPS",
               TPictureContainer::EpsPreview},
};

// Like TSignature but without a test or container flag: the suffix alone decides, and kind()
// leaves wholeFile false.
struct TSuffixKind {
    const char* suffix;
    const char* qtFormat;
    const char* magickCoder;
    const char* name;
};

// Kinds without a signature, recognised by the extension when the content matched nothing.
const std::array kSuffixKinds = {
    TSuffixKind{"tga", "tga", "TGA", "TGA"},     TSuffixKind{"icb", "tga", "TGA", "TGA"},
    TSuffixKind{"vda", "tga", "TGA", "TGA"},     TSuffixKind{"vst", "tga", "TGA", "TGA"},
    TSuffixKind{"wbmp", "wbmp", "WBMP", "WBMP"}, TSuffixKind{"fax", "", "FAX", "Fax"},
    TSuffixKind{"g3", "", "FAX", "Fax"},         TSuffixKind{"jbg", "", "JBIG", "JBIG"},
    TSuffixKind{"jbig", "", "JBIG", "JBIG"},     TSuffixKind{"bie", "", "JBIG", "JBIG"},
    TSuffixKind{"palm", "", "PALM", "Palm"},     TSuffixKind{"mtv", "", "MTV", "MTV"},
    TSuffixKind{"avs", "", "AVS", "AVS"},        TSuffixKind{"rla", "", "RLA", "RLA"},
    TSuffixKind{"cut", "", "CUT", "Dr. Halo"},   TSuffixKind{"pct", "", "PICT", "PICT"},
    TSuffixKind{"pict", "", "PICT", "PICT"},
};

} // namespace

TPictureKind pictureKindOf(const QByteArray& head, const QString& suffix)
{
    // Trimmed to kPictureSignatureBytes, so the signatures see the same bytes whatever length the
    // caller peeked.
    const QByteArrayView view =
        QByteArrayView(head).first(std::min<qsizetype>(head.size(), kPictureSignatureBytes));
    for (const TSignature& signature : kSignatures) {
        if (signature.matches(view))
            return kind(signature.qtFormat, signature.magickCoder, signature.name,
                        signature.container, signature.wholeFile);
    }
    // Lowercased so that a "TGA" suffix matches "tga". An empty suffix matches no entry.
    const QByteArray lowerSuffix = suffix.toLower().toLatin1();
    for (const TSuffixKind& entry : kSuffixKinds) {
        if (lowerSuffix == entry.suffix)
            return kind(entry.qtFormat, entry.magickCoder, entry.name);
    }
    // A default kind, which the reader treats through isKnown() as unrecognised.
    return TPictureKind();
}

QByteArrayList pictureDecoderCoders()
{
    QByteArrayList coders;
    auto add = [&coders](const char* coder) {
        // Skips the empty coders of Qt-only kinds and any repeats, keeping first-seen order. BMP
        // is listed once even though two signatures use it.
        if (*coder && !coders.contains(coder))
            coders.append(coder);
    };
    for (const TSignature& signature : kSignatures)
        add(signature.magickCoder);
    for (const TSuffixKind& entry : kSuffixKinds)
        add(entry.magickCoder);
    return coders;
}

QString unreadablePictureReason(const QByteArray& head)
{
    const QByteArrayView view(head);
    // The reader calls this only after no kind matched, to give a specific message for files it
    // declines.
    if (hasAt(view, 0, "%!PS"))
        return QStringLiteral("PostScript is not drawn and this file has no preview picture");
    if (hasAt(view, 0, "%PDF"))
        return QStringLiteral("PDF documents are not opened as pictures");
    // Lowercasing the first 512 bytes lets "<SVG" and "<?XML" match too. An svg tag further into
    // the file is not seen.
    const QByteArray start = head.first(std::min<qsizetype>(head.size(), 512)).toLower();
    if (start.contains("<svg") || start.startsWith("<?xml"))
        return QStringLiteral("Vector drawings (SVG, XML) are not opened as pictures");
    // Empty means no specific reason, and the reader then uses its general message.
    return QString();
}
