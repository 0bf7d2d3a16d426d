#pragma once

#include <QByteArrayView>

// One lexical unit of a rich text (RTF) stream.
struct RtfToken {
    enum class Type {
        GroupStart,    // {
        GroupEnd,      // }
        ControlWord,   // \word or \wordN; `text` holds the letters
        ControlSymbol, // \ and one non-letter; `symbol` holds it ('\n' for a backslash before a
                       // line break, '\'' for a \' not followed by two hex digits)
        HexByte,       // \'hh; `parameter` holds the byte
        Text,          // a run of plain bytes; `text` holds them
        Binary,        // \binN and its N bytes of data; `text` holds the data
        End,           // no more input
    };
    Type type = Type::End;
    QByteArrayView text;
    int parameter = 0; // saturated to the range of int
    bool hasParameter = false;
    char symbol = 0;
};

// Splits RTF bytes into tokens. Line breaks outside control words carry no meaning in RTF and are
// dropped. Every byte is looked at a bounded number of times, so any input (truncated, binary,
// with parameters of any length) is tokenized in linear time. The tokens' views point into the
// input, which must outlive them.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView input) : mInput(input) {}

    RtfToken next();

private:
    RtfToken readControl();
    RtfToken readText();
    int readParameter();

    QByteArrayView mInput;
    qsizetype mPos = 0;
};
