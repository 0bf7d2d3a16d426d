#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One wildcard mask matched against a whole path ("/home/ann/Pictures/holiday.jpg"):
//   "*"  any run of characters, "/" included, also an empty one;
//   "?"  exactly one character: one UTF-8 sequence, or one byte that starts no valid sequence;
//   any other character stands for itself; ASCII letters compare without regard to case, other
//   letters ("É", "ß") compare exactly as written.
// There are no character classes: "[" is a plain character, as it is in the masks the search
// builds. An empty mask matches only an empty path. "*.*" is the all-files mask, as everywhere
// else in the program: it also matches paths without a dot ("/home/ann/Makefile").
//
// Uses no Qt. Immutable after construction, so one mask may be used by several threads.
class TPathMask
{
public:
    explicit TPathMask(std::string_view mask);

    // The mask as given.
    const std::string& text() const { return mText; }

    bool matches(std::string_view path) const;

private:
    bool endsWithTail(std::string_view path) const;

    std::string mText;
    std::string mFolded;        // mText with ASCII letters in lower case
    std::size_t mTailSize = 0;  // length of the literal run after the last wildcard
    bool mStarThenTail = false; // mask is "*" followed by a literal run: the tail decides alone
    bool mMatchesAll = false;
};
