#pragma once

#include "browse/TFolderHistory.h"
#include "browse/TQuickFolderList.h"

#include <QWidget>

#include <memory>

class QAbstractItemView;
class QFileSystemModel;
class QItemSelectionModel;
class QKeyEvent;
class QListView;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QTreeView;
class TFileIconProvider;
class TFileListMenu;
class TFolderCombo;
class TMaskFilterModel;
class TPasteRunner;
struct TGlobals;
struct TMainWindowState;

// Content of the "System" page of the left pane: the folder combo box, the folder tree and the
// file list, bound together so that moving in one moves the others, with the Up button and the
// four view-style buttons. The filter combo box and filter buttons are the left pane's; the main
// window hands their mask to setMask().
//
// The file list lists every folder and the files that match the mask (without regard to case),
// hidden ones included; it follows changes on disk, lets several items be selected and dragged
// out as file addresses, and offers its own pop-up menu. It keeps the main window's selection
// record (SelectedFilePath, SelectedFileName, SelectedFileIndex and CurrentFile) except while
// StartingUp, and records every folder it shows in the folder history unless NavigatingHistory.
// Nothing is ever started by a double click: a file is handed to openRequested(), a folder
// entered. Interface thread only; folders of a hundred thousand files are read in the background
// by the file system model and filtered in one pass.
class TFolderPane : public QWidget
{
    Q_OBJECT
public:
    enum class ViewStyle { LargeIcons, SmallIcons, List, Details };

    TFolderPane(TGlobals& globals, TMainWindowState& state, QWidget* parent = nullptr);
    ~TFolderPane() override;

    // Shows a folder in all three controls. Returns false, changing nothing, when the path is no
    // folder; showing the folder already shown changes nothing either.
    bool setFolder(const QString& folder);
    QString folder() const { return mFolder; }

    // The file mask of the list: wildcard patterns separated by ";"; empty lists every file.
    void setMask(const QString& mask);
    QString mask() const;

    // Up: when the folder tree, the file list or the folder combo box has the input focus, the
    // folder above the shown one; nothing otherwise.
    void goUp();
    // The folder history's previous and next folders; nothing at either end.
    void back();
    void forward();
    const TFolderHistory& history() const { return mHistory; }

    // The quick folder list and its button (FLDRBTN): an empty list is reported in a message
    // box; otherwise filterRowRequested() is emitted when the line names a filter row, and the
    // list moves to the line's folder.
    TQuickFolderList& quickFolders() { return mQuickFolders; }
    void nextQuickFolder(int filterCount);

    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return mViewStyle; }

    // Full paths of the selected items, in list order.
    QStringList selectedPaths() const;
    // Full paths of the selected files (not folders), in list order.
    QStringList selectedFilePaths() const;
    // Unselects the item at SelectedFileIndex and, when there is a next item, selects that one
    // and makes it the selected index.
    void advanceSelection();

    // Commands of the pop-up menu, also reached by keys in the list. Each works on the selected
    // items and does nothing when there are none, unless said otherwise.
    void openSelected();                   // the first selected item, as a double click would
    void openSelectedWithDefaultProgram(); // through the desktop's own choice of program
    void cutSelected();
    void copySelected();
    void paste(); // the files on the clipboard, into the shown folder
    void renameSelected();
    // After a confirmation naming the items, moves them to the desktop trash and reports those
    // that could not go in one message.
    void deleteSelected();
    // Makes a folder "New Folder" ("New Folder (2)", ...) in the tree's selected folder, which
    // is the shown one, and opens its name for editing. Returns its path; empty on failure,
    // which is reported.
    QString createNewFolder();
    // A message box with the name, place, type, size and dates of the first selected item, or
    // of the shown folder when nothing is selected.
    void showProperties();

    // The file list view of the current style, and the parts inside the pane.
    QAbstractItemView* fileList() const;
    QTreeView* detailsView() const { return mDetails; }
    QListView* iconView() const { return mIcons; }
    QTreeView* folderTree() const { return mTree; }
    TFolderCombo* folderCombo() const { return mCombo; }
    TFileListMenu* contextMenu() const { return mMenu; }
    TMaskFilterModel* fileModel() const { return mModel.get(); }
    QPushButton* upButton() const { return mUpButton; }

signals:
    // A file of the list is to be opened (CurrentFile already holds its path).
    void openRequested(const QString& path);
    // The list shows another folder.
    void folderChanged(const QString& folder);
    // The quick folder list's line names this filter row.
    void filterRowRequested(int row);
    // A paste has ended (successfully or not).
    void pasteFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildViews();
    QWidget* buildButtons();
    void connectView(QAbstractItemView* view);
    void openIndex(const QModelIndex& index);
    void recordSelection();
    void treeCurrentChanged(const QModelIndex& current);
    void showContextMenu(QAbstractItemView* view, const QPoint& position);
    bool handleKey(const QKeyEvent* key, bool perform);
    void leaveVanishedFolder();
    void putOnClipboard(bool cut);
    QModelIndex firstSelected() const;
    QString typeText(const QString& path) const;

    TGlobals& mGlobals;
    TMainWindowState& mState;
    // Declared in this order so that the models go before the icon provider they use.
    std::unique_ptr<TFileIconProvider> mIconProvider;
    std::unique_ptr<QFileSystemModel> mFileSystem;
    std::unique_ptr<TMaskFilterModel> mModel;
    std::unique_ptr<QFileSystemModel> mFolders;

    TFolderCombo* mCombo = nullptr;
    QTreeView* mTree = nullptr;
    QStackedWidget* mStack = nullptr;
    QTreeView* mDetails = nullptr;
    QListView* mIcons = nullptr;
    QItemSelectionModel* mSelection = nullptr;
    QPushButton* mUpButton = nullptr;
    TFileListMenu* mMenu = nullptr;
    TPasteRunner* mPaste = nullptr;

    QString mFolder;
    ViewStyle mViewStyle = ViewStyle::Details;
    TFolderHistory mHistory;
    TQuickFolderList mQuickFolders;
    bool mSyncingTree = false;
    bool mFoldersRemoving = false;
};
