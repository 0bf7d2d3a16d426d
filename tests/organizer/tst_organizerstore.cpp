/*
 * Qt Test suite for reading and writing the organizer's two data files and for the item model that
 * shows the resulting tree. The list file and the item file hold lines of fields joined by "|@|",
 * each ended by CR LF. Helpers flatten a tree of categories, lists and items into strings for
 * comparison, and TWalkPlacer repeats the loader's placement rules so that random files can be
 * checked against an expected tree. Every test works in its own QTemporaryDir; only
 * saveBeforeLoadIsSeen and saveReportsError go through the store's thread, via saveOrganizer and
 * loadOrganizer.
 */
#include "common/TestFiles.h"

#include "organizer/OrganizerFiles.h"
#include "organizer/OrganizerStorage.h"
#include "organizer/OrganizerTree.h"
#include "organizer/TOrganizerModel.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>

namespace
{

// Put between the fields of the lines that lookupMatchesWalk generates; the literal tables
// elsewhere spell out the same three characters.
const QString kSep = QStringLiteral("|@|");

// "album" and "playlist" have shapes of their own; any other name, "organize" included, gives the
// main window's shape.
const TOrganizerShape& shapeNamed(const QString& name)
{
    if (name == QLatin1String("album"))
        return albumPanelShape();
    if (name == QLatin1String("playlist"))
        return playListPanelShape();
    return organizeTabShape();
}

// The lines as a data file: UTF-8, each line ended by CR LF.
QByteArray fileBytes(const QStringList& lines)
{
    // Every line gets its own CR LF, the last one too, so an empty list gives empty bytes and
    // {"x"} gives "x\r\n"; roundTrip relies on this matching the writer's output.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// On failure this returns the text <unreadable> instead of empty bytes, so a file that cannot be
// opened never compares equal to an expected empty file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// The tree as one line per node, "caption|image", indented by level.
QStringList describe(const TOrganizerTree& tree)
{
    QStringList nodes;
    for (const TOrganizerCategory& category : tree.categories) {
        // Captions are printed as the nodes store them, not rebuilt from records. A list captioned
        // "Trip - sea" with image 1 prints as "  Trip - sea|1", and because the lines follow
        // display order, QCOMPARE checks the order too.
        nodes << category.caption + QLatin1Char('|') + QString::number(category.image);
        for (const TOrganizerList& list : category.lists) {
            nodes << QStringLiteral("  ") + list.caption + QLatin1Char('|') +
                         QString::number(list.image);
            for (const TOrganizerItem& item : list.items)
                nodes << QStringLiteral("    ") + item.caption + QLatin1Char('|') +
                             QString::number(item.image);
        }
    }
    return nodes;
}

// The tree with every field of every record.
QStringList dump(const TOrganizerTree& tree)
{
    // Joined in the order Name, Path, Description, Kind, so a list read from "Trip|@| |@|sea|@|A"
    // gives "Trip; ;sea;A".
    const auto record = [](const TORRec& r) {
        return QStringList{r.Name, r.Path, r.Description, r.Kind}.join(QLatin1Char(';'));
    };
    // The records come after the whole describe() output and categories add none; item records are
    // indented to tell them apart from list records.
    QStringList nodes = describe(tree);
    for (const TOrganizerCategory& category : tree.categories) {
        for (const TOrganizerList& list : category.lists) {
            nodes << record(list.record);
            for (const TOrganizerItem& item : list.items)
                nodes << QStringLiteral("  ") + record(item.record);
        }
    }
    return nodes;
}

// The loader's rules for item lines, with each owner looked up by the plain walk of
// findOrganizerNode() over the tree as it stands before the line.
struct TWalkPlacer {
    // Held by reference, so the placer must not outlive its shape; the shape's categories supply
    // each line's item image.
    const TOrganizerShape& shape;
    int category = 0; // of the line before

    // The node the line's owner names (invalid when none) and the category the line is read in.
    std::pair<TOrganizerNode, int> owner(const TOrganizerTree& tree, const QString& line) const
    {
        // splitOrganizerLine always returns exactly five fields (owner, Name, Path, Description,
        // Kind), padding with empty strings, so fields[4] exists even for a line that is only an
        // owner.
        const QStringList fields = splitOrganizerLine(line, 5);
        // The Kind field and the previous line's category choose the category. In loads_data, an
        // unknown or empty kind keeps the category of the line before, and a first line gets
        // category 0.
        const int in = categoryForLine(shape, fields[4], category);
        // The owner is looked up by name under that category's caption; an owner found nowhere
        // comes back as an invalid node.
        return {findOrganizerNode(tree, fields[0], tree.categories[in].caption), in};
    }

    // False when the line stops the reading.
    bool place(TOrganizerTree& tree, const QString& line)
    {
        // A category owner (level 0) gets a new list, a list owner (level 1) gets a new item, and
        // an item owner or a missing owner adds nothing.
        const auto [node, in] = owner(tree, line);
        // Set even when the line adds nothing, because the next line's category can fall back to
        // this one.
        category = in;
        const QStringList fields = splitOrganizerLine(line, 5);
        const TORRec record{fields[1], fields[2], fields[3], fields[4]};
        // The image comes from the category the line is read in, not from the owner: in the
        // picture viewer, an item of kind V under a list showing -1 gets 1.
        const int image = shape.categories[in].itemImage;
        if (node.level() == 0)
            tree.categories[node.category].lists.append(
                {record, organizerCaption(record), image, {}});
        else if (node.level() == 1)
            tree.categories[node.category].lists[node.list].items.append(
                {record, organizerCaption(record), image});
        // Only a missing owner gives false; a line passed over because it names an item lets
        // reading go on.
        return node.isValid();
    }
};

// A picture of one colour saved as `format` under `name` in `dir`.
QString saveIcon(const QTemporaryDir& dir, const QString& name, QColor colour, int size,
                 const char* format)
{
    // One colour fills the whole square, and the size lets listIcons see whether the loader kept
    // or scaled the picture.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    // qFatal ends the whole run; saving fails, for instance, when no image writer exists for
    // `format`.
    if (!image.save(path, format))
        qFatal("cannot save %s", qPrintable(path));
    return path;
}

QColor colourAt(const QVariant& decoration)
{
    // A null icon gives an invalid QColor, which never equals an expected colour; otherwise one
    // pixel of a 16 by 16 rendering stands for the whole one-colour icon.
    const QIcon icon = decoration.value<QIcon>();
    if (icon.isNull())
        return {};
    return icon.pixmap(16, 16).toImage().pixelColor(0, 0);
}

// Colours of the starting images of the main window's image list.
const QList<QColor> kBaseColours{Qt::black, Qt::white, Qt::cyan, Qt::magenta, Qt::yellow, Qt::gray};

// Made in the order of kBaseColours, so image n of a model built with these shows kBaseColours[n],
// e.g. 2 cyan and 4 yellow.
QList<QIcon> baseIcons()
{
    QList<QIcon> icons;
    for (const QColor& colour : kBaseColours) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        icons << QIcon(pixmap);
    }
    return icons;
}

} // namespace

// QTest runs the private slots in turn; each slot ending in _data fills the rows that its partner
// slot then runs once each.
class TestOrganizerStore : public QObject
{
    Q_OBJECT

private slots:
    void splitsLines_data();
    void splitsLines();
    void fieldsReadBackAsWritten_data();
    void fieldsReadBackAsWritten();
    void loads_data();
    void loads();
    void missingFiles_data();
    void missingFiles();
    void listIcons();
    void iconCacheHoldsTwoHundredFiftyPaths();
    void savesInDisplayOrder();
    void blankIconWrittenAsBlank();
    void roundTrip_data();
    void roundTrip();
    void windows1252FileWrittenAsUtf8();
    void allListsDeleted();
    void lookupMatchesWalk_data();
    void lookupMatchesWalk();
    void modelStructure();
    void modelEdits();
    void modelIgnoresMissingNodes();
    void modelIndexesSpreadInHashTables();
    void modelImages();
    void saveBeforeLoadIsSeen();
    void saveReportsError_data();
    void saveReportsError();
};

