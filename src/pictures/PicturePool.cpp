#include "pictures/PicturePool.h"

#include <QThreadPool>

namespace
{

class TPicturePool : public QThreadPool
{
public:
    TPicturePool() { setObjectName(QStringLiteral("pictures")); }
};

} // namespace

QThreadPool& picturePool()
{
    // Destroyed at exit, after waiting for the jobs still running: they hold only their own
    // copies of what they work on.
    static TPicturePool pool;
    return pool;
}
