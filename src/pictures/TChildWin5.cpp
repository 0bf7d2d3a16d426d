/*
 * Builds the thumbnail sheet for one folder: the constructor sets up an icon-mode list view over a
 * TThumbnailModel drawn by a TThumbnailDelegate, and the first show sizes and colours it and lists
 * the folder on the thumbnail pool. When the listing returns, takeFiles puts every file in the
 * model and starts a TThumbnailFiller, which asks visibleRows() what is in sight and reports
 * progress to showStatus(). Viewport resizes and scrolling re-lay the columns and tell the filler
 * that the rows in sight changed. mClosed, set on close or destruction, makes a late listing
 * result and later status updates be ignored.
 */
#include "pictures/TChildWin5.h"

#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "browse/FileNames.h"
#include "components/TColorRule.h"
#include "pictures/PicturePool.h"
#include "pictures/TThumbnailDelegate.h"
#include "pictures/TThumbnailFiller.h"
#include "pictures/TThumbnailModel.h"
#include "pictures/ThumbnailSheet.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace
{

QString failFolderName()
{
    // A fixed prefix plus the application version, so each version of the program gets a different
    // name.
    return QStringLiteral("vvi-") + QCoreApplication::applicationVersion();
}

} // namespace

TChildWin5::TChildWin5(TChildWindowHost& host, const TChildWindowRequest& request, QWidget* parent)
    : QWidget(parent), mHost(host), mFolder(request.file), mMasks(request.masks),
      mCache(defaultThumbnailRoot(), failFolderName()), mView(new QListView(this)),
      mModel(new TThumbnailModel(qint64(64) << 20, this)), mDelegate(new TThumbnailDelegate(this))
{
    setObjectName(QStringLiteral("ChildWin5"));
    setWindowTitle(request.file);
    mView->setObjectName(QStringLiteral("ImageEnMView1"));
    mView->setViewMode(QListView::IconMode);
    mView->setMovement(QListView::Static);
    mView->setResizeMode(QListView::Adjust);
    mView->setFlow(QListView::LeftToRight);
    mView->setWrapping(true);
    mView->setUniformItemSizes(true);
    mView->setSpacing(0);
    mView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    mView->setItemDelegate(mDelegate);
    mView->setModel(mModel);
    const QString hint = tr("Double Click Picture to Select");
    mView->setToolTip(hint);
    mView->viewport()->setToolTip(hint);
    // Viewport resizes reach eventFilter, which lays out the columns again for the new width.
    mView->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);

    // A double click or Enter on a place opens its picture.
    connect(mView, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // A place without a path is ignored.
        const QString path = index.data(TThumbnailModel::PathRole).toString();
        if (!path.isEmpty())
            mHost.openFile(path);
    });
    // Before the listing is done there is no filler, so scrolling only matters afterwards.
    connect(mView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (mFiller)
            mFiller->visibleRowsChanged();
    });
}

TChildWin5::~TChildWin5()
{
    // Set before stopping so that a listing result or filler signal handled later is dropped.
    mClosed = true;
    if (mFiller)
        mFiller->stop();
}

QSize TChildWin5::thumbnailSize() const
{
    return mDelegate->look().thumbnail;
}

void TChildWin5::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show lists the folder; showing the window again does not list it a second
    // time.
    if (mShown)
        return;
    mShown = true;
    FormShow();
}

void TChildWin5::FormShow()
{
    TGlobals& g = mHost.globals();
    // The busy cursor stays until the filler finishes or the window closes.
    setCursor(Qt::BusyCursor);
    TThumbnailLook look = mDelegate->look();
    look.thumbnail = QSize(thumbnailPixels(g.ThumbWidthCm), thumbnailPixels(g.ThumbHeightCm));
    mDelegate->setLook(look);
    applyColors();
    // The columns are laid out for the new thumbnail size, and the sheet starts empty until the
    // listing returns.
    layoutColumns();
    mModel->setFiles({});

    // The folder is listed on the thumbnail pool: it may be large, or on a slow disk.
    auto* watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // The watcher is the sender, so it is deleted later; its result can still be read in this
        // slot.
        watcher->deleteLater();
        if (!mClosed)
            takeFiles(watcher->result());
    });
    // QtConcurrent::run copies mFolder and mMasks, so the job does not touch this window's
    // members.
    watcher->setFuture(QtConcurrent::run(&thumbnailPool(), thumbnailFiles, mFolder, mMasks));

    g.FolderChanged = false;
    g.TipTopic = 66;
    if (g.ShowStartUpTips)
        mHost.showTips();
    // Only a frame that is a QMdiSubWindow and not yet maximized is maximized.
    if (g.PictureWindowsMaximized) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
            frame && !frame->isMaximized())
            frame->showMaximized();
    }
}

void TChildWin5::applyColors()
{
    const TGlobals& g = mHost.globals();
    const TColorRule rule(g);
    // Text, selection and bold from the thumbnail settings; the sheet itself lies on the picture
    // background, and the thumbnail background goes to the places on it.
    rule.applyThumbView(mView);
    rule.applyBold(mView);
    const QColor back = rule.color(g.PictureBackColor);
    for (QWidget* widget :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(mView), mView->viewport()}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, back);
        palette.setColor(QPalette::Base, back);
        widget->setPalette(palette);
    }
    // Without this the window would not paint its own picture-background palette.
    setAutoFillBackground(true);

    TThumbnailLook look = mDelegate->look();
    look.background = rule.color(g.ThumbBackColor);
    look.text = rule.color(g.ThumbTextColor);
    look.selected = rule.color(g.ThumbSelectedColor);
    look.selectedText = rule.color(g.ThumbSelectedTextColor);
    mDelegate->setLook(look);
}

