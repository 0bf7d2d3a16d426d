#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>

// Decides whether a file name passes a filter mask ("*.JPG;*.JPE", patterns separated by ";"),
// without regard to case, as names were matched on the platform the masks come from. An empty
// mask, "*" or "*.*" lets every name pass ("*.*" also names without a dot).
//
// Patterns of the common form "*.EXT" are looked up in a set, so that a mask of forty patterns
// costs about one lookup per dot of a name; other patterns are wildcard expressions ("?" one
// character, "*" any run, "[...]" a character class). A malformed pattern matches no name.
// Immutable after construction; safe to use from any thread.
class TMaskMatcher
{
public:
    TMaskMatcher() = default;
    explicit TMaskMatcher(const QString& mask);

    bool matchesAll() const { return mMatchesAll; }
    bool matches(const QString& fileName) const;

private:
    bool mMatchesAll = true;
    QSet<QString> mSuffixes; // case-folded, without the "*." in front
    qsizetype mLongestSuffix = 0;
    QList<QRegularExpression> mExpressions;
};
