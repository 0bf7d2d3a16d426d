#pragma once

// The main window's show handler and close handler, one enumerator per step, in the order they
// run. Features that arrive later assign their step's work; the order never changes. (Step 8,
// which cleared the resize dialog's hand-over fields, is gone: the dialog returns its answer.)
enum class StartupStep {
    MarkStartingUp,          // 1
    SetTitles,               // 2
    SetProgramFolder,        // 3
    BuildTablesAndDefaults,  // 4
    PlaceDefaultGeometry,    // 5
    ReadOptions,             // 6
    ApplyFilterAndFolder,    // 7
    ReadColorsAndFolderList, // 9
    ApplyStoredGeometry,     // 10
    CreateSubFolders,        // 11
    SizeStatusPanels,        // 12
    ResetHandOverFields,     // 13
    LoadOrganizer,           // 14
    LoadHistory,             // 15
    ReopenLastViewedFile,    // 16
    SetCurrentFile,          // 17
    LayoutLeftPane,          // 18
    FillScannerSources,      // 19
    OpenCommandLineFiles,    // 20
    HideSplash,              // 21
    Count
};

enum class CloseStep {
    StoreLastFolder,
    StoreGeometry,
    WriteOptions,
    CloseCdPlayer,
    OfferHistoryDelete,
    WriteHistory,
    ReportUnsavedFiles,
    Count
};
