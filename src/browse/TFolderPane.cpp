/*
 * Builds and runs the folder browser: a combo box and a folders-only tree over one file system
 * model, and a file list made of a details view and an icon view, stacked, over a mask filter on a
 * second model. setFolder is where the shown folder changes; the combo, tree, Up, history, quick
 * folders, opening a folder and leaving a removed folder all go through it, and it moves the other
 * controls, records history and emits folderChanged. Both list views share one selection model,
 * copied into the main window state on change. Menu actions and list keys reach the same commands.
 */
#include "browse/TFolderPane.h"

#include "base/TGlobals.h"
#include "browse/FileClipboard.h"
#include "browse/FolderNames.h"
#include "browse/TFileIconProvider.h"
#include "browse/TFileListMenu.h"
#include "browse/TFolderCombo.h"
#include "browse/TMaskFilterModel.h"
#include "browse/TPasteRunner.h"
#include "components/Messages.h"
#include "components/TColorRule.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// Column widths of the report view, set once: measuring a hundred thousand names would stall.
constexpr int kNameWidth = 200;
constexpr int kSizeWidth = 80;
constexpr int kTypeWidth = 90;
constexpr int kDateWidth = 130;
// Starting height of the tree; the lower part starts at twice this, 180 and 360 pixels, the same
// 1:2 split as the stretch factors.
constexpr int kTreeHeight = 180;
// Items laid out per step in the icon views, so that a long folder never blocks the window.
constexpr int kLayoutBatch = 2000;
// Names a confirmation lists before it only counts the rest.
constexpr int kNamesInQuestion = 10;

// True when the focus widget is the widget itself or any widget inside it; false when nothing in
// the application has the focus.
bool hasFocusWithin(const QWidget* widget)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

// Lists at most kNamesInQuestion file names: with 13 paths the first 10 names are joined by commas
// and " and 3 more" is added; with 10 or fewer no count is added. first() needs a count no larger
// than the list, hence the min.
QString namesForQuestion(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths.first(std::min<qsizetype>(paths.size(), kNamesInQuestion)))
        names.append(QFileInfo(path).fileName());
    QString text = names.join(QStringLiteral(", "));
    if (paths.size() > kNamesInQuestion)
        text += QStringLiteral(" and %1 more").arg(paths.size() - kNamesInQuestion);
    return text;
}

// An invalid time gives an empty string, so a missing date prints as an empty field; otherwise the
// locale's short date and long time with a space between.
QString dateText(const QDateTime& time)
{
    const QLocale locale = QLocale::system();
    return time.isValid() ? locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                locale.toString(time.time(), QLocale::LongFormat)
                          : QString();
}

} // namespace

