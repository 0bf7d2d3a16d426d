#include "app/MdiArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

QList<QMdiSubWindow*> windows(QMdiArea* area, bool minimized)
{
    QList<QMdiSubWindow*> result;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isVisible() && window->isMinimized() == minimized)
            result << window;
    }
    return result;
}

} // namespace

void tileSubWindows(QMdiArea* area, Qt::Orientation stacking)
{
    const QList<QMdiSubWindow*> list = windows(area, false);
    if (list.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = list[i];
        if (window->isMaximized())
            window->showNormal();
        if (stacking == Qt::Vertical) {
            const int top = space.height() * i / count;
            const int bottom = space.height() * (i + 1) / count;
            window->setGeometry(0, top, space.width(), bottom - top);
        } else {
            const int left = space.width() * i / count;
            const int right = space.width() * (i + 1) / count;
            window->setGeometry(left, 0, right - left, space.height());
        }
    }
}

void minimizeAllSubWindows(QMdiArea* area)
{
    for (QMdiSubWindow* window : area->subWindowList())
        window->showMinimized();
}

void arrangeMinimizedSubWindows(QMdiArea* area)
{
    const QRect space = area->viewport()->rect();
    int left = 0;
    int bottom = space.height();
    for (QMdiSubWindow* window : windows(area, true)) {
        const QSize size = window->size();
        if (left > 0 && left + size.width() > space.width()) {
            left = 0;
            bottom -= size.height();
        }
        window->move(left, bottom - size.height());
        left += size.width();
    }
}
