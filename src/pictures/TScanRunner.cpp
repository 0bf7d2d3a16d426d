/*
 * Runs scanner engine calls on one long-lived pool thread and turns their results into signals on
 * the interface thread. findDevices() and acquire() each set a busy flag, start a QtConcurrent job
 * on scannerPool() and give its future to a watcher. The watcher's finished handler clears the
 * flag before emitting, so a slot can start the next job at once. Both kinds of job share the one
 * thread, so a search queued behind a scan waits for it. Each job gets its own shared_ptr to the
 * engine, which keeps the engine alive while the job runs.
 */
#include "pictures/TScanRunner.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

// The program's one scanner thread. The engine gets every call from the same thread, in the
// order asked for; the thread lives as long as the program.
QThreadPool& scannerPool()
{
    // Made on first use and never deleted, so the thread outlives every runner. A limit of one
    // thread runs jobs one at a time in queue order, and an expiry timeout of -1 keeps that thread
    // from being retired while idle.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("scanner"));
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

// Runs on the scanner thread; devices() gets a pointer to search.error to report into, alongside
// the list it returns.
TDeviceSearch searchDevices(std::shared_ptr<TScannerEngine> engine)
{
    TDeviceSearch search;
    search.devices = engine->devices(&search.error);
    return search;
}

} // namespace

TScanRunner::TScanRunner(std::shared_ptr<TScannerEngine> engine, QObject* parent)
    : QObject(parent), mEngine(std::move(engine)), mSearch(new QFutureWatcher<TDeviceSearch>(this)),
      mAcquire(new QFutureWatcher<TAcquireResult>(this))
{
    connect(mSearch, &QFutureWatcher<TDeviceSearch>::finished, this, [this] {
        mFindingDevices = false;
        const QFuture<TDeviceSearch> future = mSearch->future();
        // A future with no result, such as one cancelled before it ran, still ends in a signal,
        // with an empty list and an empty error.
        emit devicesFound(future.resultCount() > 0 ? future.result() : TDeviceSearch{});
    });
    connect(mAcquire, &QFutureWatcher<TAcquireResult>::progressValueChanged, this,
            &TScanRunner::acquireProgress);
    connect(mAcquire, &QFutureWatcher<TAcquireResult>::finished, this, [this] {
        mAcquiring = false;
        const QFuture<TAcquireResult> future = mAcquire->future();
        TAcquireResult result;
        // A scan that produced no result is reported as cancelled with a message, so every
        // finished acquisition has a result to emit.
        if (future.resultCount() > 0) {
            result = future.result();
        } else {
            result.cancelled = true;
            result.error = tr("The scan was cancelled.");
        }
        emit acquireFinished(result);
    });
}

TScanRunner::~TScanRunner()
{
    // The jobs hold their own share of the engine; a running scan is only asked to stop.
    if (mAcquiring)
        mAcquire->future().cancel();
}

void TScanRunner::findDevices()
{
    if (mFindingDevices)
        return;
    mFindingDevices = true;
    // The job takes its own copy of the shared engine pointer, so the engine stays alive while the
    // job runs.
    mSearch->setFuture(QtConcurrent::run(&scannerPool(), &searchDevices, mEngine));
}

bool TScanRunner::isFindingDevices() const
{
    return mFindingDevices;
}

bool TScanRunner::acquire(const QString& device, const QString& file)
{
    if (mAcquiring)
        return false;
    mAcquiring = true;
    // Returning true means the job was queued, not that scanning has begun: a search already on
    // the thread runs first.
    mAcquire->setFuture(QtConcurrent::run(&scannerPool(), &acquirePicture, mEngine, device, file));
    return true;
}

bool TScanRunner::isAcquiring() const
{
    return mAcquiring;
}
