#pragma once

#include <QWidget>

class QIcon;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QToolButton;

// The bar of window tabs under the tool bar: one tab per child window in opening order, a close
// button on each tab and a button listing every tab. Kept in step with the MDI area: activating
// a window selects its tab, clicking a tab activates its window, closing either closes both.
class TWindowTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TWindowTabBar(QMdiArea* area, QWidget* parent = nullptr);

    // Adds the tab of a child window with an icon of the main image list.
    void addWindowTab(QMdiSubWindow* window, const QIcon& icon);

    int count() const;
    QMdiSubWindow* windowAt(int index) const;
    int currentIndex() const;
    QTabBar* tabBar() const { return mTabs; }

signals:
    void tabClicked();

private:
    int indexOf(const QMdiSubWindow* window) const;
    void selectTabOf(QMdiSubWindow* window);
    void removeTabOf(const QObject* window);
    void showTabList();

    QMdiArea* mArea;
    QTabBar* mTabs;
    QToolButton* mListButton;
};
