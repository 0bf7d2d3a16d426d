#pragma once

#include "base/TGlobals.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QFrame;
class QListWidget;
class QToolButton;
class QWebEngineView;

// The help browser "Help with ...": the program's help pages in a web view, a small tool bar
// (back, forward, home, topic finder) and a movable topic panel with an index of the help topics.
// An ordinary top-level window that stays on top of the others; there is at most one, and every
// other window reaches it through the main window's ShowHelpPage, which sets HelpPagePath and
// then either makes this window or brings it forward. Each activation shows HelpPagePath when it
// is not the page shown last (CurrentHelpPage).
//
// Making the window opens HelpPagePath, sets the caption from it, places the window at the
// stored geometry (corrected first) and sets HelpWindowOpen; the caller shows it. While shown,
// its place and size are kept in TGlobals, so that they are stored even when the program closes
// with the window open. Closing stores the geometry, clears HelpWindowOpen and deletes the window.
// Interface thread only.
class TMDIChild9 : public QWidget
{
    Q_OBJECT
public:
    using HelpFunction = std::function<void(const QString& page)>;

    // `showHelpPage` is the main window's ShowHelpPage: it sets HelpPagePath for a page name of
    // the Help folder (and brings this window forward when it exists).
    TMDIChild9(TGlobals& globals, HelpFunction showHelpPage, QWidget* parent = nullptr);
    ~TMDIChild9() override;

    // The topic finder button's command: shows the topic panel with the focus in its index box,
    // or hides it, and swaps the button's picture.
    void ToggleTopicFinder();
    bool topicPanelShown() const { return mTopicPanelShown; }

    // What every activation does: goes to HelpPagePath when it differs from CurrentHelpPage.
    // Callers that bring the window forward may call it directly instead of relying on the
    // window manager to activate it.
    void showAskedPage();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolBar();
    void buildTopicPanel();
    void applyColors();
    void placeAtStoredGeometry();
    void storeGeometry();
    void navigateTo(const QString& pagePath);
    // Asks the main window for `page`, then shows it here.
    void openPage(const QString& page);
    void openSelectedTopic();
    void selectTypedTopic(const QString& typed);
    void setFindPicture(const QString& name);
    QToolButton* addToolButton(const char* objectName, const QString& hint, const QIcon& icon);

    TGlobals& mGlobals;
    HelpFunction mShowHelpPage;
    QStringList mTopicRows;      // the rows of the topic list
    QStringList mHelpTopicPages; // the page of each row of the topic list
    bool mTopicPanelShown = false;
    bool mTopicPanelPlaced = false;

    QWebEngineView* mWebBrowser1 = nullptr;
    QWidget* mToolBar1 = nullptr;
    QToolButton* mFindBtn = nullptr;
    QFrame* mPanel1 = nullptr;
    QComboBox* mIndexCombo = nullptr;
    QListWidget* mListBox1 = nullptr;
};
