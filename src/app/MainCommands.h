#pragma once

#include <span>

// Every command of the main window: menu items and tool buttons. Menu items and tool buttons
// with the same Command run the same handler.
enum class Command {
    Open,
    FindMulti,
    FindNext,
    GetFileFromInternet,
    CreateNewFolder,
    SaveFileAs,
    RenameFile,
    DeleteFile,
    FileProperties,
    PrintFiles,
    SetupPrinter,
    TwainAcquirePicture,
    TwainSelectSource,
    Exit,
    Cut,
    Copy,
    Paste,
    Cascade,
    TileHorizontally,
    TileVertically,
    MinimizeAll,
    ArrangeAll,
    SetApplicationColors,
    SetApplicationOptions,
    SetFolderList,
    SaveOrRestoreOrganizer,
    HelpTableOfContents,
    ViewQuickTips,
    ViewStartUpTips,
    About,
    CloseChild,
    CascadeButton,
    TileButton,
    HelpButton,
    EMail,
    Internet,
    ThumbNails,
    Count
};

enum class MainMenu { File, Edit, View, Window, Utilities, Help, None };

struct TMenuCommand {
    Command command;
    MainMenu menu;          // MainMenu::None: tool button only
    const char* objectName; // menu item's object name (empty for tool-only commands)
    const char* caption;
    const char* shortcut; // as the menu shows it; empty when none
};

struct TToolCommand {
    Command command; // Command::Count marks a separator
    const char* objectName;
    const char* caption;
    const char* icon; // name in the program's icon set
};

// Menu items in menu order (the order decides which item owns a shortcut that two items carry).
std::span<const TMenuCommand> menuCommands();

// Tool bar buttons from left to right, separators included.
std::span<const TToolCommand> toolCommands();

// Captions of the main menus, as the menu bar shows them.
const char* mainMenuCaption(MainMenu menu);