// The result always has exactly count fields: padded with empty strings when the line has fewer,
// cut when it has more.
void TestOrganizerStore::splitsLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("no separator") << "Trip" << 4 << QStringList{"Trip", "", "", ""};
    QTest::newRow("empty line") << "" << 4 << QStringList{"", "", "", ""};
    QTest::newRow("trailing separator") << "a|@|b|@|" << 4 << QStringList{"a", "b", "", ""};
    QTest::newRow("exactly four") << "a|@| |@|c|@|A" << 4 << QStringList{"a", " ", "c", "A"};
    QTest::newRow("more fields than needed")
        << "a|@|b|@|c|@|d|@|e|@|f" << 4 << QStringList{"a", "b", "c", "d"};
    QTest::newRow("fewer fields than needed")
        << "owner|@|name" << 5 << QStringList{"owner", "name", "", "", ""};
    QTest::newRow("empty fields between separators")
        << "|@||@|x|@||@|" << 5 << QStringList{"", "", "x", "", ""};
    // The scan goes left to right and the first "|@|" wins. In "a|@|@|b" it starts at position 1,
    // so "@|b" stays whole even though "|@|" also starts at position 3.
    QTest::newRow("cut from the left") << "a|@|@|b" << 4 << QStringList{"a", "@|b", "", ""};
    // Single bars and ats are plain text; only the full three-character separator splits.
    QTest::newRow("other text with bars and ats")
        << "a|b|@|@x|@|x@|" << 4 << QStringList{"a|b", "@x", "x@|", ""};
}

void TestOrganizerStore::splitsLines()
{
    QFETCH(QString, line);
    QFETCH(int, count);
    QFETCH(QStringList, fields);
    QCOMPARE(splitOrganizerLine(line, count), fields);
}

void TestOrganizerStore::fieldsReadBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");

    QTest::newRow("plain") << "Holiday 2024" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("bars and ats") << "a|b@c|@d@|e" << true;
    // A trailing bar is fine: followed by a separator it makes "a||@|", whose first separator
    // starts at position 2, so "a|" reads back.
    QTest::newRow("ends in a bar") << "a|" << true;
    QTest::newRow("starts with an at and a bar") << "@|a" << true;
    QTest::newRow("the separator") << "a|@|b" << false;
    // Followed by a separator it makes "a|@|@|", whose first separator starts at position 1, so
    // the field reads back as "a" and "@|" moves into the next field.
    QTest::newRow("ends in a bar and an at") << "a|@" << false;
    QTest::newRow("only a bar and an at") << "|@" << false;
    // A line feed and a carriage return are each refused on their own.
    QTest::newRow("a line break") << "a\nb" << false;
    QTest::newRow("a carriage return") << "a\rb" << false;
}

// A text that fitsOrganizerField() accepts reads back the same in every field of a list line and
// an item line; one that it refuses does not in at least one of them.
void TestOrganizerStore::fieldsReadBackAsWritten()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    // The predicate is checked directly; the loop then checks that its answer matches what a real
    // write and read do.
    QCOMPARE(fitsOrganizerField(text), fits);

    QTemporaryDir dir;
    const TOrganizerFilePair files = albumFiles(dir.path());
    bool allBack = true;
    // The list's Name (also the owner field of the item line), the list's Description, the
    // item's Path.
    for (int field = 0; field < 3; ++field) {
        TORRec list{"List", " ", "Description", "A"};
        TORRec item{"Item", "/p/item.jpg", "Description", "A"};
        (field == 0 ? list.Name : field == 1 ? list.Description : item.Path) = text;
        TOrganizerTree tree = emptyOrganizerTree(albumPanelShape());
        tree.categories[0].lists.append({list, {}, kNoImage, {{item, {}, kNoImage}}});
        QVERIFY(writeOrganizerFiles(tree, files));

        TOrganizerTree loaded = emptyOrganizerTree(albumPanelShape());
        const TOrganizerLoadResult result = readOrganizerFiles(loaded, albumPanelShape(), files);
        // Null when no list came back, so the checks below never index an empty list.
        const TOrganizerList* back =
            loaded.categories[0].lists.isEmpty() ? nullptr : &loaded.categories[0].lists[0];
        // Name also fills the owner field of the item line, so a Name that breaks can lose the
        // item as well as the list.
        const bool same =
            result.ok && back && back->items.size() == 1 && back->record.Name == list.Name &&
            back->record.Description == list.Description && back->record.Kind == list.Kind &&
            back->items[0].record.Path == item.Path &&
            back->items[0].record.Description == item.Description;
        // Text that fits must survive in every field; refused text must fail in at least one,
        // checked once after the loop through allBack.
        if (fits)
            QVERIFY2(same, qPrintable(QStringLiteral("field %1").arg(field)));
        allBack = allBack && same;
    }
    if (!fits)
        QVERIFY(!allBack);
}

