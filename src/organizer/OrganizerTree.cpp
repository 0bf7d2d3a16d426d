/*
 * Describes the organizer windows' tree shapes and works on trees built from them. Each shape is a
 * function-local static returned by reference, so every caller shares one constant object.
 * emptyOrganizerTree() turns a shape into bare categories. categoryOfKind() and categoryForLine()
 * pick a category for a file line, findOrganizerNode() and organizerRecord() locate nodes by name
 * or by place, and precedesInDisplayOrder() orders places.
 */
#include "organizer/OrganizerTree.h"

#include <QStringBuilder>

namespace
{

// The five fields are caption, kind letter, category image, list image and item image. Both the
// Organize tab and the play list panel use these two, so their image numbers must suit both
// windows' starting image lists.
constexpr TOrganizerCategoryShape kVideo{"Video Play Lists", "V", 2, 2, 2};
constexpr TOrganizerCategoryShape kMusic{"Music Play Lists", "M", 3, 3, 3};

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

const TOrganizerShape& organizeTabShape()
{
    // Albums take image 4 for the category and image 1 for lists and items; the 6 is how many
    // images this window's list starts with, so icons read from files are numbered from 6 on.
    static const TOrganizerShape shape{{kVideo, kMusic, {"Photo Albums", "A", 4, 1, 1}}, 6};
    return shape;
}

const TOrganizerShape& albumPanelShape()
{
    // The album panel's list starts with 2 images, so its first file icon becomes image 2.
    static const TOrganizerShape shape{{{"Photo Albums", "A", 0, 1, 1}}, 2};
    return shape;
}

const TOrganizerShape& playListPanelShape()
{
    // Lines of kind "A" found in play list files go under category 0 (video) instead of following
    // the line before them.
    static const TOrganizerShape shape{{kVideo, kMusic}, 4, "A"};
    return shape;
}

TOrganizerTree emptyOrganizerTree(const TOrganizerShape& shape)
{
    TOrganizerTree tree;
    tree.baseImageCount = shape.baseImageCount;
    for (const TOrganizerCategoryShape& category : shape.categories) {
        tree.categories.append({QString::fromLatin1(category.caption),
                                QString::fromLatin1(category.kind),
                                category.categoryImage,
                                {}});
    }
    return tree;
}

int categoryOfKind(const TOrganizerShape& shape, const QString& kind)
{
    for (int i = 0; i < shape.categories.size(); ++i) {
        if (kind == QLatin1String(shape.categories[i].kind))
            return i;
    }
    return -1;
}

// Example with the play list panel shape: kind "M" gives 1; "A" names no category but is the
// foreign kind, so it gives 0; "X" keeps `previous`.
int categoryForLine(const TOrganizerShape& shape, const QString& kind, int previous)
{
    if (const int named = categoryOfKind(shape, kind); named >= 0)
        return named;
    // The null check keeps a shape without a foreign kind from building a string out of a null
    // pointer.
    if (shape.foreignKind && kind == QLatin1String(shape.foreignKind))
        return 0;
    return previous;
}

QString organizerCaption(const TORRec& record)
{
    // Built in one piece: the loader makes one caption per item.
    return record.Name % QLatin1String(" - ") % record.Description;
}

bool precedesInDisplayOrder(const TOrganizerNode& a, const TOrganizerNode& b)
{
    // Since -1 sorts before 0, {0,2,-1} precedes {0,2,0}, so a list comes before its items and a
    // category before its lists.
    if (a.category != b.category)
        return a.category < b.category;
    if (a.list != b.list)
        return a.list < b.list;
    return a.item < b.item;
}

TOrganizerNode findOrganizerNode(const TOrganizerTree& tree, const QString& text,
                                 const QString& parentName)
{
    for (int c = 0; c < tree.categories.size(); ++c) {
        const TOrganizerCategory& category = tree.categories[c];
        // A category matches before any of its lists is looked at, whatever `parentName` is.
        if (sameText(category.caption, text))
            return {c, -1, -1};
        // Only the caption is trimmed; the list and item names are compared as stored.
        const bool underParent = sameText(category.caption.trimmed(), parentName);
        for (int l = 0; l < category.lists.size(); ++l) {
            const TOrganizerList& list = category.lists[l];
            if (underParent && sameText(list.record.Name, text))
                return {c, l, -1};
            // Items are searched in every list whose Name matches `parentName`, in any category,
            // so the first such list in display order wins.
            if (!sameText(list.record.Name, parentName))
                continue;
            for (int i = 0; i < list.items.size(); ++i) {
                if (sameText(list.items[i].record.Name, text))
                    return {c, l, i};
            }
        }
    }
    return {};
}

int organizerNodeCount(const TOrganizerTree& tree)
{
    int count = 0;
    for (const TOrganizerCategory& category : tree.categories) {
        // One for the category plus one per list. Example: a category with two lists of 3 and 0
        // items counts 1 + 2 + 3 = 6.
        count += 1 + category.lists.size();
        for (const TOrganizerList& list : category.lists)
            count += list.items.size();
    }
    return count;
}

const TORRec* organizerRecord(const TOrganizerTree& tree, const TOrganizerNode& node)
{
    // A category node has list -1, so it returns null here like a place that is out of range.
    if (node.category < 0 || node.category >= tree.categories.size() || node.list < 0)
        return nullptr;
    const TOrganizerCategory& category = tree.categories[node.category];
    if (node.list >= category.lists.size())
        return nullptr;
    const TOrganizerList& list = category.lists[node.list];
    if (node.item < 0)
        return &list.record;
    return node.item < list.items.size() ? &list.items[node.item].record : nullptr;
}
