/*
 * Keeps the state of one album or play list panel and applies clicks, Save, file adds and Delete
 * to the tree held by a TOrganizerModel. panelRules gives one fixed rule set per panel kind, and
 * the editor keeps a reference to it. click, startNew and takeLoad set the mode, the current list
 * and the current category, and save and addFile read them to find the node to update or the
 * parent to append under. So a click or New must come before Save. Every change sets the unsaved
 * flag, and a load that met an unreadable file makes mayWrite refuse until the next load.
 */
#include "organizer/OrganizerEditor.h"

#include "browse/TFileKinds.h"
#include "organizer/TOrganizerModel.h"

#include <QFileInfo>

namespace
{

// Built once, on the first call, and shared by every editor. A function-local static is
// initialised safely even when several threads call at once.
const TFileKinds& fileKinds()
{
    static const TFileKinds kinds = [] {
        TFileKinds built;
        built.BuildFileKindTables();
        return built;
    }();
    return kinds;
}

// The extension of the file a path names: "." and what follows the name's last dot, upper case
// and trimmed; empty when the name has no dot.
QString extensionOf(const QString& path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For example, "/m/Clip.mp4" gives ".MP4" and "/m/Readme" gives an empty string. Only the last
    // path section is searched, so a dot in a folder name is ignored.
    return dot < 0 ? QString() : name.mid(dot).toUpper().trimmed();
}

QString fileNameOf(const QString& path)
{
    return path.section(QLatin1Char('/'), -1);
}

} // namespace

const TPanelRules& panelRules(TPanelKind kind)
{
    // The fields are in member order. The 2 and 3 are minNodesToDelete, and the two flags are
    // deleteSavesAtOnce and exitSaves.
    static const TPanelRules albums{TPanelKind::Albums,
                                    albumPanelShape(),
                                    QStringLiteral("Create Photo Albums & Add Files"),
                                    QStringLiteral("Photo Album:"),
                                    QStringLiteral("Photo Albums"),
                                    QStringLiteral("altering a picture or image.htm"),
                                    2,
                                    true,
                                    false};
    static const TPanelRules playLists{TPanelKind::PlayLists,
                                       playListPanelShape(),
                                       QStringLiteral("Create Play Lists & Add Files"),
                                       QStringLiteral("Name:"),
                                       QStringLiteral("Video Play Lists"),
                                       QStringLiteral("playing multimedia files.htm"),
                                       3,
                                       false,
                                       true};
    // Any kind other than Albums gets the play list rules.
    return kind == TPanelKind::Albums ? albums : playLists;
}

// mRules refers to a static from panelRules, so it stays valid for as long as the editor lives.
TOrganizerEditor::TOrganizerEditor(TPanelKind kind, TOrganizerModel& model)
    : mRules(panelRules(kind)), mModel(model)
{
    // Until a load names the first album, the album panel works on its category.
    if (kind == TPanelKind::Albums)
        mCurrentList = mCurrentCategory = mRules.mainCategory;
    // The model starts from an empty tree of the panel's shape, so that lookups and appends work
    // before any load.
    mModel.setTree(emptyOrganizerTree(mRules.shape));
}

TOrganizerFilePair TOrganizerEditor::files(const QString& programFolder) const
{
    return mRules.kind == TPanelKind::Albums ? albumFiles(programFolder)
                                             : playListFiles(programFolder);
}

void TOrganizerEditor::takeLoad(TOrganizerLoaded loaded)
{
    // value(0) gives a default-built result when the load returned no results.
    const TOrganizerLoadResult result = loaded.results.value(0);
    mModel.setTree(std::move(loaded.tree));
    mMode = TPanelMode::List;
    // firstList is the node of the first list line read, so its record supplies the name and its
    // category supplies the caption.
    if (result.listsRead > 0) {
        const TOrganizerTree& tree = mModel.tree();
        mCurrentList = organizerRecord(tree, result.firstList)->Name;
        mCurrentCategory = tree.categories[result.firstList.category].caption;
    } else {
        mMode = TPanelMode::New;
    }
    // The tree is not expanded only when the list file was read and held no lines.
    mExpandAfterLoad = !result.listFileEmpty;
    mUnsaved = false;
    mUnreadable.clear();
    // The list file's reason wins over the item file's, because only the first unreadable file is
    // kept.
    for (const DataFileError* error : {&result.listError, &result.itemError}) {
        if (error->problem == DataFileProblem::Unreadable && mUnreadable.isEmpty())
            mUnreadable = error->reason;
    }
}

