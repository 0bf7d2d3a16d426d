#pragma once

#include "app/ProgramLocations.h"
#include "app/StartupSteps.h"
#include "app/TDialogRegistry.h"
#include "app/TLeftPane.h"
#include "app/TStepSequence.h"
#include "app/UnreadableDataFiles.h"
#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "browse/TChildWindowFactories.h"
#include "browse/TFileKinds.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QSplitter;
class QToolBar;
class TCommandActions;
class TFavoritesPane;
class TFolderPane;
class THistoryPane;
class TOrganizePane;
class TFileCommands;
class TFindCommands;
class TFolderSearch;
class TUserDialogs;
class TMainStatusBar;
class TMdiChildStyle;
class TMenuMerger;
class TWindowPlace;
class TWindowTabBar;

// The program's main window: the MDI frame with its tool bar, window tabs, left pane, status bar
// and menus. Its show handler and close handler run as ordered step sequences; features that
// arrive with their own windows plug their steps and commands in through startupSequence(),
// closeSequence() and commands().
class TMediaView1 : public QMainWindow, public TChildWindowHost
{
    Q_OBJECT
public:
    // arguments: the files and addresses given on the command line, opened at start.
    TMediaView1(TGlobals& globals, TProgramLocations locations, QStringList arguments,
                QWidget* parent = nullptr);
    ~TMediaView1() override;

    TGlobals& globals() override { return mGlobals; }
    TMainWindowState& state() { return mState; }
    const TFileKinds& fileKinds() const { return mFileKinds; }
    TCommandActions& commands() const { return *mCommands; }
    TFileCommands& fileCommands() const { return *mFileCommands; }
    // The folder search: the find dialog's choice, the walker and its worker thread.
    TFolderSearch& folderSearch() const { return *mSearch; }
    // The dialogs made once at start; each registers itself (RegisterDialogs.cpp).
    TDialogRegistry& dialogs() { return mDialogRegistry; }

    // What child windows ask of the main window.
    void setMainWindowCaption(const QString& caption) override { setWindowTitle(caption); }
    void setLastViewedFile(const QString& file) override { mState.LastViewedFile = file; }
    void setStatusPanelWidths(const QList<int>& widths) override;
    void setStatusText(int panel, const QString& text) override;
    void showHelpPage(const QString& page) override { ShowHelpPage(page); }
    void openFile(const QString& pathOrAddress) override { OpenFile(pathOrAddress); }
    // With the masks of the "All Picture Files" filter row.
    void openThumbnails(const QString& folder) override;
    void showTips() override { ShowTips(); }
    void showAbout() override;
    void toggleHelpTopicFinder() override;
    int selectedFileIndex() const override { return mState.SelectedFileIndex; }
    QStringList selectedListFiles() const override;
    void advanceSelectedFile() override;
    void rememberFetchedAddress() override;
    bool execDialog(DialogId id) override;
    QWidget* sharedDialog(DialogId id) override { return mDialogRegistry.dialog(id); }
    TStepSequence<StartupStep>& startupSequence() { return mStartup; }
    TStepSequence<CloseStep>& closeSequence() { return mClose; }
    // Closes for a signal from outside (a session ending, a kill): like close(), but nothing
    // asks a question nobody is there to answer.
    bool closeFromSignal();

    QMdiArea* mdiArea() const { return mMdiArea; }
    TWindowTabBar* windowTabs() const { return mWindowTabs; }
    TLeftPane* leftPane() const { return mLeftPane; }
    TFolderPane* folderPane() const { return mFolderPane; }
    TFavoritesPane* favoritesPane() const { return mFavorites; }
    THistoryPane* historyPane() const { return mHistory; }
    TOrganizePane* organizePane() const { return mOrganize; }
    TMainStatusBar* statusPanels() const { return mStatusBar; }
    QToolBar* toolBar() const { return mToolBar; }
    QMenu* windowMenu() const { return mWindowMenu; }
    // The printer the print commands use.
    QPrinter& printer() const;

    // The splash window, hidden when the show handler ends.
    void setSplash(QWidget* splash) { mSplash = splash; }

    // Shows a child window in the MDI area with the caption; with a tab icon (which may be an
    // empty icon) it also gets its window tab. The child is deleted when its window closes.
    QMdiSubWindow* addChildWindow(QWidget* child, const QString& caption,
                                  std::optional<QIcon> tabIcon);

