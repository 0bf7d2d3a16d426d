#include "organizer/OrganizerStorage.h"

#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent>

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

QFuture<TOrganizerLoaded> loadOrganizer(const TOrganizerShape& shape,
                                        QList<TOrganizerFilePair> pairs)
{
    return QtConcurrent::run(&organizerPool(), [shape, pairs = std::move(pairs)] {
        TOrganizerLoaded loaded{emptyOrganizerTree(shape), {}};
        for (const TOrganizerFilePair& pair : pairs)
            loaded.results.append(readOrganizerFiles(loaded.tree, shape, pair));
        return loaded;
    });
}

QFuture<QString> saveOrganizer(TOrganizerTree tree, TOrganizerFilePair files)
{
    return QtConcurrent::run(&organizerPool(), [tree = std::move(tree), files = std::move(files)] {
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
