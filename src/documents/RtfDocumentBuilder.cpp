/*
 * Turns RTF tokens into QTextDocument content in one pass. build feeds each token to handle, which
 * routes it by the destination of the innermost group on mStack. Body text collects in
 * mPendingBytes and mPendingText, while font and colour table tokens go to mFonts and mColors. Any
 * word that may change the format first calls flushText, which decodes the bytes in the current
 * font's code page and inserts them with a cached character format. Paragraph marks set the block
 * format and open a new block. Closing a group pops its saved state, so the format reverts to that
 * of the enclosing group.
 */
#include "documents/RtfDocumentBuilder.h"

#include <QTextDocument>

#include <algorithm>
#include <string_view>

namespace
{

// Text as QTextCursor::insertText should see it: line breaks and frame marks would open blocks
// of their own, other control characters have no place in a document, and an unpaired surrogate
// is no character.
QString insertableText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is copied whole and i steps past its low half; a surrogate with
        // no partner falls through to the next branch.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(c);
            result.append(text.at(++i));
        } else if (c.isSurrogate()) {
            result.append(QChar::ReplacementCharacter);
        } else if (c == QChar::ParagraphSeparator) {
            // The break stays visible as a line break inside the same block.
            result.append(QChar::LineSeparator);
        } else if ((c.unicode() >= 0x20 || c == u'\t') && c.unicode() != 0xFDD0 &&
                   c.unicode() != 0xFDD1) {
            result.append(c);
        }
    }
    return result;
}

bool toggleValue(const RtfToken& token)
{
    // A toggle word without a number, such as \b, turns the property on; \b0 turns it off, and any
    // other number, such as \b2, also turns it on.
    return !token.hasParameter || token.parameter != 0;
}

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& document)
    : mDocument(document), mCursor(&document)
{
}

void RtfDocumentBuilder::build(QByteArrayView rtf)
{
    // Undo is switched off so that the import records no undo steps, and it is restored afterwards
    // to whatever it was before.
    const bool undoRedo = mDocument.isUndoRedoEnabled();
    mDocument.setUndoRedoEnabled(false);
    mDocument.clear();
    mCursor = QTextCursor(&mDocument);
    mCursor.beginEditBlock();

    RtfTokenizer tokenizer(rtf);
    // The loop stops at the end of the input or when the outermost group closes, so anything after
    // the final brace is ignored.
    for (RtfToken token = tokenizer.next(); token.type != RtfToken::Type::End && !mFinished;
         token = tokenizer.next())
        handle(token);

    // When the input ends inside open groups, the last paragraph gets its format here. When the
    // outermost group has closed, endGroup left its state on the stack for this step. An empty
    // stack means no group was ever opened, and nothing was written.
    if (!mStack.empty()) {
        flushText();
        mCursor.setBlockFormat(rtfBlockFormat(state().paragraph));
    }
    mCursor.endEditBlock();
    mDocument.setUndoRedoEnabled(undoRedo);
}

void RtfDocumentBuilder::handle(RtfToken token)
{
    // Every token inside a group beyond kMaxDepth is dropped. The counter follows the nesting of
    // those groups, so reading resumes once the group that overflowed is closed.
    if (mOverflowDepth > 0) {
        if (token.type == RtfToken::Type::GroupStart)
            ++mOverflowDepth;
        else if (token.type == RtfToken::Type::GroupEnd)
            --mOverflowDepth;
        return;
    }
    if (token.type == RtfToken::Type::GroupStart) {
        beginGroup();
        return;
    }
    if (mStack.empty())
        return; // nothing before the first group
    if (token.type == RtfToken::Type::GroupEnd) {
        endGroup();
        return;
    }
    // Group braces were handled above, so in a skipped destination they still nest correctly while
    // everything else in it is dropped.
    if (skipUnicodeFallback(token) || state().destination == Destination::Skipped)
        return;

    switch (token.type) {
    case RtfToken::Type::ControlWord:
        controlWord(token);
        break;
    case RtfToken::Type::ControlSymbol:
        controlSymbol(token.symbol);
        break;
    case RtfToken::Type::HexByte: {
        // The tokenizer stores the byte of \'hh as the parameter. In the body it is decoded later
        // together with its neighbours, so a lead byte and a trail byte of a multi-byte code page
        // such as Shift_JIS are decoded as one character.
        const char byte = static_cast<char>(token.parameter);
        if (state().destination == Destination::FontTable)
            mFonts.appendName(QByteArrayView(&byte, 1), mDocumentCodepage);
        else if (state().destination == Destination::Body)
            bodyBytes(QByteArrayView(&byte, 1));
        break;
    }
    case RtfToken::Type::Text:
        if (state().destination == Destination::FontTable)
            mFonts.appendName(token.text, mDocumentCodepage);
        else if (state().destination == Destination::ColorTable)
            mColors.appendText(token.text);
        else
            bodyBytes(token.text);
        break;
    default:
        break; // binary data belongs to pictures and objects, which are not shown
    }
}