TFolderPane::TFolderPane(TGlobals& globals, TMainWindowState& state, QWidget* parent)
    : QWidget(parent), mGlobals(globals), mState(state),
      mIconProvider(std::make_unique<TFileIconProvider>()),
      mFileSystem(std::make_unique<QFileSystemModel>()),
      mModel(std::make_unique<TMaskFilterModel>(mFileSystem.get())),
      mFolders(std::make_unique<QFileSystemModel>())
{
    setObjectName(QStringLiteral("FolderPane"));

    mFileSystem->setIconProvider(mIconProvider.get());
    // The list model reads hidden and system entries as well and drops . and .., leaving it to the
    // mask filter which files remain.
    mFileSystem->setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden |
                           QDir::System);
    // Renames are made in place through the model.
    mFileSystem->setReadOnly(false);

    mFolders->setIconProvider(mIconProvider.get());
    mFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The tree's own current folder must not follow a folder that vanishes from under it; the
    // flag is set before the tree's selection model hears of the removal.
    connect(mFolders.get(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this] { mFoldersRemoving = true; });
    connect(mFolders.get(), &QAbstractItemModel::rowsRemoved, this,
            [this] { mFoldersRemoving = false; });
    // Rooted at the file system root, so the tree and the combo's completion can reach any folder.
    mFolders->setRootPath(QDir::rootPath());

    mCombo = new TFolderCombo(this);
    mCombo->setCompletionModel(mFolders.get());
    connect(mCombo, &TFolderCombo::folderPicked, this, &TFolderPane::setFolder);
    // A typed folder is resolved against the shown one. When nothing resolves, the combo is
    // quietly reset to the shown folder; when a path resolves but setFolder rejects it, the combo
    // is reset and the typed text is reported.
    connect(mCombo, &TFolderCombo::folderTyped, this, [this](const QString& text) {
        const QString typed = resolveTypedFolder(text, mFolder);
        if (typed.isEmpty() || !setFolder(typed)) {
            mCombo->showFolder(mFolder, mIconProvider->icon(QAbstractFileIconProvider::Folder));
            if (!typed.isEmpty())
                showInformation(this, tr("Folder not Found - ") + text.trimmed());
        }
    });

    buildViews();

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(3);
    lowerLayout->addWidget(buildButtons());
    lowerLayout->addWidget(mStack, 1);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("FolderPaneSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(mTree);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({kTreeHeight, kTreeHeight * 2});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(mCombo);
    layout->addWidget(splitter, 1);

    mMenu = new TFileListMenu(this);
    using Item = TFileListMenu::Item;
    connect(mMenu->action(Item::Open), &QAction::triggered, this, &TFolderPane::openSelected);
    connect(mMenu->action(Item::OpenWith), &QAction::triggered, this,
            &TFolderPane::openSelectedWithDefaultProgram);
    connect(mMenu->action(Item::Cut), &QAction::triggered, this, &TFolderPane::cutSelected);
    connect(mMenu->action(Item::Copy), &QAction::triggered, this, &TFolderPane::copySelected);
    connect(mMenu->action(Item::Paste), &QAction::triggered, this, &TFolderPane::paste);
    connect(mMenu->action(Item::Rename), &QAction::triggered, this, &TFolderPane::renameSelected);
    connect(mMenu->action(Item::MoveToTrash), &QAction::triggered, this,
            &TFolderPane::deleteSelected);
    connect(mMenu->action(Item::NewFolder), &QAction::triggered, this,
            &TFolderPane::createNewFolder);
    connect(mMenu->action(Item::Properties), &QAction::triggered, this,
            &TFolderPane::showProperties);
    connect(mMenu->action(Item::Back), &QAction::triggered, this, &TFolderPane::back);
    connect(mMenu->action(Item::Forward), &QAction::triggered, this, &TFolderPane::forward);

    mPaste = new TPasteRunner(this);
    connect(mPaste, &TPasteRunner::finished, this, &TFolderPane::pasteFinished);

    // Only the mask is applied here; mFolder stays empty until the first setFolder, and paste and
    // createNewFolder do nothing until then.
    setMask(mState.CurrentMask);
}

// Without the explicit deletes the views, as child widgets, would go only in QWidget's destructor,
// which runs after the unique_ptr members have destroyed the models. Deleting mStack also deletes
// mDetails and mIcons, which it took over in buildViews, and mSelection, made for mModel, goes
// with them.
TFolderPane::~TFolderPane()
{
    // Nothing the models still say may reach a pane half taken apart; the views go first,
    // while the models they show are still there.
    mFolders->disconnect(this);
    mFileSystem->disconnect(this);
    mModel->disconnect(this);
    delete mStack;
    delete mTree;
    delete mSelection;
}

