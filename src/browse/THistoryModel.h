#pragma once

#include "browse/HistoryTree.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

class TFileKinds;

// The viewing history as a two-level item model: days at the top, their entries below. Items show
// their text and their icon from the main image list. An icon left to the kind of the path
// (HistoryIcon::ByKind, as for everything read from a file) is worked out from `kinds` only when
// a view asks for it, so the kind tables must be built by then and outlive the model.
//
// A whole history goes in with setHistory() as one model reset, so that a file of many thousand
// lines reaches the views at once. Days are only ever appended, or all removed together, so a
// day's row never changes while it exists. Interface thread only.
class THistoryModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit THistoryModel(const TFileKinds& kinds, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces everything with `history`.
    void setHistory(THistory history);
    const THistory& history() const { return mHistory; }
    void clear();

    // Appends a level-0 node and returns its row.
    int appendDay(const QString& text, int icon);
    // Appends an entry to the day at `dayRow`; a row out of range is ignored.
    void appendEntry(int dayRow, const QString& text, int icon);
    // Gives the day at `dayRow` another icon; a row out of range is ignored.
    void setDayIcon(int dayRow, int icon);
    // Removes the entry at `index`; false (and nothing removed) for a level-0 node or an invalid
    // index.
    bool removeEntry(const QModelIndex& index);

    // Nodes of both levels.
    int nodeCount() const { return historyNodeCount(mHistory); }
    // Whether `index` is an entry under a day (level 1).
    static bool isEntry(const QModelIndex& index);
    QString textAt(const QModelIndex& index) const;
    // The picture number an item shows (never HistoryIcon::ByKind); -1 for an invalid index.
    int iconAt(const QModelIndex& index) const;

private:
    bool validDay(int row) const { return row >= 0 && row < mHistory.size(); }
    QIcon icon(int number) const;

    const TFileKinds& mKinds;
    THistory mHistory;
    // Icons by number: each is built once, however many items show it.
    mutable QHash<int, QIcon> mIcons;
};