// Drops what follows a \uN for readers without Unicode: the next \ucN characters, where a
// character is one byte of text or one control word, symbol or binary block. Returns whether the
// token is used up.
bool RtfDocumentBuilder::skipUnicodeFallback(RtfToken& token)
{
    if (mFallbackToSkip <= 0)
        return false;
    // A token of any other kind counts as one fallback character, whatever its length.
    if (token.type != RtfToken::Type::Text) {
        --mFallbackToSkip;
        return true;
    }
    const qsizetype skipped = std::min<qsizetype>(mFallbackToSkip, token.text.size());
    mFallbackToSkip -= static_cast<int>(skipped);
    token.text = token.text.sliced(skipped);
    return token.text.isEmpty();
}

void RtfDocumentBuilder::beginGroup()
{
    mFallbackToSkip = 0;
    // At the depth limit, this group and everything in it are dropped; handle counts its nested
    // braces until it closes.
    if (mStack.size() >= static_cast<std::size_t>(kMaxDepth)) {
        mOverflowDepth = 1;
        return;
    }
    // The pending text was collected in the enclosing format, so it is written before that format
    // can change.
    flushText();
    // A new group copies the destination and formats of its enclosing group, so changes made
    // inside it vanish when it is popped; the first group starts from the defaults.
    mStack.push_back(mStack.empty() ? GroupState{} : mStack.back());
}

void RtfDocumentBuilder::endGroup()
{
    mFallbackToSkip = 0;
    flushText();
    // The outermost group is not popped, so build can still read state() for the format of the
    // last paragraph.
    if (mStack.size() == 1) {
        mFinished = true; // keeps the outermost state for the last paragraph
        return;
    }
    // Every group in a font table calls endFont, the inner font groups and the table group itself
    // alike. Cached formats are dropped because they hold font families and colours resolved from
    // the tables.
    if (state().destination == Destination::FontTable)
        mFonts.endFont(mDocumentCodepage);
    if (state().destination == Destination::FontTable ||
        state().destination == Destination::ColorTable)
        mCharFormats.clear();
    mStack.pop_back();
}

void RtfDocumentBuilder::controlWord(const RtfToken& token)
{
    const RtfKeywordEntry entry = rtfKeyword(
        std::string_view(token.text.data(), static_cast<std::size_t>(token.text.size())));
    const int parameter = token.hasParameter ? token.parameter : 0;
    switch (state().destination) {
    case Destination::FontTable:
        fontTableWord(entry.keyword, parameter);
        break;
    case Destination::ColorTable:
        colorTableWord(entry.keyword, parameter);
        break;
    case Destination::Body:
        bodyWord(entry, token);
        break;
    case Destination::Skipped:
        break;
    }
}

void RtfDocumentBuilder::fontTableWord(RtfKeyword keyword, int parameter)
{
    switch (keyword) {
    case RtfKeyword::Font:
        mFonts.beginFont(parameter, mDocumentCodepage);
        break;
    case RtfKeyword::FontCharset:
        mFonts.setCharset(parameter);
        break;
    case RtfKeyword::FontCodepage:
        mFonts.setCodepage(parameter);
        break;
    case RtfKeyword::SkippedDestination:
        // Only the current group is skipped, so the table resumes after that group's closing
        // brace.
        state().destination = Destination::Skipped;
        break;
    default:
        break;
    }
}

void RtfDocumentBuilder::colorTableWord(RtfKeyword keyword, int parameter)
{
    switch (keyword) {
    case RtfKeyword::Red:
        mColors.setRed(parameter);
        break;
    case RtfKeyword::Green:
        mColors.setGreen(parameter);
        break;
    case RtfKeyword::Blue:
        mColors.setBlue(parameter);
        break;
    case RtfKeyword::SkippedDestination:
        state().destination = Destination::Skipped;
        break;
    default:
        break;
    }
}

