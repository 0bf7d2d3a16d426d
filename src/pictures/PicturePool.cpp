#include "pictures/PicturePool.h"

#include <QThreadPool>

namespace
{

class TNamedPool : public QThreadPool
{
public:
    explicit TNamedPool(const QString& name) { setObjectName(name); }
};

} // namespace

QThreadPool& picturePool()
{
    // Destroyed at exit, after waiting for the jobs still running: they hold only their own
    // copies of what they work on.
    static TNamedPool pool(QStringLiteral("pictures"));
    return pool;
}

QThreadPool& thumbnailPool()
{
    static TNamedPool pool(QStringLiteral("thumbnails"));
    return pool;
}
