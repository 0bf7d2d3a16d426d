#include "app/LeftoverCleanup.h"

#include "base/AbandonedFiles.h"
#include "base/DataFileWriter.h"

#include <QThreadPool>

namespace
{

QThreadPool& leftoverPool()
{
    // Destroyed at exit after the clean-up, which only removes files, has finished.
    static QThreadPool pool;
    pool.setObjectName(QStringLiteral("leftovers"));
    pool.setMaxThreadCount(1);
    return pool;
}

} // namespace

void removeLeftoversInBackground(const QString& dataFolder)
{
    leftoverPool().start([dataFolder] {
        removeAbandonedWriteTemporaries(dataFolder);
        // Pictures acquired from a scanner are written the same way.
        removeAbandonedWriteTemporaries(dataFolder + QStringLiteral("/Pictures"));
        removeAbandonedTempFolders();
    });
}