void TFolderPane::buildViews()
{
    mTree = new QTreeView(this);
    mTree->setObjectName(QStringLiteral("FolderTree"));
    mTree->setModel(mFolders.get());
    for (int column = 1; column < mFolders->columnCount(); ++column)
        mTree->hideColumn(column);
    mTree->setHeaderHidden(true);
    mTree->setUniformRowHeights(true);
    mTree->setSelectionMode(QAbstractItemView::SingleSelection);
    mTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTree->setSortingEnabled(true);
    mTree->sortByColumn(0, Qt::AscendingOrder);
    // The tree's current-changed signal is how a move in the tree reaches the list;
    // treeCurrentChanged filters out the changes made by setFolder and by removals.
    connect(mTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFolderPane::treeCurrentChanged);
    // The prefix test adds a trailing slash unless the path has one, so with "/home/a/b" shown,
    // loading "/home/a" or "/" counts as above it, but "/home/ab" does not.
    connect(mFolders.get(), &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        // The folders above the shown one are read in the background, one level after the
        // other; as each arrives (and has been sorted) the shown folder is brought into sight.
        if (mFolder == path || mFolder.startsWith(path.endsWith('/') ? path : path + '/'))
            QTimer::singleShot(0, this, [this] { mTree->scrollTo(mTree->currentIndex()); });
    });

    mDetails = new QTreeView;
    mDetails->setObjectName(QStringLiteral("FileList"));
    mDetails->setModel(mModel.get());
    mDetails->setRootIsDecorated(false);
    mDetails->setItemsExpandable(false);
    mDetails->setExpandsOnDoubleClick(false);
    mDetails->setUniformRowHeights(true);
    mDetails->setAllColumnsShowFocus(true);
    mDetails->setSortingEnabled(true);
    mDetails->sortByColumn(0, Qt::AscendingOrder);
    QHeaderView* header = mDetails->header();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->resizeSection(0, kNameWidth);
    header->resizeSection(1, kSizeWidth);
    header->resizeSection(2, kTypeWidth);
    header->resizeSection(3, kDateWidth);

    mIcons = new QListView;
    mIcons->setObjectName(QStringLiteral("FileIcons"));
    mIcons->setModel(mModel.get());
    mIcons->setUniformItemSizes(true);
    // With uniform item sizes only one item is measured; batched layout then places the items
    // kLayoutBatch at a time.
    mIcons->setLayoutMode(QListView::Batched);
    mIcons->setBatchSize(kLayoutBatch);
    mIcons->setTextElideMode(Qt::ElideRight);

    // Both views share one selection, so that a style change keeps it.
    mSelection = new QItemSelectionModel(mModel.get(), this);
    // setSelectionModel leaves the view's previous selection model alive, so each view's own one
    // is deleted after the shared mSelection replaces it.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(mDetails), static_cast<QAbstractItemView*>(mIcons)}) {
        QItemSelectionModel* own = view->selectionModel();
        view->setSelectionModel(mSelection);
        delete own;
        connectView(view);
        TColorRule::setKind(view, TColorRule::Kind::FileList);
    }
    connect(mSelection, &QItemSelectionModel::selectionChanged, this,
            &TFolderPane::recordSelection);
    connect(mModel.get(), &TMaskFilterModel::renameFailed, this,
            [this](const QString& oldName, const QString& newName) {
                showInformation(this, tr("The Name could not be Changed - ") + oldName +
                                          QStringLiteral(" -> ") + newName);
            });
    // The shown folder is read again whenever it changes on disk; when it has been removed, the
    // list moves to the nearest folder that is left.
    connect(mFileSystem.get(), &QFileSystemModel::directoryLoaded, this,
            [this](const QString& path) {
                // Deferred to the event loop, so the model's own handling of the load ends before
                // leaveVanishedFolder may change its root.
                if (path == mFolder)
                    QTimer::singleShot(0, this, &TFolderPane::leaveVanishedFolder);
            });

    mStack = new QStackedWidget(this);
    mStack->addWidget(mDetails);
    mStack->addWidget(mIcons);
    mStack->setCurrentWidget(mDetails);
}

QWidget* TFolderPane::buildButtons()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    const auto addButton = [&](const char* objectName, const QString& caption,
                               const QString& hint) {
        auto* button = new QPushButton(caption, row);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setToolTip(hint);
        // Like tool buttons they leave the input focus where it is: Up depends on it.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        return button;
    };
    // Since no button takes the focus, a click on Up leaves it in the tree, list or combo, which
    // goUp checks before it moves.
    mUpButton = addButton("TUpFolderBtn", QStringLiteral("Up"), tr("Up One Folder"));
    connect(mUpButton, &QPushButton::clicked, this, &TFolderPane::goUp);
    const auto addStyleButton = [&](const char* objectName, const QString& caption,
                                    const QString& hint, ViewStyle style) {
        connect(addButton(objectName, caption, hint), &QPushButton::clicked, this,
                [this, style] { setViewStyle(style); });
    };
    addStyleButton("TLargeIconBtn", QStringLiteral("Large"), tr("Large Icons"),
                   ViewStyle::LargeIcons);
    addStyleButton("TSmallIconBtn", QStringLiteral("Small"), tr("Small Icons"),
                   ViewStyle::SmallIcons);
    addStyleButton("TListIconBtn", QStringLiteral("List"), tr("List"), ViewStyle::List);
    addStyleButton("TDetaiIIconBtn", QStringLiteral("Detail"), tr("Details"), ViewStyle::Details);
    layout->addStretch(1);
    return row;
}

