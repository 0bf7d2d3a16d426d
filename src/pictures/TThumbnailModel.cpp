/*
 * Keeps each file given to setFiles() as an Entry indexed by its id, a list of the ids still on
 * the sheet in row order, and a QCache of thumbnails keyed by id and bounded in bytes. Ids stay
 * fixed while rows shift: removeFile() drops an id from mRows, and rowOfId() finds a row by binary
 * search because mRows stays sorted. data() maps a row to its id before reading the entry or the
 * cache.
 */
#include "pictures/TThumbnailModel.h"

#include "browse/FileNames.h"

#include <algorithm>

TThumbnailModel::TThumbnailModel(qint64 cacheBytes, QObject* parent)
    : QAbstractListModel(parent), mThumbnails(cacheBytes)
{
}

void TThumbnailModel::setFiles(const QStringList& paths)
{
    beginResetModel();
    // The cache is emptied inside the reset, so views never see old thumbnails under new ids.
    mThumbnails.clear();
    mEntries.clear();
    mEntries.reserve(std::size_t(paths.size()));
    mRows.clear();
    mRows.reserve(paths.size());
    for (const QString& path : paths) {
        // At first row and id coincide: row 0 holds id 0, row 1 holds id 1, and so on.
        mRows << int(mEntries.size());
        mEntries.push_back({path, fileNamePart(path), State::Waiting});
    }
    endResetModel();
}

int TThumbnailModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(mRows.size());
}

QVariant TThumbnailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    const int id = mRows[index.row()];
    const Entry& entry = mEntries[std::size_t(id)];
    switch (role) {
    case Qt::DisplayRole:
        return entry.label;
    case Qt::DecorationRole:
        // object() marks the thumbnail as most recently used, which is why the cache is mutable.
        if (const QImage* thumbnail = mThumbnails.object(id))
            return *thumbnail;
        return QImage();
    case Qt::ToolTipRole:
    case PathRole:
        return entry.path;
    default:
        return {};
    }
}

int TThumbnailModel::idOfRow(int row) const
{
    return row >= 0 && row < mRows.size() ? mRows[row] : -1;
}

int TThumbnailModel::rowOfId(int id) const
{
    // Binary search works because ids are appended in increasing order and only ever removed. For
    // mRows [0, 2, 5], id 2 gives row 1 and id 3 gives -1.
    const auto found = std::lower_bound(mRows.begin(), mRows.end(), id);
    return found != mRows.end() && *found == id ? int(found - mRows.begin()) : -1;
}

QString TThumbnailModel::path(int id) const
{
    return id >= 0 && id < fileCount() ? mEntries[std::size_t(id)].path : QString();
}

TThumbnailModel::State TThumbnailModel::state(int id) const
{
    // An unknown id reads as Done, so it is never taken for a waiting file.
    return id >= 0 && id < fileCount() ? mEntries[std::size_t(id)].state : State::Done;
}

void TThumbnailModel::setState(int id, State state)
{
    if (id >= 0 && id < fileCount())
        mEntries[std::size_t(id)].state = state;
}

bool TThumbnailModel::hasThumbnail(int id) const
{
    return mThumbnails.contains(id);
}

void TThumbnailModel::setThumbnail(int id, const QImage& thumbnail)
{
    const int row = rowOfId(id);
    // A file already taken off the sheet gets no thumbnail.
    if (row < 0)
        return;
    mEntries[std::size_t(id)].state = State::Done;
    // The cost is the image's byte size, at least 1; QCache does not keep an image whose cost
    // exceeds the whole budget.
    const qint64 bytes = std::max<qint64>(1, thumbnail.sizeInBytes());
    mThumbnails.insert(id, new QImage(thumbnail), bytes);
    const QModelIndex place = index(row);
    emit dataChanged(place, place, {Qt::DecorationRole});
}

void TThumbnailModel::removeFile(int id)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    // Marked Done so it is never picked again; its entry stays in mEntries, so ids keep their
    // meaning.
    mEntries[std::size_t(id)].state = State::Done;
    mThumbnails.remove(id);
    beginRemoveRows({}, row, row);
    mRows.removeAt(row);
    endRemoveRows();
}
