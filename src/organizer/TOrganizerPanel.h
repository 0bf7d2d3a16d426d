#pragma once

#include "components/TShader.h"
#include "organizer/OrganizerEditor.h"

#include <QFutureWatcher>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeView;
class TChildWindowHost;
class TOrganizerModel;
class TUserDialogs;

// The side panel in which the user keeps photo albums (in a picture window) or video and music
// play lists (in a media window): a name, path and description field, New, Save and Help, the
// tree of the window's part of the organizer, and small Exit and Switch buttons. A click on a
// node shows it in the fields, a double click on an entry opens its file, Save stores the fields
// into the tree, files dropped from the main window's file list or added by the window join the
// current list, Delete removes the selected node after asking.
//
// The tree is a private copy of the store: reload() reads the store (on the organizer thread)
// and save() writes it back; the window saves when it is deactivated or closed with unsaved
// changes and reloads when activated without, which keeps several windows in step (the last save
// wins). A write that fails is reported and leaves the panel unsaved. Interface thread only.
class TOrganizerPanel : public TShader
{
    Q_OBJECT
public:
    TOrganizerPanel(TPanelKind kind, TChildWindowHost& host, QWidget* parent = nullptr);
    ~TOrganizerPanel() override;

    // Reads the store into the tree unless there are unsaved changes or the program is closing.
    // The tree changes when the reading is done (loaded()); changes made meanwhile keep the tree.
    void reload();
    // Writes the tree to the store (on the organizer thread), unless a file of the store could
    // not be read when it was loaded (that is reported instead). Sets OrganizerChanged.
    void save();
    void saveIfUnsaved();
    // When there are unsaved changes: says so ("Save Files! ") and saves.
    void saveOnDeactivate();
    // Adds a file to the current list (the refusals are said in message boxes). True when
    // added.
    bool addFile(const QString& path);
    // What a drop from the main window's file list does: every selected file of the list joins
    // the current list (refusals said in message boxes; with no list chosen, that is said
    // instead), then the list's selection moves on by one.
    void addSelectedListFiles();
    // The panel's colours: its gradient and caption in the main window's colours, the labels in
    // the selection text colour, the rest by the general rule.
    void applyColors();

    bool isUnsaved() const { return mEditor->isUnsaved(); }
    bool isLoading() const { return mLoading; }
    TOrganizerEditor& editor() { return *mEditor; }
    TOrganizerModel* model() const { return mModel; }
    QTreeView* tree() const { return mTree; }
    // Replaces the file dialogs (tests answer them).
    void setDialogs(std::unique_ptr<TUserDialogs> dialogs);

    // Moves `panel` to the other side of the other widget in `splitter`; true when it is now on
    // the right.
    static bool switchSide(QSplitter* splitter, QWidget* panel);

signals:
    // A reading of the store has reached the tree.
    void loaded();
    // A write asked for by save() has ended (ok false: it failed and was reported).
    void saved(bool ok);
    // The Exit and Switch buttons; the window hides the panel or moves it.
    void exitRequested();
    void switchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QLineEdit* addField(const char* labelName, const QString& caption, const char* fieldName,
                        int maxLength, const QString& hint);
    void takeLoad(const TOrganizerLoaded& reading);
    void showLabel(const QString& caption);
    void nodeClicked(const QModelIndex& index);
    void nodeDoubleClicked(const QModelIndex& index);
    void startNew();
    void saveFields();
    void chooseIcon();
    void exitPanel();
    void deleteSelected();
    void writeEnded(bool ok);
    void reportAdd(TPanelAdd outcome);
    TPanelFields fields() const;
    void setFields(const TPanelFields& fields);
    int group() const;
    void expandAll();

    TChildWindowHost& mHost;
    TOrganizerModel* mModel;
    std::unique_ptr<TOrganizerEditor> mEditor;
    std::unique_ptr<TUserDialogs> mDialogs;
    QLabel* mNameLabel = nullptr;
    QLabel* mPathLabel = nullptr;
    QLineEdit* mName = nullptr;
    QLineEdit* mPath = nullptr;
    QLineEdit* mDescription = nullptr;
    QGroupBox* mGroupBox = nullptr;
    QButtonGroup* mGroups = nullptr;
    QLabel* mLabel = nullptr;
    QTreeView* mTree = nullptr;
    QFutureWatcher<TOrganizerLoaded> mLoad;
    bool mLoading = false;
};
