/*
 * Presents a THistory, a list of days each holding entries, as a two-level tree model. Each index
 * records its level in its internal id: 0 marks a day, and an entry stores its day's row plus one.
 * This lets parent() rebuild the day index with no search, which holds only because day rows never
 * shift. Single appends, icon changes and removals go through the matching begin/end or
 * dataChanged calls, so views update in place. A whole new history arrives as one reset. Icons are
 * worked out only when asked for and are cached by number.
 */
#include "browse/THistoryModel.h"

#include "browse/TFileKinds.h"
#include "components/TImageList.h"

namespace
{

// Internal id of an index: 0 for a day, the day's row + 1 for an entry.
constexpr quintptr kDayId = 0;

} // namespace

THistoryModel::THistoryModel(const TFileKinds& kinds, QObject* parent)
    : QAbstractItemModel(parent), mKinds(kinds)
{
}

// Example: entry row 2 under day row 3 gets id 4, and parent() turns that back into day row 3 with
// id 0.
QModelIndex THistoryModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return validDay(row) ? createIndex(row, 0, kDayId) : QModelIndex();
    // Entries have no children, so any index under an entry is invalid.
    if (isEntry(parent) || !validDay(parent.row()))
        return {};
    if (row >= mHistory.at(parent.row()).entries.size())
        return {};
    return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex THistoryModel::parent(const QModelIndex& child) const
{
    if (!isEntry(child))
        return {};
    return createIndex(int(child.internalId() - 1), 0, kDayId);
}

int THistoryModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(mHistory.size());
    if (parent.column() != 0 || isEntry(parent) || !validDay(parent.row()))
        return 0;
    return static_cast<int>(mHistory.at(parent.row()).entries.size());
}

int THistoryModel::columnCount(const QModelIndex& parent) const
{
    // Entries report zero columns so views treat them as leaves; days and the root report one.
    return parent.isValid() && isEntry(parent) ? 0 : 1;
}

QVariant THistoryModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return textAt(index);
    case Qt::DecorationRole:
        return icon(iconAt(index));
    default:
        return {};
    }
}

QString THistoryModel::textAt(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (isEntry(index))
        return mHistory.at(index.parent().row()).entries.at(index.row()).text;
    return mHistory.at(index.row()).text;
}

int THistoryModel::iconAt(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return -1;
    // An entry's icon is read from its day's entry list, at the entry's row.
    const int number = isEntry(index)
                           ? mHistory.at(index.parent().row()).entries.at(index.row()).icon
                           : mHistory.at(index.row()).icon;
    if (number != HistoryIcon::ByKind)
        return number;
    // Classifying rewrites the kind flags: work on a copy, which shares the tables.
    TFileKinds kinds = mKinds;
    return historyEntryIcon(textAt(index), kinds);
}

// The history is taken by value and moved in. Views refetch everything after the reset.
void THistoryModel::setHistory(THistory history)
{
    beginResetModel();
    mHistory = std::move(history);
    endResetModel();
}

void THistoryModel::clear()
{
    setHistory({});
}

int THistoryModel::appendDay(const QString& text, int icon)
{
    const int row = static_cast<int>(mHistory.size());
    // The new day's row equals the old day count: with 5 days, it goes in at row 5.
    beginInsertRows({}, row, row);
    mHistory.append(THistoryNode{text, icon, {}});
    endInsertRows();
    return row;
}

void THistoryModel::appendEntry(int dayRow, const QString& text, int icon)
{
    if (!validDay(dayRow))
        return;
    QList<THistoryEntry>& entries = mHistory[dayRow].entries;
    const int row = static_cast<int>(entries.size());
    // The day's index is made before the append, while the entry count still gives the new row.
    beginInsertRows(index(dayRow, 0), row, row);
    entries.append(THistoryEntry{text, icon});
    endInsertRows();
}

void THistoryModel::setDayIcon(int dayRow, int icon)
{
    // Setting the same icon again emits nothing.
    if (!validDay(dayRow) || mHistory.at(dayRow).icon == icon)
        return;
    mHistory[dayRow].icon = icon;
    const QModelIndex day = index(dayRow, 0);
    emit dataChanged(day, day, {Qt::DecorationRole});
}

bool THistoryModel::removeEntry(const QModelIndex& index)
{
    // Checking isEntry first means days are never removed here.
    if (!isEntry(index) || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const QModelIndex day = index.parent();
    beginRemoveRows(day, index.row(), index.row());
    mHistory[day.row()].entries.removeAt(index.row());
    endRemoveRows();
    return true;
}

bool THistoryModel::isEntry(const QModelIndex& index)
{
    return index.isValid() && index.internalId() != kDayId;
}

QIcon THistoryModel::icon(int number) const
{
    // The cache is mutable so that the const data() can fill it; insert returns the iterator to
    // the new icon.
    auto known = mIcons.constFind(number);
    if (known == mIcons.constEnd())
        known = mIcons.insert(number, TImageList::mainImage(number));
    return *known;
}
