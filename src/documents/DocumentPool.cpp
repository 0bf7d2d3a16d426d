#include "documents/DocumentPool.h"

#include <QThreadPool>

namespace
{

class TDocumentPool : public QThreadPool
{
public:
    TDocumentPool() { setObjectName(QStringLiteral("documents")); }
};

} // namespace

QThreadPool& documentPool()
{
    // Destroyed at exit, after waiting for the reads still running: they hold only their own
    // copies of what they work on.
    static TDocumentPool pool;
    return pool;
}
