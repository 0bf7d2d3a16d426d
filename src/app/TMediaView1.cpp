/*
 * Builds and runs the main window. It sets up the menus, the tool bar, and a splitter that holds a
 * left pane of folder, organizer, favorites and history pages beside an MDI area of child windows.
 * Commands are wired to handlers in three stages: the constructor, the first show, and the help
 * and tips setters. The startup steps run once inside the first show event and read the options,
 * colors, folder list and history into mGlobals and mState; the first paint of the MDI area then
 * ends the starting-up state. Files open through a plan that picks a child window kind and a
 * history entry. Closing asks each child, runs the close steps that write the data files, closes
 * every child, and then reports any organizer save that failed.
 */
#include "app/TMediaView1.h"

#include "app/ColorsFile.h"
#include "app/LastViewedFile.h"
#include "app/LeftoverCleanup.h"
#include "app/MainWindowColors.h"
#include "app/MdiArrange.h"
#include "app/OptionsFile.h"
#include "app/TCommandActions.h"
#include "app/TFindCommands.h"
#include "app/TMainStatusBar.h"
#include "app/TMdiChildStyle.h"
#include "app/TMenuMerger.h"
#include "app/TWindowPlace.h"
#include "app/TWindowTabBar.h"
#include "base/CaseInsensitivePath.h"
#include "base/DataFileReader.h"
#include "base/TMdiChild.h"
#include "browse/FavoritesFolder.h"
#include "browse/HistoryTree.h"
#include "browse/OpenPlan.h"
#include "browse/TFavoritesPane.h"
#include "browse/TFileCommands.h"
#include "browse/TFilterBar.h"
#include "browse/TFolderPane.h"
#include "browse/TGetURL1.h"
#include "browse/THistoryPane.h"
#include "components/Messages.h"
#include "components/TImageList.h"
#include "components/TUserDialogs.h"
#include "find/TFolderSearch.h"
#include "organizer/OrganizerStorage.h"
#include "organizer/TOrganizePane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace
{

// Placement used until Options.INI is read, and kept when it can't be; the splitter's starting
// sizes also come from kDefaultWidth and kLeftPaneWidth.
constexpr int kDefaultLeft = 8;
constexpr int kDefaultTop = 10;
constexpr int kDefaultHeight = 550;
constexpr int kDefaultWidth = 800;
constexpr int kLeftPaneWidth = 300;
// The thumbnail window's tab icon in the main image list.
constexpr int kThumbnailTabIcon = 47;

} // namespace

// Every pane and helper is made here, and panes receive references to mState, mFileKinds and
// *mDialogs. Members are initialised in declaration order, so mDialogs must be declared before
// mFileCommands, which is handed *mDialogs.
TMediaView1::TMediaView1(TGlobals& globals, TProgramLocations locations, QStringList arguments,
                         QWidget* parent)
    : QMainWindow(parent), mGlobals(globals), mLocations(std::move(locations)),
      mArguments(std::move(arguments)), mCommands(new TCommandActions(this)),
      mMdiArea(new QMdiArea), mWindowTabs(new TWindowTabBar(mMdiArea)), mLeftPane(new TLeftPane),
      mFolderPane(new TFolderPane(globals, mState)), mFavorites(new TFavoritesPane),
      mHistory(new THistoryPane(mFileKinds)), mOrganize(new TOrganizePane(globals)),
      mStatusBar(new TMainStatusBar(this)), mDialogs(std::make_unique<TQtUserDialogs>()),
      mFileCommands(std::make_unique<TFileCommands>(globals, mFileKinds, *mDialogs, this)),
      mSearch(std::make_unique<TFolderSearch>(globals)), mLeftPaneWidth(kLeftPaneWidth)
{
    setObjectName(QStringLiteral("MediaView1"));
    setWindowTitle(QStringLiteral("Vantorell Virar Izezar"));
    setWindowIcon(TImageList::programIcon());
    // buildMenus sets mWindowMenu, which TMenuMerger receives below, so it must run first.
    buildMenus();
    buildLayout();
    bindCommands();
    mFindCommands = new TFindCommands(*this, *mSearch);
    // The steps are only stored here: startup runs at the first show and the close steps in
    // closeEvent. That is why mPlace, made after this call, already exists when their lambdas run.
    defineStartupSteps();
    defineCloseSteps();
    mMenuMerger = new TMenuMerger(menuBar(), mMdiArea, mWindowMenu, this);
    mPlace = new TWindowPlace(this);
    // Made after the child windows' area, so that it outlives every child window using it.
    mChildStyle = new TMdiChildStyle;
    mChildStyle->setParent(this);
}

TMediaView1::~TMediaView1()
{
    // The child window area reports activation changes while the frame's destructor hides it,
    // after this part of the window is gone.
    disconnect(mMdiArea, nullptr, this, nullptr);
}

