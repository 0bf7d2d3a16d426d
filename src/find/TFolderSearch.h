#pragma once

#include "find/SearchRun.h"
#include "find/TDIWildFileFinder.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class FindThread;
struct TGlobals;

// The main window's folder search: the find dialog's choice (FindMask, FindKind), the one walker
// whose place lives on from search to search (so that Next goes on where the last search
// stopped), and the worker thread that runs a search. It changes no window itself: it says what
// is to be shown through its signals, always on the interface thread.
//
// At most one worker exists. A start asked for while a stopped worker has not yet ended waits
// for it and then begins; a change of the start folder asked for while a worker exists waits in
// the same way, so that nothing resets the walker under a running search. SearchRunning of the
// globals tells whether a search is under way (a stopped worker that is still ending does not
// count). Interface thread only; destroying it stops a running search and waits for it.
class TFolderSearch : public QObject
{
    Q_OBJECT
public:
    explicit TFolderSearch(TGlobals& globals, QObject* parent = nullptr);
    ~TFolderSearch() override;

    // What the find dialog chose: the search text and the filter row of its kind.
    QString FindMask;
    int FindKind = 0;

    // Where the next walk starts, "/"-terminated; "\" and "" mean "/". Setting it forgets the
    // walker's place, at once or, while a worker exists, as soon as it has ended; until then
    // searchFolder() already names the new folder.
    QString searchFolder() const;
    void setSearchFolder(const QString& folder);

    // With no search under way: starts one for the text with the current FindKind (the text is
    // kept in SearchMask). With one under way: asks it to stop; a stopped search shows nothing.
    void StartOrStopSearch(const QString& text);

    bool isRunning() const;
    // A worker exists (running, or stopped and still ending).
    bool hasWorker() const { return static_cast<bool>(mWorker); }
    // Walks of the whole tree the present worker has finished; 0 without one.
    std::int64_t walksCompleted() const;

signals:
    // SearchRunning changed: the Find button shows the stop picture while true.
    void runningChanged(bool running);
    // A worker began: the busy cursor is shown and Next is disabled until workerEnded().
    void workerStarted();
    // A search ended on a folder: show it with the filter of the kind searched for (the text
    // itself when the kind is the typed name's).
    void folderFound(const QString& folder, int findKind, const QString& text);
    // A worker ended, after any folderFound().
    void workerEnded();

private:
    void startWorker(const TSearchRequest& request);
    void workerFinished();

    TGlobals& mGlobals;
    TDIWildFileFinder DIWildFileFinder1;
    std::unique_ptr<FindThread> mWorker;
    std::optional<TSearchRequest> mPendingStart;
    std::optional<QString> mPendingFolder;
};
