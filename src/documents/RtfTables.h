#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QList>
#include <QString>

#include <unordered_map>

class RtfTextDecoder;

// A font of the font table.
struct RtfFont {
    QString family;
    int codepage = 0; // of the bytes written in this font; 0: the document's
};

// The font table (\fonttbl) as it is read: each entry \fN, optional \fcharsetN or \cpgN, then the
// font's name, ended by ';' or by the end of the entry's group.
// Names are decoded in the font's own code page, or else in the document's.
class RtfFontTable
{
public:
    explicit RtfFontTable(RtfTextDecoder& decoder) : mDecoder(decoder) {}

    void beginFont(int number, int documentCodepage);
    void setCharset(int charset);
    void setCodepage(int codepage);
    void appendName(QByteArrayView bytes, int documentCodepage); // ';' ends the entry
    void endFont(int documentCodepage);

    // The font numbered `number`, nullptr when the table has none.
    const RtfFont* font(int number) const;

private:
    struct Draft {
        bool open = false;
        int number = 0;
        int charset = 0;
        int codepage = 0; // 0: from the character set
        QByteArray name;
    };

    RtfTextDecoder& mDecoder;
    Draft mDraft;
    std::unordered_map<int, RtfFont> mFonts;
};

// The colour table (\colortbl): entries of \redN \greenN \blueN, each ended by ';'. An entry
// without components is the automatic colour, given as an invalid QColor.
class RtfColorTable
{
public:
    void setRed(int value) { setComponent(mRed, value); }
    void setGreen(int value) { setComponent(mGreen, value); }
    void setBlue(int value) { setComponent(mBlue, value); }
    void appendText(QByteArrayView bytes); // each ';' ends an entry

    // The colour at `index`; an invalid QColor when it is automatic or out of the table.
    QColor color(int index) const;

private:
    void setComponent(int& component, int value);

    QList<QColor> mColors;
    int mRed = 0;
    int mGreen = 0;
    int mBlue = 0;
    bool mHasComponent = false;
};
