#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

// Shows the active child window's own menus in the main window's menu bar (see TMdiChild) and
// takes them out again when another window becomes active or none is.
class TMenuMerger : public QObject
{
    Q_OBJECT
public:
    TMenuMerger(QMenuBar* menuBar, QMdiArea* area, QMenu* windowMenu, QObject* parent = nullptr);

    // The menus of the child currently merged (empty when none).
    QList<QMenu*> mergedMenus() const;

private:
    void merge(QMdiSubWindow* window);
    void unmerge();

    QMenuBar* mMenuBar;
    QMdiArea* mArea;
    QPointer<QMdiSubWindow> mOwner;
    QMenu* mWindowMenu;
    QList<QPointer<QMenu>> mMerged;
    QList<QAction*> mHiddenMainMenus;
    QList<std::pair<QPointer<QAction>, QKeySequence>> mSuspendedShortcuts;
};