// In the main window, video and music nodes show 2 and 3, album lists and items show 1 under a
// category showing 4, and a list whose kind matches none of the shape's categories shows -1.
void TestOrganizerStore::loads_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<bool>("ok");

    QTest::newRow("main window: one list of each kind")
        << "organize"
        << QStringList{"Clips|@| |@|mine|@|V", "Songs|@| |@|rock|@|M", "Trip|@| |@|sea|@|A"}
        << QStringList{"Clips|@|a.avi|@|/v/a.avi|@|first|@|V",
                       "Songs|@|b.mp3|@|/m/b.mp3|@|second|@|M",
                       "Trip|@|c.jpg|@|/p/c.jpg|@|third|@|A"}
        << QStringList{"Video Play Lists|2", "  Clips - mine|2", "    a.avi - first|2",
                       "Music Play Lists|3", "  Songs - rock|3", "    b.mp3 - second|3",
                       "Photo Albums|4",     "  Trip - sea|1",   "    c.jpg - third|1"}
        << true;
    // Kinds must match exactly, so X and lowercase v are unknown. Each such list joins the
    // category of the line before it: First lands in video as the first line, and Odd lands in
    // music after Songs.
    QTest::newRow("main window: unknown list kinds")
        << "organize"
        << QStringList{"First|@| |@|d|@|X", "Songs|@| |@|d|@|M", "Odd|@| |@|d|@|v",
                       "Trip|@| |@|d|@|A"}
        << QStringList{}
        << QStringList{"Video Play Lists|2", "  First - d|-1", "Music Play Lists|3",
                       "  Songs - d|3",      "  Odd - d|-1",   "Photo Albums|4",
                       "  Trip - d|1"}
        << true;
    // Item a, the first line with kind Z, is looked up in video; c, with an empty kind after an M
    // line, is looked up in music. Each takes that category's item image.
    QTest::newRow("main window: unknown item kinds")
        << "organize" << QStringList{"Clips|@| |@|d|@|V", "Songs|@| |@|d|@|M"}
        << QStringList{"Clips|@|a|@|/a|@|d|@|Z", "Songs|@|b|@|/b|@|d|@|M", "Songs|@|c|@|/c|@|d|@|"}
        << QStringList{"Video Play Lists|2", "  Clips - d|2", "    a - d|2", "Music Play Lists|3",
                       "  Songs - d|3",      "    b - d|3",   "    c - d|3", "Photo Albums|4"}
        << true;
    // The lookup ignores letter case, stays inside the item's category and takes the first match:
    // trip and tRiP go to "Trip - first", and TRIP of kind V finds the video list.
    QTest::newRow("names differing in case: the first in the item's category")
        << "organize"
        << QStringList{"Trip|@| |@|video|@|V", "Trip|@| |@|first|@|A", "TRIP|@| |@|second|@|A"}
        << QStringList{"trip|@|a.jpg|@|/a.jpg|@|d|@|A", "TRIP|@|b.avi|@|/b.avi|@|d|@|V",
                       "tRiP|@|c.jpg|@|/c.jpg|@|d|@|A"}
        << QStringList{"Video Play Lists|2", "  Trip - video|2", "    b.avi - d|2",
                       "Music Play Lists|3", "Photo Albums|4",   "  Trip - first|1",
                       "    a.jpg - d|1",    "    c.jpg - d|1",  "  TRIP - second|1"}
        << true;
    // Gone is found nowhere, so ok is false, and the third line is never read even though its
    // owner exists.
    QTest::newRow("an owner that is not there stops the reading")
        << "organize" << QStringList{"Trip|@| |@|d|@|A"}
        << QStringList{"Trip|@|a|@|/a|@|d|@|A", "Gone|@|b|@|/b|@|d|@|A", "Trip|@|c|@|/c|@|d|@|A"}
        << QStringList{"Video Play Lists|2", "Music Play Lists|3", "Photo Albums|4", "  Trip - d|1",
                       "    a - d|1"}
        << false;
    // Trip exists only in video, so an A item, looked up in Photo Albums, finds no owner.
    QTest::newRow("an owner of another category is not there")
        << "organize" << QStringList{"Trip|@| |@|d|@|V"} << QStringList{"Trip|@|a|@|/a|@|d|@|A"}
        << QStringList{"Video Play Lists|2", "  Trip - d|2", "Music Play Lists|3", "Photo Albums|4"}
        << false;
    // A list named like a category caption, in another category: an item line of that
    // category finds the item in it and is passed over.
    QTest::newRow("an owner naming an item is passed over")
        << "organize" << QStringList{"Music Play Lists|@| |@|d|@|V", "Songs|@| |@|d|@|M"}
        << QStringList{"Music Play Lists|@|i|@|/i|@|d|@|V", "i|@|j|@|/j|@|d|@|M",
                       "Songs|@|k|@|/k|@|d|@|M"}
        << QStringList{"Video Play Lists|2", "  Music Play Lists - d|2",
                       "    i - d|2",        "Music Play Lists|3",
                       "  Songs - d|3",      "    k - d|3",
                       "Photo Albums|4"}
        << true;
    // The owner "photo albums" matches the category caption whatever the case, so list x is added
    // there, and the next line puts y under x.
    QTest::newRow("an owner naming a category adds a node there")
        << "organize" << QStringList{"Trip|@| |@|d|@|A"}
        << QStringList{"photo albums|@|x|@|/x|@|d|@|A", "x|@|y|@|/y|@|d|@|A"}
        << QStringList{"Video Play Lists|2", "Music Play Lists|3", "Photo Albums|4",
                       "  Trip - d|1",       "  x - d|1",          "    y - d|1"}
        << true;
    // Fields past the fifth are ignored and missing fields read as empty, so captions end in " -
    // ". A list with no kind shows -1 and stays in the category of the line before.
    QTest::newRow("fields beyond and fields missing")
        << "organize" << QStringList{"Trip|@| |@|d|@|A|@|extra|@|more", "Solo", "Pair|@| "}
        << QStringList{"Trip|@|a|@|/a|@|d|@|A|@|extra", "Trip|@|b", "Solo|@|c|@|/c"}
        << QStringList{"Video Play Lists|2", "Music Play Lists|3", "Photo Albums|4",
                       "  Trip - d|1",       "    a - d|1",        "    b - |1",
                       "  Solo - |-1",       "    c - |1",         "  Pair - |-1"}
        << true;
    // An item "x" in a list named "@|Video Play Lists", and a line whose only field is "x|@":
    // no list of that name, so the reading stops.
    QTest::newRow("an owner ending in a bar and an at")
        << "organize" << QStringList{"@|Video Play Lists|@| |@|d|@|V"}
        << QStringList{"@|Video Play Lists|@|x|@|/x|@|d|@|V", "x|@",
                       "@|Video Play Lists|@|y|@|/y|@|d|@|V"}
        << QStringList{"Video Play Lists|2", "  @|Video Play Lists - d|2", "    x - d|2",
                       "Music Play Lists|3", "Photo Albums|4"}
        << false;
    // The picture viewer has only Photo Albums, showing 0: a V list lands there with -1, while its
    // item takes the category's item image 1.
    QTest::newRow("picture viewer: lists of other kinds")
        << "album" << QStringList{"Clips|@| |@|d|@|V", "Trip|@| |@|d|@|A"}
        << QStringList{"Clips|@|a|@|/a|@|d|@|V", "Trip|@|b|@|/b|@|d|@|A"}
        << QStringList{"Photo Albums|0", "  Clips - d|-1", "    a - d|1", "  Trip - d|1",
                       "    b - d|1"}
        << true;
    // The media window has no album category: A lists go to video with -1 while their items take
    // 2, and the unknown X follows the line before into music.
    QTest::newRow("media window: albums go under the first category")
        << "playlist"
        << QStringList{"Songs|@| |@|d|@|M", "Odd|@| |@|d|@|X", "Trip|@| |@|d|@|A",
                       "Clips|@| |@|d|@|V"}
        << QStringList{"Songs|@|a|@|/a|@|d|@|M", "Odd|@|c|@|/c|@|d|@|X", "Trip|@|b|@|/b|@|d|@|A",
                       "Clips|@|e|@|/e|@|d|@|V"}
        << QStringList{"Video Play Lists|2", "  Trip - d|-1",      "    b - d|2",   "  Clips - d|2",
                       "    e - d|2",        "Music Play Lists|3", "  Songs - d|3", "    a - d|3",
                       "  Odd - d|-1",       "    c - d|3"}
        << true;
    // An album on the first line also goes to video, and the unknown kind Q then stays in video,
    // which leaves Music Play Lists empty.
    QTest::newRow("media window: an album on the first line")
        << "playlist" << QStringList{"Trip|@| |@|d|@|A", "Odd|@| |@|d|@|Q"}
        << QStringList{"Trip|@|b|@|/b|@|d|@|A", "Odd|@|c|@|/c|@|d|@|Q"}
        << QStringList{"Video Play Lists|2", "  Trip - d|-1", "    b - d|2",
                       "  Odd - d|-1",       "    c - d|2",   "Music Play Lists|3"}
        << true;
}

void TestOrganizerStore::loads()
{
    QFETCH(QString, shape);
    QFETCH(QStringList, lists);
    QFETCH(QStringList, items);
    QFETCH(QStringList, tree);
    QFETCH(bool, ok);

    QTemporaryDir dir;
    const TOrganizerFilePair files{writeTestFile(dir, "lists.Ini", fileBytes(lists)),
                                   writeTestFile(dir, "items.Ini", fileBytes(items))};
    TOrganizerTree loaded = emptyOrganizerTree(shapeNamed(shape));
    const TOrganizerLoadResult result = readOrganizerFiles(loaded, shapeNamed(shape), files);
    QCOMPARE(describe(loaded), tree);
    QCOMPARE(result.ok, ok);
    // listsRead counts every list line, including lines of unknown kind and lines placed outside
    // their kind's category.
    QCOMPARE(result.listsRead, int(lists.size()));
    QVERIFY(!result.listFileEmpty);
    // The node of the first list line, wherever it went.
    const TORRec* first = organizerRecord(loaded, result.firstList);
    // firstList is the list-level node of the first list line, wherever its kind sent it; its Name
    // must equal that line's first field.
    QVERIFY(first && result.firstList.level() == 1);
    QCOMPARE(first->Name, splitOrganizerLine(lists[0], 4)[0]);
}

void TestOrganizerStore::missingFiles_data()
{
    QTest::addColumn<bool>("listFile");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<bool>("itemFile");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<bool>("listFileEmpty");
    QTest::addColumn<int>("listProblem");
    QTest::addColumn<int>("itemProblem");

    // What remains when nothing from the list file is read: the three category captions with their
    // images.
    const QStringList categoriesAlone{"Video Play Lists|2", "Music Play Lists|3", "Photo Albums|4"};
    // The problems are compared as ints, which a QTest column holds without a registered
    // DataFileProblem type.
    const int none = int(DataFileProblem::None);
    const int missing = int(DataFileProblem::Missing);
    // Where the item file is there it names a category as its owner: read, it would add a node.
    QTest::newRow("no list file") << false << QStringList{} << true << categoriesAlone << false
                                  << missing << none;
    // An empty list file raises no Missing problem but sets listFileEmpty, and ok still comes out
    // false.
    QTest::newRow("empty list file")
        << true << QStringList{} << true << categoriesAlone << true << none << none;
    // With no item file the lists are still read, but the item side reports Missing.
    QTest::newRow("no item file") << true << QStringList{"Clips|@| |@|d|@|V"} << false
                                  << QStringList{"Video Play Lists|2", "  Clips - d|2",
                                                 "Music Play Lists|3", "Photo Albums|4"}
                                  << false << none << missing;
}

