/*
 * Turns a ";"-separated mask into a matcher once, then tests names against it. The constructor
 * leaves mMatchesAll set when the mask gives no patterns or any pattern is "*" or "*.*". Otherwise
 * each pattern goes either into a set of case-folded plain extensions or into a list of
 * case-insensitive wildcard expressions. matches() tries the extension set first and then each
 * expression in turn.
 */
#include "browse/TMaskMatcher.h"

#include "browse/TFileKinds.h"

namespace
{

bool isWildcard(QChar c)
{
    return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') ||
           c == QLatin1Char(']');
}

// The extension of a pattern "*.EXT" whose extension holds no wildcard; empty otherwise.
QString plainSuffix(const QString& pattern)
{
    // A bare "*." has no extension, so it falls through to the wildcard expressions.
    if (!pattern.startsWith(QLatin1String("*.")) || pattern.size() < 3)
        return {};
    const QString suffix = pattern.mid(2);
    for (const QChar c : suffix) {
        if (isWildcard(c))
            return {};
    }
    return suffix;
}

} // namespace

TMaskMatcher::TMaskMatcher(const QString& mask)
{
    const QStringList patterns = maskPatterns(mask);
    if (patterns.isEmpty())
        return;
    for (const QString& pattern : patterns) {
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
            return;
    }
    mMatchesAll = false;
    for (const QString& pattern : patterns) {
        const QString suffix = plainSuffix(pattern);
        if (!suffix.isEmpty()) {
            mSuffixes.insert(suffix.toCaseFolded());
            mLongestSuffix = std::max(mLongestSuffix, suffix.size());
        } else {
            mExpressions.append(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive));
        }
    }
}

bool TMaskMatcher::matches(const QString& fileName) const
{
    if (mMatchesAll)
        return true;
    if (!mSuffixes.isEmpty()) {
        // Every text after a dot is a candidate: "*.GZ" and "*.TAR.GZ" both take "a.tar.gz".
        const qsizetype shortest = fileName.size() - mLongestSuffix - 1;
        for (qsizetype dot = fileName.lastIndexOf(QLatin1Char('.')); dot >= 0 && dot >= shortest;
             dot = dot > 0 ? fileName.lastIndexOf(QLatin1Char('.'), dot - 1) : -1) {
            if (mSuffixes.contains(fileName.mid(dot + 1).toCaseFolded()))
                return true;
        }
    }
    for (const QRegularExpression& expression : mExpressions) {
        if (expression.match(fileName).hasMatch())
            return true;
    }
    return false;
}
