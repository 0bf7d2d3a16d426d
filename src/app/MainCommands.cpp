/*
 * Holds the main window's command tables as constexpr arrays and hands them out as spans; the
 * arrays are static, so the spans stay valid for the whole run. Menu rows carry the menu a command
 * sits in, tool rows an icon name, and both kinds key on Command, which lets the window connect a
 * menu item and a tool button to one handler. The caption function turns a row's MainMenu into the
 * menu bar title.
 */
#include "app/MainCommands.h"

#include <array>

namespace
{

using enum Command;
using M = MainMenu;

// The element type and count are deduced from the entries. Ctrl+T sits on both File Properties and
// Twain Acquire Picture, and F3 on both Find Next and Exit, so their order here decides which item
// owns each shortcut. An ampersand in a caption marks the mnemonic letter.
constexpr std::array kMenuCommands{
    TMenuCommand{Open, M::File, "mnuOpen1", "&Open Multimedia, Pictures or Text", "Ctrl+O"},
    TMenuCommand{FindMulti, M::File, "mnuFindMulti1", "Find Multimedia, Pictures or Text",
                 "Ctrl+F"},
    TMenuCommand{FindNext, M::File, "mnuFindNext1", "Find Next Folder with Search Criteria", "F3"},
    TMenuCommand{GetFileFromInternet, M::File, "mnuGetFilefromtheInternet1",
                 "Get Picture or Multimedia File from the Internet", "Ctrl+I"},
    TMenuCommand{CreateNewFolder, M::File, "mnuCreateNewFolder1", "Create New Folder",
                 "Ctrl+Alt+F"},
    TMenuCommand{SaveFileAs, M::File, "mnuSaveFileAs1", "Save File As", "Ctrl+S"},
    TMenuCommand{RenameFile, M::File, "mnuRenameFile1", "Rename File", "Ctrl+N"},
    TMenuCommand{DeleteFile, M::File, "mnuDeleteFile1", "Delete File", "Ctrl+D"},
    TMenuCommand{FileProperties, M::File, "mnuFileProperties1", "File Properties", "Ctrl+T"},
    TMenuCommand{PrintFiles, M::File, "mnuPrintFiles1", "Print Files", "Ctrl+P"},
    TMenuCommand{SetupPrinter, M::File, "mnuSetupPrinter1", "Setup Printer", ""},
    TMenuCommand{TwainAcquirePicture, M::File, "mnuTwainAcquirePicture1", "Twain Acquire Picture",
                 "Ctrl+T"},
    TMenuCommand{TwainSelectSource, M::File, "mnuTwainSelectSource1", "Twain Select Source", ""},
    TMenuCommand{Exit, M::File, "mnuExit1", "Exit", "F3"},
    TMenuCommand{Cut, M::Edit, "mnuCut1", "C&ut", "Ctrl+X"},
    TMenuCommand{Copy, M::Edit, "mnuCopy1", "&Copy", "Ctrl+C"},
    TMenuCommand{Paste, M::Edit, "mnuPaste1", "&Paste", "Ctrl+V"},
    TMenuCommand{Cascade, M::Window, "mnuCascade1", "&Cascade", ""},
    TMenuCommand{TileHorizontally, M::Window, "mnuTileHorizontally1", "Tile &Horizontally", ""},
    TMenuCommand{TileVertically, M::Window, "mnuTileVertically1", "Tile &Vertically", ""},
    TMenuCommand{MinimizeAll, M::Window, "mnuMinimizeAll1", "&Minimize All", ""},
    TMenuCommand{ArrangeAll, M::Window, "mnuArrangeAll1", "&Arrange All", ""},
    TMenuCommand{SetApplicationColors, M::Utilities, "mnuSetApplicationColors1",
                 "Set Application Colors", ""},
    TMenuCommand{SetApplicationOptions, M::Utilities, "mnuSetApplicationOptions1",
                 "Set Application Options", ""},
    TMenuCommand{SetFolderList, M::Utilities, "mnuSetFolderList1", "Set Folder List", ""},
    TMenuCommand{SaveOrRestoreOrganizer, M::Utilities, "SaveorRestoreOrganizer1",
                 "Save or Restore Organizer Files", ""},
    TMenuCommand{HelpTableOfContents, M::Help, "mnuHelpTableofContents1", "Help Table of Contents",
                 "F1"},
    TMenuCommand{ViewQuickTips, M::Help, "mnuViewQuickTips1", "View Quick Tips", ""},
    TMenuCommand{ViewStartUpTips, M::Help, "mnuViewStartUpTips1", "View Start Up Tips", ""},
    TMenuCommand{About, M::Help, "AboutVantorellMediaViewer1", "About Vantorell Virar Izezar", ""},
};

// Command::Count lies past every real command, so it can mark a gap in the tool bar; its names and
// icon stay empty.
constexpr TToolCommand kSeparator{Command::Count, "", "", ""};

// Separators split the row into groups; tool-only commands such as CloseChild, CascadeButton,
// TileButton and HelpButton appear here but in no menu row.
constexpr std::array kToolCommands{
    TToolCommand{Open, "TOpenBtn", "Open", "open"},
    TToolCommand{SaveFileAs, "TSaveBtn", "Save", "save"},
    TToolCommand{PrintFiles, "TPrintBtn", "Print", "print"},
    TToolCommand{CloseChild, "TCloseBtn", "Close", "close"},
    kSeparator,
    TToolCommand{CascadeButton, "TForwardBtn", "Forward", "cascade"},
    TToolCommand{TileButton, "RBackBtn", "Back", "tile"},
    kSeparator,
    TToolCommand{FindMulti, "TFindBtn", "Find", "find"},
    TToolCommand{FindNext, "TFindNxtBtn", "Next", "next"},
    TToolCommand{HelpButton, "THelpBtn", "Help", "help"},
    kSeparator,
    TToolCommand{SetApplicationColors, "TColorsBtn", "Colors", "colors"},
    TToolCommand{SetApplicationOptions, "TOptionsBtn", "Options", "options"},
    kSeparator,
    TToolCommand{ThumbNails, "TThumbBtn", "ThumbNails", "thumbnails"},
    kSeparator,
    TToolCommand{EMail, "TEMailBtn", "EMail", "email"},
    TToolCommand{Internet, "TInternetBtn", "Internet", "internet"},
};

} // namespace

// Views the static array as a span over all its entries; no copy is made.
std::span<const TMenuCommand> menuCommands()
{
    return kMenuCommands;
}

std::span<const TToolCommand> toolCommands()
{
    return kToolCommands;
}

// Every enumerator is listed without a default; None, which has no menu of its own, leaves the
// switch and gets an empty caption.
const char* mainMenuCaption(MainMenu menu)
{
    switch (menu) {
    case MainMenu::File:
        return "&File";
    case MainMenu::Edit:
        return "&Edit";
    case MainMenu::View:
        return "&View";
    case MainMenu::Window:
        return "&Window";
    case MainMenu::Utilities:
        return "&Utilities";
    case MainMenu::Help:
        return "&Help";
    case MainMenu::None:
        break;
    }
    return "";
}
