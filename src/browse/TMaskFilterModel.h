#pragma once

#include "browse/TMaskMatcher.h"

#include <QSortFilterProxyModel>

class QFileSystemModel;

// The file list's view of a file system model: folders always pass, files only when their name
// matches the mask (without regard to case). The order stays the file system model's own: sort()
// is handed to it, so a new mask costs one pass over the names and no sorting, which keeps
// folders of a hundred thousand files responsive. Interface thread only.
class TMaskFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TMaskFilterModel(QFileSystemModel* source, QObject* parent = nullptr);

    // A mask as the filter table holds it ("*.JPG;*.PNG"); empty lets every file pass.
    void setMask(const QString& mask);
    QString mask() const { return mMask; }

    QFileSystemModel* fileSystemModel() const { return mSource; }
    QString filePath(const QModelIndex& index) const;
    QString fileName(const QModelIndex& index) const;
    bool isDir(const QModelIndex& index) const;
    QModelIndex index(const QString& path) const;
    using QSortFilterProxyModel::index;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Renames go to the file system model; a refused rename is reported by renameFailed().
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void renameFailed(const QString& oldName, const QString& newName);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QFileSystemModel* mSource;
    QString mMask;
    TMaskMatcher mMatcher;
};
