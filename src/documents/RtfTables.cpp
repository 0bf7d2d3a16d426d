/*
 * Builds the font and colour tables from the pieces the RTF reader hands over. A font entry is
 * gathered in a draft and stored when a ';', the next \f or an explicit end closes it. A colour
 * entry gathers its components until a ';' stores them. Lookups by number or index give nullptr or
 * an invalid colour for entries the file never defined.
 */
#include "documents/RtfTables.h"

#include "documents/RtfCodepages.h"

#include <algorithm>

void RtfFontTable::beginFont(int number, int documentCodepage)
{
    // Closing any open draft first keeps an entry whose name lacked its ';' before the next \f
    // starts.
    endFont(documentCodepage);
    mDraft.open = true;
    mDraft.number = number;
}

void RtfFontTable::setCharset(int charset)
{
    mDraft.charset = charset;
}

void RtfFontTable::setCodepage(int codepage)
{
    // Negative values become 0, which means the code page comes from the character set.
    mDraft.codepage = std::max(codepage, 0);
}

void RtfFontTable::appendName(QByteArrayView bytes, int documentCodepage)
{
    // "Arial;Times" with a font open stores "Arial" and closes the draft. "Times" then has no open
    // entry and is dropped.
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf(';');
        if (end < 0) {
            if (mDraft.open)
                mDraft.name.append(bytes);
            return;
        }
        if (mDraft.open)
            mDraft.name.append(bytes.first(end));
        endFont(documentCodepage);
        bytes = bytes.sliced(end + 1);
    }
}

void RtfFontTable::endFont(int documentCodepage)
{
    if (!mDraft.open)
        return;
    RtfFont font;
    font.codepage =
        mDraft.codepage > 0 ? mDraft.codepage : rtfCodepageForCharset(mDraft.charset, 0);
    font.family = mDecoder.decode(mDraft.name, font.codepage > 0 ? font.codepage : documentCodepage)
                      .trimmed();
    // A number defined twice keeps its later entry.
    mFonts.insert_or_assign(mDraft.number, font);
    mDraft = {};
}

const RtfFont* RtfFontTable::font(int number) const
{
    const auto found = mFonts.find(number);
    return found == mFonts.end() ? nullptr : &found->second;
}

void RtfColorTable::appendText(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c != ';')
            continue;
        // "\red255\green0\blue0;" stores red. A bare ";" stores the invalid, automatic colour. The
        // components reset for the next entry either way.
        mColors.append(mHasComponent ? QColor(mRed, mGreen, mBlue) : QColor());
        mRed = mGreen = mBlue = 0;
        mHasComponent = false;
    }
}

QColor RtfColorTable::color(int index) const
{
    return index >= 0 && index < mColors.size() ? mColors.at(index) : QColor();
}

void RtfColorTable::setComponent(int& component, int value)
{
    // \red300 is stored as 255.
    component = std::clamp(value, 0, 255);
    mHasComponent = true;
}
