#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

class TDIWildFileFinder;

// What one search is asked to find.
struct TSearchRequest {
    QString text;             // the search text, already trimmed
    int findKind = 0;         // the filter row the folder pane switches to
    int lastFilterIndex = 37; // the kind of a typed name
};

// How a search ended.
struct TSearchOutcome {
    bool stopped = false;          // a stop request ended it; nothing is to be shown
    std::string currentPath;       // the walker's current entry when the search ended
    std::optional<QString> folder; // the folder to show ("/"-terminated), if any
    std::int64_t passes = 0;       // passes run, the one that ended the search included
    std::int64_t walks = 0;        // walks of the whole tree that came to their end
};

// Paths and masks as the walker takes them (bytes in the file-name encoding) and back.
std::string toWalkerText(const QString& text);
QString fromWalkerText(const std::string& text);

// The folder of a walker path: everything up to and including its last "/", the final character
// not counted (so a folder's own trailing "/" does not count). Nothing when there is no such "/"
// (an empty path, or "/" itself).
std::optional<QString> folderOfPath(const std::string& path);

// One folder search over a walker: sets the walker's masks from the search text, then runs
// passes until one ends the search or a stop is requested. Each pass goes on to the walker's
// next match (starting a new walk after one has ended); a pass ends the search when
//   - it found a match, or
//   - the walker stands where the previous pass left it (a walk came back to its end without
//     a new match), or
//   - for a prefix name, the current name begins with the text's part before its last dot, or
//   - the current name is the one searched for (TSearchText::nameMatches),
// except that a whole name is ended by its name alone, so that it is searched for walk after
// walk until found or stopped. After every pass except those of a whole name the walker leaves
// the folder it is in, so that the next search goes on after the folder just examined.
//
// The walker keeps its place after the search, for the next one. The stop flag is read before
// every pass and, through the walker (which must have been given the same flag), before every
// entry, so a stop ends even a long walk at once; a stopped search shows nothing and leaves the
// walker where it stopped. Runs on whatever thread calls RunSearch(); the walker must not be used
// by anyone else meanwhile. walksCompleted() may be read from any thread.
class TSearchRun
{
public:
    TSearchRun(TDIWildFileFinder& finder, TSearchRequest request, const std::atomic<bool>& stop);

    TSearchOutcome RunSearch();

    const TSearchRequest& request() const { return mRequest; }
    std::int64_t walksCompleted() const { return mWalks.load(std::memory_order_relaxed); }

private:
    TDIWildFileFinder& mFinder;
    TSearchRequest mRequest;
    const std::atomic<bool>& mStop;
    std::atomic<std::int64_t> mWalks{0};
};
