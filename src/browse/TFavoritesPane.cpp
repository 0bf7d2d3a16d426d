/*
 * Shows a favorites folder as a read-only, sorted file list under a word-wrapped name label and
 * three buttons. setRootFolder() creates the root and shows it. Double-clicking a folder descends
 * into it, and the start button goes back to the root. Double-clicking a file reads it as an
 * internet shortcut and emits documentRequested() with its address. A single click only updates
 * the label, and the home and search buttons are passed on as signals.
 */
#include "browse/TFavoritesPane.h"

#include "browse/ShortcutFile.h"
#include "components/Messages.h"
#include "components/TColorRule.h"
#include "components/TImageList.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

// Height of each of the three side buttons.
constexpr int kButtonHeight = 22;
// Used between the buttons, between the label and the button column, and between the header and
// the list.
constexpr int kButtonSpacing = 3;
// Starting width of the name column.
constexpr int kNameColumnWidth = 180;

} // namespace

TFavoritesPane::TFavoritesPane(QWidget* parent)
    : QWidget(parent), mModel(new QFileSystemModel(this)), mList(new QTreeView(this)),
      mNameLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("FavoritesPane"));

    mNameLabel->setObjectName(QStringLiteral("FavNameLabel"));
    mNameLabel->setWordWrap(true);
    // A fixed height keeps the list where it is however many lines the name wraps to.
    mNameLabel->setFixedHeight(kLabelHeight);
    mNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mNameLabel->setMinimumWidth(0);
    // With the horizontal policy ignored, a long name wraps inside the width the layout gives
    // instead of widening the pane.
    mNameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* home = addButton("THomeBtn", tr("Display Home Page"), TImageList::toolIcon("internet"));
    auto* search = addButton("TSearchBtn", tr("Search the Internet"), TImageList::toolIcon("find"));
    auto* start = addButton("TStrtFavBtn", tr("Go Back to Favorites Beginning"),
                            TImageList::toolIcon("back"));
    connect(home, &QPushButton::clicked, this, &TFavoritesPane::homeRequested);
    connect(search, &QPushButton::clicked, this, &TFavoritesPane::searchRequested);
    // Before setRootFolder() the root path is empty, and showFolder() ignores it.
    connect(start, &QPushButton::clicked, this, [this] { showFolder(mRootFolder); });

    // The buttons stand in a column at the right of the label; the column takes exactly the
    // gap the label leaves, so the label is always as wide as the list less that gap.
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kButtonSpacing);
    for (QPushButton* button : {home, search, start})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(kButtonSpacing);
    // Stretch 1 gives the label all the width left beside the button column.
    header->addWidget(mNameLabel, 1, Qt::AlignTop);
    header->addLayout(buttons);

    // Read-only, so the list cannot rename entries or move them by dragging.
    mModel->setReadOnly(true);
    // System entries include links whose target is gone: a broken shortcut is listed, and
    // reported when opened, rather than silently missing.
    mModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs | QDir::System);
    mList->setObjectName(QStringLiteral("FavoritesList"));
    mList->setModel(mModel);
    mList->setRootIsDecorated(false);
    mList->setItemsExpandable(false);
    mList->setExpandsOnDoubleClick(false);
    mList->setSortingEnabled(true);
    mList->sortByColumn(0, Qt::AscendingOrder);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setUniformRowHeights(true);
    // The pane is narrow: the name gets most of it; size, type and date lie beyond a scroll.
    mList->header()->setStretchLastSection(true);
    // Sections exist only once the model is set, so this sizing has to follow setModel().
    mList->header()->resizeSection(0, kNameColumnWidth);
    TColorRule::setKind(mList, TColorRule::Kind::FileList);
    connect(mList, &QTreeView::clicked, this, &TFavoritesPane::itemClicked);
    connect(mList, &QTreeView::doubleClicked, this, &TFavoritesPane::itemDoubleClicked);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kButtonSpacing);
    layout->addLayout(header);
    layout->addWidget(mList, 1);
}

QPushButton* TFavoritesPane::addButton(const char* objectName, const QString& hint,
                                       const QIcon& icon)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setIcon(icon);
    // The width is the gap less the header spacing, so button and spacing together fill
    // kLabelRightGap exactly.
    button->setFixedSize(kLabelRightGap - kButtonSpacing, kButtonHeight);
    return button;
}

void TFavoritesPane::setRootFolder(const QString& folder)
{
    mRootFolder = QDir::cleanPath(folder);
    // mkpath() also creates missing parent folders; its result is ignored, and showFolder() runs
    // either way.
    QDir().mkpath(mRootFolder);
    showFolder(mRootFolder);
}

QString TFavoritesPane::currentFolder() const
{
    // Read back from the list's root index, so it follows every descent into a subfolder.
    return mModel->filePath(mList->rootIndex());
}

void TFavoritesPane::showFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // setRootPath() makes the model load and watch the folder and returns its index, which then
    // becomes the list's root.
    mList->setRootIndex(mModel->setRootPath(folder));
}

void TFavoritesPane::itemClicked(const QModelIndex& index)
{
    if (index.isValid())
        mNameLabel->setText(favoriteLabelText(mModel->fileName(index)));
}

void TFavoritesPane::itemDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString path = mModel->filePath(index);
    if (mModel->isDir(index)) {
        showFolder(path);
        return;
    }
    QString error;
    const QString address = ReadShortcutUrl(path, &error);
    // Only a .URL file that could not be read sets the error; any other file yields no address and
    // no error, so nothing happens.
    if (!error.isEmpty()) {
        showInformation(this, tr("The internet shortcut \"%1\" could not be read, so nothing "
                                 "was opened.\n\n%2")
                                  .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    // A shortcut without an address line opens nothing and reports nothing.
    if (!address.isEmpty())
        emit documentRequested(address);
}