void RtfDocumentBuilder::bodyWord(const RtfKeywordEntry& entry, const RtfToken& token)
{
    // Words that stand for characters join the pending text; every other word may change the
    // format or the paragraph, so the text before it is written first.
    switch (entry.keyword) {
    case RtfKeyword::Character:
        appendCharacter(entry.character);
        return;
    case RtfKeyword::UnicodeCharacter:
        appendUnicode(token.parameter);
        return;
    case RtfKeyword::Tab:
    // A cell end is written as a tab, and a row end ends the paragraph, so each table row reads as
    // one line of tab-separated cells.
    case RtfKeyword::TableCell:
        appendCharacter(u'\t');
        return;
    case RtfKeyword::LineBreak:
        appendCharacter(QChar::LineSeparator);
        return;
    default:
        flushText();
        break;
    }

    const int parameter = token.hasParameter ? token.parameter : 0;
    RtfCharacterState& character = state().character;
    RtfParagraphState& paragraph = state().paragraph;
    switch (entry.keyword) {
    case RtfKeyword::FontTable:
        state().destination = Destination::FontTable;
        break;
    case RtfKeyword::ColorTable:
        state().destination = Destination::ColorTable;
        break;
    case RtfKeyword::SkippedDestination:
        state().destination = Destination::Skipped;
        break;
    case RtfKeyword::CodepageAnsi:
        mDocumentCodepage = kRtfDefaultCodepage;
        break;
    case RtfKeyword::CodepageMac:
        mDocumentCodepage = 10000;
        break;
    case RtfKeyword::CodepagePc:
        mDocumentCodepage = 437;
        break;
    case RtfKeyword::CodepagePca:
        mDocumentCodepage = 850;
        break;
    case RtfKeyword::AnsiCodepage:
        // \ansicpg0 or a negative number keeps the code page already set.
        if (parameter > 0)
            mDocumentCodepage = parameter;
        break;
    case RtfKeyword::DefaultFont:
        mDefaultFont = parameter;
        break;
    case RtfKeyword::UnicodeSkipCount:
        state().unicodeSkip = token.hasParameter ? std::max(parameter, 0) : 1;
        break;
    case RtfKeyword::Plain:
        // \plain restores every character default, including the font of -1, so the \deffN font
        // applies again.
        character = {};
        break;
    case RtfKeyword::Font:
        character.font = parameter;
        break;
    case RtfKeyword::FontSize:
        // \fs with no number resets the size to 24 half-points, that is 12 points; \fs20 gives 10
        // points.
        character.halfPoints = token.hasParameter ? parameter : 24;
        break;
    case RtfKeyword::Bold:
        character.bold = toggleValue(token);
        break;
    case RtfKeyword::Italic:
        character.italic = toggleValue(token);
        break;
    case RtfKeyword::Underline:
        character.underline = toggleValue(token);
        break;
    case RtfKeyword::UnderlineNone:
        character.underline = false;
        break;
    case RtfKeyword::Strike:
        character.strike = toggleValue(token);
        break;
    case RtfKeyword::Hidden:
        character.hidden = toggleValue(token);
        break;
    case RtfKeyword::Superscript:
        character.script = QTextCharFormat::AlignSuperScript;
        break;
    case RtfKeyword::Subscript:
        character.script = QTextCharFormat::AlignSubScript;
        break;
    case RtfKeyword::NoSuperSub:
        character.script = QTextCharFormat::AlignNormal;
        break;
    case RtfKeyword::Foreground:
        character.foreground = parameter;
        break;
    case RtfKeyword::Background:
        character.background = parameter;
        break;
    case RtfKeyword::ParagraphDefaults:
        paragraph = {};
        break;
    case RtfKeyword::Paragraph:
    case RtfKeyword::TableRow:
        // \row ends the paragraph just as \par does, after the tabs the cells wrote.
        endParagraph();
        break;
    case RtfKeyword::AlignLeft:
        paragraph.alignment = Qt::AlignLeft;
        break;
    case RtfKeyword::AlignCenter:
        paragraph.alignment = Qt::AlignHCenter;
        break;
    case RtfKeyword::AlignRight:
        paragraph.alignment = Qt::AlignRight;
        break;
    case RtfKeyword::AlignJustify:
        paragraph.alignment = Qt::AlignJustify;
        break;
    case RtfKeyword::LeftIndent:
        paragraph.leftIndent = parameter;
        break;
    case RtfKeyword::RightIndent:
        paragraph.rightIndent = parameter;
        break;
    case RtfKeyword::FirstLineIndent:
        paragraph.firstLineIndent = parameter;
        break;
    default:
        break; // words of the tables, and words this reader does not use
    }
}