void TFolderPane::connectView(QAbstractItemView* view)
{
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Names are edited by Rename or F2 only: a double click opens.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setDefaultDropAction(Qt::CopyAction);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->installEventFilter(this);
    // activated comes from a double click or Enter, as the platform style decides; openIndex
    // enters folders and hands files on.
    connect(view, &QAbstractItemView::activated, this, &TFolderPane::openIndex);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& position) { showContextMenu(view, position); });
}

bool TFolderPane::setFolder(const QString& folder)
{
    const QString path = cleanFolderPath(folder);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    // Showing the same folder again neither resets the views nor adds a history entry.
    if (path == mFolder)
        return true;
    mFolder = path;

    mSelection->clear();
    // setRootPath starts reading the folder in the background; the index found below may have no
    // children yet and fills as rows arrive.
    mFileSystem->setRootPath(path);
    const QModelIndex root = mModel->index(path);
    mDetails->setRootIndex(root);
    mIcons->setRootIndex(root);

    const QModelIndex treeIndex = mFolders->index(path);
    // While mSyncingTree is set, treeCurrentChanged ignores the tree's own signal, so moving the
    // tree does not call setFolder again.
    mSyncingTree = true;
    mTree->setCurrentIndex(treeIndex);
    mTree->scrollTo(treeIndex);
    mSyncingTree = false;

    mCombo->showFolder(path, mIconProvider->icon(QAbstractFileIconProvider::Folder));

    // Back and Forward set NavigatingHistory so that stepping through the history does not append
    // to it.
    if (!mState.NavigatingHistory)
        mHistory.append(path);
    mGlobals.FolderChanged = true;
    emit folderChanged(path);
    return true;
}

void TFolderPane::setMask(const QString& mask)
{
    mModel->setMask(mask);
}

QString TFolderPane::mask() const
{
    return mModel->mask();
}

void TFolderPane::goUp()
{
    // Backspace in the list and the Up button both come here; with the focus elsewhere nothing
    // happens.
    if (!hasFocusWithin(mTree) && !hasFocusWithin(mStack) && !hasFocusWithin(mCombo))
        return;
    const QString up = parentFolder(mFolder);
    if (!up.isEmpty())
        setFolder(up);
}

void TFolderPane::back()
{
    // The history cursor steps first; NavigatingHistory is raised only around setFolder, so the
    // step is not recorded again as a new entry.
    if (const std::optional<QString> folder = mHistory.back()) {
        mState.NavigatingHistory = true;
        setFolder(*folder);
        mState.NavigatingHistory = false;
    }
}

void TFolderPane::forward()
{
    if (const std::optional<QString> folder = mHistory.forward()) {
        mState.NavigatingHistory = true;
        setFolder(*folder);
        mState.NavigatingHistory = false;
    }
}

void TFolderPane::nextQuickFolder(int filterCount)
{
    // The quick folder list decides the step; only a Move changes anything here, and its filter
    // row is signalled before the folder changes.
    const TQuickFolderStep step = mQuickFolders.next(filterCount);
    switch (step.kind) {
    case TQuickFolderStep::Kind::Empty:
        showInformation(this, TQuickFolderList::emptyListMessage());
        return;
    case TQuickFolderStep::Kind::NoSeparator:
        return;
    case TQuickFolderStep::Kind::Move:
        if (step.row)
            emit filterRowRequested(*step.row);
        setFolder(step.folder);
        return;
    }
}

