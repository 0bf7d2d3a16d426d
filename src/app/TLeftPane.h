#pragma once

#include <QWidget>

class QTabWidget;
class QVBoxLayout;
class TFilterBar;
class TShader;

// The left pane of the main window: the panel captioned "Select Files to View" holding the tab
// pages "System", "Organize", "Favorites" and "History". The System page carries the filter bar
// under the place where the folder pane goes.
class TLeftPane : public QWidget
{
    Q_OBJECT
public:
    enum class Page { System, Organize, Favorites, History };

    explicit TLeftPane(QWidget* parent = nullptr);

    TShader* panel() const { return mPanel; }
    TShader* captionBar() const { return mCaptionBar; }
    QTabWidget* tabs() const { return mTabs; }
    QWidget* page(Page page) const;
    TFilterBar* filterBar() const { return mFilterBar; }

    // Puts a widget on a page: on the System page above the filter bar, elsewhere filling it.
    void setPageContent(Page page, QWidget* content);
    void showPage(Page page);

signals:
    void pageClicked(TLeftPane::Page page);

private:
    TShader* mPanel;
    TShader* mCaptionBar;
    QTabWidget* mTabs;
    TFilterBar* mFilterBar;
    QVBoxLayout* mSystemLayout;
};
