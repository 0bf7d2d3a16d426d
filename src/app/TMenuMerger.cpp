/*
 * Keeps the menu bar in step with the active MDI child. Each activation undoes the previous merge,
 * then inserts the child's own menus, hiding any main menu with the same title and taking away
 * main-menu shortcuts that clash with the child's. merge() records each change in one of three
 * lists: the inserted menus, the hidden main menus, and the suspended shortcuts with their keys.
 * unmerge() undoes exactly those changes. mOwner stops a repeated activation of the same window
 * from redoing the work.
 */
#include "app/TMenuMerger.h"

#include "base/TMdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace
{

// Strips mnemonic ampersands so that "&File" and "File" count as the same title.
QString plainTitle(const QString& title)
{
    QString plain = title;
    return plain.remove(QLatin1Char('&'));
}

// Returns the first visible menu entry whose title matches, ignoring ampersands and case, or null
// when there is none.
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
    // Activating the owner again, or falling back to the same current window, leaves the merge as
    // it is.
    if (window && window == mOwner)
        return;
    // The previous child's changes are undone first, so only one child's menus are in the bar at a
    // time.
    unmerge();
    mOwner = window;
    // A sub-window whose widget is not a TMdiChild still becomes the owner but adds nothing, so
    // the bar shows only the main menus.
    const auto* child = window ? dynamic_cast<const TMdiChild*>(window->widget()) : nullptr;
    if (!child)
        return;
    // The child's keys win over the main window's while its menus stand in the bar; an
    // ambiguous key would otherwise do nothing at all.
    QSet<QKeySequence> childKeys;
    for (const QMenu* menu : child->mergedMenus()) {
        for (const QAction* action : menu->actions()) {
            if (!action->shortcut().isEmpty())
                childKeys.insert(action->shortcut());
        }
    }
    // Each main-menu action whose key the child also uses loses that key, and the pair is recorded
    // for unmerge(). Empty keys are never collected, so actions without a shortcut are never
    // matched.
    for (QAction* bar : mMenuBar->actions()) {
        if (!bar->menu())
            continue;
        for (QAction* action : bar->menu()->actions()) {
            if (childKeys.contains(action->shortcut())) {
                mSuspendedShortcuts.append({action, action->shortcut()});
                action->setShortcut(QKeySequence());
            }
        }
    }
    for (QMenu* menu : child->mergedMenus()) {
        // A child menu with a main menu's title takes that menu's place, and the main menu is
        // hidden. Otherwise it goes just before the Window menu. Example: a child "&Edit" lands
        // where the main "Edit" stood.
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

// Removes the inserted menus that still exist, shows the hidden main menus again and gives the
// suspended keys back to the actions that still exist.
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
    for (const auto& [action, key] : std::as_const(mSuspendedShortcuts)) {
        if (action)
            action->setShortcut(key);
    }
    mSuspendedShortcuts.clear();
}
