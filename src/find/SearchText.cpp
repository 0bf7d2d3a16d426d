/*
 * Classifies a search text once at construction and answers the run's questions about masks and
 * names from those flags.
 */
#include "find/SearchText.h"

TSearchText::TSearchText(QString text, bool typedName) : mText(std::move(text))
{
    const qsizetype star = mText.indexOf(QLatin1Char('*'));
    mHasStar = star >= 0;
    // In "holi*" the star is at index 4 of 5 characters, so it is a prefix name; "*.jpg" is not.
    mPrefixName = mHasStar && star == mText.size() - 1;
    mWholeName = typedName && !mHasStar;
}

QStringList TSearchText::masks() const
{
    if (mPrefixName)
        return {QStringLiteral("*/") + mText};
    QStringList result = mText.split(QLatin1Char(';'));
    if (mWholeName)
        result << QStringLiteral("*.*");
    return result;
}

bool TSearchText::prefixStemMatches(const QString& name) const
{
    const qsizetype dot = mText.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return true;
    return name.left(dot) == mText.left(dot);
}

bool TSearchText::nameMatches(const QString& name) const
{
    if (!mHasStar)
        return name.compare(mText, Qt::CaseInsensitive) == 0;
    const QString stem = mText.chopped(1);
    // "holi*" gives the stem "holi", which "holiday.jpg" begins with.
    return name.left(stem.size()) == stem;
}