void TFolderPane::setViewStyle(ViewStyle style)
{
    // Checked before the page changes, so focus that was in the old view can be put into the new
    // one.
    const bool hadFocus = hasFocusWithin(mStack);
    mViewStyle = style;
    if (style == ViewStyle::Details) {
        mStack->setCurrentWidget(mDetails);
    } else {
        const bool large = style == ViewStyle::LargeIcons;
        const QFontMetrics metrics(mIcons->font());
        // One text line is the font height, but at least the 16-pixel small icon, plus 4: a
        // 13-pixel font gives 20, a 19-pixel font 23.
        const int line = std::max(metrics.height(), 16) + 4;
        mIcons->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        mIcons->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
        // Small Icons and List differ only in flow: List fills columns top to bottom, Small Icons
        // fills rows left to right; both wrap.
        mIcons->setFlow(style == ViewStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
        mIcons->setWrapping(true);
        mIcons->setResizeMode(QListView::Adjust);
        // A fixed grid: items of one size need no measuring, whatever their number.
        mIcons->setGridSize(large ? QSize(metrics.averageCharWidth() * 14, 32 + line * 2)
                                  : QSize(metrics.averageCharWidth() * 24, line));
        mIcons->setWordWrap(large);
        // Icon mode would let items be dragged about inside the view; they only go out.
        mIcons->setMovement(QListView::Static);
        mIcons->setDragEnabled(true);
        mIcons->setDragDropMode(QAbstractItemView::DragOnly);
        mStack->setCurrentWidget(mIcons);
    }
    if (hadFocus)
        fileList()->setFocus();
}

QAbstractItemView* TFolderPane::fileList() const
{
    // The stack holds only mDetails and mIcons, both item views, so its current page is the view
    // of the current style.
    return static_cast<QAbstractItemView*>(mStack->currentWidget());
}

QStringList TFolderPane::selectedPaths() const
{
    // selectedRows comes in selection order; sorting by row gives list order. All rows share the
    // shown folder as parent, so the row number alone orders them.
    QModelIndexList rows = mSelection->selectedRows(0);
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& row : std::as_const(rows))
        paths.append(mModel->filePath(row));
    return paths;
}

QStringList TFolderPane::selectedFilePaths() const
{
    QModelIndexList rows = mSelection->selectedRows(0);
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& row : std::as_const(rows)) {
        if (!mModel->isDir(row))
            paths.append(mModel->filePath(row));
    }
    return paths;
}

