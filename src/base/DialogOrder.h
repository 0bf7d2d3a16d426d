#pragma once

#include <array>

// The dialogs the program creates once at start, hidden. The enumeration order is the creation
// order; it is kept here and nowhere else.
enum class DialogId {
    Options,
    PictureAdjust,
    Resize,
    FindFile,
    EMail,
    AddressBook,
    About,
    FindText,
    Print,
    InternetFetch,
    FileProperties,
    OrganizerBackup,
    FolderListEditor,
    Tips,
    AudioReplace,
    JoinVideoClips,
    Count
};
