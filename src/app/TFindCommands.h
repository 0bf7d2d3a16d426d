#pragma once

#include <QObject>
#include <QString>

class TFolderSearch;
class TMediaView1;

// The main window's Find and Next commands, and what the folder search shows while it runs: the
// Find button's picture and tag (the stop picture and 1 while a search runs, the search picture
// and 0 otherwise), the busy cursor and the disabled Next command while a worker runs, and the
// folder found, shown in the folder pane with the filter of the kind searched for.
// Interface thread only.
class TFindCommands : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* TagProperty = "tag";

    TFindCommands(TMediaView1& mainWindow, TFolderSearch& search);
    ~TFindCommands() override;

    // Find: shows the find dialog and starts a search for what it leaves in FindMask (or stops
    // the running one); the text becomes SearchPattern, empty when nothing was chosen.
    void FindCommand();
    // Next: searches SearchPattern again, going on where the last search stopped.
    void NextCommand();
    // Starts a search for the text, or stops the one that runs.
    void StartOrStopSearch(const QString& text);

    // Puts the Find button's resting picture in place (the program folder must be known).
    void showIdlePicture() { showRunning(false); }

private:
    void showRunning(bool running);
    void showBusy(bool busy);
    void showFolder(const QString& folder, int findKind, const QString& text);
    void storeFilterIndex();

    TMediaView1& mMain;
    TFolderSearch& mSearch;
    bool mBusyCursor = false;
};
