/*
 * Schedules thumbnail jobs for a TThumbnailModel on the thumbnail pool and feeds the results back
 * into it. dispatch() tops up the running jobs to maxInFlight(), asking nextId() first for rows in
 * sight and then for files by id. Each job's watcher hands its result to take() and calls
 * dispatch() again, so the pool stays fed. A file goes from Waiting to Working to Done, and a
 * cancelled job puts it back to Waiting. Progress counts only a file's first turn, so remaking a
 * thumbnail the cache let go does not count it twice.
 */
#include "pictures/TThumbnailFiller.h"

#include "pictures/PicturePool.h"
#include "pictures/TThumbnailModel.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

TThumbnailFiller::TThumbnailFiller(TThumbnailModel& model, TThumbnailOrder order,
                                   VisibleRows visibleRows, QObject* parent)
    : QObject(parent), mModel(model), mOrder(std::move(order)), mVisibleRows(std::move(visibleRows))
{
}

TThumbnailFiller::~TThumbnailFiller()
{
    // Only raises the shared cancel flag; running jobs hold their own share of it, and the
    // watchers, being children, go with this object.
    stop();
}

int TThumbnailFiller::maxInFlight()
{
    // One running and one waiting per thread: a thread never waits for the interface thread to
    // hand it the next job.
    return 2 * std::max(1, thumbnailPool().maxThreadCount());
}

void TThumbnailFiller::start()
{
    mStarted = true;
    // The total is fixed here; files taken off the sheet later still count as done when their turn
    // returns.
    mTotal = mModel.fileCount();
    emit progressed(mDone, mTotal);
    // With no files, no job would ever report, so finished goes out at once.
    if (mTotal == 0) {
        emit finished();
        return;
    }
    dispatch();
}

void TThumbnailFiller::stop()
{
    mStopped = true;
    // The atomic flag is the one the jobs see; mStopped makes the watchers drop whatever comes
    // back afterwards.
    mCancel->store(true);
}

void TThumbnailFiller::visibleRowsChanged()
{
    dispatch();
}

void TThumbnailFiller::dispatch()
{
    if (!mStarted || mStopped)
        return;
    while (mInFlight < maxInFlight()) {
        const int id = nextId();
        if (id < 0)
            return;
        // Only a Waiting file is on its first turn; a Done file picked again because it is in
        // sight is a remake, and it must not move progress.
        const bool firstTurn = mModel.state(id) == TThumbnailModel::State::Waiting;
        mModel.setState(id, TThumbnailModel::State::Working);
        TThumbnailOrder order = mOrder;
        order.path = mModel.path(id);
        ++mInFlight;
        auto* watcher = new QFutureWatcher<TThumbnail>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, id, firstTurn] {
            watcher->deleteLater();
            // The count drops even after stop(), but nothing new is dispatched then.
            --mInFlight;
            if (mStopped)
                return;
            take(id, firstTurn, watcher->result());
            dispatch();
        });
        // Each job holds the shared pointer, so the flag outlives the filler while a job is still
        // running.
        const std::shared_ptr<const std::atomic_bool> cancel = mCancel;
        watcher->setFuture(QtConcurrent::run(&thumbnailPool(), makeThumbnail, order, cancel));
    }
}

int TThumbnailFiller::nextId()
{
    // Without a visible-rows callback, the pass over rows in sight is skipped.
    const auto [first, last] = mVisibleRows ? mVisibleRows() : std::pair{-1, -1};
    if (first >= 0) {
        // Also bounded by rowCount(), since removals may have shortened the sheet below the last
        // visible row.
        for (int row = first; row <= last && row < mModel.rowCount(); ++row) {
            const int id = mModel.idOfRow(row);
            const TThumbnailModel::State state = mModel.state(id);
            // A place in sight whose thumbnail was let go is made again.
            if (state == TThumbnailModel::State::Waiting ||
                (state == TThumbnailModel::State::Done && !mModel.hasThumbnail(id)))
                return id;
        }
    }
    // mNextInOrder only moves forward; files already taken from sight are Working or Done and are
    // skipped here.
    while (mNextInOrder < mModel.fileCount()) {
        const int id = mNextInOrder++;
        if (mModel.state(id) == TThumbnailModel::State::Waiting)
            return id;
    }
    return -1;
}

void TThumbnailFiller::take(int id, bool firstTurn, const TThumbnail& thumbnail)
{
    // The file returns to Waiting so it can be picked again, and it is not counted as done.
    if (thumbnail.cancelled) {
        mModel.setState(id, TThumbnailModel::State::Waiting);
        return;
    }
    if (thumbnail.ok()) {
        mModel.setThumbnail(id, thumbnail.image);
        if (thumbnail.fromCache && firstTurn)
            ++mFromCache;
    } else {
        // A job that made no picture takes the file off the sheet; it still counts as done below.
        mModel.removeFile(id);
    }
    if (!firstTurn)
        return;
    ++mDone;
    emit progressed(mDone, mTotal);
    // Sent once, when the last file's first turn comes back.
    if (mDone == mTotal)
        emit finished();
}
