#pragma once

// Picture files built byte by byte, for kinds that no installed library writes (Dr. Halo CUT,
// WordPerfect WPG, Alias RLA, Windows metafile, DOS EPS with a preview, animated cursor, Palm
// bitmaps in colour) and for files no honest writer makes (a PNG declaring a huge size). Each
// builds the sample picture of PictureSamples.h, or as close as the kind allows.

#include "PictureSamples.h"

#include <QByteArray>
#include <QtEndian>

#include <array>

namespace handmade
{

inline void le16(QByteArray& out, quint16 value)
{
    out.append(char(value & 0xFF)).append(char(value >> 8));
}

inline void le32(QByteArray& out, quint32 value)
{
    le16(out, quint16(value & 0xFFFF));
    le16(out, quint16(value >> 16));
}

inline void be16(QByteArray& out, quint16 value)
{
    out.append(char(value >> 8)).append(char(value & 0xFF));
}

inline void be32(QByteArray& out, quint32 value)
{
    be16(out, quint16(value >> 16));
    be16(out, quint16(value & 0xFFFF));
}

inline bool inSquare(int x, int y)
{
    return x < samples::kSquare && y < samples::kSquare;
}

inline quint32 crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

inline void pngChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    be32(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out += typed;
    be32(out, crc32(typed));
}

// An 8-bit grey PNG declaring width x height whose data holds `rows` rows of `value` (the rest
// missing when rows < height).
inline QByteArray greyPng(quint32 width, quint32 height, quint32 rows, char value)
{
    QByteArray out("\x89PNG\r\n\x1A\n");
    QByteArray header;
    be32(header, width);
    be32(header, height);
    header.append(char(8)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    pngChunk(out, "IHDR", header);
    QByteArray raw;
    raw.reserve(qsizetype(rows) * (width + 1));
    for (quint32 y = 0; y < rows; ++y)
        raw.append(char(0)).append(QByteArray(qsizetype(width), value));
    // qCompress puts the uncompressed length before the zlib stream.
    pngChunk(out, "IDAT", qCompress(raw, 1).mid(4));
    pngChunk(out, "IEND", QByteArray());
    return out;
}

// Dr. Halo: width, height, a reserved word, then each row as its byte count and runs of palette
// indexes. Without a palette file the indexes read as grey levels, so the sample's grey levels
// are written.
inline QByteArray cut()
{
    const char square = char(samples::grey(samples::kSquareColor));
    const char background = char(samples::grey(samples::kBackgroundColor));
    QByteArray out;
    le16(out, samples::kWidth);
    le16(out, samples::kHeight);
    le16(out, 0);
    for (int y = 0; y < samples::kHeight; ++y) {
        QByteArray row;
        if (y < samples::kSquare)
            row.append(char(0x80 | samples::kSquare)).append(square);
        const int rest =
            y < samples::kSquare ? samples::kWidth - samples::kSquare : samples::kWidth;
        row.append(char(0x80 | rest)).append(background).append(char(0));
        le16(out, quint16(row.size()));
        out += row;
    }
    return out;
}

// WordPerfect graphics, level 1: a two-colour palette and an 8-bit bitmap of palette indexes,
// each row as a literal run.
inline QByteArray wpg()
{
    auto record = [](QByteArray& out, char type, const QByteArray& data) {
        out.append(type);
        if (data.size() < 0xFF) {
            out.append(char(data.size()));
        } else {
            out.append(char(0xFF));
            le16(out, quint16(data.size()));
        }
        out += data;
    };
    QByteArray out("\xFFWPC");
    le32(out, 16);     // data offset
    le16(out, 0x1601); // product: WordPerfect graphics
    le16(out, 1);      // level 1
    out.append(char(1)).append(char(0));
    le16(out, 0); // not encrypted
    le16(out, 0);

    QByteArray palette;
    le16(palette, 0); // first index
    le16(palette, 2); // entries
    for (const QColor& c : {samples::kSquareColor, samples::kBackgroundColor})
        palette.append(char(c.red())).append(char(c.green())).append(char(c.blue()));
    record(out, 0x0E, palette);

    QByteArray bitmap;
    le16(bitmap, samples::kWidth);
    le16(bitmap, samples::kHeight);
    le16(bitmap, 8); // depth
    le16(bitmap, 0);
    le16(bitmap, 0);
    for (int y = 0; y < samples::kHeight; ++y) {
        bitmap.append(char(samples::kWidth));
        for (int x = 0; x < samples::kWidth; ++x)
            bitmap.append(char(inSquare(x, y) ? 0 : 1));
    }
    record(out, 0x0B, bitmap);              // bitmap type 1
    out.append(char(0x10)).append(char(0)); // end of picture
    return out;
}

// Alias/Wavefront RLA: a 740-byte header, a table of row offsets (bottom row first), then each
// row as three run-length encoded channels.
inline QByteArray rla()
{
    QByteArray header;
    be16(header, 0);
    be16(header, samples::kWidth - 1);
    be16(header, 0);
    be16(header, samples::kHeight - 1); // window
    be16(header, 0);
    be16(header, samples::kWidth - 1);
    be16(header, 0);
    be16(header, samples::kHeight - 1); // active window
    be16(header, 0);                    // frame
    be16(header, 0);                    // storage type
    be16(header, 3);                    // channels
    be16(header, 0);                    // matte channels
    be16(header, 0);                    // auxiliary channels
    be16(header, 0);                    // revision
    header.append(QByteArray(740 - header.size() - 4, '\0'));
    be32(header, 0); // next
    Q_ASSERT(header.size() == 740);

    auto channelRuns = [](int y, int channel) {
        const QColor square = samples::kSquareColor;
        const QColor background = samples::kBackgroundColor;
        auto value = [channel](const QColor& c) {
            return char(channel == 0 ? c.red() : channel == 1 ? c.green() : c.blue());
        };
        QByteArray runs;
        if (y < samples::kSquare)
            runs.append(char(samples::kSquare - 1)).append(value(square));
        const int rest =
            y < samples::kSquare ? samples::kWidth - samples::kSquare : samples::kWidth;
        runs.append(char(rest - 1)).append(value(background));
        QByteArray out;
        be16(out, quint16(runs.size()));
        return out + runs;
    };
    QByteArray rows;
    QList<quint32> offsets(samples::kHeight);
    const quint32 dataStart = 740 + 4 * samples::kHeight;
    for (int y = 0; y < samples::kHeight; ++y) {
        offsets[samples::kHeight - 1 - y] = dataStart + quint32(rows.size());
        for (int channel = 0; channel < 3; ++channel)
            rows += channelRuns(y, channel);
    }
    QByteArray out = header;
    for (quint32 offset : offsets)
        be32(out, offset);
    return out + rows;
}

// A placeable Windows metafile painting the background and then the square with solid brushes.
inline QByteArray wmf()
{
    QByteArray records;
    auto record = [&records](quint16 function, std::initializer_list<quint16> params) {
        le32(records, quint32(3 + params.size()));
        le16(records, function);
        for (quint16 p : params)
            le16(records, p);
    };
    auto colorRef = [](const QColor& c) {
        return std::pair<quint16, quint16>(quint16(c.red() | (c.green() << 8)), quint16(c.blue()));
    };
    record(0x020B, {0, 0});                              // window origin (y, x)
    record(0x020C, {samples::kHeight, samples::kWidth}); // window extent (y, x)
    record(0x02FA, {5, 0, 0, 0, 0});                     // null pen
    record(0x012D, {0});                                 // select it
    const auto background = colorRef(samples::kBackgroundColor);
    record(0x02FC, {0, background.first, background.second, 0}); // solid brush
    record(0x012D, {1});
    record(0x041B, {samples::kHeight, samples::kWidth, 0, 0}); // rectangle (bottom, right, ...)
    record(0x01F0, {1});                                       // delete the brush
    const auto square = colorRef(samples::kSquareColor);
    record(0x02FC, {0, square.first, square.second, 0});
    record(0x012D, {1});
    record(0x041B, {samples::kSquare, samples::kSquare, 0, 0});
    record(0x0000, {}); // end of file

    QByteArray placeable;
    le32(placeable, 0x9AC6CDD7);
    le16(placeable, 0);
    le16(placeable, 0);
    le16(placeable, 0);
    le16(placeable, samples::kWidth);
    le16(placeable, samples::kHeight); // bounding box
    le16(placeable, 72);               // units per inch
    le32(placeable, 0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    le16(placeable, checksum);

    QByteArray header;
    le16(header, 1);      // in a file
    le16(header, 9);      // header words
    le16(header, 0x0300); // version
    le32(header, quint32((18 + records.size()) / 2));
    le16(header, 2); // objects
    le32(header, 8); // largest record, in words
    le16(header, 0);
    return placeable + header + records;
}

// `jpeg` with an EXIF block saying how the picture must be turned to be upright.
inline QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray exif("Exif\0\0MM\0*", 10);
    be32(exif, 8); // first directory
    be16(exif, 1); // one entry
    be16(exif, 0x0112);
    be16(exif, 3); // SHORT
    be32(exif, 1);
    be16(exif, orientation);
    be16(exif, 0);
    be32(exif, 0); // no next directory
    QByteArray segment("\xFF\xE1");
    be16(segment, quint16(exif.size() + 2));
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

// A DOS EPS file: the binary header, some PostScript, and a TIFF preview.
inline QByteArray epsWithPreview(const QByteArray& tiff)
{
    const QByteArray postScript("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n"
                                "0 0 moveto 40 30 lineto stroke\n%%EOF\n");
    QByteArray out("\xC5\xD0\xD3\xC6");
    le32(out, 30);
    le32(out, quint32(postScript.size()));
    le32(out, 0);
    le32(out, 0);
    le32(out, quint32(30 + postScript.size()));
    le32(out, quint32(tiff.size()));
    le16(out, 0xFFFF); // no checksum
    return out + postScript + tiff;
}

// A grey TIFF of 2 x 2 pixels that carries a private tag (65000) no reader knows: libtiff reads it
// and warns about the tag.
inline QByteArray tiffWithUnknownTag()
{
    struct Entry {
        quint16 tag;
        quint16 type; // 3: SHORT, 4: LONG
        quint32 value;
    };
    constexpr quint32 kPixelsAt = 8 + 2 + 10 * 12 + 4;
    const Entry entries[] = {
        {256, 3, 2},         {257, 3, 2}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
        {273, 4, kPixelsAt}, {277, 3, 1}, {278, 3, 2}, {279, 4, 4}, {65000, 3, 7},
    };
    QByteArray out("II*\0", 4);
    le32(out, 8);
    le16(out, quint16(std::size(entries)));
    for (const Entry& entry : entries) {
        le16(out, entry.tag);
        le16(out, entry.type);
        le32(out, 1);
        if (entry.type == 3) {
            le16(out, quint16(entry.value));
            le16(out, 0);
        } else {
            le32(out, entry.value);
        }
    }
    le32(out, 0); // no further directory
    return out + QByteArray("\x00\x40\x80\xFF", 4);
}

// A cursor made from an icon file of one picture: the type says cursor, and the first entry's
// colour planes and depth become the hot spot (3, 4).
inline QByteArray cursor(const QByteArray& icon)
{
    QByteArray out = icon;
    out[2] = 2;
    out.replace(10, 4, QByteArray("\3\0\4\0", 4));
    return out;
}

inline QByteArray riffChunk(const char* id, const QByteArray& data)
{
    QByteArray out(id);
    le32(out, quint32(data.size()));
    out += data;
    if (data.size() % 2)
        out.append('\0');
    return out;
}

// A Windows animated cursor with one frame, the given icon file.
inline QByteArray ani(const QByteArray& icon)
{
    QByteArray header;
    for (quint32 value : {36u, 1u, 1u, 0u, 0u, 0u, 0u, 10u, 1u})
        le32(header, value);
    const QByteArray body = QByteArray("ACON") + riffChunk("anih", header) +
                            riffChunk("LIST", QByteArray("fram") + riffChunk("icon", icon));
    return riffChunk("RIFF", body);
}

// Palm bitmap, version 2, uncompressed: the 16-byte header (size, bytes per row, flags, bits per
// pixel, version, no next depth, no transparent index, no compression), then what the flags
// announce, then the rows.
inline QByteArray palmHeader(int bytesPerRow, quint16 flags, int bitsPerPixel)
{
    QByteArray out;
    be16(out, samples::kWidth);
    be16(out, samples::kHeight);
    be16(out, quint16(bytesPerRow));
    be16(out, flags);
    out.append(char(bitsPerPixel)).append(char(2));
    be16(out, 0);
    out.append(char(0)).append(char(0xFF));
    be16(out, 0);
    return out;
}

// 16-bit direct colour (5 bits red, 6 green, 5 blue): the sample's colours keep their values.
inline QByteArray palmDirectColour()
{
    constexpr quint16 kDirectColour = 0x0400;
    QByteArray out = palmHeader(samples::kWidth * 2, kDirectColour, 16);
    out.append("\x05\x06\x05\x00", 4); // bits of red, green and blue; reserved
    be32(out, 0);                      // transparent colour
    const QImage sample = samples::picture();
    for (int y = 0; y < samples::kHeight; ++y) {
        for (int x = 0; x < samples::kWidth; ++x) {
            const QColor c = sample.pixelColor(x, y);
            be16(out, quint16(((c.red() >> 3) << 11) | ((c.green() >> 2) << 5) | (c.blue() >> 3)));
        }
    }
    return out;
}

// 8 bits per pixel with a colour table of its own: index 0 the background, 1 the square.
inline QByteArray palmIndexedColour()
{
    constexpr quint16 kHasColourTable = 0x4000;
    QByteArray out = palmHeader(samples::kWidth, kHasColourTable, 8);
    const std::array<QColor, 2> table{samples::kBackgroundColor, samples::kSquareColor};
    be16(out, quint16(table.size()));
    for (std::size_t index = 0; index < table.size(); ++index) {
        const QColor& c = table[index];
        out.append(char(index))
            .append(char(c.red()))
            .append(char(c.green()))
            .append(char(c.blue()));
    }
    for (int y = 0; y < samples::kHeight; ++y) {
        for (int x = 0; x < samples::kWidth; ++x)
            out.append(char(inSquare(x, y) ? 1 : 0));
    }
    return out;
}

} // namespace handmade