// Adds the six top-level menus in menu-bar order and lets TCommandActions fill each one. Only the
// Window menu is kept, because its list of windows is rebuilt every time it is about to show.
void TMediaView1::buildMenus()
{
    for (const MainMenu which : {MainMenu::File, MainMenu::Edit, MainMenu::View, MainMenu::Window,
                                 MainMenu::Utilities, MainMenu::Help}) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(mainMenuCaption(which)));
        mCommands->fillMenu(menu, which);
        if (which == MainMenu::Window) {
            mWindowMenu = menu;
            mWindowMenu->setObjectName(QStringLiteral("Window1"));
            connect(mWindowMenu, &QMenu::aboutToShow, this, &TMediaView1::fillWindowMenu);
        }
    }
    mToolBar = addToolBar(tr("Tool Bar"));
    mToolBar->setObjectName(QStringLiteral("AdvToolBar1"));
    mToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mToolBar->setIconSize(QSize(20, 20));
    mCommands->fillToolBar(mToolBar);
}

void TMediaView1::buildLayout()
{
    mMdiArea->setObjectName(QStringLiteral("MdiArea"));
    mMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The filter on the viewport lets eventFilter see the area's paints, and the first of them
    // ends the starting-up state.
    mMdiArea->viewport()->installEventFilter(this);

    mSplitter = new QSplitter(Qt::Horizontal);
    mSplitter->setObjectName(QStringLiteral("Splitter1"));
    mSplitter->addWidget(mLeftPane);
    mSplitter->addWidget(mMdiArea);
    mSplitter->setStretchFactor(0, 0);
    mSplitter->setStretchFactor(1, 1);
    // With the defaults this starts at 300 for the pane and 500 for the area; the pane gets no
    // extra width when the window grows (stretch 0).
    mSplitter->setSizes({kLeftPaneWidth, kDefaultWidth - kLeftPaneWidth});
    connect(mSplitter, &QSplitter::splitterMoved, this, [this] {
        // A width of 0 means the pane was dragged shut. Keeping only positive widths lets
        // revealLeftPane reopen the pane at its last open size.
        const int width = mSplitter->sizes().value(0);
        if (width > 0)
            mLeftPaneWidth = width;
    });

    // The window tab bar spans the full width under the tool bar, above the pane and MDI area.
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mWindowTabs);
    layout->addWidget(mSplitter, 1);
    setCentralWidget(central);
    setStatusBar(mStatusBar);

    mLeftPane->setPageContent(TLeftPane::Page::System, mFolderPane);
    // Rows picked in the folder pane or the filter bar go through SelectFilter, and
    // filterMaskChanged carries the resulting mask back to the pane's listing.
    connect(mFolderPane, &TFolderPane::openRequested, this, &TMediaView1::OpenFile);
    connect(mFolderPane, &TFolderPane::filterRowRequested, this, &TMediaView1::SelectFilter);
    connect(this, &TMediaView1::filterMaskChanged, mFolderPane, &TFolderPane::setMask);
    // The filter bar's folder-list button steps the folder pane to its next quick folder and
    // passes along the number of filter rows.
    QPushButton* nextFolder = mLeftPane->filterBar()->folderListButton();
    nextFolder->setEnabled(true);
    connect(nextFolder, &QPushButton::clicked, this,
            [this] { mFolderPane->nextQuickFolder(mFileKinds.filterCount()); });

    mLeftPane->setPageContent(TLeftPane::Page::Organize, mOrganize);
    connect(mOrganize, &TOrganizePane::openRequested, this, &TMediaView1::OpenFile);
    mLeftPane->setPageContent(TLeftPane::Page::Favorites, mFavorites);
    mLeftPane->setPageContent(TLeftPane::Page::History, mHistory);
    connect(mHistory, &THistoryPane::openRequested, this, &TMediaView1::OpenFile);
    connect(mFavorites, &TFavoritesPane::documentRequested, this, &TMediaView1::OpenDocument);
    // Home and Search both reach openHomePage and differ only in the start mode they pass.
    connect(mFavorites, &TFavoritesPane::homeRequested, this, [this] { openHomePage(false); });
    connect(mFavorites, &TFavoritesPane::searchRequested, this, [this] { openHomePage(true); });

    TFilterBar* filters = mLeftPane->filterBar();
    connect(filters, &TFilterBar::rowChosen, this, &TMediaView1::SelectFilter);
    connect(filters, &TFilterBar::maskTyped, this, &TMediaView1::applyTypedMask);
    connect(mLeftPane, &TLeftPane::pageClicked, this, &TMediaView1::onLeftPageClicked);
    // A tab click only sets ActiveChildTagged, through markActiveChildTagged.
    connect(mWindowTabs, &TWindowTabBar::tabClicked, this, &TMediaView1::markActiveChildTagged);
    connect(mMdiArea, &QMdiArea::subWindowActivated, this, &TMediaView1::childActivated);
}

// Tells the previous child it has lost activation and the new one that it has gained it. Only
// children whose widget is a TMdiChild hear either call.
void TMediaView1::childActivated(QMdiSubWindow* window)
{
    // The area reports no window while the program is in the background: the last active child
    // stays the one to be told when another takes over.
    if (!window)
        return;
    // A window that is closing has its contents closed (hidden) already when the next one takes
    // over.
    QWidget* previousWidget = mActiveChild ? mActiveChild->widget() : nullptr;
    // Example: activating A and then B deactivates A and activates B. If B is reported again, B
    // gets activated once more and is not deactivated first.
    if (mActiveChild != window && previousWidget && !previousWidget->isHidden()) {
        if (auto* previous = dynamic_cast<TMdiChild*>(previousWidget))
            previous->deactivated();
    }
    mActiveChild = window;
    if (auto* child = dynamic_cast<TMdiChild*>(window->widget()))
        child->activated();
}

