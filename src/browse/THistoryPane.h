#pragma once

#include <QWidget>

struct DataFileError;

class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;
class TFileKinds;
class THistoryModel;

// The content of the "History" page: the tree of days and the files opened on them, the heading
// that shows the last clicked entry, and the buttons that delete one entry or clear everything.
//
// The tree reads the kind tables of `kinds` to find the icons of entries read from a file, so they
// must be built before the tree is shown and outlive the pane. Interface thread only.
class THistoryPane : public QWidget
{
    Q_OBJECT
public:
    explicit THistoryPane(const TFileKinds& kinds, QWidget* parent = nullptr);

    // Replaces the tree with the history file at `path`, in one step. Returns false, and leaves
    // the tree as it was, when there is no such file or it cannot be read; `error` (when given)
    // says which, as readDataLines() does.
    bool LoadHistory(const QString& path, DataFileError* error = nullptr);
    // Makes the first day whose text equals `todayText` ignoring letter case today's node, or
    // appends a new day with that text and the today icon.
    void AddTodayHistoryNode(const QString& todayText);
    // Adds `entryText` (historyEntryText() of the opened path) with `icon` as the last entry of
    // today's node, which then shows the picture icon. When there is no today's node (the
    // history was cleared, or AddTodayHistoryNode() never ran) it is found or added first, as
    // AddTodayHistoryNode(todayText) does.
    void recordOpening(const QString& entryText, int icon, const QString& todayText);
    // Writes the tree to `path`; false when the file could not be written (it then stays as it
    // was).
    bool SaveHistory(const QString& path, QString* error = nullptr) const;

    // Nodes of both levels.
    int nodeCount() const;
    // Removes every node; today's node goes with them.
    void clearHistory();
    // Row of today's node among the days; -1 when there is none.
    int todayNodeIndex() const { return mTodayRow; }

    QTreeView* tree() const { return mTree; }
    THistoryModel* model() const { return mModel; }

signals:
    // An entry was double-clicked: `path` is what it reopens (historyEntryTarget()).
    void openRequested(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHeadingText();
    void fitHeadingHeight();
    void showClickedEntry(const QModelIndex& index);
    void openEntry(const QModelIndex& index);
    void deleteHighlighted();
    void askClear();
    QModelIndex highlighted() const;

    THistoryModel* mModel;
    QTreeView* mTree;
    QLabel* mHeading;
    QString mHeadingText;
    QPushButton* mDeleteButton;
    QPushButton* mClearButton;
    int mTodayRow = -1;
};
