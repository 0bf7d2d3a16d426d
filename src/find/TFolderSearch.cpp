#include "find/TFolderSearch.h"

#include "base/TGlobals.h"
#include "find/FindThread.h"

namespace
{

// The walker's form of a start folder: "/"-terminated, with "\" and "" meaning "/".
QString normalisedFolder(const QString& folder)
{
    if (folder.isEmpty() || folder == QLatin1String("\\"))
        return QStringLiteral("/");
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

TFolderSearch::TFolderSearch(TGlobals& globals, QObject* parent)
    : QObject(parent), mGlobals(globals)
{
}

TFolderSearch::~TFolderSearch()
{
    // The worker's destructor stops it and waits, before the walker it uses goes.
    mWorker.reset();
    mGlobals.SearchRunning = false;
}

QString TFolderSearch::searchFolder() const
{
    if (mPendingFolder)
        return *mPendingFolder;
    return fromWalkerText(DIWildFileFinder1.SearchFolder());
}

void TFolderSearch::setSearchFolder(const QString& folder)
{
    if (mWorker) {
        mPendingFolder = normalisedFolder(folder);
        return;
    }
    mPendingFolder.reset();
    DIWildFileFinder1.setSearchFolder(toWalkerText(normalisedFolder(folder)));
}

bool TFolderSearch::isRunning() const
{
    return mGlobals.SearchRunning;
}

std::int64_t TFolderSearch::walksCompleted() const
{
    return mWorker ? mWorker->walksCompleted() : 0;
}

void TFolderSearch::StartOrStopSearch(const QString& text)
{
    if (mGlobals.SearchRunning) {
        if (mWorker)
            mWorker->requestStop();
        mPendingStart.reset();
        mGlobals.SearchRunning = false;
        emit runningChanged(false);
        return;
    }
    mGlobals.SearchMask = text;
    const TSearchRequest request{text, FindKind, mGlobals.LastFilterIndex};
    mGlobals.SearchRunning = true;
    emit runningChanged(true);
    if (mWorker)
        mPendingStart = request;
    else
        startWorker(request);
}

void TFolderSearch::startWorker(const TSearchRequest& request)
{
    DIWildFileFinder1.setRecurse(true);
    mWorker = std::make_unique<FindThread>(DIWildFileFinder1, request);
    FindThread* worker = mWorker.get();
    // Emitted by the worker's thread; queued to this object's (the interface) thread.
    connect(worker, &QThread::finished, this, [this, worker] {
        if (mWorker.get() == worker)
            workerFinished();
    });
    worker->start();
    emit workerStarted();
}

void TFolderSearch::workerFinished()
{
    mWorker->wait();
    const std::unique_ptr<FindThread> ended = std::move(mWorker);
    DIWildFileFinder1.setCancelFlag(nullptr);
    if (mPendingFolder) {
        DIWildFileFinder1.setSearchFolder(toWalkerText(*mPendingFolder));
        mPendingFolder.reset();
    }
    // A start waiting for this worker keeps the search running.
    const bool endsRunning = !mPendingStart && mGlobals.SearchRunning.exchange(false);

    // A stop asked for after the last pass still means that nothing is shown.
    const TSearchOutcome& outcome = ended->outcome();
    if (!outcome.stopped && !ended->stopRequested() && outcome.folder)
        emit folderFound(*outcome.folder, ended->request().findKind, ended->request().text);
    emit workerEnded();

    if (mPendingStart) {
        const TSearchRequest next = *mPendingStart;
        mPendingStart.reset();
        startWorker(next);
    } else if (endsRunning) {
        emit runningChanged(false);
    }
}
