/*
 * Keeps a strip of tabs in step with an MDI area's child windows. Each tab holds its window as a
 * QObject pointer in its tab data, and every lookup between tab and window scans that data, so no
 * tab index is ever stored. The area's activation selects a tab, while a tab click or a pick from
 * the list menu goes through showSubWindow. A tab is removed only when its window is destroyed.
 */
#include "app/TWindowTabBar.h"

#include "app/MdiArrange.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

TWindowTabBar::TWindowTabBar(QMdiArea* area, QWidget* parent)
    : QWidget(parent), mArea(area), mTabs(new QTabBar(this)), mListButton(new QToolButton(this))
{
    setObjectName(QStringLiteral("WindowTabBar"));
    mTabs->setTabsClosable(true);
    mTabs->setExpanding(false);
    mTabs->setUsesScrollButtons(true);
    mTabs->setDocumentMode(true);
    mListButton->setObjectName(QStringLiteral("WindowListButton"));
    mListButton->setArrowType(Qt::DownArrow);
    mListButton->setToolTip(tr("List all windows"));
    mListButton->setAutoRaise(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mTabs, 1);
    layout->addWidget(mListButton);

    // Follows the area's activation; a window that has no tab gets no selection.
    connect(mArea, &QMdiArea::subWindowActivated, this, &TWindowTabBar::selectTabOf);
    connect(mTabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click outside any tab gives index -1, which windowAt turns into null.
        showSubWindow(mArea, windowAt(index));
        emit tabClicked();
    });
    connect(mTabs, &QTabBar::tabCloseRequested, this, [this](int index) {
        // This only asks the window to close; its tab goes on destroyed, so a window that stays
        // open keeps its tab.
        if (QMdiSubWindow* window = windowAt(index))
            window->close();
    });
    connect(mListButton, &QToolButton::clicked, this, &TWindowTabBar::showTabList);
}

void TWindowTabBar::addWindowTab(QMdiSubWindow* window, const QIcon& icon)
{
    const int index = mTabs->addTab(icon, window->windowTitle());
    mTabs->setTabData(index, QVariant::fromValue(static_cast<QObject*>(window)));
    connect(window, &QObject::destroyed, this, &TWindowTabBar::removeTabOf);
    connect(window, &QWidget::windowTitleChanged, this, [this, window](const QString& title) {
        // Looked up on every change because removing other tabs shifts this tab's index.
        const int i = indexOf(window);
        if (i >= 0)
            mTabs->setTabText(i, title);
    });
    // The area may have activated the window before its tab existed, when selectTabOf found
    // nothing to select.
    if (mArea->activeSubWindow() == window)
        selectTabOf(window);
}

int TWindowTabBar::count() const
{
    return mTabs->count();
}

QMdiSubWindow* TWindowTabBar::windowAt(int index) const
{
    if (index < 0 || index >= mTabs->count())
        return nullptr;
    // qobject_cast yields null for data that is not a child window.
    return qobject_cast<QMdiSubWindow*>(mTabs->tabData(index).value<QObject*>());
}

int TWindowTabBar::currentIndex() const
{
    return mTabs->currentIndex();
}

int TWindowTabBar::indexOf(const QMdiSubWindow* window) const
{
    for (int i = 0; i < mTabs->count(); ++i) {
        if (mTabs->tabData(i).value<QObject*>() == window)
            return i;
    }
    return -1;
}

void TWindowTabBar::selectTabOf(QMdiSubWindow* window)
{
    const int index = indexOf(window);
    if (index >= 0) {
        // Blocking the tab bar's signals keeps this selection, which follows the area, from
        // raising currentChanged.
        const QSignalBlocker blocker(mTabs);
        mTabs->setCurrentIndex(index);
    }
}

void TWindowTabBar::removeTabOf(const QObject* window)
{
    for (int i = 0; i < mTabs->count(); ++i) {
        // Compares addresses only: destroyed reports the object when its window part is already
        // gone.
        if (mTabs->tabData(i).value<QObject*>() == window) {
            mTabs->removeTab(i);
            return;
        }
    }
}

void TWindowTabBar::showTabList()
{
    QMenu menu(this);
    for (int i = 0; i < mTabs->count(); ++i) {
        QAction* action = menu.addAction(mTabs->tabIcon(i), mTabs->tabText(i));
        action->setCheckable(true);
        action->setChecked(i == mTabs->currentIndex());
        // Held weakly, so a window destroyed while the menu is open reaches the action as null.
        QPointer<QMdiSubWindow> window = windowAt(i);
        connect(action, &QAction::triggered, this,
                [this, window] { showSubWindow(mArea, window); });
    }
    // Runs modally and opens just below the button, at its bottom-left corner.
    menu.exec(mListButton->mapToGlobal(QPoint(0, mListButton->height())));
}
