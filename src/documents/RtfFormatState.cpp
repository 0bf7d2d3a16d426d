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

} // namespace

QTextCharFormat rtfCharFormat(const RtfCharacterState& state, int defaultFont,
                              const RtfFontTable& fonts, const RtfColorTable& colors)
{
    QTextCharFormat format;
    if (const RtfFont* font = fonts.font(state.font >= 0 ? state.font : defaultFont);
        font && !font->family.isEmpty())
        format.setFontFamilies({font->family});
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

QTextBlockFormat rtfBlockFormat(const RtfParagraphState& state)
{
    QTextBlockFormat format;
    format.setAlignment(state.alignment);
    format.setLeftMargin(twipsToPixels(state.leftIndent, 0));
    format.setRightMargin(twipsToPixels(state.rightIndent, 0));
    format.setTextIndent(twipsToPixels(state.firstLineIndent));
    return format;
}
