#include "organizer/OrganizerStorage.h"

#include <QMutex>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>

namespace
{

class TOrganizerPool : public QThreadPool
{
public:
    TOrganizerPool()
    {
        setObjectName(QStringLiteral("organizer"));
        // One thread: reads and writes keep the order they were asked in.
        setMaxThreadCount(1);
    }
};

QMutex failuresLock;
QStringList failures;

void noteFailure(const QString& reason)
{
    const QMutexLocker locker(&failuresLock);
    failures.append(reason);
}

} // namespace

QThreadPool& organizerPool()
{
    // Destroyed at exit after the writes still queued have run.
    static TOrganizerPool pool;
    return pool;
}

namespace
{

// Runs `work` on the organizer thread after everything asked for before it. The future it returns
// is a promise's, which gives the pool no task to hand over: waiting for it never runs the work on
// the waiting thread ahead of its turn, as waiting for a QtConcurrent::run() future may (the pool
// gives a task that has not started to the thread that waits for it).
template <typename Result, typename Work> QFuture<Result> runInTurn(Work work)
{
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    organizerPool().start([promise, work = std::move(work)] {
        // An exception (out of memory) goes to the waiting side, as with QtConcurrent::run().
        try {
            promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

} // namespace

QFuture<TOrganizerLoaded> loadOrganizer(const TOrganizerShape& shape,
                                        QList<TOrganizerFilePair> pairs)
{
    return runInTurn<TOrganizerLoaded>([shape, pairs = std::move(pairs)] {
        TOrganizerLoaded loaded{emptyOrganizerTree(shape), {}};
        for (const TOrganizerFilePair& pair : pairs)
            loaded.results.append(readOrganizerFiles(loaded.tree, shape, pair));
        return loaded;
    });
}

QFuture<QString> saveOrganizer(TOrganizerTree tree, TOrganizerFilePair files)
{
    return runInTurn<QString>([tree = std::move(tree), files = std::move(files)] {
        QString error;
        if (!writeOrganizerFiles(tree, files, &error) && error.isEmpty())
            error = QStringLiteral("%1 could not be written.").arg(files.listFile);
        if (!error.isEmpty())
            noteFailure(error);
        return error;
    });
}

void waitForOrganizerWrites()
{
    organizerPool().waitForDone();
}

QStringList takeOrganizerWriteFailures()
{
    const QMutexLocker locker(&failuresLock);
    return std::exchange(failures, {});
}