    // How each kind of child window is made; every window kind registers itself here.
    TChildWindowFactories& childWindowFactories() { return mChildWindows; }

    // Sets the kind flags from an upper-cased extension and clears CdAudioActive.
    void ClassifyFileName(const QString& extension);
    void SelectFilter(int row);
    // Lists the files of the mask, with the filter box showing the row (which may not be the
    // row of that mask); FilterIndex is left alone.
    void showFilter(int row, const QString& mask);

    // Gives a left pane that was pushed to width 0 its last width back.
    void revealLeftPane();

    // The one road from a path or address to a window: opens a new window of the kind its
    // extension names, with its tab, and records it in today's history. A kind whose window is
    // not registered opens nothing.
    void OpenFile(const QString& pathOrAddress);
    // OpenFile without the history entry (a picture just acquired from a scanner).
    void OpenFileWithoutHistory(const QString& path);
    // Opens an address or document in a new document window, with a tab but no tab icon.
    void OpenDocument(const QString& address);

    // Shows a page of the Help folder in the help browser, once one is installed.
    void ShowHelpPage(const QString& pageName);
    void setHelpBrowserOpener(std::function<void()> opener);
    // Shows or hides the help window's topic panel (ToggleTopicFinder), when the window is open.
    void setHelpTopicFinderToggler(std::function<void()> toggler);
    // Shows the tips window for TipTopic, once one is installed.
    void setTipsWindowOpener(std::function<void()> opener);
    void ShowTips();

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
    void bindWindowCommands();
    QString activeChildCaption() const;
    void defineStartupSteps();
    void defineCloseSteps();
    void FormShow();
    void FirstPaint();
    bool CloseQuery();
    void rememberGeometry();
    void applyTypedMask(const QString& mask);
    // OpenFile for a document window that starts at the home or search page instead.
    enum class History { Record, Skip };
    void openWithStart(const QString& pathOrAddress, TChildWindowRequest::Start start,
                       History history = History::Record);
    void recordHistory(const QString& pathOrAddress, int icon);
    void openHomePage(bool search);
    // A new thumbnail window for the folder and masks, with its tab.
    void openThumbnailWindow(const QString& folder, const QString& masks);
    QString historyPath() const;
    QString dataFilePath(const char* name) const;
    void onLeftPageClicked(TLeftPane::Page page);
    void fillWindowMenu();
    void markActiveChildTagged();
    // Tells the child window that was active that another took over, then the new one that it
    // is active.
    void childActivated(QMdiSubWindow* window);
    // Waits for the organizer writes still queued and reports those that failed.
    void reportOrganizerWriteFailures();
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
    TFolderPane* mFolderPane;
    TFavoritesPane* mFavorites;
    THistoryPane* mHistory;
    TOrganizePane* mOrganize;
    QSplitter* mSplitter = nullptr;
    TMainStatusBar* mStatusBar;
    QToolBar* mToolBar = nullptr;
    QMenu* mWindowMenu = nullptr;
    QList<QAction*> mWindowListActions;
    TMenuMerger* mMenuMerger = nullptr;
    TWindowPlace* mPlace = nullptr;
    TMdiChildStyle* mChildStyle = nullptr;
    mutable std::unique_ptr<QPrinter> mPrinter;
    QPointer<QWidget> mSplash;
    QPointer<QMdiSubWindow> mActiveChild;

    TChildWindowFactories mChildWindows;
    TDialogRegistry mDialogRegistry;
    std::unique_ptr<TUserDialogs> mDialogs;
    std::unique_ptr<TFileCommands> mFileCommands;
    std::unique_ptr<TFolderSearch> mSearch;
    TFindCommands* mFindCommands = nullptr;
    int mLeftPaneWidth;
    std::function<void()> mHelpBrowserOpener;
    std::function<void()> mHelpTopicFinderToggler;
    std::function<void()> mTipsWindowOpener;
    bool mShowHandled = false;
    // Set while closeFromSignal() runs the close.
    bool mClosingFromSignal = false;
    bool mOptionsRead = false;
    TUnreadableDataFiles mUnreadableDataFiles;
    // Why the data files that failed to save at close were not saved, for one message.
    QStringList mUnsavedDataFiles;
};
