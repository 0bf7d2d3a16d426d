#include "organizer/TOrganizerModel.h"

#include "organizer/OrganizerFiles.h"

#include <QPixmap>

namespace
{

// The internal id of an index names its parent by a code: 0 under the root (a category), the
// category's number + 1 for a list, and for an item also the list's number + 1 above the low byte.
// The id is the code put through a reversible mix. Views keep indexes in hash tables whose buckets
// are the low bits of row * 16 + id: plain codes, multiples of 256 apart, would put the items of
// all lists into one bucket in sixteen, and expanding a tree of 100,000 items would take seconds.
constexpr int kCategoryBits = 8;
constexpr quint64 kCategoryMask = (quint64(1) << kCategoryBits) - 1;
static_assert(sizeof(quintptr) == sizeof(quint64));

// The finaliser of MurmurHash3 and its inverse.
constexpr quint64 mixed(quint64 code)
{
    code ^= code >> 33;
    code *= 0xff51afd7ed558ccdULL;
    code ^= code >> 33;
    code *= 0xc4ceb9fe1a85ec53ULL;
    code ^= code >> 33;
    return code;
}

constexpr quint64 unmixed(quint64 id)
{
    id ^= id >> 33;
    id *= 0x9cb4b2f8129337dbULL; // the inverse of 0xc4ceb9fe1a85ec53 modulo 2^64
    id ^= id >> 33;
    id *= 0x4f74430c22a54005ULL; // the inverse of 0xff51afd7ed558ccd
    id ^= id >> 33;
    return id;
}

static_assert(mixed(0) == 0 && unmixed(mixed(0x0123456789abcdefULL)) == 0x0123456789abcdefULL);

quintptr listParentId(int category)
{
    return mixed(quint64(category) + 1);
}

quintptr itemParentId(int category, int list)
{
    return mixed((quint64(list) + 1) << kCategoryBits | (quint64(category) + 1));
}

} // namespace

TOrganizerModel::TOrganizerModel(QList<QIcon> baseImages, QObject* parent)
    : QAbstractItemModel(parent), mBaseImages(std::move(baseImages))
{
}

TOrganizerNode TOrganizerModel::node(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const quint64 code = unmixed(index.internalId());
    if (code == 0)
        return {index.row(), -1, -1};
    const int category = int(code & kCategoryMask) - 1;
    const quint64 list = code >> kCategoryBits;
    if (list == 0)
        return {category, index.row(), -1};
    return {category, int(list) - 1, index.row()};
}

QModelIndex TOrganizerModel::indexOf(const TOrganizerNode& node) const
{
    switch (node.level()) {
    case 0:
        return createIndex(node.category, 0, quintptr(0));
    case 1:
        return createIndex(node.list, 0, listParentId(node.category));
    case 2:
        return createIndex(node.item, 0, itemParentId(node.category, node.list));
    default:
        return {};
    }
}

QModelIndex TOrganizerModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    const TOrganizerNode above = node(parent);
    switch (above.level()) {
    case -1:
        return indexOf({row, -1, -1});
    case 0:
        return indexOf({above.category, row, -1});
    case 1:
        return indexOf({above.category, above.list, row});
    default:
        return {};
    }
}

QModelIndex TOrganizerModel::parent(const QModelIndex& child) const
{
    const TOrganizerNode below = node(child);
    switch (below.level()) {
    case 1:
        return indexOf({below.category, -1, -1});
    case 2:
        return indexOf({below.category, below.list, -1});
    default:
        return {};
    }
}

int TOrganizerModel::rowCount(const QModelIndex& parent) const
{
    const TOrganizerNode above = node(parent);
    switch (above.level()) {
    case -1:
        return parent.isValid() ? 0 : int(mTree.categories.size());
    case 0:
        return int(mTree.categories[above.category].lists.size());
    case 1:
        return int(mTree.categories[above.category].lists[above.list].items.size());
    default:
        return 0;
    }
}

int TOrganizerModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TOrganizerModel::data(const QModelIndex& index, int role) const
{
    const TOrganizerNode at = node(index);
    if (!at.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return captionOf(at);
    if (role == Qt::DecorationRole) {
        const QIcon icon = imageIcon(imageOf(at));
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return {};
}

Qt::ItemFlags TOrganizerModel::flags(const QModelIndex& index) const
{
    // Every node takes drops: a drop adds to the current list whichever node is under it.
    Qt::ItemFlags flags = Qt::ItemIsDropEnabled;
    if (!index.isValid())
        return flags;
    flags |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Items hold nothing: a view expanding the whole tree passes them over.
    return node(index).level() == 2 ? flags | Qt::ItemNeverHasChildren : flags;
}

Qt::DropActions TOrganizerModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

QStringList TOrganizerModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

int TOrganizerModel::imageOf(const TOrganizerNode& at) const
{
    switch (at.level()) {
    case 0:
        return mTree.categories.value(at.category).image;
    case 1:
    case 2: {
        if (!organizerRecord(mTree, at))
            return kNoImage;
        const TOrganizerList& list = mTree.categories[at.category].lists[at.list];
        return at.item < 0 ? list.image : list.items[at.item].image;
    }
    default:
        return kNoImage;
    }
}

QString TOrganizerModel::captionOf(const TOrganizerNode& at) const
{
    switch (at.level()) {
    case 0:
        return mTree.categories.value(at.category).caption;
    case 1:
    case 2: {
        if (!organizerRecord(mTree, at))
            return {};
        const TOrganizerList& list = mTree.categories[at.category].lists[at.list];
        return at.item < 0 ? list.caption : list.items[at.item].caption;
    }
    default:
        return {};
    }
}

QIcon TOrganizerModel::imageIcon(int image) const
{
    if (image < 0)
        return {};
    if (image < mBaseImages.size())
        return mBaseImages[image];
    const int icon = image - mTree.baseImageCount;
    if (icon < 0 || icon >= mTree.icons.size())
        return {};
    while (mIcons.size() <= icon)
        mIcons.append(QIcon(QPixmap::fromImage(mTree.icons[mIcons.size()])));
    return mIcons[icon];
}

void TOrganizerModel::setTree(TOrganizerTree tree)
{
    beginResetModel();
    mTree = std::move(tree);
    mIcons.clear();
    endResetModel();
}

int TOrganizerModel::iconImage(const QString& path)
{
    return organizerIconImage(mTree, path);
}

void TOrganizerModel::updateNode(const TOrganizerNode& at, const TORRec& record,
                                 const QString& caption, int image)
{
    if (!organizerRecord(mTree, at))
        return;
    TOrganizerList& list = mTree.categories[at.category].lists[at.list];
    if (at.item < 0) {
        list.record = record;
        list.caption = caption;
        list.image = image;
    } else {
        list.items[at.item] = {record, caption, image};
    }
    const QModelIndex changed = indexOf(at);
    emit dataChanged(changed, changed);
}

TOrganizerNode TOrganizerModel::appendChild(const TOrganizerNode& above, const TORRec& record,
                                            const QString& caption, int image)
{
    const bool category = above.level() == 0 && above.category < mTree.categories.size();
    const bool list = above.level() == 1 && organizerRecord(mTree, above);
    if (!category && !list)
        return {};
    const QModelIndex parentIndex = indexOf(above);
    const int row = rowCount(parentIndex);
    beginInsertRows(parentIndex, row, row);
    if (category)
        mTree.categories[above.category].lists.append({record, caption, image, {}});
    else
        mTree.categories[above.category].lists[above.list].items.append({record, caption, image});
    endInsertRows();
    return {above.category, category ? row : above.list, category ? -1 : row};
}

bool TOrganizerModel::removeNode(const TOrganizerNode& at)
{
    if (!organizerRecord(mTree, at))
        return false;
    if (at.item >= 0) {
        beginRemoveRows(indexOf({at.category, at.list, -1}), at.item, at.item);
        mTree.categories[at.category].lists[at.list].items.removeAt(at.item);
        endRemoveRows();
        return true;
    }
    // Removing a list renumbers the lists after it, and with them the internal ids of their
    // items: the views start afresh.
    beginResetModel();
    mTree.categories[at.category].lists.removeAt(at.list);
    endResetModel();
    return true;
}
