/*
 * Resolves control word names to keyword entries with one hash lookup. Two constant tables are
 * merged into one map on the first call: recognised words with their keyword (and, for words that
 * stand for a character, that character), and destinations whose groups are dropped. After that
 * first call, lookups only read the map.
 */
#include "documents/RtfKeywords.h"

#include <unordered_map>

namespace
{

// Pairs a control word's name, as it is matched against a token's word text, with the entry that
// rtfKeyword returns for it.
struct NamedKeyword {
    std::string_view name;
    RtfKeywordEntry entry;
};

// Destinations that hold no body text: document information, pictures and embedded objects,
// style and list definitions, revision tables, headers, footers, footnotes, comments, field
// instructions (the field's result is shown) and index or contents entries.
constexpr std::string_view kSkippedDestinations[] = {
    "info",
    "pict",
    "object",
    "nonshppict",
    "stylesheet",
    "listtable",
    "listoverridetable",
    "revtbl",
    "rsidtbl",
    "filetbl",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "annotation",
    "fldinst",
    "xe",
    "tc",
    "themedata",
    "colorschememapping",
    "latentstyles",
    "datastore",
    "xmlnsdecl",
    "generator",
    "template",
    "userprops",
    "docvar",
    "bkmkstart",
    "bkmkend",
};

// Several spellings share one keyword: the underline styles listed all read as plain underline,
// \highlight sets the background as \cb does, and \nestcell and \nestrow act as \cell and \row.
constexpr NamedKeyword kKeywords[] = {
    {"fonttbl", {RtfKeyword::FontTable}},
    {"colortbl", {RtfKeyword::ColorTable}},
    {"ansi", {RtfKeyword::CodepageAnsi}},
    {"mac", {RtfKeyword::CodepageMac}},
    {"pc", {RtfKeyword::CodepagePc}},
    {"pca", {RtfKeyword::CodepagePca}},
    {"ansicpg", {RtfKeyword::AnsiCodepage}},
    {"deff", {RtfKeyword::DefaultFont}},
    {"uc", {RtfKeyword::UnicodeSkipCount}},
    {"u", {RtfKeyword::UnicodeCharacter}},
    {"plain", {RtfKeyword::Plain}},
    {"f", {RtfKeyword::Font}},
    {"fs", {RtfKeyword::FontSize}},
    {"b", {RtfKeyword::Bold}},
    {"i", {RtfKeyword::Italic}},
    {"ul", {RtfKeyword::Underline}},
    {"uld", {RtfKeyword::Underline}},
    {"uldb", {RtfKeyword::Underline}},
    {"uldash", {RtfKeyword::Underline}},
    {"ulth", {RtfKeyword::Underline}},
    {"ulw", {RtfKeyword::Underline}},
    {"ulwave", {RtfKeyword::Underline}},
    {"ulnone", {RtfKeyword::UnderlineNone}},
    {"strike", {RtfKeyword::Strike}},
    {"striked", {RtfKeyword::Strike}},
    {"v", {RtfKeyword::Hidden}},
    {"super", {RtfKeyword::Superscript}},
    {"sub", {RtfKeyword::Subscript}},
    {"nosupersub", {RtfKeyword::NoSuperSub}},
    {"cf", {RtfKeyword::Foreground}},
    {"cb", {RtfKeyword::Background}},
    {"highlight", {RtfKeyword::Background}},
    {"pard", {RtfKeyword::ParagraphDefaults}},
    {"par", {RtfKeyword::Paragraph}},
    {"line", {RtfKeyword::LineBreak}},
    {"tab", {RtfKeyword::Tab}},
    {"cell", {RtfKeyword::TableCell}},
    {"nestcell", {RtfKeyword::TableCell}},
    {"row", {RtfKeyword::TableRow}},
    {"nestrow", {RtfKeyword::TableRow}},
    {"ql", {RtfKeyword::AlignLeft}},
    {"qc", {RtfKeyword::AlignCenter}},
    {"qr", {RtfKeyword::AlignRight}},
    {"qj", {RtfKeyword::AlignJustify}},
    {"li", {RtfKeyword::LeftIndent}},
    {"ri", {RtfKeyword::RightIndent}},
    {"fi", {RtfKeyword::FirstLineIndent}},
    {"emdash", {RtfKeyword::Character, u'\u2014'}},
    {"endash", {RtfKeyword::Character, u'\u2013'}},
    {"emspace", {RtfKeyword::Character, u'\u2003'}},
    {"enspace", {RtfKeyword::Character, u'\u2002'}},
    {"qmspace", {RtfKeyword::Character, u'\u2005'}},
    {"bullet", {RtfKeyword::Character, u'\u2022'}},
    {"lquote", {RtfKeyword::Character, u'\u2018'}},
    {"rquote", {RtfKeyword::Character, u'\u2019'}},
    {"ldblquote", {RtfKeyword::Character, u'\u201C'}},
    {"rdblquote", {RtfKeyword::Character, u'\u201D'}},
    {"fcharset", {RtfKeyword::FontCharset}},
    {"cpg", {RtfKeyword::FontCodepage}},
    {"red", {RtfKeyword::Red}},
    {"green", {RtfKeyword::Green}},
    {"blue", {RtfKeyword::Blue}},
};

std::unordered_map<std::string_view, RtfKeywordEntry> makeKeywordMap()
{
    std::unordered_map<std::string_view, RtfKeywordEntry> map;
    for (const NamedKeyword& keyword : kKeywords)
        map.emplace(keyword.name, keyword.entry);
    for (std::string_view name : kSkippedDestinations)
        map.emplace(name, RtfKeywordEntry{RtfKeyword::SkippedDestination});
    return map;
}

} // namespace

RtfKeywordEntry rtfKeyword(std::string_view word)
{
    // The map is built once, on the first call; C++ makes that initialisation thread-safe, and
    // later calls only read the map.
    static const auto map = makeKeywordMap();
    const auto found = map.find(word);
    // An unknown word gets a default-constructed entry rather than an error, so callers switch on
    // the keyword without a separate check.
    return found == map.end() ? RtfKeywordEntry{} : found->second;
}
