#include "organizer/OrganizerFiles.h"

#include "base/DataFileWriter.h"

#include <QHash>
#include <QImageReader>

#include <optional>
#include <utility>

namespace
{

constexpr int kListFields = 4;
constexpr int kItemFields = 5;
constexpr int kIconCacheSlots = 250;
constexpr int kIconSize = 16;

QString folded(const QString& text)
{
    return text.toCaseFolded();
}

// A name and its parent's name, both case folded. Kept apart: joined into one text, an item "x"
// of the list "@|Photo Albums" would be taken for the list "x|@" of "Photo Albums".
using TLookupKey = std::pair<QString, QString>;

TLookupKey lookupKey(const QString& name, const QString& parentName)
{
    return {folded(name), folded(parentName)};
}

QImage readIcon(const QString& path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.width() > kIconSize || image.height() > kIconSize)
        image = image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Finds nodes as findOrganizerNode() does, in constant time, while the loader adds lists and
// items. It keeps, for every name and parent name, the first node in display order: adding at the
// end of a category or list never moves the nodes already there.
class TNodeIndex
{
public:
    explicit TNodeIndex(const TOrganizerTree& tree)
    {
        for (int c = 0; c < tree.categories.size(); ++c) {
            const TOrganizerCategory& category = tree.categories[c];
            if (!mCategories.contains(folded(category.caption)))
                mCategories.insert(folded(category.caption), c);
            for (int l = 0; l < category.lists.size(); ++l) {
                noteList(tree, {c, l, -1});
                for (int i = 0; i < category.lists[l].items.size(); ++i)
                    noteItem(tree, {c, l, i});
            }
        }
    }

    void noteList(const TOrganizerTree& tree, const TOrganizerNode& node)
    {
        const TOrganizerCategory& category = tree.categories[node.category];
        keepFirst(mLists,
                  lookupKey(category.lists[node.list].record.Name, category.caption.trimmed()),
                  node);
    }

    void noteItem(const TOrganizerTree& tree, const TOrganizerNode& node)
    {
        const TOrganizerList& list = tree.categories[node.category].lists[node.list];
        keepFirst(mItems, lookupKey(list.items[node.item].record.Name, list.record.Name), node);
    }

    TOrganizerNode find(const QString& text, const QString& parentName) const
    {
        std::optional<TOrganizerNode> best;
        const auto consider = [&best](const TOrganizerNode& node) {
            if (!best || precedesInDisplayOrder(node, *best))
                best = node;
        };
        // The first category of that caption; categories are few and never added while loading.
        const auto category = mCategories.constFind(folded(text));
        if (category != mCategories.constEnd())
            consider({*category, -1, -1});
        const TLookupKey key = lookupKey(text, parentName);
        if (const auto list = mLists.constFind(key); list != mLists.constEnd())
            consider(*list);
        if (const auto item = mItems.constFind(key); item != mItems.constEnd())
            consider(*item);
        return best.value_or(TOrganizerNode{});
    }

private:
    static void keepFirst(QHash<TLookupKey, TOrganizerNode>& nodes, const TLookupKey& key,
                          const TOrganizerNode& node)
    {
        auto found = nodes.find(key);
        if (found == nodes.end())
            nodes.insert(key, node);
        else if (precedesInDisplayOrder(node, *found))
            *found = node;
    }

    QHash<QString, int> mCategories;
    QHash<TLookupKey, TOrganizerNode> mLists;
    QHash<TLookupKey, TOrganizerNode> mItems;
};

void readLists(TOrganizerTree& tree, const TOrganizerShape& shape, const QStringList& lines,
               TOrganizerLoadResult& result)
{
    int category = 0;
    for (const QString& line : lines) {
        const QStringList fields = splitOrganizerLine(line, kListFields);
        TOrganizerList list;
        list.record = {fields[0], fields[1], fields[2], fields[3]};
        list.caption = organizerCaption(list.record);
        const int icon = list.record.Path.trimmed().isEmpty()
                             ? kNoImage
                             : organizerIconImage(tree, list.record.Path);
        const int named = categoryOfKind(shape, list.record.Kind);
        category = categoryForLine(shape, list.record.Kind, category);
        const int defaultImage = named >= 0 ? shape.categories[named].listImage : kNoImage;
        list.image = icon != kNoImage ? icon : defaultImage;
        QList<TOrganizerList>& lists = tree.categories[category].lists;
        lists.append(std::move(list));
        if (result.listsRead++ == 0)
            result.firstList = {category, int(lists.size()) - 1, -1};
    }
}

// False when an item line names no list: that line and those after it are not read.
bool readItems(TOrganizerTree& tree, const TOrganizerShape& shape, const QStringList& lines)
{
    TNodeIndex index(tree);
    int category = 0;
    for (const QString& line : lines) {
        const QStringList fields = splitOrganizerLine(line, kItemFields);
        TOrganizerItem item;
        item.record = {fields[1], fields[2], fields[3], fields[4]};
        item.caption = organizerCaption(item.record);
        category = categoryForLine(shape, item.record.Kind, category);
        item.image = shape.categories[category].itemImage;
        const TOrganizerNode owner = index.find(fields[0], tree.categories[category].caption);
        switch (owner.level()) {
        case 0: {
            // The first field names a category: the line makes a list of its own there.
            QList<TOrganizerList>& lists = tree.categories[owner.category].lists;
            lists.append({item.record, item.caption, item.image, {}});
            index.noteList(tree, {owner.category, int(lists.size()) - 1, -1});
            break;
        }
        case 1: {
            QList<TOrganizerItem>& items = tree.categories[owner.category].lists[owner.list].items;
            items.append(std::move(item));
            index.noteItem(tree, {owner.category, owner.list, int(items.size()) - 1});
            break;
        }
        case 2:
            // An item cannot hold items; the line is passed over.
            break;
        default:
            return false;
        }
    }
    return true;
}

QString listLine(const TORRec& record)
{
    const QString path = record.Path.isEmpty() ? QStringLiteral(" ") : record.Path;
    return QStringList{record.Name, path, record.Description, record.Kind}.join(
        kOrganizerSeparator);
}

QString itemLine(const QString& listName, const TORRec& record)
{
    return QStringList{listName, record.Name, record.Path, record.Description, record.Kind}.join(
        kOrganizerSeparator);
}

} // namespace

