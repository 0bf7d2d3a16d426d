/*
 * Runs one TSearchRun on its own thread and keeps the outcome for the owner.
 */
#include "find/FindThread.h"

#include "find/TDIWildFileFinder.h"

FindThread::FindThread(TDIWildFileFinder& finder, TSearchRequest request, QObject* parent)
    : QThread(parent), mRun(finder, std::move(request), Cancelled)
{
    // The walker checks the same flag the run reads.
    finder.setCancelFlag(&Cancelled);
}

FindThread::~FindThread()
{
    requestStop();
    wait();
}

void FindThread::run()
{
    Execute();
}

void FindThread::Execute()
{
    mOutcome = mRun.RunSearch();
}