void TestOrganizerStore::missingFiles()
{
    QFETCH(bool, listFile);
    QFETCH(QStringList, lists);
    QFETCH(bool, itemFile);
    QFETCH(QStringList, tree);
    QFETCH(bool, listFileEmpty);
    QFETCH(int, listProblem);
    QFETCH(int, itemProblem);

    QTemporaryDir dir;
    // These are the names written below, Organizer.Ini and OrganizerD.Ini, but they are read with
    // the main window's shape.
    const TOrganizerFilePair files = playListFiles(dir.path());
    if (listFile)
        writeTestFile(dir, "Organizer.Ini", fileBytes(lists));
    // Its first line names a category as owner, so reading it would add a node; categoriesAlone
    // shows it was not read.
    if (itemFile)
        writeTestFile(dir, "OrganizerD.Ini",
                      fileBytes({"Video Play Lists|@|x|@|/x|@|d|@|V", "Clips|@|y|@|/y|@|d|@|V"}));
    TOrganizerTree loaded = emptyOrganizerTree(organizeTabShape());
    const TOrganizerLoadResult result = readOrganizerFiles(loaded, organizeTabShape(), files);
    QCOMPARE(describe(loaded), tree);
    // No row loads cleanly: a missing file or an empty list file makes ok false.
    QVERIFY(!result.ok);
    QCOMPARE(result.listFileEmpty, listFileEmpty);
    QCOMPARE(int(result.listError.problem), listProblem);
    QCOMPARE(int(result.itemError.problem), itemProblem);
}

// Lists with icons of both formats, blanks around a path, the same path twice (one image, read
// once), and paths that give no image: a broken file, another extension, no file. None of them
// stops the reading.
void TestOrganizerStore::listIcons()
{
    QTemporaryDir dir;
    const QString red = saveIcon(dir, "red.bmp", Qt::red, 8, "BMP");
    const QString blue = saveIcon(dir, "Blue.ICO", Qt::blue, 32, "ICO");
    const QString png = saveIcon(dir, "green.PNG", Qt::green, 8, "PNG");
    // Starts with the bitmap signature "BM" but holds no image.
    const QString broken = writeTestFile(dir, "broken.bmp", "BM not a bitmap");
    const QString missing = dir.filePath("missing.ico");
    // Red again wraps the path in blanks; Red clips and Blue songs reuse the same paths in other
    // categories.
    const QStringList lists{
        "Red|@|" + red + "|@|d|@|A",         "Blue|@|" + blue + "|@|d|@|A",
        "Broken|@|" + broken + "|@|d|@|A",   "Png|@|" + png + "|@|d|@|A",
        "Missing|@|" + missing + "|@|d|@|A", "Red again|@| " + red + " |@|d|@|A",
        "Red clips|@|" + red + "|@|d|@|V",   "Blue songs|@|" + blue + "|@|d|@|M"};
    // The only item belongs to Missing, whose icon failed, yet the item is still placed.
    const TOrganizerFilePair files{
        writeTestFile(dir, "lists.Ini", fileBytes(lists)),
        writeTestFile(dir, "items.Ini", fileBytes({"Missing|@|a|@|/a|@|d|@|A"}))};

    TOrganizerTree tree = emptyOrganizerTree(organizeTabShape());
    const TOrganizerLoadResult result = readOrganizerFiles(tree, organizeTabShape(), files);
    QVERIFY(result.ok);
    // Readable icons are numbered after the six starting images, 6 for the first path met and 7
    // for the next, in every category. The path with blanks around it finds red's entry, and the
    // broken file, the PNG and the missing file keep the album list image 1.
    QCOMPARE(describe(tree),
             (QStringList{"Video Play Lists|2", "  Red clips - d|6", "Music Play Lists|3",
                          "  Blue songs - d|7", "Photo Albums|4", "  Red - d|6", "  Blue - d|7",
                          "  Broken - d|1", "  Png - d|1", "  Missing - d|1", "    a - d|1",
                          "  Red again - d|6"}));
    // Red, though named four times, is read once, and nothing is stored for the paths that failed.
    QCOMPARE(tree.icons.size(), 2);
    // The BMP keeps its 8 by 8 size, while the 32-pixel ICO comes back at 16 by 16.
    QCOMPARE(tree.icons[0].size(), QSize(8, 8));
    QCOMPARE(tree.icons[0].pixelColor(4, 4), QColor(Qt::red));
    QCOMPARE(tree.icons[1].size(), QSize(16, 16));
    QCOMPARE(tree.icons[1].pixelColor(8, 8), QColor(Qt::blue));

    // The cache is the tree's: a second load into a fresh tree reads the files again.
    QFile::remove(red);
    // With red.bmp deleted only blue is read, so blue takes number 6 and Red falls back to 1.
    TOrganizerTree again = emptyOrganizerTree(organizeTabShape());
    readOrganizerFiles(again, organizeTabShape(), files);
    QCOMPARE(again.icons.size(), 1);
    QCOMPARE(again.categories[2].lists[0].image, 1);
    QCOMPARE(again.categories[2].lists[1].image, 6);
}

void TestOrganizerStore::iconCacheHoldsTwoHundredFiftyPaths()
{
    QTemporaryDir dir;
    saveIcon(dir, "red.bmp", Qt::red, 4, "BMP");
    // Distinct paths of the same file.
    const auto path = [&dir](int n) {
        // Each added "/." leaves the file the same but changes the path text, so every line brings
        // a new path.
        return dir.path() + QStringLiteral("/.").repeated(n) + QStringLiteral("/red.bmp");
    };
    QStringList lists;
    // 251 lines, L0 to L250, then Known with the path of L0.
    for (int n = 0; n <= 250; ++n)
        lists << QStringLiteral("L%1|@|%2|@|d|@|A").arg(n).arg(path(n));
    lists << "Known|@|" + path(0) + "|@|d|@|A";
    const TOrganizerFilePair files{writeTestFile(dir, "lists.Ini", fileBytes(lists)),
                                   writeTestFile(dir, "items.Ini", {})};
    TOrganizerTree tree = emptyOrganizerTree(albumPanelShape());
    readOrganizerFiles(tree, albumPanelShape(), files);
    const QList<TOrganizerList>& loaded = tree.categories[0].lists;
    QCOMPARE(loaded.size(), 252);
    // In this shape the first cached icon is numbered 2, so L0 gets 2 and L249, the 250th path,
    // gets 251.
    QCOMPARE(loaded[0].image, 2);
    QCOMPARE(loaded[249].image, 251);
    // The 251st path finds the cache full and gets the list image 1, while Known, whose path is
    // already cached, still gets 2.
    QCOMPARE(loaded[250].image, 1);
    QCOMPARE(loaded[251].image, 2);
    QCOMPARE(tree.icons.size(), 250);
}

