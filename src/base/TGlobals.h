#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>

// The one program-wide state object. main() makes a single instance and hands it by reference
// to every window; windows read and write its fields directly on the interface thread.
// Only SearchRunning is shared with the folder search worker, hence atomic (the search's stop
// flag is its own, in FindThread).
struct TGlobals {
    // Identity and paths.
    QString ProgramFolder;  // data folder, no trailing "/"
    QString ResourceFolder; // folder holding the shipped Help/, Bmps/ and tip texts
    QString ProgramTitle;
    QString CurrentFile;
    QString PrintFile;
    bool Closing = false;

    // Colour settings, in the order of Colors.Ini. Values are 0x00BBGGRR or a negative
    // system colour index (high byte 0xFF).
    std::int32_t MainBackColor = 0;
    std::int32_t MainBackColorTo = 0;
    std::int32_t MainTextColor = 0;
    std::int32_t ToolbarBackColor = 0;
    std::int32_t ToolbarTextColor = 0;
    std::int32_t ToolbarBackColorTo = 0;
    std::int32_t ListBackColor = 0;
    std::int32_t ListTextColor = 0;
    std::int32_t EntryBackColor = 0;
    std::int32_t EntryTextColor = 0;
    std::int32_t DisplayBackColor = 0;
    std::int32_t DisplayTextColor = 0;
    std::int32_t ThumbBackColor = 0;
    std::int32_t ThumbTextColor = 0;
    std::int32_t ThumbSelectedColor = 0;
    std::int32_t ThumbSelectedTextColor = 0;
    std::int32_t SelectionBackColor = 0;
    std::int32_t SelectionBackColorTo = 0;
    std::int32_t SelectionTextColor = 0;
    std::int32_t TipsBackColor = 0;
    std::int32_t TipsBackColorTo = 0;
    std::int32_t TipsTextColor = 0;
    std::int32_t PictureBackColor = 0;
    std::int32_t ButtonBackColor = 0;
    std::int32_t ButtonBackColorTo = 0;
    std::int32_t ButtonTextColor = 0;
    std::int32_t HotBackColor = 0;
    std::int32_t HotBackColorTo = 0;
    std::int32_t HotTextColor = 0;

    // Program options (Options.INI).
    bool BoldText = false;
    bool GridLines = false;
    bool ShowDocumentSource = false;
    bool PictureWindowsMaximized = false;
    bool ShowImageToolbar = false;
    bool ShowPlayLists = false;
    bool ShowPhotoAlbums = false;
    bool ShowStartUpTips = false;
    double ThumbHeightCm = 0.0;
    double ThumbWidthCm = 0.0;
    std::int32_t ThumbColorBits = 0;
    std::int32_t JpegQuality = 0;
    std::int32_t MediaVolume = 0;
    std::int32_t HelpWindowLeft = 0;
    std::int32_t HelpWindowTop = 0;
    std::int32_t HelpWindowHeight = 0;
    std::int32_t HelpWindowWidth = 0;
    QString StartWebAddress;
    // The page the document windows' "Web Search" command shows (their home page is
    // StartWebAddress).
    QString WebSearchAddress = QStringLiteral("https://duckduckgo.com/");
    // The program's own web site (the about window's title opens its "Default.Htm").
    QString ProgramHomePage = QStringLiteral("https://www.vantorell.example/virar-izezar/");
    QString FromAddress;
    std::array<QString, 10> DefaultToAddresses;

    // Hand-over fields between windows.
    QString OptionsPage;
    std::uint16_t TipTopic = 0;
    std::int32_t LastFilterIndex = 37;
    bool CdAudioActive = false;
    QString FavoritesRoot;
    QString ThumbMask;
    QString ThumbFolder;
    bool FolderChanged = false;
    std::atomic<bool> SearchRunning{false};
    QString SearchMask;
    QString EMailMode;
    QString HelpPagePath;
    // The address the help browser last went to or was sent to: a local page as its file
    // path (so that it equals HelpPagePath for the page asked for), any other as its URL.
    QString CurrentHelpPage;
    bool HelpWindowOpen = false;
    bool OrganizerChanged = false;
    bool ActiveChildTagged = false;
    bool FetchWindowOpen = false;
    bool FetchingPicture = false;
    QString TextToFind;
    // Where the next "Find Next" of any document window starts (one place for all of them).
    int NextSearchStart = 0;
    bool PlayListPanelRight = false;

    TGlobals() = default;
    TGlobals(const TGlobals&) = delete;
    TGlobals& operator=(const TGlobals&) = delete;
};

// State of the main window that the options file stores and other windows reach through the
// main window. Kept apart from the widgets so that the file formats can be tested without them.
struct TMainWindowState {
    QString LastFolder;
    QString LastViewedFile;
    std::int32_t WindowLeft = 8;
    std::int32_t WindowTop = 10;
    std::int32_t WindowHeight = 550;
    std::int32_t WindowWidth = 800;
    std::int32_t FilterIndex = 0;
    QString CurrentMask;
    // Selection record of the file list.
    QString SelectedFilePath;
    QString SelectedFileName;
    int SelectedFileIndex = -1;
    // True while Back or Forward moves the file list, so that the move is not recorded.
    bool NavigatingHistory = false;
    QString SearchPattern;
    QString TitleText;
    bool StartingUp = false;
    int TodayNodeIndex = -1;
};