void TChildWin5::takeFiles(const QStringList& files)
{
    mModel->setFiles(files);
    const TGlobals& g = mHost.globals();
    TThumbnailOrder order;
    order.box = thumbnailSize();
    order.colorBits = g.ThumbColorBits;
    const qreal ratio = devicePixelRatioF();
    // The cache size follows the larger side in device pixels: a 120x90 box at ratio 1.5 gives
    // ceil(180) = 180 for thumbnailSizeFor.
    order.cacheSize =
        thumbnailSizeFor(int(std::ceil(std::max(order.box.width(), order.box.height()) * ratio)));
    order.cache = mCache;
    // The filler reads the rows in sight through a callback, so it always sees the current scroll
    // position.
    mFiller = new TThumbnailFiller(
        *mModel, order, [this] { return visibleRows(); }, this);
    connect(mFiller, &TThumbnailFiller::progressed, this, [this] { showStatus(); });
    connect(mFiller, &TThumbnailFiller::finished, this, [this] {
        unsetCursor();
        showStatus();
        emit filled();
    });
    // listed is emitted before the filler starts, so a receiver sees every place with no thumbnail
    // yet.
    emit listed();
    mFiller->start();
}

bool TChildWin5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mView->viewport() && event->type() == QEvent::Resize) {
        layoutColumns();
        if (mFiller)
            mFiller->visibleRowsChanged();
    }
    // The event is never consumed; the viewport still handles the resize.
    return QWidget::eventFilter(watched, event);
}

void TChildWin5::layoutColumns()
{
    const QSize cell = mDelegate->cellSize(mView->fontMetrics());
    // The columns share the width left beside a vertical scroll bar, shown or not, so that the
    // bar coming or going never changes the layout. Where the view is wide for its thumbnails,
    // fewer columns than the rule's may be all that fit with their frames.
    // (The list view wraps a row that would reach the very last pixel.)
    const int width = mView->contentsRect().width() -
                      mView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mView) - 1;
    mColumns = std::min(thumbnailColumns(mView->width(), thumbnailSize().width()),
                        std::max(1, width / cell.width()));
    // For example, width 783 and a 130-pixel cell allow 6 columns; if thumbnailColumns gives 5,
    // each grid cell is 783 / 5 = 156 pixels wide, spreading the spare width.
    const QSize grid(std::max(cell.width(), width / mColumns), cell.height());
    if (mView->gridSize() != grid)
        mView->setGridSize(grid);
}

std::pair<int, int> TChildWin5::visibleRows() const
{
    const int rows = mModel->rowCount();
    const QSize grid = mView->gridSize();
    // An empty model, or a grid size that was never set, has nothing in sight.
    if (rows == 0 || !grid.isValid())
        return {-1, -1};
    // The first place is found where the top grid row of the viewport lies; the count in sight
    // follows from the grid.
    int first = -1;
    // The top of the viewport may fall on spacing or a label, so the middle of the first column is
    // probed every 4 pixels down one grid row until an item is hit.
    for (int y = 0; y < grid.height() && first < 0; y += 4) {
        const QModelIndex index = mView->indexAt(QPoint(grid.width() / 2, y));
        if (index.isValid())
            first = index.row();
    }
    if (first < 0)
        return {-1, -1};
    const QSize viewport = mView->viewport()->size();
    const int perRow = std::max(1, viewport.width() / grid.width());
    // Two rows are added for rows partly in sight at top and bottom: 600 pixels high with a
    // 150-pixel grid gives 4 + 2 = 6 rows, and with 6 per row the last is first + 35, clamped to
    // the last row.
    const int gridRows = viewport.height() / grid.height() + 2;
    return {first, std::min(rows - 1, first + perRow * gridRows - 1)};
}

void TChildWin5::activated()
{
    TGlobals& g = mHost.globals();
    mHost.setMainWindowCaption(g.ProgramTitle + QStringLiteral(" - ") + windowTitle());
    g.TipTopic = 66;
    showStatus();
}

bool TChildWin5::isActiveChild() const
{
    const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
    // Outside an MDI area the window counts as active, so it still writes the status bar.
    if (!frame || !frame->mdiArea())
        return true;
    return frame->mdiArea()->activeSubWindow() == frame;
}

void TChildWin5::showStatus()
{
    if (mClosed || !isActiveChild())
        return;
    // Four panels: this window fills the first two and clears the others.
    mHost.setStatusPanelWidths({200, 250, 0, 0});
    mHost.setStatusText(0, fileNamePart(mFolder));
    QString progress;
    if (!mFiller)
        progress = tr("Listing the folder");
    else if (!mFiller->isFinished())
        progress = tr("Thumbnails: %1 of %2").arg(mFiller->done()).arg(mFiller->total());
    else
        progress = tr("Pictures: %1").arg(mModel->rowCount());
    mHost.setStatusText(1, progress);
    mHost.setStatusText(2, QString());
    mHost.setStatusText(3, QString());
}

void TChildWin5::closeEvent(QCloseEvent* event)
{
    // Checked before closing, so the count is cleared only when this window put it there.
    const bool active = isActiveChild();
    mClosed = true;
    if (mFiller)
        mFiller->stop();
    unsetCursor();
    // The count stays in the status bar only while its window is there.
    if (active)
        mHost.setStatusText(1, QString());
    QWidget::closeEvent(event);
}