void RtfDocumentBuilder::controlSymbol(char symbol)
{
    // Outside the body only \* matters: it turns off the rest of the current table group.
    if (state().destination != Destination::Body) {
        if (symbol == '*')
            state().destination = Destination::Skipped;
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        // An escaped backslash or brace is a literal character.
        appendCharacter(static_cast<char32_t>(symbol));
        break;
    case '~':
        appendCharacter(u'\u00A0'); // no-break space
        break;
    case '-':
        appendCharacter(u'\u00AD'); // optional hyphen
        break;
    case '_':
        appendCharacter(u'\u2011'); // non-breaking hyphen
        break;
    // A backslash followed by a line feed acts as \par.
    case '\n':
        endParagraph();
        break;
    case '*':
        // A destination this reader would know is never marked as optional, so the group is one
        // it cannot show.
        flushText();
        state().destination = Destination::Skipped;
        break;
    default:
        break;
    }
}

void RtfDocumentBuilder::bodyBytes(QByteArrayView bytes)
{
    // Hidden (\v) text is dropped before it is decoded; appendCharacter drops it in the same way.
    if (!state().character.hidden)
        mPendingBytes.append(bytes);
}

void RtfDocumentBuilder::appendCharacter(char32_t character)
{
    if (state().character.hidden)
        return;
    // Bytes collected earlier are decoded first so that the text keeps its order: for
    // "a\'e9\emdash", "a" and the byte are decoded before the dash is appended.
    flushBytes();
    if (QChar::requiresSurrogates(character)) {
        mPendingText.append(QChar(QChar::highSurrogate(character)));
        mPendingText.append(QChar(QChar::lowSurrogate(character)));
    } else {
        mPendingText.append(QChar(static_cast<char16_t>(character)));
    }
}

// \uN: a UTF-16 code unit, negative values standing for those above 32767. Values beyond 16 bits
// are taken as code points, as some writers do.
void RtfDocumentBuilder::appendUnicode(int parameter)
{
    const qint64 value = parameter < 0 ? qint64(parameter) + 65536 : parameter;
    if (value >= 0 && value <= 0x10FFFF)
        appendCharacter(static_cast<char32_t>(value));
    mFallbackToSkip = state().unicodeSkip;
}

void RtfDocumentBuilder::flushBytes()
{
    if (mPendingBytes.isEmpty())
        return;
    // All bytes since the last flush are decoded in one call, in the code page of the current
    // font; every word that can change the font flushes first, so one buffer holds bytes of one
    // font.
    mPendingText += mDecoder.decode(mPendingBytes, textCodepage());
    mPendingBytes.clear();
}

void RtfDocumentBuilder::flushText()
{
    flushBytes();
    if (mPendingText.isEmpty())
        return;
    const RtfCharacterState& character = state().character;
    mCursor.insertText(insertableText(mPendingText),
                       mCharFormats.format(character, mDefaultFont, mFonts, mColors));
    mPendingText.clear();
}

void RtfDocumentBuilder::endParagraph()
{
    flushText();
    // The block format is set before insertBlock, so it belongs to the paragraph just ended; the
    // new block starts with a copy of it until its own paragraph mark.
    mCursor.setBlockFormat(rtfBlockFormat(state().paragraph));
    mCursor.insertBlock();
}

int RtfDocumentBuilder::textCodepage() const
{
    const RtfCharacterState& character = mStack.back().character;
    // A font of -1 means the \deffN font. When that font is missing from the table, or has no
    // positive code page, the document's code page is used.
    const RtfFont* font = mFonts.font(character.font >= 0 ? character.font : mDefaultFont);
    return font && font->codepage > 0 ? font->codepage : mDocumentCodepage;
}
