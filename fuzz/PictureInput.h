#pragma once

#include <QByteArray>
#include <QString>

// A picture fuzz input: the file's name suffix, then its bytes. The suffix decides the kind only
// for pictures without a signature (TGA, WBMP, Palm, ...), so an input may start with a line of
// up to eight lower-case letters and digits ("tga\n"); without one the file has no suffix.
struct TPictureInput {
    QString suffix;
    QByteArray bytes;
};

inline TPictureInput pictureInput(const QByteArray& input)
{
    const qsizetype end = input.indexOf('\n');
    if (end < 0 || end > 8)
        return {QString(), input};
    for (qsizetype i = 0; i < end; ++i) {
        const char c = input.at(i);
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return {QString(), input};
    }
    return {QString::fromLatin1(input.first(end)), input.sliced(end + 1)};
}
