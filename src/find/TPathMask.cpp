#include "find/TPathMask.h"

namespace
{

constexpr char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes taken by the character that starts at `at`: the length of a well-formed UTF-8 sequence,
// else 1 (a stray byte counts as one character, so "?" still steps over names in other codings).
std::size_t characterLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 1 || at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

} // namespace

TPathMask::TPathMask(std::string_view mask) : mText(mask), mFolded(mask)
{
    for (char& c : mFolded)
        c = lowerAscii(c);
    const std::size_t lastWildcard = mFolded.find_last_of("*?");
    mTailSize =
        lastWildcard == std::string::npos ? mFolded.size() : mFolded.size() - lastWildcard - 1;
    mMatchesAll = mFolded == "*.*" || mFolded == "*";
    mStarThenTail = !mFolded.empty() && mFolded.front() == '*' &&
                    mFolded.find_first_of("*?", 1) == std::string::npos;
}

bool TPathMask::endsWithTail(std::string_view path) const
{
    if (path.size() < mTailSize)
        return false;
    const char* tail = mFolded.data() + mFolded.size() - mTailSize;
    const char* end = path.data() + path.size() - mTailSize;
    for (std::size_t i = 0; i < mTailSize; ++i) {
        if (lowerAscii(end[i]) != tail[i])
            return false;
    }
    return true;
}

bool TPathMask::matches(std::string_view path) const
{
    if (mMatchesAll)
        return true;
    // Most masks end in a literal such as ".jpg": checking it first turns almost every path
    // away after a few bytes.
    if (!endsWithTail(path))
        return false;
    if (mStarThenTail)
        return true;

    // Left to right; on a mismatch the last "*" takes one more character and the rest of the
    // mask is tried again from there. Each "*" only ever moves forwards, so this never
    // backtracks further than the last star.
    const std::string_view mask = mFolded;
    std::size_t p = 0;
    std::size_t m = 0;
    std::size_t starMask = std::string_view::npos;
    std::size_t starPath = 0;
    while (p < path.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starPath = p;
        } else if (m < mask.size() && mask[m] == '?') {
            p += characterLength(path, p);
            ++m;
        } else if (m < mask.size() && lowerAscii(path[p]) == mask[m]) {
            ++p;
            ++m;
        } else if (starMask != std::string_view::npos) {
            starPath += characterLength(path, starPath);
            p = starPath;
            m = starMask + 1;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}
