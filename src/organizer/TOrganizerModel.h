#pragma once

#include "organizer/OrganizerTree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>

// An organizer tree as a three-level item model: categories, their lists, the lists' items. Each
// node shows its caption and its image: one of the images the window's image list starts with,
// or an icon the tree read. A whole tree goes in with setTree() as one reset, so a store of many
// thousand items reaches the views at once. Interface thread only.
class TOrganizerModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // `baseImages`: the window's starting image list (image i is baseImages[i]).
    explicit TOrganizerModel(QList<QIcon> baseImages, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;

    void setTree(TOrganizerTree tree);
    const TOrganizerTree& tree() const { return mTree; }

    TOrganizerNode node(const QModelIndex& index) const;
    QModelIndex indexOf(const TOrganizerNode& node) const;
    // The image a node shows (kNoImage for none or no node).
    int imageOf(const TOrganizerNode& node) const;
    QString captionOf(const TOrganizerNode& node) const;

    // The icon cache of the tree (organizerIconImage()); reads the file on this thread.
    int iconImage(const QString& path);

    // Changes the record, caption and image of a list or an item.
    void updateNode(const TOrganizerNode& node, const TORRec& record, const QString& caption,
                    int image);
    // Appends a list to a category, or an item to a list; returns the new node (invalid when the
    // parent cannot hold it: an item or a node that is not there).
    TOrganizerNode appendChild(const TOrganizerNode& parent, const TORRec& record,
                               const QString& caption, int image);
    // Removes a list (with its items) or an item; categories stay. False when nothing was removed.
    bool removeNode(const TOrganizerNode& node);

private:
    QIcon imageIcon(int image) const;

    QList<QIcon> mBaseImages;
    TOrganizerTree mTree;
    // Icons read from files, made when first shown.
    mutable QList<QIcon> mIcons;
};
