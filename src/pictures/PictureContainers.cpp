/*
 * Extracts pictures held inside other file kinds by slicing the input bytes. epsPreview reads two
 * offset and length pairs, as little-endian numbers, from the fixed header and passes each pair to
 * slice, which rejects any range outside the data. aniFirstFrame walks the top-level RIFF chunks
 * with riffChunk to find the "fram" list, then walks inside that list for the first "icon" chunk.
 */
#include "pictures/PictureContainers.h"

#include <QtEndian>

namespace
{

quint32 le32(const QByteArray& data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

// data[offset, offset + length) when it lies inside the data; empty otherwise.
QByteArray slice(const QByteArray& data, quint64 offset, quint64 length)
{
    // Written so that no sum can overflow. With 100 bytes, offset 90 and length 20, the test 20 >
    // 100 - 90 gives empty. A zero length also gives empty.
    if (length == 0 || offset > quint64(data.size()) || length > quint64(data.size()) - offset)
        return QByteArray();
    return data.sliced(qsizetype(offset), qsizetype(length));
}

// The chunk `id` inside the RIFF chunk list data[begin, end), or empty.
QByteArray riffChunk(const QByteArray& data, qsizetype begin, qsizetype end, const char* id,
                     const char* listType = nullptr)
{
    qsizetype at = begin;
    while (at + 8 <= end) {
        const QByteArrayView chunkId(data.constData() + at, 4);
        const quint64 size = le32(data, at + 4);
        const qsizetype body = at + 8;
        // A declared size that runs past `end` ends the search with empty, rather than with a
        // truncated chunk.
        if (size > quint64(end - body))
            return QByteArray();
        const bool isList = listType && chunkId == "LIST" && size >= 4 &&
                            QByteArrayView(data.constData() + body, 4) == listType;
        if (isList || (!listType && chunkId == id))
            return data.sliced(body, qsizetype(size));
        at = body + qsizetype(size) + qsizetype(size & 1); // chunks are padded to even length
    }
    return QByteArray();
}

} // namespace

TEpsPreview epsPreview(const QByteArray& eps)
{
    TEpsPreview preview;
    if (eps.size() < 30 || !eps.startsWith("\xC5\xD0\xD3\xC6"))
        return preview;
    preview.wmf = slice(eps, le32(eps, 12), le32(eps, 16));
    preview.tiff = slice(eps, le32(eps, 20), le32(eps, 24));
    return preview;
}

QByteArray aniFirstFrame(const QByteArray& ani)
{
    if (ani.size() < 12 || !ani.startsWith("RIFF") || ani.sliced(8, 4) != "ACON")
        return QByteArray();
    const qsizetype end = std::min<qsizetype>(ani.size(), 8 + qsizetype(le32(ani, 4)));
    const QByteArray frames = riffChunk(ani, 12, end, nullptr, "fram");
    if (frames.size() < 4)
        return QByteArray();
    // The list body starts with its 4-byte list type, so the search inside it begins at 4.
    return riffChunk(frames, 4, frames.size(), "icon");
}
