#pragma once

#include "pictures/ThumbnailMaker.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class TThumbnailModel;

// Fills the places of a thumbnail model with thumbnails made on the thumbnail pool
// (PicturePool.h): the places in sight first, then the others in order. A few jobs are in flight
// at a time, enough to keep every thread of the pool busy, so that a scroll changes what comes
// next at once. A file that holds no picture is taken off the sheet.
//
// stop() (and the filler's end) sets the jobs' cancel flag: jobs not yet started end at once,
// a picture-library decode stops at its next progress report, and whatever comes back after it
// is dropped. Interface thread only; the jobs get copies of what they need.
class TThumbnailFiller : public QObject
{
    Q_OBJECT
public:
    // The first and last rows in sight; (-1, -1) when none.
    using VisibleRows = std::function<std::pair<int, int>()>;

    // `order` is what every job gets, its path left empty.
    TThumbnailFiller(TThumbnailModel& model, TThumbnailOrder order, VisibleRows visibleRows,
                     QObject* parent = nullptr);
    ~TThumbnailFiller() override;

    // Starts on the model's files.
    void start();
    // Stops for good.
    void stop();
    // The rows in sight changed (a scroll, a resize): their thumbnails come next.
    void visibleRowsChanged();

    // Files whose turn came (made, or found to hold no picture), and all files.
    int done() const { return mDone; }
    int total() const { return mTotal; }
    bool isFinished() const { return mStarted && mDone == mTotal; }
    int inFlight() const { return mInFlight; }
    // Thumbnails read from the shared cache rather than from their pictures.
    int fromCache() const { return mFromCache; }

    // How many jobs are in flight at most.
    static int maxInFlight();

signals:
    void progressed(int done, int total);
    // Every file had its turn.
    void finished();

private:
    void dispatch();
    // The next file to make a thumbnail for, or -1.
    int nextId();
    void take(int id, bool firstTurn, const TThumbnail& thumbnail);

    TThumbnailModel& mModel;
    TThumbnailOrder mOrder;
    VisibleRows mVisibleRows;
    std::shared_ptr<std::atomic_bool> mCancel = std::make_shared<std::atomic_bool>(false);
    bool mStarted = false;
    bool mStopped = false;
    int mNextInOrder = 0;
    int mInFlight = 0;
    int mDone = 0;
    int mTotal = 0;
    int mFromCache = 0;
};