// The files follow the tree's display order whatever order the nodes were added in: categories
// in order, each list followed by its items.
void TestOrganizerStore::savesInDisplayOrder()
{
    TOrganizerModel model({});
    model.setTree(emptyOrganizerTree(organizeTabShape()));
    // The parent node is (category, list, item) with -1 for the lower levels; Trip is added first,
    // to category 2, yet is written last.
    const TOrganizerNode trip =
        model.appendChild({2, -1, -1}, {"Trip - 2024", "/i/sea.bmp", "Sea", "A"}, "x", 1);
    const TOrganizerNode songs = model.appendChild({1, -1, -1}, {"Songs", "", "Rock", "M"}, "x", 3);
    const TOrganizerNode clips = model.appendChild({0, -1, -1}, {"Clips", "", "", "V"}, "x", 2);
    // Trip's items are added b before a, and the item file keeps that order.
    model.appendChild(trip, {"b.jpg", "/p/b.jpg", "B", "A"}, "x", 1);
    model.appendChild(songs, {"s.mp3", "/m/s.mp3", "S", "M"}, "x", 3);
    model.appendChild(trip, {"a.jpg", "/p/a.jpg", "A", "A"}, "x", 1);
    model.appendChild(clips, {"c.avi", "/v/c.avi", "C", "V"}, "x", 2);
    // Later joins video after Clips got its item, and is still written directly after Clips.
    const TOrganizerNode later = model.appendChild({0, -1, -1}, {"Later", " ", "L", "V"}, "x", 2);
    model.appendChild(later, {"d.avi", "/v/d.avi", "D", "V"}, "x", 2);

    QTemporaryDir dir;
    const TOrganizerFilePair files{dir.filePath("lists"), dir.filePath("items")};
    QString error;
    QVERIFY(writeOrganizerFiles(model.tree(), files, &error));
    QVERIFY(error.isEmpty());
    // Empty list paths come out as one blank and empty descriptions as nothing between separators;
    // the captions ("x") are not written.
    QCOMPARE(readBytes(files.listFile), QByteArray("Clips|@| |@||@|V\r\n"
                                                   "Later|@| |@|L|@|V\r\n"
                                                   "Songs|@| |@|Rock|@|M\r\n"
                                                   "Trip - 2024|@|/i/sea.bmp|@|Sea|@|A\r\n"));
    // Each item line starts with its list's Name as owner, never with the list's caption.
    QCOMPARE(readBytes(files.itemFile), QByteArray("Clips|@|c.avi|@|/v/c.avi|@|C|@|V\r\n"
                                                   "Later|@|d.avi|@|/v/d.avi|@|D|@|V\r\n"
                                                   "Songs|@|s.mp3|@|/m/s.mp3|@|S|@|M\r\n"
                                                   "Trip - 2024|@|b.jpg|@|/p/b.jpg|@|B|@|A\r\n"
                                                   "Trip - 2024|@|a.jpg|@|/p/a.jpg|@|A|@|A\r\n"));
}

void TestOrganizerStore::blankIconWrittenAsBlank()
{
    TOrganizerTree tree = emptyOrganizerTree(albumPanelShape());
    tree.categories[0].lists.append({{"Trip", "", "Sea", "A"}, "Trip - Sea", 1, {}});
    QTemporaryDir dir;
    const TOrganizerFilePair files = albumFiles(dir.path());
    QVERIFY(writeOrganizerFiles(tree, files));
    // The empty Path is written as one blank; with no items, the item file is still written, but
    // empty.
    QCOMPARE(readBytes(files.listFile), QByteArray("Trip|@| |@|Sea|@|A\r\n"));
    QCOMPARE(readBytes(files.itemFile), QByteArray());

    TOrganizerTree loaded = emptyOrganizerTree(albumPanelShape());
    QVERIFY(readOrganizerFiles(loaded, albumPanelShape(), files).ok);
    QCOMPARE(loaded.categories[0].lists[0].record.Path, " ");
    QCOMPARE(loaded.categories[0].lists[0].image, 1);
    // A blank path never reaches the icon cache, so the icon list and the path table both stay
    // empty.
    QVERIFY(loaded.icons.isEmpty());
    QVERIFY(loaded.iconOfPath.isEmpty());
}

// Each row holds only lines in the writer's own form, blank list paths included, so saving the
// loaded tree must give the same bytes.
void TestOrganizerStore::roundTrip_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("every kind") << "organize"
                                << QStringList{"Clips|@| |@|mine|@|V", "More clips|@| |@||@|V",
                                               "Songs|@| |@|rock|@|M", "Trip|@| |@|sea|@|A"}
                                << QStringList{
                                       "Clips|@|a.avi|@|/v/a.avi|@|first|@|V",
                                       "Clips|@|b.avi|@|/v/b.avi|@|a.avi Description Entry|@|V",
                                       "Songs|@|b.mp3|@|/m/b.mp3|@|second|@|M",
                                       "Trip|@|c.jpg|@|/p/c.jpg|@||@|A"};
    // A Name containing the " - " that captions put between Name and Description; each item must
    // still find the list with its exact Name.
    QTest::newRow("a list name holding \" - \"")
        << "album" << QStringList{"Trip - 2024 - Sea|@| |@|d|@|A", "Trip|@| |@|d|@|A"}
        << QStringList{"Trip - 2024 - Sea|@|a.jpg|@|/p/a.jpg|@|d|@|A",
                       "Trip|@|b.jpg|@|/p/b.jpg|@|d|@|A"};
    // An empty Name is a valid owner: both items with an empty owner field go under the nameless
    // list.
    QTest::newRow("an empty list name")
        << "album" << QStringList{"|@| |@|no name|@|A", "Other|@| |@|d|@|A"}
        << QStringList{"|@|a.jpg|@|/p/a.jpg|@|d|@|A", "|@|b.jpg|@|/p/b.jpg|@|d|@|A",
                       "Other|@|c.jpg|@|/p/c.jpg|@|d|@|A"};
    QTest::newRow("letters beyond ASCII")
        << "playlist" << QStringList{"Été|@| |@|Zürich – naïve|@|M"}
        << QStringList{"Été|@|χορός.mp3|@|/m/χορός.mp3|@|音楽|@|M"};
}

// A load of what was saved gives the same tree, and saving it again the same bytes.
void TestOrganizerStore::roundTrip()
{
    QFETCH(QString, shape);
    QFETCH(QStringList, lists);
    QFETCH(QStringList, items);

    QTemporaryDir first;
    QTemporaryDir second;
    const TOrganizerFilePair firstFiles{writeTestFile(first, "lists", fileBytes(lists)),
                                        writeTestFile(first, "items", fileBytes(items))};
    TOrganizerTree tree = emptyOrganizerTree(shapeNamed(shape));
    QVERIFY(readOrganizerFiles(tree, shapeNamed(shape), firstFiles).ok);
    // Each line must become exactly one node: the count adds the shape's categories to the list
    // and item lines, so a dropped or merged line shows up here.
    QCOMPARE(organizerNodeCount(tree),
             int(shapeNamed(shape).categories.size() + lists.size() + items.size()));

    const TOrganizerFilePair secondFiles{second.filePath("lists"), second.filePath("items")};
    QVERIFY(writeOrganizerFiles(tree, secondFiles));
    // The writer reproduces the input exactly, line order and CR LF endings included.
    QCOMPARE(readBytes(secondFiles.listFile), fileBytes(lists));
    QCOMPARE(readBytes(secondFiles.itemFile), fileBytes(items));
    TOrganizerTree again = emptyOrganizerTree(shapeNamed(shape));
    QVERIFY(readOrganizerFiles(again, shapeNamed(shape), secondFiles).ok);
    QCOMPARE(dump(again), dump(tree));
}

void TestOrganizerStore::windows1252FileWrittenAsUtf8()
{
    QTemporaryDir dir;
    // These are the names written below, Organizer2.Ini and Organizer2D.Ini.
    const TOrganizerFilePair files = albumFiles(dir.path());
    // These bytes are not valid UTF-8; the expected captions show the reader taking them as
    // Windows-1252.
    writeTestFile(dir, "Organizer2.Ini", "Caf\xe9|@| |@|R\xe9sum\xe9 \x80|@|A\r\n");
    writeTestFile(dir, "Organizer2D.Ini",
                  "Caf\xe9|@|\xfc"
                  "ber.jpg|@|C:\\P\\\xfc"
                  "ber.jpg|@|\x93quoted\x94|@|A\r\n");
    TOrganizerTree tree = emptyOrganizerTree(albumPanelShape());
    QVERIFY(readOrganizerFiles(tree, albumPanelShape(), files).ok);
    QCOMPARE(describe(tree), (QStringList{"Photo Albums|0", QStringLiteral("  Café - Résumé €|1"),
                                          QStringLiteral("    über.jpg - “quoted”|1")}));

    // Writing replaces the same files, now in UTF-8.
    QVERIFY(writeOrganizerFiles(tree, files));
    QCOMPARE(readBytes(files.listFile), QByteArray("Caf\xc3\xa9|@| |@|R\xc3\xa9sum\xc3\xa9 "
                                                   "\xe2\x82\xac|@|A\r\n"));
    QCOMPARE(readBytes(files.itemFile),
             QByteArray("Caf\xc3\xa9|@|\xc3\xbc"
                        "ber.jpg|@|C:\\P\\\xc3\xbc"
                        "ber.jpg|@|\xe2\x80\x9cquoted\xe2\x80\x9d|@|A\r\n"));
}

