#include "organizer/OrganizerFiles.h"

#include "base/DataFileWriter.h"

#include <QHash>
#include <QImageReader>
#include <QStringBuilder>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace
{

constexpr int kListFields = 4;
constexpr int kItemFields = 5;
constexpr int kIconCacheSlots = 250;
constexpr int kIconSize = 16;

// Where the first separator in `line` at or after `from` starts, or -1.
qsizetype findSeparator(QStringView line, qsizetype from)
{
    // A search for the bar alone runs on the vector unit; bars are rare outside separators.
    for (qsizetype at = line.indexOf(u'|', from); at >= 0; at = line.indexOf(u'|', at + 1)) {
        if (line.sliced(at).startsWith(kOrganizerSeparator))
            return at;
    }
    return -1;
}

// The fields of `line` as views into it: the first `count`, the missing ones empty.
void splitFields(QStringView line, QStringView* fields, int count)
{
    qsizetype from = 0;
    for (int field = 0; field < count; ++field) {
        if (from > line.size()) {
            fields[field] = {};
            continue;
        }
        const qsizetype at = findSeparator(line, from);
        const qsizetype end = at < 0 ? line.size() : at;
        fields[field] = line.sliced(from, end - from);
        // Past the end when there is no separator: the fields after this one are missing.
        from = at < 0 ? line.size() + 1 : at + kOrganizerSeparator.size();
    }
}

// A hash of `text` with its letter case ignored: of its code points case folded one by one, as
// QString::compare() ignores letter case. Allocates nothing for names of usual length.
size_t foldedHash(QStringView text, size_t seed)
{
    QVarLengthArray<char16_t, 256> folded(text.size());
    qsizetype out = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            folded[out++] = unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
            continue;
        }
        char32_t point = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode()))
            point = QChar::surrogateToUcs4(unit, text[++i].unicode());
        point = QChar::toCaseFolded(point);
        if (QChar::requiresSurrogates(point)) {
            folded[out++] = QChar::highSurrogate(point);
            folded[out++] = QChar::lowSurrogate(point);
        } else {
            folded[out++] = char16_t(point);
        }
    }
    return qHash(QStringView(folded.constData(), out), seed);
}

// Whether `a` and `b` are the same text when letter case is ignored. Folding keeps the length of a
// text, so a different length decides at once.
bool sameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A list's or an item's Name and its parent's name (the category caption, trimmed, or the list's
// Name), letter case ignored. The two stay apart: joined into one text, an item "x" of the list
// "@|Photo Albums" would be taken for the list "x|@" of "Photo Albums".
struct TNameKey {
    QString name;
    QString parentName;

