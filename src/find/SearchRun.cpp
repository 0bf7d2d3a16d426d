/*
 * Runs one folder search over the walker and converts between Qt strings and the walker's byte
 * paths. RunSearch sets the masks, then loops over NextMatch calls and decides after each one
 * whether to stop. folderOfPath turns the final path into the folder to show.
 */
#include "find/SearchRun.h"

#include "find/SearchText.h"
#include "find/TDIWildFileFinder.h"

#include <QFile>

#include <string_view>

std::string toWalkerText(const QString& text)
{
    // Uses the local file-name encoding, which fromWalkerText reverses.
    return QFile::encodeName(text).toStdString();
}

QString fromWalkerText(const std::string& text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

std::optional<QString> folderOfPath(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    // The last character is left out: "/home/a/b.jpg" is cut at index 7 to give "/home/a/", and
    // the folder "/home/a/" gives "/home/".
    const std::string_view head(path.data(), path.size() - 1);
    const std::size_t slash = head.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    return fromWalkerText(path.substr(0, slash + 1));
}

TSearchRun::TSearchRun(TDIWildFileFinder& finder, TSearchRequest request,
                       const std::atomic<bool>& stop)
    : mFinder(finder), mRequest(std::move(request)), mStop(stop)
{
}

TSearchOutcome TSearchRun::RunSearch()
{
    using Step = TDIWildFileFinder::Step;
    const TSearchText search(mRequest.text, mRequest.findKind == mRequest.lastFilterIndex);
    mFinder.clearIncludeFilters();
    for (const QString& mask : search.masks())
        mFinder.addIncludeFilter(toWalkerText(mask));

    TSearchOutcome outcome;
    // Starts empty, so if the first pass ends its walk without looking at any entry (CurrentPath
    // is empty), the search ends with no folder.
    std::string previousPath;
    for (;;) {
        if (mStop.load(std::memory_order_acquire)) {
            outcome.stopped = true;
            break;
        }
        ++outcome.passes;
        const Step step = mFinder.NextMatch();
        if (step == Step::Cancelled) {
            outcome.stopped = true;
            break;
        }
        if (step == Step::End) {
            ++outcome.walks;
            mWalks.fetch_add(1, std::memory_order_relaxed);
        }
        bool done = step == Step::Match;

        const std::string& path = mFinder.CurrentPath();
        if (path == previousPath)
            done = true;
        previousPath = path;

        const QString name = fromWalkerText(mFinder.CurrentName());
        if (search.isPrefixName() && search.prefixStemMatches(name))
            done = true;
        // Set after the other tests, so a whole name drops them, but before nameMatches, so its
        // own name still ends the search.
        if (search.isWholeName())
            done = false;
        else
            mFinder.LeaveFolder();
        if (search.nameMatches(name))
            done = true;

        if (done) {
            outcome.currentPath = path;
            outcome.folder = folderOfPath(path);
            break;
        }
    }
    if (outcome.stopped)
        outcome.currentPath = mFinder.CurrentPath();
    return outcome;
}