void TestOrganizerStore::allListsDeleted()
{
    QTemporaryDir dir;
    const TOrganizerFilePair files = playListFiles(dir.path());
    writeTestFile(dir, "Organizer.Ini", fileBytes({"Clips|@| |@|d|@|V", "Songs|@| |@|d|@|M"}));
    writeTestFile(dir, "OrganizerD.Ini", fileBytes({"Clips|@|a|@|/a|@|d|@|V"}));
    TOrganizerModel model({});
    TOrganizerTree tree = emptyOrganizerTree(playListPanelShape());
    QVERIFY(readOrganizerFiles(tree, playListPanelShape(), files).ok);
    model.setTree(tree);
    // Songs goes first, then Clips with its item; removing a list takes its items with it.
    QVERIFY(model.removeNode({1, 0, -1}));
    QVERIFY(model.removeNode({0, 0, -1}));
    // A category cannot be removed, and removeNode says so by returning false.
    QVERIFY(!model.removeNode({0, -1, -1}));

    QVERIFY(writeOrganizerFiles(model.tree(), files));
    // With no lists left, both files are written empty.
    QCOMPARE(readBytes(files.listFile), QByteArray());
    QCOMPARE(readBytes(files.itemFile), QByteArray());
    TOrganizerTree loaded = emptyOrganizerTree(playListPanelShape());
    const TOrganizerLoadResult result = readOrganizerFiles(loaded, playListPanelShape(), files);
    // An empty list file makes ok false and sets listFileEmpty, leaving only the media window's
    // two categories.
    QVERIFY(!result.ok);
    QVERIFY(result.listFileEmpty);
    QCOMPARE(describe(loaded), (QStringList{"Video Play Lists|2", "Music Play Lists|3"}));
}

