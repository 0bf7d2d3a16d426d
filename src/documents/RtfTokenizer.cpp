/*
 * Splits RTF bytes into tokens with one position that only moves forward. next() skips line breaks
 * and sends the byte under the position to readText or readControl. Both return views into the
 * input. A control word takes its letters and then an optional signed number, read by
 * readParameter. \bin takes its stated count of data bytes as one token, so braces inside the data
 * are not read as groups.
 */
#include "documents/RtfTokenizer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool endsText(char c)
{
    // Spaces belong to text runs. Only these bytes end a run, so a run stops before the next token
    // or the next ignored line break.
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}

RtfToken tokenOf(RtfToken::Type type)
{
    RtfToken token;
    token.type = type;
    return token;
}

} // namespace

// Returns a default token (type End) once the input is used up. Calls after that keep returning
// End.
RtfToken RtfTokenizer::next()
{
    while (mPos < mInput.size()) {
        switch (mInput[mPos]) {
        case '{':
            ++mPos;
            return tokenOf(RtfToken::Type::GroupStart);
        case '}':
            ++mPos;
            return tokenOf(RtfToken::Type::GroupEnd);
        case '\\':
            return readControl();
        case '\r':
        case '\n':
            ++mPos;
            break;
        default:
            return readText();
        }
    }
    // The input ended, or only line breaks remained.
    return {};
}

RtfToken RtfTokenizer::readText()
{
    const qsizetype start = mPos;
    while (mPos < mInput.size() && !endsText(mInput[mPos]))
        ++mPos;
    RtfToken token = tokenOf(RtfToken::Type::Text);
    token.text = mInput.sliced(start, mPos - start);
    return token;
}

RtfToken RtfTokenizer::readControl()
{
    ++mPos; // the backslash
    // A trailing lone backslash ends the stream. The position is already at the end, so later
    // calls also give End.
    if (mPos >= mInput.size())
        return {};

    const char first = mInput[mPos];
    if (isLetter(first)) {
        const qsizetype start = mPos;
        while (mPos < mInput.size() && isLetter(mInput[mPos]))
            ++mPos;
        RtfToken token = tokenOf(RtfToken::Type::ControlWord);
        token.text = mInput.sliced(start, mPos - start);
        // A '-' counts as a sign only when a digit follows. "\li-360" gives -360, but in "\li-x"
        // the '-' stays and is read as text.
        const bool negative =
            mPos + 1 < mInput.size() && mInput[mPos] == '-' && isDigit(mInput[mPos + 1]);
        if (negative || (mPos < mInput.size() && isDigit(mInput[mPos]))) {
            token.hasParameter = true;
            if (negative)
                ++mPos;
            const int magnitude = readParameter();
            token.parameter = negative ? -magnitude : magnitude;
        }
        // A space delimits the control word and belongs to it.
        if (mPos < mInput.size() && mInput[mPos] == ' ')
            ++mPos;
        // With no parameter, or a negative one, the length is 0. "\bin5 abcdefg" takes "abcde",
        // because the space after 5 was consumed above. A count past the end takes what remains.
        if (token.text == QByteArrayView("bin")) {
            // Raw data that may hold any byte, braces and backslashes included.
            const qsizetype length =
                std::min<qsizetype>(std::max(token.parameter, 0), mInput.size() - mPos);
            token.type = RtfToken::Type::Binary;
            token.text = mInput.sliced(mPos, length);
            mPos += length;
        }
        return token;
    }

    ++mPos;
    if (first == '\'') {
        const int high = mPos < mInput.size() ? hexValue(mInput[mPos]) : -1;
        const int low = high >= 0 && mPos + 1 < mInput.size() ? hexValue(mInput[mPos + 1]) : -1;
        // "\'4" followed by a non-hex byte gives the symbol token. The position stays after the
        // quote, so the '4' is read next as text.
        if (low < 0) {
            RtfToken token = tokenOf(RtfToken::Type::ControlSymbol);
            token.symbol = '\'';
            return token;
        }
        mPos += 2;
        RtfToken token = tokenOf(RtfToken::Type::HexByte);
        // "\'4a" gives 4 * 16 + 10 = 74.
        token.parameter = high * 16 + low;
        return token;
    }

    RtfToken token = tokenOf(RtfToken::Type::ControlSymbol);
    // A backslash before "\r\n" reports '\n'. The '\n' that remains is then skipped by next().
    token.symbol = first == '\r' ? '\n' : first;
    return token;
}

// Reads the digits at the current position; values beyond the range of int saturate.
int RtfTokenizer::readParameter()
{
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    std::int64_t value = 0;
    while (mPos < mInput.size() && isDigit(mInput[mPos])) {
        // Clamping at each step keeps value * 10 + 9 within int64. "\fs99999999999" therefore
        // gives INT_MAX, and negating it still fits in int.
        value = std::min(value * 10 + (mInput[mPos] - '0'), kMax);
        ++mPos;
    }
    return static_cast<int>(value);
}
