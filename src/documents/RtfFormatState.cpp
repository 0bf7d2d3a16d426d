#include "documents/RtfFormatState.h"

#include "documents/RtfTables.h"

#include <QFont>

#include <algorithm>

namespace
{

// Twips to the document's pixels at 96 dots per inch, limited to a metre or so either way.
qreal twipsToPixels(int twips, int minimum = -60000)
{
    constexpr int kLimit = 60000;
    return std::clamp(twips, minimum, kLimit) / 15.0;
}

// A property of our own on every character format (no drawing code reads it).
constexpr int kFontNumberProperty = QTextFormat::UserProperty + 1;

} // namespace

QTextCharFormat rtfCharFormat(const RtfCharacterState& state, int defaultFont,
                              const RtfFontTable& fonts, const RtfColorTable& colors)
{
    QTextCharFormat format;
    const int fontNumber = state.font >= 0 ? state.font : defaultFont;
    if (const RtfFont* font = fonts.font(fontNumber); font && !font->family.isEmpty()) {
        format.setFontFamilies({font->family});
        // The document finds a format among those it holds by its hash, to which a family list
        // adds nothing: with many fonts every new run would be compared with every format of the
        // same size and style, quadratic in the text. The font's number, which draws nothing,
        // keeps the hashes apart.
        format.setProperty(kFontNumberProperty, fontNumber);
    }
    format.setFontPointSize(std::clamp(state.halfPoints, 2, 3276) / 2.0);
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setFontStrikeOut(state.strike);
    format.setVerticalAlignment(state.script);
    if (const QColor color = colors.color(state.foreground); color.isValid())
        format.setForeground(color);
    if (const QColor color = colors.color(state.background); color.isValid())
        format.setBackground(color);
    return format;
}

const QTextCharFormat& RtfCharFormatCache::format(const RtfCharacterState& state, int defaultFont,
                                                  const RtfFontTable& fonts,
                                                  const RtfColorTable& colors)
{
    const Key key{state.font >= 0 ? state.font : defaultFont, state.halfPoints,
                  int(state.bold) | int(state.italic) << 1 | int(state.underline) << 2 |
                      int(state.strike) << 3 | int(state.script) << 4,
                  state.foreground, state.background};
    auto found = mFormats.find(key);
    if (found == mFormats.end())
        found = mFormats.insert(key, rtfCharFormat(state, defaultFont, fonts, colors));
    return *found;
}

QTextBlockFormat rtfBlockFormat(const RtfParagraphState& state)
{
    QTextBlockFormat format;
    format.setAlignment(state.alignment);
    format.setLeftMargin(twipsToPixels(state.leftIndent, 0));
    format.setRightMargin(twipsToPixels(state.rightIndent, 0));
    format.setTextIndent(twipsToPixels(state.firstLineIndent));
    return format;
}
