#pragma once

#include "find/SearchRun.h"

#include <QThread>

#include <atomic>
#include <cstdint>

class TDIWildFileFinder;

// The worker thread of one folder search: Execute() runs RunSearch() once and keeps its
// outcome. It touches no window or control; whoever owns it reads the outcome after finished().
//
// The walker belongs to the worker from construction until the thread has ended: construction
// hands it the worker's stop flag (Cancelled), and nobody else may use it meanwhile. Destroying
// a running worker asks it to stop and waits for it, which takes no longer than the walker needs
// for one entry.
class FindThread : public QThread
{
    Q_OBJECT
public:
    FindThread(TDIWildFileFinder& finder, TSearchRequest request, QObject* parent = nullptr);
    ~FindThread() override;

    // Asks the search to stop; it ends before the walker looks at another entry. Any thread.
    void requestStop() { Cancelled.store(true, std::memory_order_release); }
    bool stopRequested() const { return Cancelled.load(std::memory_order_acquire); }

    const TSearchRequest& request() const { return mRun.request(); }
    // Walks of the whole tree finished so far. Any thread.
    std::int64_t walksCompleted() const { return mRun.walksCompleted(); }
    // The search's outcome; valid once the thread has ended (after finished() and wait()).
    const TSearchOutcome& outcome() const { return mOutcome; }

protected:
    void run() override;

private:
    void Execute();

    std::atomic<bool> Cancelled{false};
    TSearchRun mRun;
    TSearchOutcome mOutcome;
};