TOrganizerFilePair playListFiles(const QString& programFolder)
{
    return {programFolder + QLatin1String("/Organizer.Ini"),
            programFolder + QLatin1String("/OrganizerD.Ini")};
}

TOrganizerFilePair albumFiles(const QString& programFolder)
{
    return {programFolder + QLatin1String("/Organizer2.Ini"),
            programFolder + QLatin1String("/Organizer2D.Ini")};
}

QStringList splitOrganizerLine(QStringView line, int count)
{
    QStringList fields;
    fields.reserve(count);
    qsizetype from = 0;
    while (fields.size() < count) {
        const qsizetype at = line.indexOf(kOrganizerSeparator, from);
        if (at < 0) {
            fields.append(line.mid(from).toString());
            break;
        }
        fields.append(line.mid(from, at - from).toString());
        from = at + kOrganizerSeparator.size();
    }
    while (fields.size() < count)
        fields.append(QString());
    return fields;
}

bool fitsOrganizerField(const QString& text)
{
    // A text ending in "|@" would run into the separator after it: "a|@" + "|@|" reads as "a".
    return !text.contains(kOrganizerSeparator) && !text.endsWith(QLatin1String("|@")) &&
           !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

int organizerIconImage(TOrganizerTree& tree, const QString& path)
{
    const QString key = path.trimmed();
    if (const auto cached = tree.iconOfPath.constFind(key); cached != tree.iconOfPath.constEnd())
        return *cached;
    if (tree.iconOfPath.size() >= kIconCacheSlots)
        return kNoImage;
    int image = kNoImage;
    if (key.endsWith(QLatin1String(".BMP"), Qt::CaseInsensitive) ||
        key.endsWith(QLatin1String(".ICO"), Qt::CaseInsensitive)) {
        const QImage icon = readIcon(key);
        if (!icon.isNull()) {
            image = tree.baseImageCount + int(tree.icons.size());
            tree.icons.append(icon);
        }
    }
    tree.iconOfPath.insert(key, image);
    return image;
}

TOrganizerLoadResult readOrganizerFiles(TOrganizerTree& tree, const TOrganizerShape& shape,
                                        const TOrganizerFilePair& files)
{
    TOrganizerLoadResult result;
    if (tree.categories.isEmpty())
        return result;
    const std::optional<QStringList> lists = readDataLines(files.listFile, &result.listError);
    if (!lists)
        return result;
    if (lists->isEmpty()) {
        result.listFileEmpty = true;
        return result;
    }
    readLists(tree, shape, *lists, result);
    const std::optional<QStringList> items = readDataLines(files.itemFile, &result.itemError);
    if (!items)
        return result;
    result.ok = readItems(tree, shape, *items);
    return result;
}

TOrganizerFileContents organizerFileContents(const TOrganizerTree& tree)
{
    QStringList lists;
    QStringList items;
    for (const TOrganizerCategory& category : tree.categories) {
        for (const TOrganizerList& list : category.lists) {
            lists.append(listLine(list.record));
            for (const TOrganizerItem& item : list.items)
                items.append(itemLine(list.record.Name, item.record));
        }
    }
    return {encodeDataLines(lists), encodeDataLines(items)};
}

bool writeOrganizerFiles(const TOrganizerTree& tree, const TOrganizerFilePair& files,
                         QString* error)
{
    const TOrganizerFileContents contents = organizerFileContents(tree);
    return writeDataFile(files.listFile, contents.lists, error) &&
           writeDataFile(files.itemFile, contents.items, error);
}
