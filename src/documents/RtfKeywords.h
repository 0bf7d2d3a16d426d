#pragma once

#include <string_view>

// What a control word of rich text (RTF) means to the document builder.
enum class RtfKeyword {
    Unknown, // ignored
    // Groups whose contents are not body text.
    FontTable,
    ColorTable,
    SkippedDestination,
    // Document settings.
    CodepageAnsi,
    CodepageMac,
    CodepagePc,
    CodepagePca,
    AnsiCodepage,
    DefaultFont,
    UnicodeSkipCount,
    UnicodeCharacter,
    // Character formatting.
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Superscript,
    Subscript,
    NoSuperSub,
    Foreground,
    Background,
    // Paragraphs.
    ParagraphDefaults,
    Paragraph,
    LineBreak,
    Tab,
    TableCell,
    TableRow,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    // A word that stands for one character (see rtfKeywordCharacter).
    Character,
    // Meaningful inside the font and colour tables only.
    FontCharset,
    FontCodepage,
    Red,
    Green,
    Blue,
};

struct RtfKeywordEntry {
    RtfKeyword keyword = RtfKeyword::Unknown;
    char16_t character = 0; // for RtfKeyword::Character
};

// The meaning of a control word (its letters, without backslash or parameter); Unknown when the
// reader does not use it.
RtfKeywordEntry rtfKeyword(std::string_view word);