void TestOrganizerStore::lookupMatchesWalk_data()
{
    QTest::addColumn<quint32>("seed");
    // One row per seed, so a failure names the seed that reproduces it.
    for (quint32 seed = 1; seed <= 300; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Loading places every item where the plain walk of findOrganizerNode() over the tree as it was
// would put it, on generated files whose names collide: names equal to category captions, names
// differing only in letter case (also beyond ASCII), lists named like categories, names with the
// separator's characters at their ends.
void TestOrganizerStore::lookupMatchesWalk()
{
    QFETCH(quint32, seed);
    // Every random choice below comes from this seed, so one seed always builds the same files.
    QRandomGenerator random(seed);
    const QStringList names{"Video Play Lists",
                            "video play lists",
                            "MUSIC PLAY LISTS",
                            "Photo Albums",
                            " Photo Albums",
                            "Trip",
                            "TRIP",
                            "trip",
                            "Straße",
                            "STRASSE",
                            "σ",
                            "Σ",
                            "ς",
                            "x",
                            "X",
                            "x|",
                            "|x",
                            "@|x",
                            "@|Video Play Lists",
                            "@|Music Play Lists",
                            "@|Photo Albums",
                            "",
                            "a - b",
                            "A - B"};
    // The three known kinds plus the unknown X, an empty kind and lowercase v.
    const QStringList kinds{"V", "M", "A", "X", "", "v"};
    const auto pick = [&random](const QStringList& from) {
        return from[random.bounded(int(from.size()))];
    };
    const auto chance = [&random](int percent) {
        return int(random.bounded(100)) < percent;
    };
    const auto anyCase = [&random](const QString& name) {
        const int how = random.bounded(3);
        return how == 0 ? name : how == 1 ? name.toUpper() : name.toLower();
    };
    // Names and kinds of the lines made so far, for owners that are mostly found.
    QList<std::pair<QString, QString>> made;
    // A list line with a blank Path and a random Description; 80 percent get a known kind. The
    // name is recorded so that items can name it as owner.
    const auto listLine = [&] {
        const QString name = pick(names);
        const QString kind = chance(80) ? pick({"V", "M", "A"}) : pick(kinds);
        made.append({name, kind});
        return QStringList{name, " ", pick(names), kind}.join(kSep);
    };
    // The owner and kind of the last item line kept: lines of one list mostly stand together.
    std::pair<QString, QString> previous;
    const auto itemLine = [&] {
        // Starts from any name made so far, list or item, so some lines name an item and are
        // passed over.
        auto [owner, kind] = made[random.bounded(int(made.size()))];
        // 5 percent get a random name that may exist nowhere; the rest get the made name in a
        // random case.
        owner = chance(5) ? pick(names) : anyCase(owner);
        if (chance(20))
            kind = pick(kinds);
        // 60 percent repeat the owner and kind of the previous kept line.
        if (!previous.first.isNull() && chance(60))
            std::tie(owner, kind) = previous;
        // The item's Name is a colliding name half the time, otherwise "i" followed by the number
        // of names made so far.
        const QString name = chance(50) ? pick(names) : QStringLiteral("i%1").arg(made.size());
        if (chance(5)) // one field only: the kind is empty, the owner may end in "|@"
            return std::pair{chance(50) ? owner + QStringLiteral("|@") : owner, name};
        // 5 percent gain a sixth field, and another 5 percent are cut to two, three or four
        // fields, losing Kind and maybe Path and Description.
        QStringList fields{owner, name, "/p/" + name, pick(names), kind};
        if (chance(5))
            fields << pick(names);
        else if (chance(5))
            fields = fields.mid(0, random.bounded(2, 5));
        // The item Name is returned alongside the line and recorded only if the line is kept.
        return std::pair{fields.join(kSep), name};
    };

    // seed % 3 picks the shape, so each shape gets 100 seeds.
    const TOrganizerShape& shape =
        *std::array{&organizeTabShape(), &albumPanelShape(), &playListPanelShape()}[seed % 3];
    QTemporaryDir dir;
    TOrganizerTree expected = emptyOrganizerTree(shape);
    bool expectedOk = true;
    QList<TOrganizerFilePair> pairs;
    // The main window reads a second pair into the tree that holds the first.
    for (int pair = 0; pair < (&shape == &organizeTabShape() ? 2 : 1); ++pair) {
        QStringList lists;
        for (int n = 1 + random.bounded(15); n > 0; --n)
            lists << listLine();
        const QString listFile =
            writeTestFile(dir, QStringLiteral("lists%1").arg(pair), fileBytes(lists));
        // The item path names no file, so only list lines enter expected here; the result of this
        // read is ignored.
        readOrganizerFiles(expected, shape, {listFile, dir.filePath("none")});
        // Item lines whose owner is found.
        TWalkPlacer placer{shape};
        // Reset so that a pair's item lines never copy an owner from the other pair.
        previous = {};
        QStringList items;
        // Reset for each pair, because the loop below keeps only the ok of the last pair read.
        expectedOk = true;
        for (int n = random.bounded(400); n > 0 && expectedOk; --n) {
            auto [line, name] = itemLine();
            // A line whose owner is missing is regenerated, so none of these lines stops the
            // reading.
            while (!placer.owner(expected, line).first.isValid())
                std::tie(line, name) = itemLine();
            const QStringList fields = splitOrganizerLine(line, 5);
            // A kept item's Name and Kind become candidates for later owners.
            made.append({name, fields[4]});
            previous = {fields[0], fields[4]};
            items << line;
            expectedOk = placer.place(expected, line);
        }
        // Most files end in a line that names no node but comes close to one: the name of a
        // list or an item with blanks or the separator's characters added at either end.
        for (int tries = 0; expectedOk && tries < 100 && chance(98); ++tries) {
            const TOrganizerCategory& category =
                expected.categories[random.bounded(int(expected.categories.size()))];
            // An empty category is skipped but still uses up one of the hundred tries.
            if (category.lists.isEmpty())
                continue;
            const TOrganizerList& list = category.lists[random.bounded(int(category.lists.size()))];
            // Uses the list's own Name 30 percent of the time, or always when the list has no
            // items; otherwise one of its items' Names.
            const QString near =
                list.items.isEmpty() || chance(30)
                    ? list.record.Name
                    : list.items[random.bounded(int(list.items.size()))].record.Name;
            const QString owner =
                pick({near + "|@", "@|" + near, near + "|", "|" + near, near + " ", near + "@"});
            // Half are a bare owner, the one-field form; the rest are full lines with a random
            // kind.
            const QString line =
                chance(50) ? owner : QStringList{owner, "n", "/n", "d", pick(kinds)}.join(kSep);
            // Only an owner found nowhere is written. It stops the reading, so place() returns
            // false and the loop ends; an owner that happens to name a node is dropped.
            if (!placer.owner(expected, line).first.isValid()) {
                items << line;
                expectedOk = placer.place(expected, line);
            }
        }
        // Lines after a stop are not read.
        for (int n = expectedOk ? 0 : random.bounded(3); n > 0; --n)
            items << itemLine().first;
        pairs << TOrganizerFilePair{
            listFile, writeTestFile(dir, QStringLiteral("items%1").arg(pair), fileBytes(items))};
    }

    TOrganizerTree loaded = emptyOrganizerTree(shape);
    bool ok = true;
    // All pairs go into one tree; only the last pair's ok is kept, matching expectedOk.
    for (const TOrganizerFilePair& files : pairs)
        ok = readOrganizerFiles(loaded, shape, files).ok;
    // Whole records are compared, so any wrong owner, order, category, caption or image fails
    // here.
    QCOMPARE(dump(loaded), dump(expected));
    QCOMPARE(ok, expectedOk);
}

void TestOrganizerStore::modelStructure()
{
    QTemporaryDir dir;
    writeTestFile(dir, "Organizer.Ini", fileBytes({"Clips|@| |@|d|@|V", "Songs|@| |@|d|@|M"}));
    writeTestFile(
        dir, "OrganizerD.Ini",
        fileBytes({"Clips|@|a|@|/a|@|d|@|V", "Clips|@|b|@|/b|@|d|@|V", "Songs|@|c|@|/c|@|d|@|M"}));
    writeTestFile(dir, "Organizer2.Ini", fileBytes({"Trip|@| |@|d|@|A"}));
    writeTestFile(dir, "Organizer2D.Ini", fileBytes({"Trip|@|e|@|/e|@|d|@|A"}));
    TOrganizerTree tree = emptyOrganizerTree(organizeTabShape());
    // Both pairs go into one tree: the media files fill video and music, the album files fill
    // Photo Albums.
    readOrganizerFiles(tree, organizeTabShape(), playListFiles(dir.path()));
    readOrganizerFiles(tree, organizeTabShape(), albumFiles(dir.path()));

    TOrganizerModel model(baseIcons());
    // From here on, the tester checks the model's invariants on every change and reports failures
    // through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTree(tree);
    QCOMPARE(model.rowCount(), 3);
    const QModelIndex clips = model.index(0, 0, model.index(0, 0));
    QCOMPARE(model.rowCount(clips), 2);
    QCOMPARE(model.data(model.index(1, 0, clips)).toString(), "b - d");
    // node() maps an index back to (category, list, item): b is item 1 of list 0 in category 0.
    QCOMPARE(model.node(model.index(1, 0, clips)), (TOrganizerNode{0, 0, 1}));
    QCOMPARE(model.parent(model.index(1, 0, clips)), clips);
    // indexOf() goes the other way: e, the first item of Trip, sits under Photo Albums.
    QCOMPARE(model.indexOf({2, 0, 0}), model.index(0, 0, model.index(0, 0, model.index(2, 0))));
    QCOMPARE(model.rowCount(model.index(0, 0, clips)), 0);
    QVERIFY(!model.index(2, 0, clips).isValid());
    // The model has one column only.
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.node({}).isValid());
    // Items never hold anything; lists and categories may.
    QVERIFY(model.flags(model.index(1, 0, clips)).testFlag(Qt::ItemNeverHasChildren));
    QVERIFY(!model.flags(clips).testFlag(Qt::ItemNeverHasChildren));
    QVERIFY(!model.flags(model.index(1, 0)).testFlag(Qt::ItemNeverHasChildren));
    // The edits keep the model consistent under the tester.
    model.appendChild({1, 0, -1}, {"f", "/f", "d", "M"}, "f - /f", 3);
    // Renaming a to a2 and then removing all of Clips leaves no trace of either.
    model.updateNode({0, 0, 0}, {"a2", "/a2", "d", "V"}, "a2 - d", 2);
    model.removeNode({0, 0, 1});
    model.removeNode({0, 0, -1});
    model.appendChild({0, -1, -1}, {"New", " ", "", "V"}, "New - ", 2);
    // The caption given to appendChild is kept as passed: f shows "f - /f" although its
    // Description is d.
    QCOMPARE(describe(model.tree()),
             (QStringList{"Video Play Lists|2", "  New - |2", "Music Play Lists|3", "  Songs - d|3",
                          "    c - d|3", "    f - /f|3", "Photo Albums|4", "  Trip - d|1",
                          "    e - d|1"}));
}

void TestOrganizerStore::modelEdits()
{
    TOrganizerModel model({});
    model.setTree(emptyOrganizerTree(playListPanelShape()));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // appendChild returns the node it made, at the next free row under the parent.
    const TOrganizerNode songs =
        model.appendChild({1, -1, -1}, {"Songs", " ", "d", "M"}, "Songs", 2);
    QCOMPARE(songs, (TOrganizerNode{1, 0, -1}));
    const TOrganizerNode other =
        model.appendChild({1, -1, -1}, {"Other", " ", "", "M"}, "Other", 3);
    QCOMPARE(other, (TOrganizerNode{1, 1, -1}));
    const TOrganizerNode song = model.appendChild(other, {"s.mp3", "/m/s.mp3", "", "M"}, "s", 3);
    QCOMPARE(song, (TOrganizerNode{1, 1, 0}));
    QCOMPARE(inserted.size(), 3);
    // rowsInserted carries the parent, the first row and the last row: Other went in as row 1
    // under Music Play Lists.
    QCOMPARE(inserted[1], (QVariantList{QVariant::fromValue(model.index(1, 0)), 1, 1}));
    QCOMPARE(inserted[2], (QVariantList{QVariant::fromValue(model.indexOf(other)), 0, 0}));

    model.updateNode(song, {"t.mp3", "/m/t.mp3", "T", "M"}, "t.mp3 - T", 3);
    // An update emits one dataChanged, with the changed node as both corners.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].value<QModelIndex>(), model.indexOf(song));
    QCOMPARE(changed[0][1].value<QModelIndex>(), model.indexOf(song));
    QCOMPARE(organizerRecord(model.tree(), song)->Path, "/m/t.mp3");

    QVERIFY(model.removeNode(song));
    QCOMPARE(removed.size(), 1);
    // Removing the item emits rowsRemoved for row 0 under Other.
    QCOMPARE(removed[0], (QVariantList{QVariant::fromValue(model.indexOf(other)), 0, 0}));
    QVERIFY(model.removeNode(songs));
    // Removing the list Songs shows up as one modelReset, after which Other is the only list in
    // music.
    QCOMPARE(reset.size(), 1);
    QCOMPARE(describe(model.tree()),
             (QStringList{"Video Play Lists|2", "Music Play Lists|3", "  Other|3"}));
}

// Nodes that are not there: a parent that cannot hold a child, nodes removed or never made. The
// model changes nothing and says so.
void TestOrganizerStore::modelIgnoresMissingNodes()
{
    TOrganizerModel model({});
    TOrganizerTree tree = emptyOrganizerTree(playListPanelShape());
    tree.categories[0].lists.append({{"Clips", " ", "", "V"}, "Clips", 2, {}});
    tree.categories[0].lists[0].items.append({{"a", "/a", "", "V"}, "a", 2});
    model.setTree(tree);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const TORRec record{"n", "/n", "", "V"};

    // The invalid default node, and nodes whose category, list or item index lies far beyond the
    // tree.
    const QList<TOrganizerNode> missing{{},
                                        {1000000, -1, -1},
                                        {0, 1000000, -1},
                                        {1000000, 0, -1},
                                        {0, 0, 1000000},
                                        {0, 1000000, 0}};
    for (const TOrganizerNode& node : missing) {
        // Every call must refuse: appendChild gives an invalid node, removeNode false, and the
        // lookups give kNoImage and an empty caption.
        QVERIFY(!model.appendChild(node, record, "n", 2).isValid());
        QVERIFY(!model.removeNode(node));
        // updateNode returns nothing, so the signal count and the dump below are what show it
        // changed nothing.
        model.updateNode(node, record, "n", 2);
        QCOMPARE(model.imageOf(node), kNoImage);
        QCOMPARE(model.captionOf(node), QString());
    }
    // {0,0,0} exists but is an item, which cannot take a child.
    QVERIFY(!model.appendChild({0, 0, 0}, record, "n", 2).isValid());
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(dump(model.tree()), dump(tree));
}

// Views keep indexes in hash tables (a QTreeView that expands every node holds one persistent
// index per node), whose bucket is the low bits of qHash(): the indexes of many items must not
// pile up in a few buckets.
void TestOrganizerStore::modelIndexesSpreadInHashTables()
{
    TOrganizerTree tree = emptyOrganizerTree(albumPanelShape());
    for (int l = 0; l < 1000; ++l) {
        tree.categories[0].lists.append({{"List", " ", "", "A"}, "List", 1, {}});
        tree.categories[0].lists.last().items.resize(100);
    }
    TOrganizerModel model({});
    model.setTree(tree);
    // 2^18 = 262,144 buckets; masking keeps the low 18 bits of each hash, as a table of that size
    // would.
    constexpr size_t kBuckets = size_t(1) << 18;
    QSet<size_t> buckets;
    for (int l = 0; l < 1000; ++l) {
        for (int i = 0; i < 100; ++i)
            buckets.insert(qHash(model.indexOf({0, l, i})) & (kBuckets - 1));
    }
    // 100,000 values drawn at random would fill about 83,000 of the buckets.
    QVERIFY2(buckets.size() > 75000, qPrintable(QString::number(buckets.size())));
}

// Each node shows its image: one of the starting images, or an icon read from file.
void TestOrganizerStore::modelImages()
{
    QTemporaryDir dir;
    const QString red = saveIcon(dir, "red.bmp", Qt::red, 16, "BMP");
    const QString blue = saveIcon(dir, "blue.ico", Qt::blue, 16, "ICO");
    writeTestFile(dir, "Organizer2.Ini",
                  fileBytes({"Red|@|" + red + "|@|d|@|A", "Plain|@| |@|d|@|A"}));
    writeTestFile(dir, "Organizer2D.Ini", fileBytes({"Red|@|a|@|/a|@|d|@|A"}));
    TOrganizerTree tree = emptyOrganizerTree(organizeTabShape());
    QVERIFY(readOrganizerFiles(tree, organizeTabShape(), albumFiles(dir.path())).ok);

    TOrganizerModel model(baseIcons());
    model.setTree(tree);
    const auto colour = [&model](const TOrganizerNode& node) {
        return colourAt(model.data(model.indexOf(node), Qt::DecorationRole));
    };
    // Category 0 shows image 2, cyan, and Photo Albums shows 4, yellow.
    QCOMPARE(colour({0, -1, -1}), kBaseColours[2]);
    QCOMPARE(colour({2, -1, -1}), kBaseColours[4]);
    // Red's list shows its read icon, number 6, the first after the six starting images.
    QCOMPARE(colour({2, 0, -1}), QColor(Qt::red));
    // The item and the plain list both show image 1, white.
    QCOMPARE(colour({2, 0, 0}), kBaseColours[1]);
    QCOMPARE(colour({2, 1, -1}), kBaseColours[1]);

    // An icon met after the load joins the same cache and shows.
    const int image = model.iconImage(blue);
    // iconImage reads a new path into the same cache and gives the next number, 7; a path already
    // cached gives its number, 6 for red.
    QCOMPARE(image, 7);
    QCOMPARE(model.iconImage(red), 6);
    model.updateNode({2, 1, -1}, {"Plain", blue, "d", "A"}, "Plain - d", image);
    QCOMPARE(colour({2, 1, -1}), QColor(Qt::blue));
    // A node without an image shows none.
    model.updateNode({2, 1, -1}, {"Plain", " ", "d", "A"}, "Plain - d", kNoImage);
    // kNoImage gives no decoration data at all, not even a null icon.
    QVERIFY(!model.data(model.indexOf({2, 1, -1}), Qt::DecorationRole).isValid());
}

// The store's one thread runs reads and writes in the order they were asked for: a load asked
// for right after a save reads what the save wrote.
void TestOrganizerStore::saveBeforeLoadIsSeen()
{
    QTemporaryDir dir;
    writeTestFile(dir, "Organizer.Ini", fileBytes({"Clips|@| |@|d|@|V"}));
    writeTestFile(dir, "OrganizerD.Ini", {});
    writeTestFile(dir, "Organizer2.Ini", fileBytes({"Old|@| |@|d|@|A"}));
    writeTestFile(dir, "Organizer2D.Ini", {});
    // Large enough that the write is still going on when the load is asked for.
    TOrganizerTree album = emptyOrganizerTree(albumPanelShape());
    // One list with 50,000 items, to replace the album file's list Old.
    album.categories[0].lists.append({{"New", " ", "d", "A"}, "New - d", 1, {}});
    for (int i = 0; i < 50000; ++i) {
        const QString name = QStringLiteral("picture %1.jpg").arg(i);
        album.categories[0].lists[0].items.append(
            {{name, "/home/user/Pictures/" + name, "d", "A"}, name + " - d", 1});
    }
    // saveOrganizer gives a future of the error text, empty on success; the load is asked for at
    // once, without waiting.
    QFuture<QString> saved = saveOrganizer(album, albumFiles(dir.path()));
    QFuture<TOrganizerLoaded> loaded =
        loadOrganizer(organizeTabShape(), {playListFiles(dir.path()), albumFiles(dir.path())});
    // result() blocks until the load ends, and by then the save must already be finished.
    const TOrganizerLoaded result = loaded.result();
    QVERIFY(saved.isFinished());
    QCOMPARE(saved.result(), QString());
    QCOMPARE(result.results.size(), 2);
    QVERIFY(result.results[0].ok);
    QVERIFY(result.results[1].ok);
    QCOMPARE(result.tree.categories[0].lists.size(), 1);
    QCOMPARE(result.tree.categories[2].lists.size(), 1);
    // New rather than Old, so the load read what the save wrote.
    QCOMPARE(result.tree.categories[2].lists[0].record.Name, "New");
    QCOMPARE(result.tree.categories[2].lists[0].items.size(), 50000);
    // Called last, while the temporary folder still exists.
    waitForOrganizerWrites();
}

void TestOrganizerStore::saveReportsError_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("folder not there") << "missing/Organizer.Ini";
    // Made a folder by the mkdir below, so the list file cannot be written there.
    QTest::newRow("a folder at the path") << "folder";
}

void TestOrganizerStore::saveReportsError()
{
    QFETCH(QString, place);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    TOrganizerTree tree = emptyOrganizerTree(playListPanelShape());
    tree.categories[0].lists.append({{"Clips", " ", "", "V"}, "Clips", 2, {}});
    const TOrganizerFilePair files{dir.filePath(place), dir.filePath("OrganizerD.Ini")};
    // result() waits for the save and gives its error text.
    const QString error = saveOrganizer(tree, files).result();
    QVERIFY(!error.isEmpty());
    // The item file is not written when the list file could not be.
    QVERIFY(!QFile::exists(files.itemFile));
}

// QTEST_MAIN creates the application object that the pixmap, icon and image code needs, then runs
// every private slot.
QTEST_MAIN(TestOrganizerStore)
#include "tst_organizerstore.moc"