void TFolderPane::advanceSelection()
{
    const QModelIndex root = fileList()->rootIndex();
    const int row = mState.SelectedFileIndex;
    const QModelIndex item = mModel->index(row, 0, root);
    if (!item.isValid())
        return;
    // With SelectedFileIndex 4, row 4 is deselected, then row 5, if it exists, is selected and
    // becomes the index; at the last row the item is only deselected.
    mSelection->select(item, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    const QModelIndex next = mModel->index(row + 1, 0, root);
    if (!next.isValid())
        return;
    mSelection->select(next, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The selection handler records the first selected item; the advance names the next one.
    mState.SelectedFileIndex = row + 1;
}

QModelIndex TFolderPane::firstSelected() const
{
    // The current index wins when its row is selected; siblingAtColumn(0) is needed because in the
    // details view it may sit in another column.
    const QModelIndex current = mSelection->currentIndex();
    if (current.isValid() && mSelection->isRowSelected(current.row(), current.parent()))
        return current.siblingAtColumn(0);
    // Otherwise the first of selectedRows in selection order, not necessarily the top row of the
    // list.
    const QModelIndexList rows = mSelection->selectedRows(0);
    return rows.isEmpty() ? QModelIndex() : rows.constFirst();
}

void TFolderPane::recordSelection()
{
    // While starting up, selection changes leave the main window's record alone; an emptied
    // selection leaves the last record in place.
    if (mState.StartingUp)
        return;
    const QModelIndex item = firstSelected();
    if (!item.isValid())
        return;
    const QString caption = mModel->fileName(item);
    mState.SelectedFilePath = QDir(mFolder).filePath(caption);
    mState.SelectedFileName = caption;
    mState.SelectedFileIndex = item.row();
    mGlobals.CurrentFile = mState.SelectedFilePath;
}

void TFolderPane::openIndex(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString path = mModel->filePath(index);
    // A folder is entered, not handed on, so openRequested carries only files.
    if (mModel->isDir(index)) {
        setFolder(path);
        return;
    }
    mGlobals.CurrentFile = path;
    emit openRequested(path);
}

void TFolderPane::treeCurrentChanged(const QModelIndex& current)
{
    // Changes made by setFolder, by folder removals, or to no index are ignored; other moves of
    // the tree's current folder change the list.
    if (mSyncingTree || mFoldersRemoving || !current.isValid())
        return;
    setFolder(mFolders->filePath(current));
}

void TFolderPane::leaveVanishedFolder()
{
    // A load of a folder that still exists stops here.
    if (mFolder.isEmpty() || QFileInfo(mFolder).isDir())
        return;
    QString folder = parentFolder(mFolder);
    // Walks up until a folder exists: with /a/b/c and /a/b both removed, /a/b is skipped and /a is
    // shown.
    while (!folder.isEmpty() && !QFileInfo(folder).isDir())
        folder = parentFolder(folder);
    if (!folder.isEmpty())
        setFolder(folder);
}

void TFolderPane::openSelected()
{
    openIndex(firstSelected());
}

void TFolderPane::openSelectedWithDefaultProgram()
{
    const QModelIndex item = firstSelected();
    if (!item.isValid())
        return;
    const QString path = mModel->filePath(item);
    // openUrl hands the file to the desktop; a false result is reported with the file's name.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showInformation(this, tr("No Program is Set to Open - ") + QFileInfo(path).fileName());
}

void TFolderPane::putOnClipboard(bool cut)
{
    const QStringList paths = selectedPaths();
    if (!paths.isEmpty())
        QGuiApplication::clipboard()->setMimeData(makeFileClipboardData(paths, cut));
}

void TFolderPane::cutSelected()
{
    putOnClipboard(true);
}

void TFolderPane::copySelected()
{
    putOnClipboard(false);
}

void TFolderPane::paste()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const TFileClipboardContent content = readFileClipboardData(clipboard->mimeData());
    // Nothing starts while a paste runs, without files on the clipboard, or before a folder is
    // shown.
    if (content.paths.isEmpty() || mFolder.isEmpty() || mPaste->isRunning())
        return;
    // The paste goes on after this returns; isRunning blocks a second one until the runner's
    // finished signal.
    mPaste->start(content.paths, mFolder, content.cut ? TPasteMode::Move : TPasteMode::Copy);
    // Files cut once are moved once: their old places are gone.
    if (content.cut)
        clipboard->clear();
}

void TFolderPane::renameSelected()
{
    const QModelIndex item = firstSelected();
    if (!item.isValid())
        return;
    QAbstractItemView* view = fileList();
    // The item is made current in the visible view before edit, which opens the editor even though
    // edit triggers are off; the new name is written through the writable model, and a failure
    // comes back as renameFailed.
    view->setCurrentIndex(item);
    view->scrollTo(item);
    view->edit(item);
}

void TFolderPane::deleteSelected()
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    // The question names up to ten items, as built by namesForQuestion.
    if (!askYesNo(this, QStringLiteral("Do You want to Move to the Trash - ") +
                            namesForQuestion(paths) + QLatin1Char('?')))
        return;
    QStringList failed;
    for (const QString& path : paths) {
        if (!QFile::moveToTrash(path))
            failed.append(path);
    }
    // The model notices the removals on disk by itself.
    if (!failed.isEmpty())
        showInformation(this, tr("These items could not be moved to the Trash:") +
                                  QLatin1Char('\n') + failed.join(QLatin1Char('\n')));
}

