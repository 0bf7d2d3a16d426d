#pragma once

#include <QString>

// The kinds of child window a file opens in.
enum class ChildKind { Picture, Media, Document, Thumbnails, Count };

// What a new child window shows, handed to its constructor: the window never looks it up in the
// shared state.
struct TChildWindowRequest {
    // Where a document window starts: at `file`, or at the home or search page of the options.
    enum class Start { File, HomePage, SearchPage };

    // The path or address shown (for a thumbnail window, the folder); it is also the window's
    // first caption.
    QString file;
    // Thumbnail windows: the masks of the files shown, separated by ";".
    QString masks{};
    // Document windows: show the file or address in the browser view (a web document).
    bool webDocument = false;
    // Media windows: play a CD track through the CD player.
    bool cdAudio = false;
    // Picture windows: load the picture from the internet, as the fetch window asks.
    bool fromInternet = false;
    Start start = Start::File;
};