TOrganizerNode TOrganizerEditor::mainCategory() const
{
    return findOrganizerNode(mModel.tree(), mRules.mainCategory, QString());
}

bool TOrganizerEditor::mayWrite(QString* reason) const
{
    if (reason)
        *reason = mUnreadable;
    return mUnreadable.isEmpty();
}

TPanelClick TOrganizerEditor::click(const TOrganizerNode& node)
{
    TPanelClick shown;
    shown.label = mModel.captionOf(node);
    const TORRec* record = organizerRecord(mModel.tree(), node);
    // Categories have no record, so a click on one puts the panel in New mode and shows only the
    // caption.
    if (!record) {
        mMode = TPanelMode::New;
        return shown;
    }
    const TOrganizerTree& tree = mModel.tree();
    const TOrganizerCategory& category = tree.categories[node.category];
    const int kindCategory = categoryOfKind(mRules.shape, record->Kind);
    shown.showFields = true;
    shown.fields = {record->Name, record->Path, record->Description};
    // Level 1 is a list, and its current category follows the category its record's kind maps to.
    // Anything deeper is an entry, whose parent list and category become current and whose path
    // field is shown as a file path that cannot be edited.
    if (node.level() == 1) {
        mMode = TPanelMode::List;
        mCurrentList = record->Name;
        if (kindCategory >= 0)
            mCurrentCategory = tree.categories[kindCategory].caption;
    } else {
        mMode = TPanelMode::Entry;
        mCurrentList = category.lists[node.list].record.Name;
        mCurrentCategory = category.caption;
        shown.pathEnabled = false;
        shown.entryPath = true;
    }
    // Only play lists pick a group, taken from the record's kind.
    if (mRules.kind == TPanelKind::PlayLists && kindCategory >= 0)
        shown.playListGroup = kindCategory;
    return shown;
}

QString TOrganizerEditor::groupCaption(int group) const
{
    // For play lists, group 1 maps to category 1. Every other group, and every album group, maps
    // to category 0.
    const int category = mRules.kind == TPanelKind::PlayLists && group == 1 ? 1 : 0;
    return QString::fromLatin1(mRules.shape.categories[category].caption);
}

QString TOrganizerEditor::groupKind(int group) const
{
    const int category = mRules.kind == TPanelKind::PlayLists && group == 1 ? 1 : 0;
    return QString::fromLatin1(mRules.shape.categories[category].kind);
}

bool TOrganizerEditor::isAllowedFile(const QString& extension) const
{
    // fileKinds() is const, so the classification runs on a copy and the shared tables stay as
    // they were built.
    TFileKinds kinds = fileKinds();
    kinds.ClassifyFileName(extension);
    return mRules.kind == TPanelKind::Albums ? kinds.IsPicture : kinds.IsMedia;
}

