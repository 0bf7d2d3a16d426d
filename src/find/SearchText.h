#pragma once

#include <QString>
#include <QStringList>

// A search text as the folder search reads it: a kind's list of masks joined by ";" ("*.TIF;
// *.TIFF"), a name with a star ("*.jpg", "holi*"), or a whole name typed without one
// ("photo.jpg"). It decides which masks the walker gets and which names end the search.
// Plain value work; any text is accepted.
class TSearchText
{
public:
    // typedName: the text was typed as a name in the find dialog (the "All Files" kind).
    TSearchText(QString text, bool typedName);

    const QString& text() const { return mText; }
    // The text holds a "*".
    bool hasStar() const { return mHasStar; }
    // The first "*" is the last character: "holi*", "holi.j*", "*".
    bool isPrefixName() const { return mPrefixName; }
    // A typed name without a star: found only by its name, and searched for until found or
    // stopped.
    bool isWholeName() const { return mWholeName; }

    // The walker's masks. A prefix name gives the one mask "*/" + text, which takes every path
    // in which a folder or file name begins with the text. Any other text gives each of its
    // pieces between ";" (an empty piece too), plus "*.*" for a whole name, so that every file
    // is looked at by name.
    QStringList masks() const;

    // For a prefix name: its part before the last "." equals as many leading characters of the
    // name, in exact case. Always true when the text has no "." or only one in first place.
    bool prefixStemMatches(const QString& name) const;

    // The name ends the search: a text without a star equals the name without regard to case;
    // one with a star, less its last character, equals as many leading characters of the name
    // in exact case.
    bool nameMatches(const QString& name) const;

private:
    QString mText;
    bool mHasStar = false;
    bool mPrefixName = false;
    bool mWholeName = false;
};
