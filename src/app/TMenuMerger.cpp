#include "app/TMenuMerger.h"

#include "app/TMdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace
{

QString plainTitle(const QString& title)
{
    QString plain = title;
    return plain.remove(QLatin1Char('&'));
}

QAction* mainMenuNamed(QMenuBar* bar, const QString& title)
{
    for (QAction* action : bar->actions()) {
        if (action->menu() && action->isVisible() &&
            plainTitle(action->text()).compare(plainTitle(title), Qt::CaseInsensitive) == 0)
            return action;
    }
    return nullptr;
}

} // namespace

TMenuMerger::TMenuMerger(QMenuBar* menuBar, QMdiArea* area, QMenu* windowMenu, QObject* parent)
    : QObject(parent), mMenuBar(menuBar), mArea(area), mWindowMenu(windowMenu)
{
    connect(area, &QMdiArea::subWindowActivated, this, &TMenuMerger::merge);
}

QList<QMenu*> TMenuMerger::mergedMenus() const
{
    QList<QMenu*> menus;
    for (const QPointer<QMenu>& menu : mMerged) {
        if (menu)
            menus << menu.data();
    }
    return menus;
}

void TMenuMerger::merge(QMdiSubWindow* window)
{
    // The area reports no active window while a dialog has the focus; the current window then
    // keeps its menus.
    if (!window)
        window = mArea->currentSubWindow();
    if (window && window == mOwner)
        return;
    unmerge();
    mOwner = window;
    const auto* child = window ? dynamic_cast<const TMdiChild*>(window->widget()) : nullptr;
    if (!child)
        return;
    for (QMenu* menu : child->mergedMenus()) {
        QAction* replaced = mainMenuNamed(mMenuBar, menu->title());
        QAction* before = replaced ? replaced : mWindowMenu->menuAction();
        mMenuBar->insertMenu(before, menu);
        if (replaced) {
            replaced->setVisible(false);
            mHiddenMainMenus << replaced;
        }
        mMerged << menu;
    }
}

void TMenuMerger::unmerge()
{
    for (const QPointer<QMenu>& menu : std::as_const(mMerged)) {
        if (menu)
            mMenuBar->removeAction(menu->menuAction());
    }
    mMerged.clear();
    for (QAction* action : std::as_const(mHiddenMainMenus))
        action->setVisible(true);
    mHiddenMainMenus.clear();
}
