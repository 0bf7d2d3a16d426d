#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QStringList>

#include <vector>

// The places of a thumbnail sheet: one row per picture file, in the order given, each with its
// label (the file name), its full path and, once made, its thumbnail.
//
// Every file keeps an id, its place in the list it was given, for as long as the model holds it;
// rows shift when a file that holds no picture is taken off the sheet. Thumbnails are kept in a
// cache bounded in bytes, the least recently shown going first: a thumbnail that went is made
// again (from the shared thumbnail cache) when its place is in sight. Interface thread only.
class TThumbnailModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1,
    };
    enum class State { Waiting, Working, Done };

    explicit TThumbnailModel(qint64 cacheBytes = qint64(64) << 20, QObject* parent = nullptr);

    // Replaces the files; every one waits for its thumbnail.
    void setFiles(const QStringList& paths);

    int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the label; DecorationRole: the thumbnail (a null QImage while there is none);
    // ToolTipRole and PathRole: the full path.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Files given to setFiles(), shown or not.
    int fileCount() const { return int(mEntries.size()); }
    // The id of a row, and the row of an id (-1 when it is not on the sheet).
    int idOfRow(int row) const;
    int rowOfId(int id) const;
    QString path(int id) const;
    State state(int id) const;
    void setState(int id, State state);
    // Whether the file's thumbnail is at hand (made and still kept).
    bool hasThumbnail(int id) const;

    // The file's thumbnail was made.
    void setThumbnail(int id, const QImage& thumbnail);
    // The file holds no picture: its place goes.
    void removeFile(int id);

private:
    struct Entry {
        QString path;
        QString label;
        State state = State::Waiting;
    };

    std::vector<Entry> mEntries;
    // The ids on the sheet, in row order (so in increasing order).
    QList<int> mRows;
    // Showing a thumbnail makes it the most recently used.
    mutable QCache<int, QImage> mThumbnails;
};