// Binds the commands that are always present. Commands that depend on registered window kinds are
// bound at the first show, and the help and tips commands are bound when their openers are set.
void TMediaView1::bindCommands()
{
    TCommandActions& c = *mCommands;
    c.setHandler(Command::SetupPrinter, [this] {
        // printer() makes the shared QPrinter on first use, so the settings chosen here stay for
        // later printing.
        QPrintDialog dialog(&printer(), this);
        dialog.setWindowTitle(tr("Setup Printer"));
        dialog.exec();
    });
    c.setHandler(Command::Exit, [this] { close(); });
    c.setHandler(Command::Cut, [this] { editFocusWidget("cut"); });
    c.setHandler(Command::Copy, [this] { editFocusWidget("copy"); });
    c.setHandler(Command::Paste, [this] { editFocusWidget("paste"); });
    c.setHandler(Command::Cascade, [this] { cascadeSubWindows(mMdiArea); });
    // The orientations are swapped on purpose: the horizontal tiling command passes Qt::Vertical
    // and the vertical one passes Qt::Horizontal.
    c.setHandler(Command::TileHorizontally, [this] { tileSubWindows(mMdiArea, Qt::Vertical); });
    c.setHandler(Command::TileVertically, [this] { tileSubWindows(mMdiArea, Qt::Horizontal); });
    c.setHandler(Command::MinimizeAll, [this] { minimizeAllSubWindows(mMdiArea); });
    c.setHandler(Command::ArrangeAll, [this] { arrangeMinimizedSubWindows(mMdiArea); });
    c.setHandler(Command::CloseChild, [this] {
        if (QMdiSubWindow* window = mMdiArea->currentSubWindow())
            window->close();
    });
    c.setHandler(Command::CascadeButton, [this] { cascadeSubWindows(mMdiArea); });
    // The tool bar's tile button tiles in a grid, unlike the two tiling menu commands.
    c.setHandler(Command::TileButton, [this] { tileSubWindowsInGrid(mMdiArea); });
    // The name passed on is the active child's caption; it is empty when no child is current.
    c.setHandler(Command::SaveFileAs, [this] { mFileCommands->SaveFileAs(activeChildCaption()); });
    c.setHandler(Command::RenameFile, [this] { mFileCommands->RenameFile(mFolderPane->folder()); });
    c.setHandler(Command::DeleteFile, [this] { mFolderPane->deleteSelected(); });
    c.setHandler(Command::CreateNewFolder, [this] { mFolderPane->createNewFolder(); });
}

// Called once from FormShow, before the startup steps. If a kind is not registered, its command
// keeps no handler.
void TMediaView1::bindWindowCommands()
{
    // Commands that open a kind of window work once that kind is registered.
    const bool documents = mChildWindows.has(ChildKind::Document);
    if (documents) {
        mCommands->setHandler(Command::Internet, [this] {
            mLeftPane->showPage(TLeftPane::Page::Favorites);
            openWithStart(mGlobals.StartWebAddress, TChildWindowRequest::Start::HomePage);
        });
    }
    if (mChildWindows.has(ChildKind::Thumbnails)) {
        mCommands->setHandler(Command::ThumbNails, [this] {
            // A typed mask is no row of the table: the sheet then takes every file.
            const int row = mState.FilterIndex < 0 ? -1 : mLeftPane->filterBar()->shownRow();
            // Folder and mask are kept in the globals as well as passed to the new window.
            mGlobals.ThumbMask = mFileKinds.filterMask(row);
            mGlobals.ThumbFolder = mFolderPane->folder();
            openThumbnailWindow(mGlobals.ThumbFolder, mGlobals.ThumbMask);
        });
    }
    // The buttons are found by object name: if either one is renamed, it is skipped and keeps its
    // enabled state.
    for (const char* button : {"THomeBtn", "TSearchBtn"}) {
        if (auto* widget = mFavorites->findChild<QWidget*>(QLatin1String(button)))
            widget->setEnabled(documents);
    }
}

void TMediaView1::openHomePage(bool search)
{
    mLeftPane->showPage(TLeftPane::Page::Favorites);
    // Both modes open the same fixed home address.
    openWithStart(QString::fromLatin1(kHomePageAddress),
                  search ? TChildWindowRequest::Start::SearchPage
                         : TChildWindowRequest::Start::HomePage);
}

void TMediaView1::openThumbnails(const QString& folder)
{
    // Always uses the Pictures row, whatever filter the folder pane shows.
    openThumbnailWindow(folder, mFileKinds.filterMask(FilterRow::Pictures));
}

void TMediaView1::openThumbnailWindow(const QString& folder, const QString& masks)
{
    TChildWindowRequest request;
    request.file = folder;
    request.masks = masks;
    // When create returns null, no window is added; the window's caption is the folder.
    if (QWidget* child = mChildWindows.create(ChildKind::Thumbnails, request))
        addChildWindow(child, folder, TImageList::mainImage(kThumbnailTabIcon));
}