TPanelSave TOrganizerEditor::save(TPanelFields& fields, int group)
{
    // The fields are checked before anything is changed, so a refused Save leaves the tree as it
    // was.
    if (!fitsOrganizerField(fields.name) || !fitsOrganizerField(fields.path) ||
        !fitsOrganizerField(fields.description))
        return TPanelSave::FieldRefused;
    const QString iconPath = fields.path.trimmed();
    int icon = kNoImage;
    // Only a path that is not blank is checked and turned into an icon. Its trimmed form is the
    // one tested.
    if (!iconPath.isEmpty()) {
        if (!QFileInfo::exists(iconPath))
            return TPanelSave::PathMissing;
        icon = mModel.iconImage(iconPath);
    }
    // Only an empty path becomes a blank, so a path of several spaces is kept as typed.
    if (fields.path.isEmpty())
        fields.path = QStringLiteral(" ");
    const QString category = groupCaption(group);
    const TORRec record{fields.name, fields.path, fields.description, groupKind(group)};
    const TOrganizerTree& tree = mModel.tree();

    TOrganizerNode target;
    // New makes the category the current list and leaves the target invalid, so the record is
    // appended under the category. List looks up the current list, and Entry looks up the typed
    // name under the current list. If no entry has that name, the target is invalid and a new
    // entry is appended.
    switch (mMode) {
    case TPanelMode::New:
        mCurrentList = category;
        break;
    case TPanelMode::List:
        target = findOrganizerNode(tree, mCurrentList, category);
        break;
    case TPanelMode::Entry:
        target = findOrganizerNode(tree, fields.name, mCurrentList);
        break;
    }

    int image = icon;
    // With no icon path, albums use image 0, and play lists use 2 for group 1 and 1 otherwise.
    if (iconPath.isEmpty())
        image = mRules.kind == TPanelKind::Albums ? 0 : (group == 1 ? 2 : 1);
    const QString caption = organizerCaption(record);
    if (target.isValid()) {
        const TORRec* old = organizerRecord(tree, target);
        if (!old)
            return TPanelSave::Ended;
        // An update keeps the node's old Kind, so Save never moves an existing node to another
        // group's kind.
        mModel.updateNode(target, {record.Name, record.Path, record.Description, old->Kind},
                          caption, image);
    } else {
        // In New mode, the category caption is searched with no parent name, which finds the
        // category itself.
        const TOrganizerNode parent =
            findOrganizerNode(tree, mCurrentList, mMode == TPanelMode::New ? QString() : category);
        if (!mModel.appendChild(parent, record, caption, image).isValid())
            return TPanelSave::Ended;
    }
    mUnsaved = true;
    return TPanelSave::Saved;
}

TPanelAdd TOrganizerEditor::addFile(const QString& path, TPanelFields& fields, int group)
{
    // The checks run in this order, and the first one that fails decides the result.
    const QString extension = extensionOf(path);
    if (extension.isEmpty())
        return TPanelAdd::NoExtension;
    if (!isAllowedFile(extension))
        return TPanelAdd::WrongKind;
    if (!fitsOrganizerField(path))
        return TPanelAdd::PathRefused;
    // A play list panel without a current category takes it from the group. It also takes the name
    // field as the current list when the list is blank or equals the category.
    if (mRules.kind == TPanelKind::PlayLists && mCurrentCategory.trimmed().isEmpty()) {
        mCurrentCategory = groupCaption(group);
        if (mCurrentList.trimmed().isEmpty() || mCurrentList == mCurrentCategory)
            mCurrentList = fields.name;
    }
    const QString name = fileNameOf(path);
    fields = {name, path, name + QLatin1String(" Description Entry")};

    const TOrganizerNode parent = findOrganizerNode(mModel.tree(), mCurrentList, mCurrentCategory);
    // Only a category or a list can take the file. An entry, or a name that was not found, gives
    // NoList.
    if (parent.level() != 0 && parent.level() != 1)
        return TPanelAdd::NoList;
    // The new entry takes the kind of the category its parent sits in.
    const QString kind = mModel.tree().categories[parent.category].kind;
    const TORRec record{fields.name, fields.path, fields.description, kind};
    // The caption is "name - path", and the entry shows its parent's image.
    mModel.appendChild(parent, record, name + QLatin1String(" - ") + path, mModel.imageOf(parent));
    mUnsaved = true;
    return TPanelAdd::Added;
}

bool TOrganizerEditor::mayDelete(const TOrganizerNode& node) const
{
    // Only lists and entries can be deleted, and only while the tree holds at least the panel's
    // minimum number of nodes (2 for albums, 3 for play lists).
    if (node.level() < 1 || organizerNodeCount(mModel.tree()) < mRules.minNodesToDelete)
        return false;
    const QString caption = mModel.captionOf(node);
    // A node whose caption equals a category caption is refused, even when it is a list.
    for (const TOrganizerCategoryShape& category : mRules.shape.categories) {
        if (caption == QLatin1String(category.caption))
            return false;
    }
    return true;
}

void TOrganizerEditor::remove(const TOrganizerNode& node)
{
    // The panel is marked unsaved only when the model actually removed the node.
    if (mModel.removeNode(node))
        mUnsaved = true;
}
