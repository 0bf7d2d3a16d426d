#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <map>

// Code pages of rich text (RTF): the \ansicpg of a document, the \cpg or \fcharset of its fonts.

constexpr int kRtfDefaultCodepage = 1252; // Western European, what writers assume without \ansicpg

// The code page of a font character set (\fcharsetN); `documentCodepage` for the ANSI and default
// sets (0 and 1) and for sets without a code page of their own (the symbol set among them).
int rtfCodepageForCharset(int charset, int documentCodepage);

// Decodes bytes of any code page to text. Keeps one decoder per code page it met; a code page
// without a decoder on this system is read as Windows-1252.
class RtfTextDecoder
{
public:
    QString decode(QByteArrayView bytes, int codepage);

private:
    QStringDecoder& decoderFor(int codepage);

    std::map<int, QStringDecoder> mDecoders;
};