QString TMediaView1::activeChildCaption() const
{
    const QMdiSubWindow* window = mMdiArea->currentSubWindow();
    // Empty when no child is current or the sub window holds no widget.
    return window && window->widget() ? window->widget()->windowTitle() : QString();
}

void TMediaView1::editFocusWidget(const char* slot)
{
    // Cut, Copy and Paste act on the text field that has the focus, if it offers them.
    if (QWidget* focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}

// Each lambda is stored under its StartupStep key, and mStartup.run executes them. The steps read
// what earlier ones set: ApplyFilterAndFolder needs the tables from BuildTablesAndDefaults and the
// stored index from ReadOptions, and ApplyStoredGeometry needs mOptionsRead.
void TMediaView1::defineStartupSteps()
{
    TStepSequence<StartupStep>& s = mStartup;
    // Stays true until the first paint of the MDI area, when FirstPaint clears it.
    s.setStep(StartupStep::MarkStartingUp, [this] { mState.StartingUp = true; });
    s.setStep(StartupStep::SetTitles, [this] {
        mState.TitleText = QStringLiteral(" Vantorell Virar Izezar 4.1 ");
        mGlobals.ProgramTitle = QStringLiteral("Vantorell Virar Izezar 4.1");
    });
    s.setStep(StartupStep::SetProgramFolder, [this] {
        mGlobals.ProgramFolder = mLocations.programFolder;
        mGlobals.ResourceFolder = mLocations.resourceFolder;
        removeLeftoversInBackground(mGlobals.ProgramFolder);
    });
    s.setStep(StartupStep::BuildTablesAndDefaults, [this] {
        // The tables must exist before any caption or mask is asked for, here and in every later
        // filterMask call.
        mFileKinds.BuildFileKindTables();
        QStringList captions;
        for (int row = 0; row < mFileKinds.filterCount(); ++row)
            captions << mFileKinds.filterCaption(row);
        mLeftPane->filterBar()->setCaptions(captions);
        // These are defaults that LoadOptions may overwrite. LastFilterIndex starts at the last
        // row, so a table of 12 rows gives 11.
        mState.FilterIndex = 0;
        mGlobals.LastFilterIndex = mFileKinds.filterCount() - 1;
        mState.SearchPattern = QStringLiteral("*.JPG");
        mGlobals.MediaVolume = -600;
        SetDefaultColors(mGlobals);
        SetDefaultOptions(mGlobals);
    });
    s.setStep(StartupStep::PlaceDefaultGeometry, [this] {
        mState.WindowLeft = kDefaultLeft;
        mState.WindowTop = kDefaultTop;
        mState.WindowHeight = kDefaultHeight;
        mState.WindowWidth = kDefaultWidth;
        mPlace->place(QPoint(kDefaultLeft, kDefaultTop), QSize(kDefaultWidth, kDefaultHeight));
    });
    s.setStep(StartupStep::ReadOptions, [this] {
        const QString path = dataFilePath("Options.INI");
        DataFileError error;
        // Only a non-empty result counts as read. Otherwise ApplyStoredGeometry leaves the default
        // placement.
        mOptionsRead = !LoadOptions(path, mGlobals, mState, &error).isEmpty();
        // The same collection later decides, through mayWrite, whether the close steps write this
        // path.
        mUnreadableDataFiles.note(path, error);
    });
    s.setStep(StartupStep::ApplyFilterAndFolder, [this] {
        // A stored row outside the table selects no item and lists every file.
        mState.CurrentMask = mFileKinds.filterMask(mState.FilterIndex);
        mLeftPane->filterBar()->showRow(mState.FilterIndex);
        mFolderPane->setMask(mState.CurrentMask);
        // If setFolder refuses the stored folder, the listing falls back to the user's home
        // folder.
        if (!mFolderPane->setFolder(mState.LastFolder))
            mFolderPane->setFolder(QDir::homePath());
    });
    s.setStep(StartupStep::ReadColorsAndFolderList, [this] {
        DataFileError error;
        const QString colors = dataFilePath("Colors.Ini");
        LoadColors(colors, mGlobals, &error);
        mUnreadableDataFiles.note(colors, error);
        // Applies whatever mGlobals now holds, whether loaded values or the defaults set earlier.
        ApplyColors();
        const QString folders = dataFilePath("FldrList.Ini");
        mFolderPane->quickFolders().LoadFolderList(folders, &error);
        mUnreadableDataFiles.note(folders, error);
    });
    s.setStep(StartupStep::ApplyStoredGeometry, [this] {
        // Without a read options file the default placement from PlaceDefaultGeometry stays.
        if (!mOptionsRead)
            return;
        // Only left and top are clamped, so a stored -20, 15 becomes 0, 15; width and height are
        // used as stored.
        mState.WindowLeft = std::max(0, mState.WindowLeft);
        mState.WindowTop = std::max(0, mState.WindowTop);
        mPlace->place(QPoint(mState.WindowLeft, mState.WindowTop),
                      QSize(mState.WindowWidth, mState.WindowHeight));
    });
    s.setStep(StartupStep::CreateSubFolders, [this] {
        QStringList failed = createDataSubFolders(mGlobals.ProgramFolder);
        QString favoritesError;
        // The favorites root is set even when preparing it failed; the failure is then listed with
        // the folders that couldn't be created.
        const QString favorites = prepareFavoritesFolder(mGlobals.ProgramFolder,
                                                         mGlobals.ResourceFolder, &favoritesError);
        if (!favoritesError.isEmpty())
            failed << favoritesError;
        mFavorites->setRootFolder(favorites);
        if (!failed.isEmpty())
            showInformation(
                this,
                tr("These folders could not be created:\n%1").arg(failed.join(QLatin1Char('\n'))));
    });
    s.setStep(StartupStep::SizeStatusPanels, [this] {
        // Panel 4 is the clock panel; panels 0 to 2 keep their widths until a child sets them
        // through setStatusPanelWidths.
        mStatusBar->setPanelWidth(3, 250);
        mStatusBar->setPanelWidth(4, 150);
    });
    s.setStep(StartupStep::ResetHandOverFields, [this] {
        // These flags and FavoritesRoot start every session false and empty.
        TGlobals& g = mGlobals;
        g.PlayListPanelRight = false;
        g.FetchWindowOpen = g.FetchingPicture = false;
        g.Closing = g.OrganizerChanged = g.ActiveChildTagged = false;
        g.FavoritesRoot.clear();
    });
    s.setStep(StartupStep::LoadOrganizer, [this] { mOrganize->rebuild(); });
    s.setStep(StartupStep::LoadHistory, [this] {
        DataFileError error;
        mHistory->LoadHistory(historyPath(), &error);
        mUnreadableDataFiles.note(historyPath(), error);
        // Today's node is added before its index is stored, so TodayNodeIndex points at it.
        mHistory->AddTodayHistoryNode(historyDateText(QDate::currentDate()));
        mState.TodayNodeIndex = mHistory->todayNodeIndex();
        // The history is the last data file read at start: one message names every file that
        // could not be read.
        if (!mUnreadableDataFiles.isEmpty())
            showInformation(this, mUnreadableDataFiles.message());
    });
    s.setStep(StartupStep::ReopenLastViewedFile, [this] {
        mState.LastViewedFile =
            resolveLastViewedFile(mState.LastViewedFile, mGlobals.ResourceFolder);
        // The last viewed file is reopened only when no file came on the command line, and a blank
        // or whitespace-only name opens nothing.
        if (!mState.LastViewedFile.trimmed().isEmpty() && mArguments.isEmpty()) {
            OpenFile(mState.LastViewedFile);
            mGlobals.PrintFile = mState.LastViewedFile;
        }
    });
    s.setStep(StartupStep::SetCurrentFile,
              [this] { mGlobals.CurrentFile = mState.LastViewedFile; });
    s.setStep(StartupStep::OpenCommandLineFiles, [this] {
        // Each argument goes through OpenFile and so is recorded in the history.
        for (const QString& argument : std::as_const(mArguments))
            OpenFile(argument);
    });
    s.setStep(StartupStep::HideSplash, [this] {
        // mSplash may be null, in which case there is nothing to hide.
        if (mSplash)
            mSplash->hide();
    });
}

// Stores the close steps under their CloseStep keys. Each save error is collected in
// mUnsavedDataFiles and reported once, at the end.
void TMediaView1::defineCloseSteps()
{
    mClose.setStep(CloseStep::StoreLastFolder,
                   [this] { mState.LastFolder = mFolderPane->folder(); });
    // Must come before WriteOptions, which writes the geometry taken here.
    mClose.setStep(CloseStep::StoreGeometry, [this] { rememberGeometry(); });
    mClose.setStep(CloseStep::WriteOptions, [this] {
        const QString path = dataFilePath("Options.INI");
        QString error;
        // A path that mayWrite refuses is neither written nor reported.
        if (mUnreadableDataFiles.mayWrite(path) && !SaveOptions(path, mGlobals, mState, &error))
            mUnsavedDataFiles << error;
    });
    mClose.setStep(CloseStep::CloseCdPlayer, [this] {
        // Only needed when the last opening was CD audio; each TMdiChild is then told to close it.
        if (!mGlobals.CdAudioActive)
            return;
        for (QMdiSubWindow* window : mMdiArea->subWindowList()) {
            if (auto* child = dynamic_cast<TMdiChild*>(window->widget()))
                child->closeCdAudio();
        }
    });
    mClose.setStep(CloseStep::OfferHistoryDelete, [this] {
        // Asks only when the history holds more than 1100 nodes: 1101 asks, 1100 does not. It
        // never asks during a close from a signal.
        constexpr int kHistoryNodesToAskAbout = 1100;
        if (!mClosingFromSignal && mHistory->nodeCount() > kHistoryNodesToAskAbout &&
            mDialogs->askYesNo(this, QStringLiteral("More than 1,000 History Log Entries - Do "
                                                    "you want to Delete the History ?")))
            mHistory->clearHistory();
    });
    mClose.setStep(CloseStep::WriteHistory, [this] {
        QString error;
        if (mUnreadableDataFiles.mayWrite(historyPath()) &&
            !mHistory->SaveHistory(historyPath(), &error))
            mUnsavedDataFiles << error;
    });
    mClose.setStep(CloseStep::ReportUnsavedFiles, [this] {
        if (mUnsavedDataFiles.isEmpty())
            return;
        const QString message =
            tr("These files could not be saved; each keeps what it held before:\n\n%1")
                .arg(mUnsavedDataFiles.join(QLatin1Char('\n')));
        // Cleared once it has been read, so a later run of the steps starts with an empty list.
        mUnsavedDataFiles.clear();
        // A close started by a signal has nobody to read a message box.
        if (mClosingFromSignal)
            qWarning().noquote() << message;
        else
            showInformation(this, message);
    });
}

QString TMediaView1::dataFilePath(const char* name) const
{
    // Data files sit directly in the program folder: a folder P gives P/Options.INI. The name is
    // read as Latin-1.
    return mGlobals.ProgramFolder + QLatin1Char('/') + QLatin1String(name);
}

QString TMediaView1::historyPath() const
{
    return dataFilePath("History.Ini");
}

void TMediaView1::rememberGeometry()
{
    // Left and top of the outer frame, height and width of the inside; a maximised or minimised
    // window keeps the place it will return to.
    const QRect place = mPlace->normalPlace();
    mState.WindowLeft = place.x();
    mState.WindowTop = place.y();
    mState.WindowHeight = place.height();
    mState.WindowWidth = place.width();
}

void TMediaView1::showEvent(QShowEvent* event)
{
    // FormShow runs only on the first show, not on later ones after a hide or minimise. The flag
    // is set before the call, so a show caused inside FormShow doesn't run it again.
    if (!mShowHandled) {
        mShowHandled = true;
        FormShow();
    }
    QMainWindow::showEvent(event);
}

void TMediaView1::FormShow()
{
    bindWindowCommands();
    // The startup runs synchronously inside the first show event, before QMainWindow::showEvent,
    // so its message boxes appear at that point.
    mStartup.run();
    mFindCommands->showIdlePicture();
}

bool TMediaView1::eventFilter(QObject* watched, QEvent* event)
{
    // Events are only observed and always passed on. Because FirstPaint clears StartingUp, it runs
    // at most once per start.
    if (watched == mMdiArea->viewport() && event->type() == QEvent::Paint && mState.StartingUp)
        FirstPaint();
    return QMainWindow::eventFilter(watched, event);
}

void TMediaView1::FirstPaint()
{
    // The Favorites page remembers where its list stood when the program came up.
    mGlobals.FavoritesRoot = mFavorites->currentFolder();
    // Clearing this stops eventFilter from calling FirstPaint again, so FavoritesRoot keeps the
    // folder it had at the first paint.
    mState.StartingUp = false;
}

// The first child that refuses ends the loop and cancels the whole close; children after it are
// not asked. Closing is set only when all of them agree.
bool TMediaView1::CloseQuery()
{
    for (QMdiSubWindow* window : mMdiArea->subWindowList()) {
        auto* child = dynamic_cast<TMdiChild*>(window->widget());
        if (child && !child->closeQuery())
            return false;
    }
    mGlobals.Closing = true;
    return true;
}

// The flag is held only while close() runs closeEvent, and with it every close step,
// synchronously. Steps read it to log warnings instead of showing dialogs and to skip the history
// question.
bool TMediaView1::closeFromSignal()
{
    mClosingFromSignal = true;
    const bool closed = close();
    mClosingFromSignal = false;
    return closed;
}

void TMediaView1::closeEvent(QCloseEvent* event)
{
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    // The steps run before the children are closed, so CloseCdPlayer still finds them.
    mClose.run();
    event->accept();
    // Child windows go with the frame; their own close handlers see Closing set.
    mMdiArea->closeAllSubWindows();
    reportOrganizerWriteFailures();
}

void TMediaView1::reportOrganizerWriteFailures()
{
    // The album and play list panels of the windows just closed queued their last saves.
    waitForOrganizerWrites();
    // The failures are taken only after waiting, so writes still queued are counted as well.
    const QStringList failures = takeOrganizerWriteFailures();
    if (failures.isEmpty())
        return;
    const QString message =
        tr("The organizer could not be saved:\n%1").arg(failures.join(QLatin1Char('\n')));
    if (mClosingFromSignal)
        qWarning().noquote() << message;
    else
        showInformation(this, message);
}

QMdiSubWindow* TMediaView1::addChildWindow(QWidget* child, const QString& caption,
                                           std::optional<QIcon> tabIcon)
{
    // The child and its frame both delete themselves on close, so the returned pointer is valid
    // only while the window is open.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(caption);
    QMdiSubWindow* window = mMdiArea->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Every frame uses the shared child style in place of the application style; the style must
    // outlive the frame.
    window->setStyle(mChildStyle);
    // Only a missing icon leaves a window without a tab; an empty QIcon, as OpenDocument passes,
    // still adds one.
    if (tabIcon)
        mWindowTabs->addWindowTab(window, *tabIcon);
    // A new window takes two thirds of the area, so that its contents can be seen at once.
    const QSize area = mMdiArea->viewport()->size();
    // A 900 x 600 viewport gives 600 x 400, and a 300 x 300 viewport gives 320 x 240 through the
    // minimums.
    window->resize(std::max(320, area.width() * 2 / 3), std::max(240, area.height() * 2 / 3));
    window->show();
    return window;
}

void TMediaView1::ClassifyFileName(const QString& extension)
{
    // Cleared before classifying, so the flag never survives into a new classification.
    mGlobals.CdAudioActive = false;
    mFileKinds.ClassifyFileName(extension);
}

void TMediaView1::SelectFilter(int row)
{
    mState.FilterIndex = row;
    // Stores the row, then shows its mask; filterMaskChanged reaches the folder pane's setMask.
    showFilter(row, mFileKinds.filterMask(row));
}

void TMediaView1::showFilter(int row, const QString& mask)
{
    mState.CurrentMask = mask;
    mLeftPane->filterBar()->showRow(row);
    emit filterMaskChanged(mState.CurrentMask);
}

void TMediaView1::revealLeftPane()
{
    QList<int> sizes = mSplitter->sizes();
    // Does nothing unless the pane has been dragged shut to width 0.
    if (sizes.size() < 2 || sizes[0] > 0)
        return;
    // Example: sizes 0 and 1000 with a last width of 300 become 300 and 700, while a total of 200
    // gives 300 and 0.
    const int total = sizes[0] + sizes[1];
    sizes[0] = mLeftPaneWidth;
    sizes[1] = std::max(0, total - mLeftPaneWidth);
    mSplitter->setSizes(sizes);
}

void TMediaView1::applyTypedMask(const QString& mask)
{
    mState.CurrentMask = mask;
    // -1 marks a typed mask, which the ThumbNails command turns into row -1. The bar's shown row
    // is left as it was.
    mState.FilterIndex = -1;
    emit filterMaskChanged(mState.CurrentMask);
}

void TMediaView1::OpenFile(const QString& pathOrAddress)
{
    openWithStart(pathOrAddress, TChildWindowRequest::Start::File);
}

void TMediaView1::OpenFileWithoutHistory(const QString& path)
{
    // Same as OpenFile, but the opening is not added to the history.
    openWithStart(path, TChildWindowRequest::Start::File, History::Skip);
}

void TMediaView1::openWithStart(const QString& pathOrAddress, TChildWindowRequest::Start start,
                                History history)
{
    // Cleared first, so the flag is true only when this plan opens a CD audio window.
    mGlobals.CdAudioActive = false;
    // The fetch window's mark holds for the one opening it asked for.
    const bool fromInternet = std::exchange(mGlobals.FetchingPicture, false);
    const std::optional<TOpenPlan> plan = planOpenFile(pathOrAddress, mFileKinds);
    // Without a plan nothing opens and nothing enters the history.
    if (!plan)
        return;
    // A plan without a window kind still records history when history is asked for.
    if (plan->window) {
        mGlobals.CurrentFile = pathOrAddress;
        mGlobals.CdAudioActive = plan->cdAudio;
        TChildWindowRequest request;
        request.file = pathOrAddress;
        request.webDocument = mFileKinds.IsWebDocument;
        request.cdAudio = plan->cdAudio;
        request.fromInternet = fromInternet;
        request.start = start;
        QWidget* child = mChildWindows.create(*plan->window, request);
        // When the factory yields no child, the opening is not recorded either.
        if (!child)
            return;
        addChildWindow(child, pathOrAddress, TImageList::mainImage(plan->tabIcon));
    }
    if (history == History::Record)
        recordHistory(pathOrAddress, plan->historyIcon);
}

void TMediaView1::OpenDocument(const QString& address)
{
    // Opens without a plan and without a history entry; the tab gets an empty icon.
    mFileKinds.IsWebDocument = true;
    mGlobals.CurrentFile = address;
    TChildWindowRequest request;
    request.file = address;
    request.webDocument = true;
    if (QWidget* child = mChildWindows.create(ChildKind::Document, request))
        addChildWindow(child, address, QIcon());
}

void TMediaView1::recordHistory(const QString& pathOrAddress, int icon)
{
    mHistory->recordOpening(historyEntryText(pathOrAddress), icon,
                            historyDateText(QDate::currentDate()));
    // Refreshed after recording, in case the recording changed today's node.
    mState.TodayNodeIndex = mHistory->todayNodeIndex();
}

void TMediaView1::ShowHelpPage(const QString& pageName)
{
    // The page name is matched case-insensitively in the resources' Help folder. Until an opener
    // is set, only the path is stored.
    mGlobals.HelpPagePath =
        resolveCaseInsensitive(mGlobals.ResourceFolder + QLatin1String("/Help"), pageName);
    if (mHelpBrowserOpener)
        mHelpBrowserOpener();
}

void TMediaView1::setHelpBrowserOpener(std::function<void()> opener)
{
    // The help commands get their handler only here, so they do nothing before an opener is set.
    // Setting a new opener replaces the one the handlers call.
    mHelpBrowserOpener = std::move(opener);
    const auto showIndex = [this] {
        mGlobals.TipTopic = 78;
        // With start-up tips on, the tips open before the help index.
        if (mGlobals.ShowStartUpTips)
            ShowTips();
        ShowHelpPage(QStringLiteral("Index.htm"));
    };
    mCommands->setHandler(Command::HelpButton, showIndex);
    mCommands->setHandler(Command::HelpTableOfContents, showIndex);
}

void TMediaView1::setHelpTopicFinderToggler(std::function<void()> toggler)
{
    mHelpTopicFinderToggler = std::move(toggler);
}

void TMediaView1::toggleHelpTopicFinder()
{
    if (mHelpTopicFinderToggler)
        mHelpTopicFinderToggler();
}

void TMediaView1::setTipsWindowOpener(std::function<void()> opener)
{
    mTipsWindowOpener = std::move(opener);
    // The two tips commands differ only in the TipTopic they set before ShowTips.
    mCommands->setHandler(Command::ViewQuickTips, [this] {
        mGlobals.TipTopic = 88;
        ShowTips();
    });
    mCommands->setHandler(Command::ViewStartUpTips, [this] {
        mGlobals.TipTopic = 78;
        ShowTips();
    });
}

void TMediaView1::showAbout()
{
    // Runs through the command's handler, exactly as the menu entry does.
    mCommands->run(Command::About);
}

void TMediaView1::ShowTips()
{
    if (mTipsWindowOpener)
        mTipsWindowOpener();
}

void TMediaView1::onLeftPageClicked(TLeftPane::Page page)
{
    // Only the Organize and Favorites pages set a tip topic and may show tips; any other page
    // returns at once.
    if (page == TLeftPane::Page::Organize) {
        // Once any window saved its part of the organizer, every click reads the store anew.
        if (mGlobals.OrganizerChanged)
            mOrganize->rebuild();
        mGlobals.TipTopic = 79;
    } else if (page == TLeftPane::Page::Favorites) {
        mGlobals.TipTopic = 73;
    } else {
        return;
    }
    if (mGlobals.ShowStartUpTips)
        ShowTips();
}

void TMediaView1::markActiveChildTagged()
{
    QMdiSubWindow* window = mMdiArea->currentSubWindow();
    const auto* child = window ? dynamic_cast<const TMdiChild*>(window->widget()) : nullptr;
    // Only sets the flag; within this file only the startup reset clears it.
    if (child && child->tag() == 1)
        mGlobals.ActiveChildTagged = true;
}

// Rebuilt each time the menu is about to show. Last time's actions are removed and deleted, then a
// separator and one checkable entry per child follow in creation order.
void TMediaView1::fillWindowMenu()
{
    markActiveChildTagged();
    for (QAction* action : std::as_const(mWindowListActions)) {
        mWindowMenu->removeAction(action);
        delete action;
    }
    mWindowListActions.clear();
    const QList<QMdiSubWindow*> windows = mMdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // The separator is tracked with the entries so that the next rebuild removes it too.
    mWindowListActions << mWindowMenu->addSeparator();
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        // Only the first nine entries get an &1 to &9 accelerator; the tenth window is listed by
        // its title alone.
        const QString prefix = number <= 9 ? QStringLiteral("&%1 ").arg(number) : QString();
        QAction* action = mWindowMenu->addAction(prefix + window->windowTitle());
        action->setCheckable(true);
        action->setChecked(window == mMdiArea->currentSubWindow());
        connect(action, &QAction::triggered, this,
                [this, window] { showSubWindow(mMdiArea, window); });
        mWindowListActions << action;
        ++number;
    }
}

