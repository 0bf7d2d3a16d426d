#pragma once

#include "organizer/OrganizerFiles.h"
#include "organizer/OrganizerStorage.h"
#include "organizer/OrganizerTree.h"

#include <QString>

class TOrganizerModel;

// Which side panel: the picture window's photo albums or the media window's play lists.
enum class TPanelKind { Albums, PlayLists };

// What sets one panel apart from the other.
struct TPanelRules {
    TPanelKind kind;
    const TOrganizerShape& shape;
    QString title;        // the panel's caption
    QString nameCaption;  // caption of the name field
    QString mainCategory; // selected after a load, collapsed and expanded after a save
    QString helpPage;
    int minNodesToDelete;   // the tree must hold at least this many nodes for Delete
    bool deleteSavesAtOnce; // else Delete only marks the panel unsaved
    bool exitSaves;         // the Exit button saves unsaved changes first
};

const TPanelRules& panelRules(TPanelKind kind);

// The three entry fields of a panel.
struct TPanelFields {
    QString name;
    QString path;
    QString description;
};

// The node the last click chose: New after the New button or a category click.
enum class TPanelMode { New = 0, List = 1, Entry = 2 };

// What a click on a node shows in the panel.
struct TPanelClick {
    QString label;           // the node's caption
    bool showFields = false; // a list or an entry: the fields below show its record
    TPanelFields fields;
    bool pathEnabled = true; // the path field is off for an entry
    bool entryPath = false;  // the path field's caption reads "File Path:" (else "Icon Path:")
    int playListGroup = -1;  // the play list group to select (0 video, 1 music), -1 none
};

enum class TPanelSave {
    Saved,
    PathMissing,  // the path names no file: "File does not Exist - ..."
    FieldRefused, // a field holds what the files cannot store
    Ended,        // the node to change or to add under is not there: nothing changed
};

enum class TPanelAdd {
    Added,
    NoExtension, // nothing added, nothing said
    WrongKind,   // "Cannot Add Picture to a PlayList or Media File to a Photo Album."
    PathRefused, // the path holds what the files cannot store
    NoList,      // the current list is not in the tree
};

// The logic of an album or play list panel over its tree model, without widgets: the panel's
// mode and current list, what a click shows, Save, adding a file, Delete, and the unsaved flag.
// Interface thread only.
class TOrganizerEditor
{
public:
    TOrganizerEditor(TPanelKind kind, TOrganizerModel& model);

    const TPanelRules& rules() const { return mRules; }
    TOrganizerFilePair files(const QString& programFolder) const;

    // Puts a tree read from the store in place: the first list read becomes the current list,
    // or the mode becomes New when no list was read; nothing is unsaved afterwards.
    void takeLoad(TOrganizerLoaded loaded);
    // Whether every node is expanded after the load (not when the list file is there but empty).
    bool expandAfterLoad() const { return mExpandAfterLoad; }
    TOrganizerNode mainCategory() const;

    TPanelMode mode() const { return mMode; }
    QString currentList() const { return mCurrentList; }
    QString currentCategory() const { return mCurrentCategory; }
    bool isUnsaved() const { return mUnsaved; }
    void setUnsaved(bool unsaved) { mUnsaved = unsaved; }
    // False when the last load met a file it could not read; `reason` says which.
    bool mayWrite(QString* reason = nullptr) const;

    TPanelClick click(const TOrganizerNode& node);
    // The New button, or entering the play list group box.
    void startNew() { mMode = TPanelMode::New; }

    // Save: stores the fields into the tree by the mode. `group` is the play list group
    // selected (0 video, 1 music; ignored for albums). A blank path field becomes " ".
    TPanelSave save(TPanelFields& fields, int group);
    // Adds a file to the current list, filling the fields with its name, path and description.
    // `group`: as for save().
    TPanelAdd addFile(const QString& path, TPanelFields& fields, int group);

    // Whether Delete may remove `node` (never a category, and only when the tree holds enough
    // nodes).
    bool mayDelete(const TOrganizerNode& node) const;
    // Removes the node and its children and marks the panel unsaved.
    void remove(const TOrganizerNode& node);

private:
    // The caption of the category that Save and Add use in this panel.
    QString groupCaption(int group) const;
    QString groupKind(int group) const;
    bool isAllowedFile(const QString& extension) const;

    const TPanelRules& mRules;
    TOrganizerModel& mModel;
    TPanelMode mMode = TPanelMode::New;
    QString mCurrentList;
    QString mCurrentCategory;
    bool mUnsaved = false;
    bool mExpandAfterLoad = true;
    QString mUnreadable;
};
