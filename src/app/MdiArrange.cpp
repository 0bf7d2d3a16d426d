/*
 * Rearranges the MDI area's child windows in place of QMdiArea's own cascade. Every arrangement
 * first gathers the visible child windows in opening order through windows(); cascading and tiling
 * then pass them through normalWindows(), which restores minimised and maximised ones before any
 * geometry is set. Positions are computed from the viewport rectangle, so each arrangement fills
 * the area as it is at the time of the call.
 */
#include "app/MdiArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace
{

// The child windows a user can see or bring back, in opening order.
QList<QMdiSubWindow*> windows(QMdiArea* area)
{
    QList<QMdiSubWindow*> result;
    // Hidden windows are left out, so closed-but-kept windows never take a slot in a cascade or
    // tile.
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isHidden())
            result << window;
    }
    return result;
}

QList<QMdiSubWindow*> minimizedWindows(QMdiArea* area)
{
    QList<QMdiSubWindow*> result;
    for (QMdiSubWindow* window : windows(area)) {
        if (window->isMinimized())
            result << window;
    }
    return result;
}

// The windows to arrange, each in its normal state.
QList<QMdiSubWindow*> normalWindows(QMdiArea* area)
{
    const QList<QMdiSubWindow*> list = windows(area);
    for (QMdiSubWindow* window : list) {
        // Geometry set on a minimised or maximised sub-window would not show, so each one is
        // brought back to normal first.
        if (window->isMinimized() || window->isMaximized())
            window->showNormal();
    }
    return list;
}

} // namespace

void cascadeSubWindows(QMdiArea* area)
{
    const QList<QMdiSubWindow*> list = normalWindows(area);
    if (list.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const QMdiSubWindow* first = list.constFirst();
    // The offset between windows is one title bar plus one frame; the floor of 1 keeps the
    // divisions below from dividing by zero.
    const int step = std::max(
        1, first->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, first) +
               first->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, first));
    const int count = static_cast<int>(list.size());
    const QSize smallest(space.width() * 2 / 3, space.height() * 2 / 3);
    // Example: a 900x600 area, step 30 and 4 windows gives 810x510. With 20 windows the result
    // would be 330x30, so the floor gives 600x400.
    const QSize size(std::max(smallest.width(), space.width() - (count - 1) * step),
                     std::max(smallest.height(), space.height() - (count - 1) * step));
    // How many windows fit in one diagonal run before the stack starts again.
    const int run = 1 + std::min((space.width() - size.width()) / step,
                                 (space.height() - size.height()) / step);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % run) * step;
        list[i]->setGeometry(offset, offset, size.width(), size.height());
        // Raising in list order leaves the last opened window on top, which is then made active.
        list[i]->raise();
    }
    area->setActiveSubWindow(list.constLast());
}

void tileSubWindows(QMdiArea* area, Qt::Orientation stacking)
{
    const QList<QMdiSubWindow*> list = normalWindows(area);
    if (list.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = list[i];
        if (stacking == Qt::Vertical) {
            // Edges come from the running total, so rounding never leaves a gap: 100 pixels over 3
            // windows gives heights 33, 33 and 34.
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

void tileSubWindowsInGrid(QMdiArea* area)
{
    // Only the side effect is wanted: restoring the windows before Qt lays out its grid.
    normalWindows(area);
    area->tileSubWindows();
}

void minimizeAllSubWindows(QMdiArea* area)
{
    // Walks area->subWindowList() directly, so hidden windows are minimised too.
    for (QMdiSubWindow* window : area->subWindowList())
        window->showMinimized();
}

void arrangeMinimizedSubWindows(QMdiArea* area)
{
    const QRect space = area->viewport()->rect();
    int left = 0;
    int bottom = space.height();
    for (QMdiSubWindow* window : minimizedWindows(area)) {
        const QSize size = window->size();
        // A row wraps only when it already holds a window, so a window wider than the area still
        // gets a place instead of starting an empty row.
        if (left > 0 && left + size.width() > space.width()) {
            left = 0;
            // Rows build upward from the bottom edge, each one the height of the window that
            // starts it.
            bottom -= size.height();
        }
        window->move(left, bottom - size.height());
        left += size.width();
    }
}

void showSubWindow(QMdiArea* area, QMdiSubWindow* window)
{
    if (!window)
        return;
    // Only a minimised window is restored; a maximised one stays maximised.
    if (window->isMinimized())
        window->showNormal();
    area->setActiveSubWindow(window);
}