void TMediaView1::setStatusPanelWidths(const QList<int>& widths)
{
    // Widths apply from panel 0 upward, one per list entry.
    for (int i = 0; i < widths.size(); ++i)
        mStatusBar->setPanelWidth(i, widths[i]);
}

void TMediaView1::setStatusText(int panel, const QString& text)
{
    mStatusBar->setPanelText(panel, text);
}

QStringList TMediaView1::selectedListFiles() const
{
    // Only the System page's file list yields files; on any other page the result is empty.
    if (mLeftPane->tabs()->currentIndex() != int(TLeftPane::Page::System))
        return {};
    return mFolderPane->selectedFilePaths();
}

void TMediaView1::advanceSelectedFile()
{
    mFolderPane->advanceSelection();
}

void TMediaView1::rememberFetchedAddress()
{
    // Acts only while the fetch window is marked open and the registry holds a TGetURL1.
    if (!mGlobals.FetchWindowOpen)
        return;
    auto* fetch = qobject_cast<TGetURL1*>(mDialogRegistry.dialog(DialogId::InternetFetch));
    if (!fetch)
        return;
    // A blank field names no address to keep.
    const QString address = fetch->enteredAddress();
    // An address the list already holds is not added again.
    if (!address.trimmed().isEmpty() && !fetch->ContainsUrl(address))
        fetch->appendUrl(address);
}

bool TMediaView1::execDialog(DialogId id)
{
    // Returns false when the registry has no QDialog for the id. Otherwise the dialog runs
    // modally, and the result is true whether it was accepted or not.
    auto* dialog = qobject_cast<QDialog*>(mDialogRegistry.dialog(id));
    if (!dialog)
        return false;
    dialog->exec();
    return true;
}

QPrinter& TMediaView1::printer() const
{
    // Made when first asked for: finding the printers takes a while.
    if (!mPrinter)
        mPrinter = std::make_unique<QPrinter>();
    // The same printer is returned on every call, so settings chosen in Setup Printer carry over.
    return *mPrinter;
}

void TMediaView1::ApplyColors()
{
    applyMainWindowColors(*this, mGlobals);
}