QString TFolderPane::createNewFolder()
{
    if (mFolder.isEmpty())
        return {};
    // The tree's selected folder is always the one the list shows.
    const QString name = freeChildName(mFolder, QStringLiteral("New Folder"));
    const QModelIndex made =
        name.isEmpty() ? QModelIndex() : mFileSystem->mkdir(mFileSystem->index(mFolder), name);
    if (!made.isValid()) {
        showInformation(this, tr("The Folder could not be Created in - ") + mFolder);
        return {};
    }
    const QModelIndex item = mModel->mapFromSource(made);
    QAbstractItemView* view = fileList();
    // The new folder becomes the only selected row and the current one, then its name opens for
    // editing; mkdir gave a source index, hence the mapping above.
    mSelection->setCurrentIndex(item,
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(item);
    view->edit(item);
    return QDir(mFolder).filePath(name);
}

QString TFolderPane::typeText(const QString& path) const
{
    return mIconProvider->type(QFileInfo(path));
}

void TFolderPane::showProperties()
{
    const QModelIndex item = firstSelected();
    // With nothing selected the shown folder is described instead; with neither, nothing is shown.
    const QString path = item.isValid() ? mModel->filePath(item) : mFolder;
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // A root such as "/" has an empty file name, so the whole path stands in as the name.
    QStringList lines{
        tr("Name: %1").arg(info.fileName().isEmpty() ? path : info.fileName()),
        tr("Folder: %1").arg(info.absolutePath()),
        tr("Type: %1").arg(typeText(path)),
    };
    if (!info.isDir()) {
        lines.append(tr("Size: %1 (%2 bytes)")
                         .arg(QLocale::system().formattedDataSize(info.size()),
                              QLocale::system().toString(info.size())));
    }
    lines.append(tr("Modified: %1").arg(dateText(info.lastModified())));
    // Creation time is left out when the file system gives none; the modified and accessed lines
    // are always present, possibly with empty dates.
    if (const QDateTime created = info.birthTime(); created.isValid())
        lines.append(tr("Created: %1").arg(dateText(created)));
    lines.append(tr("Accessed: %1").arg(dateText(info.lastRead())));
    showInformation(this, lines.join(QLatin1Char('\n')));
}

void TFolderPane::showContextMenu(QAbstractItemView* view, const QPoint& position)
{
    const QModelIndex at = view->indexAt(position);
    // A click on empty space clears the selection; on an unselected item it selects that item
    // alone; on a selected item the selection stays, so the menu acts on all of it.
    if (!at.isValid())
        mSelection->clear();
    else if (!mSelection->isRowSelected(at.row(), at.parent()))
        mSelection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                            QItemSelectionModel::Rows);
    const bool canPaste =
        !mPaste->isRunning() &&
        !readFileClipboardData(QGuiApplication::clipboard()->mimeData()).paths.isEmpty();
    mMenu->prepare({static_cast<int>(mSelection->selectedRows().size()), canPaste,
                    mHistory.canGoBack(), mHistory.canGoForward()});
    mMenu->popup(view->viewport()->mapToGlobal(position));
}

bool TFolderPane::handleKey(const QKeyEvent* key, bool perform)
{
    // With perform false the key is only recognised, not run; true still comes back for a known
    // key.
    const auto run = [perform](auto&& command) {
        if (perform)
            command();
        return true;
    };
    // Platform standard sequences come first; the rest must match exactly, so Shift+Delete, for
    // one, is not taken as Delete.
    if (key->matches(QKeySequence::Copy))
        return run([this] { copySelected(); });
    if (key->matches(QKeySequence::Cut))
        return run([this] { cutSelected(); });
    if (key->matches(QKeySequence::Paste))
        return run([this] { paste(); });
    const QKeyCombination combination = key->keyCombination();
    if (combination == QKeyCombination(Qt::Key_Delete))
        return run([this] { deleteSelected(); });
    if (combination == QKeyCombination(Qt::Key_F2))
        return run([this] { renameSelected(); });
    if (combination == QKeyCombination(Qt::Key_Backspace))
        return run([this] { goUp(); });
    if (combination == QKeyCombination(Qt::AltModifier, Qt::Key_Left))
        return run([this] { back(); });
    if (combination == QKeyCombination(Qt::AltModifier, Qt::Key_Right))
        return run([this] { forward(); });
    return false;
}

bool TFolderPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mDetails || watched == mIcons) {
        // The list's keys win over window shortcuts while it has the focus.
        if (event->type() == QEvent::ShortcutOverride &&
            handleKey(static_cast<QKeyEvent*>(event), false)) {
            // Accepting the ShortcutOverride makes the key arrive at the view as a KeyPress
            // instead of firing a window shortcut; the KeyPress then runs the command and is
            // consumed.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event), true))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
