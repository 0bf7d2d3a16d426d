/*
 * Ties a THistoryModel to a tree view, a heading and two buttons, and tracks the row of today's
 * day. Loading a file replaces the model in one reset and forgets today's row. Clearing forgets it
 * too, so the next recordOpening finds or adds the day again by its text. A single click on an
 * entry shows its text, cut to fit, in the heading. A double click emits openRequested with the
 * entry's target. The buttons delete the highlighted entry or, after a yes/no question, the whole
 * history. mTodayRow stays correct only because the model appends days or drops them all, never
 * one alone.
 */
#include "browse/THistoryPane.h"

#include "browse/HistoryFile.h"
#include "browse/THistoryModel.h"
#include "components/Messages.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

// The model is parented to the pane and is deleted with it.
THistoryPane::THistoryPane(const TFileKinds& kinds, QWidget* parent)
    : QWidget(parent), mModel(new THistoryModel(kinds, this)), mTree(new QTreeView(this)),
      mHeading(new QLabel(this)), mDeleteButton(new QPushButton(this)),
      mClearButton(new QPushButton(this))
{
    mDeleteButton->setObjectName(QStringLiteral("HistDelBtn"));
    mDeleteButton->setText(tr("Delete Highlighted Viewing History"));
    mClearButton->setObjectName(QStringLiteral("HistClrBtn"));
    mClearButton->setText(tr("Clear Viewing History"));

    // The heading keeps its line while hidden and never grows, so that showing it or a long
    // text in it moves no row of the tree between the two clicks of a double click. A text too
    // long for the line is cut in the middle; the tip holds all of it.
    mHeading->setObjectName(QStringLiteral("HistoryHeading"));
    mHeading->setWordWrap(false);
    QSizePolicy headingPolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    headingPolicy.setRetainSizeWhenHidden(true);
    mHeading->setSizePolicy(headingPolicy);
    mHeading->setMinimumWidth(0);
    // The height is fixed from the current font before the first show. Later font changes refit it
    // through the event filter.
    fitHeadingHeight();
    // The filter watches the heading for Resize and FontChange, and re-cuts the text to the new
    // width or font.
    mHeading->installEventFilter(this);
    mHeading->hide();

    mTree->setObjectName(QStringLiteral("HistoryTree"));
    mTree->setModel(mModel);
    mTree->setHeaderHidden(true);
    mTree->setSelectionMode(QAbstractItemView::SingleSelection);
    mTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row has the height of one line of text: the view need not measure them.
    mTree->setUniformRowHeights(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(mDeleteButton);
    layout->addWidget(mClearButton);
    layout->addWidget(mHeading);
    layout->addWidget(mTree, 1);

    connect(mTree, &QTreeView::clicked, this, &THistoryPane::showClickedEntry);
    connect(mTree, &QTreeView::doubleClicked, this, &THistoryPane::openEntry);
    connect(mDeleteButton, &QPushButton::clicked, this, &THistoryPane::deleteHighlighted);
    connect(mClearButton, &QPushButton::clicked, this, &THistoryPane::askClear);
}

bool THistoryPane::LoadHistory(const QString& path, DataFileError* error)
{
    // When no history can be read, the model and mTodayRow are left untouched.
    std::optional<THistory> history = readHistoryFile(path, error);
    if (!history)
        return false;
    // The new history may hold its days at other rows, so the old today's row no longer applies.
    mTodayRow = -1;
    mModel->setHistory(std::move(*history));
    return true;
}

void THistoryPane::AddTodayHistoryNode(const QString& todayText)
{
    // A negative result means no day matched; a new day is then appended and its row kept.
    mTodayRow = findHistoryDay(mModel->history(), todayText);
    if (mTodayRow < 0)
        mTodayRow = mModel->appendDay(todayText, HistoryIcon::Today);
}

void THistoryPane::recordOpening(const QString& entryText, int icon, const QString& todayText)
{
    if (mTodayRow < 0)
        AddTodayHistoryNode(todayText);
    mModel->appendEntry(mTodayRow, entryText, icon);
    // Any opening turns today's icon into the picture icon. setDayIcon emits nothing when the icon
    // is already that one.
    mModel->setDayIcon(mTodayRow, HistoryIcon::Picture);
}

bool THistoryPane::SaveHistory(const QString& path, QString* error) const
{
    return writeHistoryFile(path, mModel->history(), error);
}

int THistoryPane::nodeCount() const
{
    return mModel->nodeCount();
}

void THistoryPane::clearHistory()
{
    mModel->clear();
    mTodayRow = -1;
}

QModelIndex THistoryPane::highlighted() const
{
    const QModelIndex current = mTree->currentIndex();
    // Being current is not enough: an item whose selection was cleared is not treated as
    // highlighted.
    if (!current.isValid() || !mTree->selectionModel()->isSelected(current))
        return {};
    return current;
}

void THistoryPane::showClickedEntry(const QModelIndex& index)
{
    // A click on a day only selects it, which the view does by itself.
    if (!THistoryModel::isEntry(index))
        return;
    mHeadingText = mModel->textAt(index);
    mHeading->setToolTip(mHeadingText);
    mHeading->show();
    showHeadingText();
}

void THistoryPane::showHeadingText()
{
    // Before the first layout the width can be zero or less. The clamp keeps the width given to
    // elidedText at zero or more.
    const int room = mHeading->contentsRect().width();
    mHeading->setText(
        mHeading->fontMetrics().elidedText(mHeadingText, Qt::ElideMiddle, std::max(room, 0)));
}

void THistoryPane::fitHeadingHeight()
{
    constexpr int kPadding = 4;
    mHeading->setFixedHeight(mHeading->fontMetrics().height() + kPadding);
}

bool THistoryPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mHeading) {
        // The height is refitted before the text is cut again, so the cut uses the new font's
        // metrics.
        if (event->type() == QEvent::FontChange)
            fitHeadingHeight();
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            showHeadingText();
    }
    return QWidget::eventFilter(watched, event);
}

void THistoryPane::openEntry(const QModelIndex& index)
{
    // Double clicks on days only expand or collapse them and emit nothing.
    if (THistoryModel::isEntry(index))
        emit openRequested(historyEntryTarget(mModel->textAt(index)));
}

void THistoryPane::deleteHighlighted()
{
    // removeEntry returns false for an invalid index or a day, so nothing happens when no entry is
    // highlighted.
    mModel->removeEntry(highlighted());
}

void THistoryPane::askClear()
{
    if (askYesNo(this, tr("Do You want Clear All History ?")))
        clearHistory();
}
