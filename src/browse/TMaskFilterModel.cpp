/*
 * Filters a QFileSystemModel by a file-name mask, letting every directory through so the tree
 * stays navigable. Path, name and directory queries map proxy indexes back to the source. Sorting
 * is passed to the source, and a failed rename is reported with the old and new names.
 */
#include "browse/TMaskFilterModel.h"

#include <QFileSystemModel>

TMaskFilterModel::TMaskFilterModel(QFileSystemModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), mSource(source)
{
    setSourceModel(source);
}

void TMaskFilterModel::setMask(const QString& mask)
{
    // Setting the same mask again does not refilter.
    if (mask == mMask)
        return;
    mMask = mask;
    mMatcher = TMaskMatcher(mask);
    // One layout change for the whole list: a filter pass that reported each removed run of
    // rows on its own would make the views redo their layout once per run.
    invalidate();
}

QString TMaskFilterModel::filePath(const QModelIndex& index) const
{
    return mSource->filePath(mapToSource(index));
}

QString TMaskFilterModel::fileName(const QModelIndex& index) const
{
    return mSource->fileName(mapToSource(index));
}

bool TMaskFilterModel::isDir(const QModelIndex& index) const
{
    return mSource->isDir(mapToSource(index));
}

QModelIndex TMaskFilterModel::index(const QString& path) const
{
    return mapFromSource(mSource->index(path));
}

void TMaskFilterModel::sort(int column, Qt::SortOrder order)
{
    // The source sorts itself, and the proxy keeps the source's order.
    mSource->sort(column, order);
}

bool TMaskFilterModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The old name is read before the edit, since a successful rename changes it.
    const QString oldName = fileName(index);
    if (QSortFilterProxyModel::setData(index, value, role))
        return true;
    if (role == Qt::EditRole && index.column() == 0)
        emit renameFailed(oldName, value.toString());
    return false;
}

bool TMaskFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // A mask that matches everything skips the per-row lookup.
    if (mMatcher.matchesAll())
        return true;
    const QModelIndex item = mSource->index(sourceRow, 0, sourceParent);
    return mSource->isDir(item) || mMatcher.matches(mSource->fileName(item));
}
