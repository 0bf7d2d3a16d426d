/*
 * Maps RTF character sets and code page numbers to Qt text decoders. A code page becomes a name
 * that QStringDecoder accepts. RtfTextDecoder keeps the decoders it makes in a std::map, so a
 * reference it hands out stays valid when later code pages are added.
 */
#include "documents/RtfCodepages.h"

#include <QByteArray>

#include <utility>

namespace
{

QByteArray codepageName(int codepage)
{
    switch (codepage) {
    case 437:
    case 850:
    case 852:
    case 866:
        // The four DOS code pages take the IBM prefix, so 850 becomes "IBM850"; a code page not
        // listed, such as 1251, becomes "windows-1251".
        return "IBM" + QByteArray::number(codepage);
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codepage);
    }
}

} // namespace

int rtfCodepageForCharset(int charset, int documentCodepage)
{
    switch (charset) {
    case 77:
        return 10000; // Mac Roman
    case 128:
        return 932; // Shift JIS
    case 129:
        return 949; // Hangul
    case 134:
        return 936; // GB2312
    case 136:
        return 950; // Big5
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    case 254:
        return 437; // PC 437
    case 255:
        return 850; // OEM
    default:
        return documentCodepage;
    }
}

QString RtfTextDecoder::decode(QByteArrayView bytes, int codepage)
{
    QStringDecoder& decoder = decoderFor(codepage);
    // A cached decoder may still hold part of a multi-byte sequence from its last call; resetting
    // it makes each call decode its bytes on their own.
    decoder.resetState();
    return decoder.decode(bytes);
}

QStringDecoder& RtfTextDecoder::decoderFor(int codepage)
{
    auto found = mDecoders.find(codepage);
    if (found != mDecoders.end())
        return found->second;
    // A document names a handful of code pages; a flood of them is not worth a decoder each.
    constexpr std::size_t kMaxDecoders = 32;
    // Once 32 decoders are cached, a new code page reuses the 1252 decoder. The check on the
    // default lets that call create the decoder even when the map is full, so the recursion goes
    // at most one level.
    if (mDecoders.size() >= kMaxDecoders && codepage != kRtfDefaultCodepage)
        return decoderFor(kRtfDefaultCodepage);

    QStringDecoder decoder(codepageName(codepage).constData());
    // The fallback order is the named code page, then Windows-1252, then Latin-1. The result is
    // stored under the code page that was asked for, so a missing one is looked up only once.
    if (!decoder.isValid())
        decoder = QStringDecoder(codepageName(kRtfDefaultCodepage).constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    return mDecoders.emplace(codepage, std::move(decoder)).first->second;
}
