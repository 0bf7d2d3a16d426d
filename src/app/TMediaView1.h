#pragma once

#include "app/ProgramLocations.h"
#include "app/StartupSteps.h"
#include "app/TGlobals.h"
#include "app/TLeftPane.h"
#include "app/TStepSequence.h"
#include "browse/TFileKinds.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QSplitter;
class QToolBar;
class TCommandActions;
class TMainStatusBar;
class TMenuMerger;
class TWindowTabBar;

// The program's main window: the MDI frame with its tool bar, window tabs, left pane, status bar
// and menus. Its show handler and close handler run as ordered step sequences; features that
// arrive with their own windows plug their steps and commands in through startupSequence(),
// closeSequence() and commands().
class TMediaView1 : public QMainWindow
{
    Q_OBJECT
public:
    // arguments: the files and addresses given on the command line, opened at start.
    TMediaView1(TGlobals& globals, TProgramLocations locations, QStringList arguments,
                QWidget* parent = nullptr);
    ~TMediaView1() override;

    TGlobals& globals() const { return mGlobals; }
    TMainWindowState& state() { return mState; }
    const TFileKinds& fileKinds() const { return mFileKinds; }
    TCommandActions& commands() const { return *mCommands; }
    TStepSequence<StartupStep>& startupSequence() { return mStartup; }
    TStepSequence<CloseStep>& closeSequence() { return mClose; }

    QMdiArea* mdiArea() const { return mMdiArea; }
    TWindowTabBar* windowTabs() const { return mWindowTabs; }
    TLeftPane* leftPane() const { return mLeftPane; }
    TMainStatusBar* statusPanels() const { return mStatusBar; }
    QToolBar* toolBar() const { return mToolBar; }
    QMenu* windowMenu() const { return mWindowMenu; }
    QPrinter& printer() const { return *mPrinter; }

    // The splash window, hidden when the show handler ends.
    void setSplash(QWidget* splash) { mSplash = splash; }

    // Shows a child window in the MDI area; with a non-null icon it also gets its window tab.
    // The child is deleted when its window closes.
    QMdiSubWindow* addChildWindow(QWidget* child, const QIcon& tabIcon);

    // Sets the kind flags from an upper-cased extension and clears CdAudioActive.
    void ClassifyFileName(const QString& extension);
    void SelectFilter(int row);

    // The one road from a path or address to a window. Until a dispatcher is installed nothing
    // can be opened and the call does nothing.
    void OpenFile(const QString& pathOrAddress);
    void setOpenFileHandler(std::function<void(const QString&)> handler);

    // Shows a page of the Help folder in the help browser, once one is installed.
    void ShowHelpPage(const QString& pageName);
    void setHelpBrowserOpener(std::function<void()> opener);
    // Shows the tips window for TipTopic, once one is installed.
    void setTipsWindowOpener(std::function<void()> opener);
    void ShowTips();

    // The folder the Favorites list shows; read once, at the first paint.
    void setFavoritesFolderProvider(std::function<QString()> provider);

    // Pushes the colour settings into the main window's controls.
    void ApplyColors();

signals:
    // The file list's mask changed (a filter row or a typed mask).
    void filterMaskChanged(const QString& mask);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildLayout();
    void bindCommands();
    void defineStartupSteps();
    void defineCloseSteps();
    void FormShow();
    void FirstPaint();
    bool CloseQuery();
    void rememberGeometry();
    void applyTypedMask(const QString& mask);
    void onLeftPageClicked(TLeftPane::Page page);
    void fillWindowMenu();
    void markActiveChildTagged();
    void editFocusWidget(const char* slot);

    TGlobals& mGlobals;
    TMainWindowState mState;
    TProgramLocations mLocations;
    QStringList mArguments;
    TFileKinds mFileKinds;
    TStepSequence<StartupStep> mStartup;
    TStepSequence<CloseStep> mClose;

    TCommandActions* mCommands;
    QMdiArea* mMdiArea;
    TWindowTabBar* mWindowTabs;
    TLeftPane* mLeftPane;
    QSplitter* mSplitter = nullptr;
    TMainStatusBar* mStatusBar;
    QToolBar* mToolBar = nullptr;
    QMenu* mWindowMenu = nullptr;
    QList<QAction*> mWindowListActions;
    TMenuMerger* mMenuMerger = nullptr;
    std::unique_ptr<QPrinter> mPrinter;
    QPointer<QWidget> mSplash;

    std::function<void(const QString&)> mOpenFileHandler;
    std::function<void()> mHelpBrowserOpener;
    std::function<void()> mTipsWindowOpener;
    std::function<QString()> mFavoritesFolderProvider;
    bool mShowHandled = false;
    bool mOptionsRead = false;
};
