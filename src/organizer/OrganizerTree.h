#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

// The record behind every list (album or play list) and every item (a file in a list). It and the
// nodes below hold implicitly shared Qt values only: a list of them grows by moving plain memory.
struct TORRec {
    QString Name;        // list name as typed, or the item's file name
    QString Path;        // list: icon file (" " when none); item: full path of the file
    QString Description; // free text
    QString Kind;        // "V" video play list, "M" music play list, "A" photo album
};
Q_DECLARE_TYPEINFO(TORRec, Q_RELOCATABLE_TYPE);

// Image number of a node in its tree's image list; kNoImage shows none.
constexpr int kNoImage = -1;

struct TOrganizerItem {
    TORRec record;
    QString caption;
    int image = kNoImage;
};
Q_DECLARE_TYPEINFO(TOrganizerItem, Q_RELOCATABLE_TYPE);

struct TOrganizerList {
    TORRec record;
    QString caption;
    int image = kNoImage;
    QList<TOrganizerItem> items;
};
Q_DECLARE_TYPEINFO(TOrganizerList, Q_RELOCATABLE_TYPE);

struct TOrganizerCategory {
    QString caption;
    QString kind;
    int image = kNoImage;
    QList<TOrganizerList> lists;
};
Q_DECLARE_TYPEINFO(TOrganizerCategory, Q_RELOCATABLE_TYPE);

// What a window's tree holds: its categories and the images it shows beyond those its image list
// starts with (the list icons read from files).
struct TOrganizerTree {
    QList<TOrganizerCategory> categories;
    // Image `baseImageCount + i` of the tree is icons[i].
    int baseImageCount = 0;
    QList<QImage> icons;
    // The icon cache: the image each icon path (trimmed) was given in this tree, kNoImage for a
    // path that gave none. Made afresh with every load.
    QHash<QString, int> iconOfPath;
};

// One category of a window's tree and the images its nodes get.
struct TOrganizerCategoryShape {
    const char* caption;
    const char* kind;
    int categoryImage;
    int listImage; // a list without an icon of its own
    int itemImage;
};

// The categories a window shows, in display order, and the size of its starting image list.
struct TOrganizerShape {
    QList<TOrganizerCategoryShape> categories;
    int baseImageCount = 0;
    // The kind of the other panel's lists, should one stand in this window's files: its lines go
    // under the first category (other unknown kinds follow the line before them).
    const char* foreignKind = nullptr;
};

// The main window's Organize tree: all three categories.
const TOrganizerShape& organizeTabShape();
// The picture window's album panel: "Photo Albums" only.
const TOrganizerShape& albumPanelShape();
// The media window's play list panel: "Video Play Lists" and "Music Play Lists".
const TOrganizerShape& playListPanelShape();

// An empty tree with the categories of `shape`.
TOrganizerTree emptyOrganizerTree(const TOrganizerShape& shape);

// The category of `shape` that `kind` names (exact letter), or -1.
int categoryOfKind(const TOrganizerShape& shape, const QString& kind);

// The category a line of `kind` goes under when the line before it went under `previous` (0 for
// the first line): the one its kind names, the first for the foreign kind, else `previous`.
int categoryForLine(const TOrganizerShape& shape, const QString& kind, int previous);

// The caption every list and item shows after a load: "<Name> - <Description>".
QString organizerCaption(const TORRec& record);

// A node of a tree by its place: a category (list and item -1), a list (item -1) or an item.
// Places compare in display order: a category comes before its lists, a list before its items.
struct TOrganizerNode {
    int category = -1;
    int list = -1;
    int item = -1;

    bool isValid() const { return category >= 0; }
    // 0 category, 1 list, 2 item; -1 for no node.
    int level() const { return category < 0 ? -1 : list < 0 ? 0 : item < 0 ? 1 : 2; }
    friend bool operator==(const TOrganizerNode&, const TOrganizerNode&) = default;
};

bool precedesInDisplayOrder(const TOrganizerNode& a, const TOrganizerNode& b);

// The first node in display order that `text` names under `parentName`, letter case ignored: a
// category by its caption (whatever the parent name), a list by its Name and its category's
// caption (trimmed), an item by its Name and its list's Name. An invalid node when none matches.
TOrganizerNode findOrganizerNode(const TOrganizerTree& tree, const QString& text,
                                 const QString& parentName);

// Nodes of every level.
int organizerNodeCount(const TOrganizerTree& tree);

// The record of a list or an item node; nullptr for a category or a node that is not there.
const TORRec* organizerRecord(const TOrganizerTree& tree, const TOrganizerNode& node);
