/*
 * Reads and writes the options file by walking a single table of member pointers, so the two
 * directions cannot disagree on line order. Each table entry is a variant whose alternative fixes
 * both the field it names (in TGlobals, TMainWindowState or the default recipient list) and the
 * value's text form. visitOption() resolves an entry to a reference through the matching fieldOf()
 * overload and hands it to a visitor. The reader uses the parseValue() overloads and the writer
 * uses the formatValue() overloads, both chosen by the field's C++ type.
 */
#include "app/OptionsFile.h"

#include "app/DataFileValues.h"
#include "base/DataFileReader.h"
#include "base/DataFileWriter.h"

#include <array>
#include <type_traits>
#include <variant>

namespace
{

// One of the ten default recipient addresses.
struct ToAddress {
    // Position in TGlobals::DefaultToAddresses, from 0 to 9.
    int index;
};

// Where the value of one line lives; its C++ type gives the line's form (string, integer, real
// or flag).
using OptionField =
    std::variant<QString TMainWindowState::*, std::int32_t TMainWindowState::*, QString TGlobals::*,
                 std::int32_t TGlobals::*, double TGlobals::*, bool TGlobals::*, ToAddress>;

// The file, line by line. Reading and writing both walk this table.
constexpr std::array<OptionField, 36> kOptionLines = {
    &TMainWindowState::LastFolder,      // 1
    &TMainWindowState::LastViewedFile,  // 2
    &TMainWindowState::WindowLeft,      // 3
    &TMainWindowState::WindowTop,       // 4
    &TMainWindowState::WindowHeight,    // 5
    &TMainWindowState::WindowWidth,     // 6
    &TMainWindowState::FilterIndex,     // 7
    &TGlobals::ThumbHeightCm,           // 8
    &TGlobals::ThumbWidthCm,            // 9
    &TGlobals::ThumbColorBits,          // 10
    &TGlobals::HelpWindowLeft,          // 11
    &TGlobals::HelpWindowTop,           // 12
    &TGlobals::HelpWindowHeight,        // 13
    &TGlobals::HelpWindowWidth,         // 14
    &TGlobals::JpegQuality,             // 15
    &TGlobals::MediaVolume,             // 16
    &TGlobals::StartWebAddress,         // 17
    &TGlobals::FromAddress,             // 18
    ToAddress{0},                       // 19
    ToAddress{1},                       // 20
    ToAddress{2},                       // 21
    ToAddress{3},                       // 22
    ToAddress{4},                       // 23
    ToAddress{5},                       // 24
    ToAddress{6},                       // 25
    ToAddress{7},                       // 26
    ToAddress{8},                       // 27
    ToAddress{9},                       // 28
    &TGlobals::BoldText,                // 29
    &TGlobals::GridLines,               // 30
    &TGlobals::ShowDocumentSource,      // 31
    &TGlobals::PictureWindowsMaximized, // 32
    &TGlobals::ShowPlayLists,           // 33
    &TGlobals::ShowImageToolbar,        // 34
    &TGlobals::ShowPhotoAlbums,         // 35
    &TGlobals::ShowStartUpTips,         // 36
};

// The field a table entry names, const when the state is.
template <typename Globals, typename Window, typename T>
auto& fieldOf(Globals& globals, Window&, T TGlobals::*member)
{
    // Globals is deduced as const TGlobals when saving, so the returned reference is const there
    // and a writable reference when loading.
    return globals.*member;
}

template <typename Globals, typename Window, typename T>
auto& fieldOf(Globals&, Window& window, T TMainWindowState::*member)
{
    return window.*member;
}

template <typename Globals, typename Window>
auto& fieldOf(Globals& globals, Window&, ToAddress address)
{
    // The index comes straight from the table, where only 0 to 9 appear.
    return globals.DefaultToAddresses[std::size_t(address.index)];
}

template <typename Globals, typename Window, typename Visitor>
decltype(auto) visitOption(const OptionField& field, Globals& globals, Window& window,
                           Visitor&& visitor)
{
    // std::visit picks the fieldOf() overload from the alternative held, and the visitor then sees
    // a reference of the field's own type.
    return std::visit([&](auto member) { return visitor(fieldOf(globals, window, member)); },
                      field);
}

QString formatValue(const QString& value)
{
    return value;
}

QString formatValue(std::int32_t value)
{
    return formatDataInteger(value);
}

QString formatValue(double value)
{
    return formatDataReal(value);
}

QString formatValue(bool value)
{
    return formatDataFlag(value);
}

// Shared by the integer and real parsers, whose helpers return an empty optional on text that is
// not a number.
template <typename T> bool assignParsed(const std::optional<T>& parsed, T& value)
{
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

// Each returns false, leaving the value alone, when the line does not hold its kind of value.
bool parseValue(const QString& line, QString& value)
{
    // Any text is a valid string, including an empty line.
    value = line;
    return true;
}

bool parseValue(const QString& line, std::int32_t& value)
{
    return assignParsed(parseDataInteger(line), value);
}

bool parseValue(const QString& line, double& value)
{
    return assignParsed(parseDataReal(line), value);
}

bool parseValue(const QString& line, bool& value)
{
    // Never fails: whatever is not a true flag reads as false.
    value = parseDataFlag(line);
    return true;
}

// True when every line was read. A flag line always reads, so every flag is settled (false
// unless its line says "TRUE") as soon as the reading gets past the number lines.
bool readOptions(const QString& path, TGlobals& globals, TMainWindowState& window,
                 DataFileError* error)
{
    const std::optional<QStringList> lines = readDataLines(path, error);
    if (!lines)
        return false;
    for (std::size_t i = 0; i < kOptionLines.size(); ++i) {
        const bool read = visitOption(kOptionLines[i], globals, window, [&](auto& value) {
            if (qsizetype(i) >= lines->size()) {
                value = std::remove_cvref_t<decltype(value)>{};
                return true;
            }
            return parseValue(lines->at(qsizetype(i)), value);
        });
        // The first unreadable line ends the loop, so the fields listed after it in the table keep
        // their earlier values.
        if (!read)
            return false;
    }
    return true;
}

} // namespace

void SetDefaultOptions(TGlobals& globals)
{
    globals.ThumbHeightCm = 2.2;
    globals.ThumbWidthCm = 2.2;
    globals.ThumbColorBits = 8;
    globals.HelpWindowLeft = 500;
    globals.HelpWindowTop = 100;
    globals.HelpWindowHeight = 400;
    globals.HelpWindowWidth = 600;
    globals.JpegQuality = 9;
    // The constant is plain ASCII, so reading it as Latin-1 is exact.
    globals.StartWebAddress = QString::fromLatin1(kHomePageAddress);
    globals.FromAddress.clear();
    for (QString& address : globals.DefaultToAddresses)
        address.clear();
    globals.BoldText = false;
    globals.GridLines = false;
    globals.ShowDocumentSource = false;
    globals.PictureWindowsMaximized = false;
    globals.ShowPlayLists = false;
    globals.ShowImageToolbar = false;
    globals.ShowPhotoAlbums = false;
    globals.ShowStartUpTips = false;
}

QString LoadOptions(const QString& path, TGlobals& globals, TMainWindowState& window,
                    DataFileError* error)
{
    const bool read = readOptions(path, globals, window, error);
    // Checked after reading whatever happened, so a file that stopped early or held a blank
    // address still leaves a usable start page.
    if (globals.StartWebAddress.trimmed().isEmpty())
        globals.StartWebAddress = QString::fromLatin1(kHomePageAddress);
    return read ? path : QString();
}

bool SaveOptions(const QString& path, const TGlobals& globals, const TMainWindowState& window,
                 QString* error)
{
    QStringList lines;
    // The lines are produced in table order, so line i written here is line i read back by
    // readOptions().
    lines.reserve(qsizetype(kOptionLines.size()));
    for (const OptionField& field : kOptionLines)
        lines.append(visitOption(field, globals, window,
                                 [](const auto& value) { return formatValue(value); }));
    return writeDataFile(path, encodeDataLines(lines), error);
}