    friend bool operator==(const TNameKey& a, const TNameKey& b)
    {
        // Names are mostly written as they were read: the exact comparison decides quickly.
        return (a.name == b.name || sameName(a.name, b.name)) &&
               (a.parentName == b.parentName || sameName(a.parentName, b.parentName));
    }
    friend size_t qHash(const TNameKey& key, size_t seed)
    {
        return foldedHash(key.parentName, foldedHash(key.name, seed));
    }
};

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
// items, for the parent names the loader looks under: the captions of the tree's categories. It
// keeps, for every name and parent name, the first node in display order: adding at the end of a
// category or list never moves the nodes already there. Items are found only under a list named
// like a category, so only the items of such lists are kept.
class TNodeIndex
{
public:
    explicit TNodeIndex(const TOrganizerTree& tree)
    {
        for (const TOrganizerCategory& category : tree.categories)
            mCaptions.append(category.caption);
        for (int c = 0; c < tree.categories.size(); ++c) {
            const TOrganizerCategory& category = tree.categories[c];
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
        keepFirst(mLists, {category.lists[node.list].record.Name, category.caption.trimmed()},
                  node);
    }

    void noteItem(const TOrganizerTree& tree, const TOrganizerNode& node)
    {
        const TOrganizerList& list = tree.categories[node.category].lists[node.list];
        if (isCaption(list.record.Name))
            keepFirst(mItems, {list.items[node.item].record.Name, list.record.Name}, node);
    }

    // `parentName`: the caption of one of the tree's categories.
    TOrganizerNode find(QStringView text, const QString& parentName) const
    {
        std::optional<TOrganizerNode> best;
        const auto consider = [&best](const TOrganizerNode& node) {
            if (!best || precedesInDisplayOrder(node, *best))
                best = node;
        };
        // The first category of that caption; categories are few and never added while loading.
        for (int c = 0; c < mCaptions.size(); ++c) {
            if (sameName(mCaptions[c], text)) {
                consider({c, -1, -1});
                break;
            }
        }
        // The key only looks: it does not outlive `text`.
        const TNameKey key{QString::fromRawData(text.data(), text.size()), parentName};
        if (const auto list = mLists.constFind(key); list != mLists.constEnd())
            consider(*list);
        if (const auto item = mItems.constFind(key); item != mItems.constEnd())
            consider(*item);
        return best.value_or(TOrganizerNode{});
    }

private:
    bool isCaption(const QString& name) const
    {
        return std::any_of(mCaptions.cbegin(), mCaptions.cend(),
                           [&name](const QString& caption) { return sameName(caption, name); });
    }

    static void keepFirst(QHash<TNameKey, TOrganizerNode>& nodes, const TNameKey& key,
                          const TOrganizerNode& node)
    {
        auto found = nodes.find(key);
        if (found == nodes.end())
            nodes.insert(key, node);
        else if (precedesInDisplayOrder(node, *found))
            *found = node;
    }

    QStringList mCaptions;
    QHash<TNameKey, TOrganizerNode> mLists;
    QHash<TNameKey, TOrganizerNode> mItems;
};

// The kind read from a line, sharing the text of the tree's categories' kinds.
QString kindOf(const TOrganizerTree& tree, QStringView field)
{
    for (const TOrganizerCategory& category : tree.categories) {
        if (category.kind == field)
            return category.kind;
    }
    return field.toString();
}

void readLists(TOrganizerTree& tree, const TOrganizerShape& shape, const QStringList& lines,
               TOrganizerLoadResult& result)
{
    int category = 0;
    QStringView fields[kListFields];
    for (const QString& line : lines) {
        splitFields(line, fields, kListFields);
        TOrganizerList list;
        list.record = {fields[0].toString(), fields[1].toString(), fields[2].toString(),
                       kindOf(tree, fields[3])};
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
    QStringView fields[kItemFields];
    // The kind and owner of the line before: the item lines of one list stand together. A line
    // with the owner text and category of the line before has the same owner: all that the line
    // before added to the tree went under that owner, after it in display order.
    struct {
        std::optional<QString> kind;
        QStringView text;
        int category = -1;
        TOrganizerNode node;
    } last;
    for (const QString& line : lines) {
        splitFields(line, fields, kItemFields);
        TOrganizerItem item;
        item.record = {fields[1].toString(), fields[2].toString(), fields[3].toString(),
                       kindOf(tree, fields[4])};
        // A line of the kind of the line before goes under the same category.
        if (!last.kind || item.record.Kind != *last.kind) {
            category = categoryForLine(shape, item.record.Kind, category);
            last.kind = item.record.Kind;
        }
        if (last.text != fields[0] || last.category != category) {
            last.text = fields[0];
            last.category = category;
            last.node = index.find(fields[0], tree.categories[category].caption);
        }
        const TOrganizerNode owner = last.node;
        if (!owner.isValid())
            return false;
        // An item cannot hold items: a line whose owner names one is passed over.
        if (owner.level() == 2)
            continue;
        item.caption = organizerCaption(item.record);
        item.image = shape.categories[category].itemImage;
        if (owner.level() == 0) {
            // The first field names a category: the line makes a list of its own there.
            QList<TOrganizerList>& lists = tree.categories[owner.category].lists;
            lists.append({std::move(item.record), std::move(item.caption), item.image, {}});
            index.noteList(tree, {owner.category, int(lists.size()) - 1, -1});
        } else {
            QList<TOrganizerItem>& items = tree.categories[owner.category].lists[owner.list].items;
            items.append(std::move(item));
            index.noteItem(tree, {owner.category, owner.list, int(items.size()) - 1});
        }
    }
    return true;
}

// Lines are built in one piece each: a save makes one per item.
QString listLine(const TORRec& record)
{
    // A list without an icon has a single blank as its path.
    const QString path = record.Path.isEmpty() ? QStringLiteral(" ") : record.Path;
    return record.Name % kOrganizerSeparator % path % kOrganizerSeparator % record.Description %
           kOrganizerSeparator % record.Kind;
}

QString itemLine(const QString& listName, const TORRec& record)
{
    return listName % kOrganizerSeparator % record.Name % kOrganizerSeparator % record.Path %
           kOrganizerSeparator % record.Description % kOrganizerSeparator % record.Kind;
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
    QVarLengthArray<QStringView, kItemFields> views(count);
    splitFields(line, views.data(), count);
    QStringList fields;
    fields.reserve(count);
    for (const QStringView view : views)
        fields.append(view.toString());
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
    const int nodes = organizerNodeCount(tree);
    lists.reserve(nodes);
    items.reserve(nodes);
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
