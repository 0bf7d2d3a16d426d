/*
 * Drives a real TFolderPane in a shown window over a sandbox folder and checks its mask filtering,
 * tracking of disk changes, navigation and history, view styles, selection recording, dragging,
 * and file operations such as trash, rename, new folder and paste. initTestCase points
 * XDG_DATA_HOME into the temporary folder so the trash lands there. init rebuilds the same files
 * and a new window before every test, and cleanup destroys it, so tests carry over only the
 * temporary directory and the reset mGlobals and mState. Helpers find list items by their shown
 * text and select them through the selection model. TBoxAnswerer polls for modal message boxes, so
 * code that asks questions can run inside the test.
 */
#include "base/TGlobals.h"
#include "browse/TFileListMenu.h"
#include "browse/TFolderCombo.h"
#include "browse/TFolderPane.h"
#include "browse/TMaskFilterModel.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace
{

// Answers every message box that shows while it lives with `button`, and keeps their texts.
class TBoxAnswerer : public QObject
{
public:
    // The 10 ms timer keeps firing for as long as the answerer lives; a box shown with a blocking
    // exec() runs its own event loop, which still delivers these timeouts, so the box gets
    // answered.
    explicit TBoxAnswerer(QMessageBox::StandardButton button) : mButton(button)
    {
        connect(&mTimer, &QTimer::timeout, this, &TBoxAnswerer::answer);
        mTimer.start(10);
    }
    const QStringList& texts() const { return mTexts; }

private:
    void answer()
    {
        // Only a modal widget that is a QMessageBox counts, and a tick with no such box does
        // nothing.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        mTexts.append(box->text());
        QAbstractButton* button = box->button(mButton);
        // If the box lacks the wanted button, its first button is clicked instead, so the box
        // still closes and the test cannot hang on it.
        if (!button)
            button = box->buttons().constFirst();
        button->click();
    }

    QMessageBox::StandardButton mButton;
    // A member timer stops when the answerer goes out of scope, which ends the answering.
    QTimer mTimer;
    // The text of each answered box, in the order the boxes appeared.
    QStringList mTexts;
};

// The one-byte default lets renameInPlace check by size that notes.txt kept its contents.
bool writeFile(const QString& path, const QByteArray& content = "x")
{
    QFile file(path);
    // Returns a result instead of failing, so callers wrap it in QVERIFY.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestFolderPane : public QObject
{
    Q_OBJECT

private:
    // The root of the sandbox, holding both the listed "files" folder and the "data" folder used
    // for the trash.
    QTemporaryDir mDir;
    QString mRoot; // the folder the pane starts in
    TGlobals mGlobals;
    TMainWindowState mState;
    std::unique_ptr<QWidget> mWindow;
    // Owned by mWindow through the widget parent, so resetting mWindow deletes it too.
    TFolderPane* mPane = nullptr;
    QLineEdit* mOutside = nullptr; // a focus target outside the pane

    QString path(const QString& name) const { return mRoot + '/' + name; }

    // Names the file list shows, sorted.
    QStringList listed() const
    {
        // fileList() is the view in use, which changes with the view style, so the names are read
        // from that view's model under its root index.
        QAbstractItemView* view = mPane->fileList();
        const QModelIndex root = view->rootIndex();
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names.append(view->model()->index(row, 0, root).data().toString());
        // QStringList::sort is case-sensitive, which gives the order ".hidden.jpg", "B.JpG",
        // "Other", "Sub", "a.jpg": the dot sorts before capitals, and capitals before small
        // letters.
        names.sort();
        return names;
    }

    // An invalid index means the name is not listed; tests poll its validity to wait for changes
    // on disk.
    QModelIndex itemOf(const QString& name) const
    {
        QAbstractItemView* view = mPane->fileList();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const QModelIndex index = view->model()->index(row, 0, root);
            if (index.data().toString() == name)
                return index;
        }
        return {};
    }

    void select(const QStringList& names)
    {
        QItemSelectionModel* selection = mPane->fileList()->selectionModel();
        // Clearing first makes each call replace the selection instead of adding to it.
        selection->clear();
        for (const QString& name : names) {
            const QModelIndex item = itemOf(name);
            // On a missing name only this helper returns, and the failure text names the item.
            QVERIFY2(item.isValid(), qPrintable(name));
            // Select with Rows adds each item and moves the current index, so the last name given
            // ends up current.
            selection->setCurrentIndex(item,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // a.jpg is made by init, so its appearance shows that the listing, which arrives later, has
    // been loaded.
    void waitForListing() { QTRY_VERIFY(itemOf("a.jpg").isValid()); }

    // Clicks into `field` in the active window, selects its text and types `text` over it, with
    // every key sent to the widget that holds the focus.
    void typeIntoFocusOf(QWidget* field, const QString& text)
    {
        // Keys reach the focus widget only while the window is active.
        QApplication::setActiveWindow(mWindow.get());
        QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
        QTest::mouseClick(field, Qt::LeftButton);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // A click may leave focus on the field itself, on a widget containing it, or on its focus
        // proxy; any of these is accepted.
        QVERIFY(focus == field || focus->isAncestorOf(field) || focus == field->focusProxy());
        // Ctrl+A selects the old text so that the typed text replaces it.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        // Trashed files go to a trash inside the sandbox, never the user's own.
        QVERIFY(QDir().mkpath(mDir.filePath("data")));
        // Set before any pane exists; under the freedesktop trash layout, trashed files then go to
        // data/Trash/files inside the sandbox.
        qputenv("XDG_DATA_HOME", QFile::encodeName(mDir.filePath("data")));
    }

    void init()
    {
        mRoot = mDir.filePath("files");
        // Removing the folder drops whatever the previous test moved, renamed or created before
        // the files are made again.
        QDir(mRoot).removeRecursively();
        QVERIFY(QDir().mkpath(mRoot + "/Sub/Deeper"));
        QVERIFY(QDir().mkpath(mRoot + "/Other"));
        // The names cover a mixed-case extension, a hidden file and extensions that no mask below
        // is meant to keep.
        for (const char* name : {"a.jpg", "B.JpG", "c.png", "notes.txt", "run.log", ".hidden.jpg"})
            QVERIFY(writeFile(path(name)));
        QVERIFY(writeFile(path("Sub/inner.jpg")));

        // mGlobals and mState are members and outlive each test, so they are reset by hand.
        mGlobals.CurrentFile.clear();
        mGlobals.FolderChanged = false;
        mState = TMainWindowState();
        mWindow = std::make_unique<QWidget>();
        mWindow->resize(400, 700);
        auto* layout = new QVBoxLayout(mWindow.get());
        mOutside = new QLineEdit(mWindow.get());
        layout->addWidget(mOutside);
        // The pane keeps references to mGlobals and mState and writes into them, as later tests
        // check.
        mPane = new TFolderPane(mGlobals, mState, mWindow.get());
        layout->addWidget(mPane);
        mWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
        QVERIFY(mPane->setFolder(mRoot));
        waitForListing();
    }

    // Deleting the window also deletes the pane and mOutside, its children.
    void cleanup() { mWindow.reset(); }

    void maskFiltersFilesWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("expected");
        const QStringList folders{"Other", "Sub"};
        QTest::newRow("upper-case extension")
            << "*.JPG" << QStringList{".hidden.jpg", "B.JpG", "Other", "Sub", "a.jpg"};
        QTest::newRow("two patterns")
            << "*.txt;*.log" << QStringList{"Other", "Sub", "notes.txt", "run.log"};
        // With an empty mask every file and folder is listed.
        QTest::newRow("empty mask of row 33")
            << "" << QStringList{".hidden.jpg", "B.JpG", "Other",     "Sub",
                                 "a.jpg",       "c.png", "notes.txt", "run.log"};
        // Only the two folders are left when no file matches.
        QTest::newRow("nothing matches") << "*.ZIP;*.CAB" << folders;
    }

    void maskFiltersFilesWithoutRegardToCase()
    {
        QFETCH(QString, mask);
        QFETCH(QStringList, expected);
        mPane->setMask(mask);
        // QTRY_COMPARE polls, because the filtered list may appear only after further events.
        QTRY_COMPARE(listed(), expected);
        QCOMPARE(mPane->mask(), mask);
    }

    void maskAppliesToEveryStyleAndFolder()
    {
        mPane->setMask("*.jpg");
        // The mask must survive both a change of style and a change of folder.
        mPane->setViewStyle(TFolderPane::ViewStyle::List);
        QTRY_COMPARE(listed(), QStringList({".hidden.jpg", "B.JpG", "Other", "Sub", "a.jpg"}));
        QVERIFY(mPane->setFolder(path("Sub")));
        // The subfolder Deeper stays listed beside inner.jpg, which matches.
        QTRY_COMPARE(listed(), QStringList({"Deeper", "inner.jpg"}));
    }

    void listFollowsChangesOnDisk()
    {
        QVERIFY(writeFile(path("new.txt")));
        // The list is expected to notice a file created and removed behind its back.
        QTRY_VERIFY(itemOf("new.txt").isValid());
        QVERIFY(QFile::remove(path("new.txt")));
        QTRY_VERIFY(!itemOf("new.txt").isValid());
    }

    // A shown folder removed on disk leaves the pane on the nearest folder that is left, and
    // the tree does not wander off to a neighbour meanwhile.
    void vanishedFolderLeavesForItsParent()
    {
        QVERIFY(mPane->setFolder(path("Sub/Deeper")));
        QTRY_VERIFY(mPane->folderTree()->currentIndex().isValid());
        // Removing Sub also removes Deeper, so the nearest folder left is mRoot.
        QVERIFY(QDir(path("Sub")).removeRecursively());
        QTRY_COMPARE(mPane->folder(), mRoot);
        // The tree shows the last component of mRoot, "files", and not a sibling such as Other.
        QCOMPARE(mPane->folderTree()->currentIndex().data().toString(), QString("files"));
        QTRY_VERIFY(!itemOf("Sub").isValid());
    }

    void selectionRecordWaitsForStartUp()
    {
        // While StartingUp is set, a selection is not recorded: the index stays at -1 and both
        // paths stay empty.
        mState.StartingUp = true;
        select({"c.png"});
        QCOMPARE(mState.SelectedFileIndex, -1);
        QVERIFY(mState.SelectedFilePath.isEmpty());
        QVERIFY(mGlobals.CurrentFile.isEmpty());

        mState.StartingUp = false;
        select({"a.jpg"});
        QCOMPARE(mState.SelectedFilePath, path("a.jpg"));
        QCOMPARE(mState.SelectedFileName, QString("a.jpg"));
        // The recorded index is the item's row in the list model under the current folder.
        QCOMPARE(mState.SelectedFileIndex, itemOf("a.jpg").row());
        QCOMPARE(mGlobals.CurrentFile, path("a.jpg"));
        QCOMPARE(mPane->selectedPaths(), QStringList{path("a.jpg")});
    }

    void dragsOutFileAddresses()
    {
        QAbstractItemView* view = mPane->fileList();
        QVERIFY(view->dragEnabled());
        QCOMPARE(view->dragDropMode(), QAbstractItemView::DragOnly);
        const std::unique_ptr<QMimeData> data(
            view->model()->mimeData({itemOf("a.jpg"), itemOf("Sub")}));
        QVERIFY(data);
        // The URLs follow the order of the indexes given, for a file and a folder alike.
        QCOMPARE(data->urls(), QList<QUrl>({QUrl::fromLocalFile(path("a.jpg")),
                                            QUrl::fromLocalFile(path("Sub"))}));
    }

    void doubleClick_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        QTest::newRow("file") << "notes.txt" << false;
        QTest::newRow("folder") << "Sub" << true;
    }

    // A file is handed on to be opened; a folder is entered. Nothing is started.
    void doubleClick()
    {
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        QSignalSpy opened(mPane, &TFolderPane::openRequested);
        QAbstractItemView* view = mPane->fileList();
        const QModelIndex item = itemOf(name);
        view->scrollTo(item);
        // A double click as the window system delivers it: press and release, then a second
        // press that arrives as the double click.
        const QPoint centre = view->visualRect(item).center();
        // A click, a double click and a release together form the event sequence of a real double
        // click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre);
        if (isFolder) {
            // Entering a folder emits no openRequested.
            QCOMPARE(opened.count(), 0);
            QCOMPARE(mPane->folder(), path(name));
        } else {
            QCOMPARE(opened.count(), 1);
            QCOMPARE(opened[0][0].toString(), path(name));
            // A file is passed on through openRequested and recorded as the current file, while
            // the folder stays as it was.
            QCOMPARE(mGlobals.CurrentFile, path(name));
            QCOMPARE(mPane->folder(), mRoot);
        }
    }

    void folderChangesAndHistory()
    {
        QSignalSpy changed(mPane, &TFolderPane::folderChanged);
        QList<bool> navigating;
        connect(mPane, &TFolderPane::folderChanged, this,
                [&] { navigating.append(mState.NavigatingHistory); });
        // init's own setFolder may already have set the flag, so it is cleared first.
        mGlobals.FolderChanged = false;

        QVERIFY(mPane->setFolder(path("Sub")));
        QVERIFY(mGlobals.FolderChanged);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(mPane->folderTree()->currentIndex().data().toString(), QString("Sub"));
        QCOMPARE(mPane->folderCombo()->currentText(), path("Sub"));

        mPane->back();
        QCOMPARE(mPane->folder(), mRoot);
        mPane->back(); // the first entry: nothing happens
        // Two emissions so far: one from setFolder and one from the first back; the extra back
        // added none.
        QCOMPARE(changed.count(), 2);
        mPane->forward();
        QCOMPARE(mPane->folder(), path("Sub"));
        mPane->forward(); // the newest entry: nothing happens
        QCOMPARE(changed.count(), 3);
        // setFolder reports false, while back and forward report true during the emission.
        QCOMPARE(navigating, QList<bool>({false, true, true}));
        // The flag is cleared again once each history move is over.
        QVERIFY(!mState.NavigatingHistory);

        mPane->back();
        QVERIFY(mPane->setFolder(path("Other")));
        // As in TFolderHistory, the folder chosen after going back is appended at the end, and Sub
        // stays in the list.
        QCOMPARE(mPane->history().entries(), QStringList({mRoot, path("Sub"), path("Other")}));
        QCOMPARE(mPane->history().currentIndex(), 2);

        // A file path and a missing path are both refused, and the shown folder does not change.
        QVERIFY(!mPane->setFolder(path("a.jpg")));
        QVERIFY(!mPane->setFolder(path("missing")));
        QCOMPARE(mPane->folder(), path("Other"));
    }

    void treeAndComboMoveTheList()
    {
        QTreeView* tree = mPane->folderTree();
        const QModelIndex here = tree->currentIndex();
        QCOMPARE(here.data().toString(), QString("files"));
        tree->expand(here);
        // The tree model loads children later, so the test waits for the two subfolders, Sub and
        // Other.
        QTRY_COMPARE(tree->model()->rowCount(here), 2);
        QModelIndex other;
        // The order of the two rows is not relied on, so both are searched for Other.
        for (int row = 0; row < 2; ++row) {
            if (tree->model()->index(row, 0, here).data().toString() == "Other")
                other = tree->model()->index(row, 0, here);
        }
        tree->setCurrentIndex(other);
        QCOMPARE(mPane->folder(), path("Other"));

        // The folder box is used as a person does: a click into its text, the old text
        // selected and typed over, Enter; every key goes to the widget that has the focus.
        TFolderCombo* combo = mPane->folderCombo();
        // Typed relative to the current folder Other, "../Sub" leads to files/Sub.
        typeIntoFocusOf(combo->lineEdit(), "../Sub");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(mPane->folder(), path("Sub"));
        QTRY_VERIFY(itemOf("inner.jpg").isValid());

        // The unknown path raises a message box, which this answers with Ok.
        TBoxAnswerer answerer(QMessageBox::Ok);
        typeIntoFocusOf(combo->lineEdit(), "no such folder");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(mPane->folder(), path("Sub"));
        QCOMPARE(answerer.texts().size(), 1);
        // After the refusal the box shows the current folder again.
        QCOMPARE(combo->currentText(), path("Sub"));

        // Escape gives up the typed text.
        typeIntoFocusOf(combo->lineEdit(), "half typed");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(combo->currentText(), path("Sub"));
        QCOMPARE(mPane->folder(), path("Sub"));
    }

    void upFollowsTheFocus_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("moves");
        QTest::newRow("tree") << "tree" << true;
        QTest::newRow("list") << "list" << true;
        QTest::newRow("combo") << "combo" << true;
        // With focus outside the pane, the up button leaves the folder alone.
        QTest::newRow("none of them") << "outside" << false;
    }

    void upFollowsTheFocus()
    {
        QFETCH(QString, focused);
        QFETCH(bool, moves);
        QVERIFY(mPane->setFolder(path("Sub/Deeper")));
        QApplication::setActiveWindow(mWindow.get());
        QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
        QWidget* target = mOutside;
        if (focused == "tree")
            target = mPane->folderTree();
        else if (focused == "list")
            target = mPane->fileList();
        else if (focused == "combo")
            target = mPane->folderCombo()->lineEdit();
        target->setFocus();
        // setFocus may take effect later, so the test polls until the target holds focus.
        QTRY_VERIFY(target->hasFocus());

        // The button is clicked as a user would; it leaves the focus where it was.
        QTest::mouseClick(mPane->upButton(), Qt::LeftButton);
        QCOMPARE(mPane->folder(), moves ? path("Sub") : path("Sub/Deeper"));
        QVERIFY(target->hasFocus());
    }

    void viewStyleButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("report");
        QTest::newRow("large") << "TLargeIconBtn" << int(TFolderPane::ViewStyle::LargeIcons)
                               << false;
        QTest::newRow("small") << "TSmallIconBtn" << int(TFolderPane::ViewStyle::SmallIcons)
                               << false;
        QTest::newRow("list") << "TListIconBtn" << int(TFolderPane::ViewStyle::List) << false;
        // Buttons are looked up by their object names as listed here.
        QTest::newRow("detail") << "TDetaiIIconBtn" << int(TFolderPane::ViewStyle::Details) << true;
    }

    void viewStyleButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, style);
        QFETCH(bool, report);
        select({"c.png"});
        mPane->setViewStyle(TFolderPane::ViewStyle::LargeIcons);
        // Every row starts from Details, reached by way of LargeIcons, so three rows switch away
        // from the details view and the detail row clicks the style already shown.
        mPane->setViewStyle(TFolderPane::ViewStyle::Details);
        auto* push = mPane->findChild<QPushButton*>(button);
        QVERIFY(push);
        push->click();
        QCOMPARE(int(mPane->viewStyle()), style);
        // Only the Details style makes the details view the one in use.
        QCOMPARE(mPane->fileList() == mPane->detailsView(), report);
        QVERIFY(mPane->fileList()->isVisible());
        if (!report) {
            // LargeIcons puts the shared icon view in IconMode, while SmallIcons and List both use
            // ListMode.
            const auto mode = style == int(TFolderPane::ViewStyle::LargeIcons)
                                  ? QListView::IconMode
                                  : QListView::ListMode;
            QCOMPARE(mPane->iconView()->viewMode(), mode);
        }
        // The selection survives the change of style.
        QCOMPARE(mPane->selectedPaths(), QStringList{path("c.png")});
    }

    void deleteSelected_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("yes") << QMessageBox::Yes;
        QTest::newRow("no") << QMessageBox::No;
    }

    void deleteSelected()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        const QString trash = mDir.filePath("data/Trash/files");
        // The trash is emptied so one row's result cannot show up in the next.
        QDir(trash).removeRecursively();
        {
            // Nothing selected: no question, nothing moves.
            TBoxAnswerer idle(QMessageBox::No);
            mPane->deleteSelected();
            // Processing events gives the answerer's timer a chance to fire; it must find no box.
            QCoreApplication::processEvents();
            QVERIFY(idle.texts().isEmpty());
        }

        select({"a.jpg", "Other"});
        TBoxAnswerer answerer(answer);
        mPane->deleteSelected();
        // A single question names both selected items, the folder and the file.
        QCOMPARE(answerer.texts(), QStringList{"Do You want to Move to the Trash - Other, a.jpg?"});
        const bool moved = answer == QMessageBox::Yes;
        // With No, nothing moves; with Yes, the file and the folder both end up in the sandbox
        // trash.
        QCOMPARE(QFileInfo::exists(path("a.jpg")), !moved);
        QCOMPARE(QFileInfo::exists(path("Other")), !moved);
        QCOMPARE(QFileInfo::exists(trash + "/a.jpg"), moved);
        QCOMPARE(QFileInfo(trash + "/Other").isDir(), moved);
        // The list drops a.jpg only after the change on disk is noticed, so the check polls.
        QTRY_COMPARE(itemOf("a.jpg").isValid(), !moved);
    }

    void newFoldersGetFreeNamesAndOpenForEditing()
    {
        // The first free name is "New Folder", and the next call, with that name taken, gives "New
        // Folder (2)".
        QCOMPARE(mPane->createNewFolder(), path("New Folder"));
        QVERIFY(QFileInfo(path("New Folder")).isDir());
        QAbstractItemView* view = mPane->fileList();
        QCOMPARE(view->currentIndex().data().toString(), QString("New Folder"));
        // The new folder is current and opened for editing, so its editor is the index widget of
        // the current item.
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("New Folder"));

        QCOMPARE(mPane->createNewFolder(), path("New Folder (2)"));
        QVERIFY(QFileInfo(path("New Folder (2)")).isDir());
    }

    void renameInPlace()
    {
        const QModelIndex item = itemOf("c.png");
        // setData on the file model renames the file on disk.
        QVERIFY(mPane->fileModel()->setData(item, "d.png"));
        QTRY_VERIFY(QFileInfo::exists(path("d.png")));
        QVERIFY(!QFileInfo::exists(path("c.png")));

        // A name in use is refused, and the user hears of it.
        TBoxAnswerer answerer(QMessageBox::Ok);
        // Renaming onto the existing notes.txt is refused with one message, and notes.txt keeps
        // its single byte.
        QVERIFY(!mPane->fileModel()->setData(itemOf("d.png"), "notes.txt"));
        QCOMPARE(answerer.texts().size(), 1);
        QCOMPARE(QFile(path("notes.txt")).size(), 1);
    }

    void pasteCopiesAndMoves_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("copy") << false;
        QTest::newRow("cut") << true;
    }

    void pasteCopiesAndMoves()
    {
        QFETCH(bool, cut);
        select({"a.jpg", "Other"});
        // The selection goes to the clipboard, either to be moved or to be copied.
        if (cut)
            mPane->cutSelected();
        else
            mPane->copySelected();

        QVERIFY(mPane->setFolder(path("Sub")));
        QSignalSpy finished(mPane, &TFolderPane::pasteFinished);
        mPane->paste();
        // Pasting finishes later and reports it through pasteFinished, which the spy waits for.
        QVERIFY(finished.wait());
        QVERIFY(QFileInfo::exists(path("Sub/a.jpg")));
        QVERIFY(QFileInfo(path("Sub/Other")).isDir());
        QCOMPARE(QFileInfo::exists(path("a.jpg")), !cut);
        // The list now shows Sub, so a.jpg appears there once the pasted file is noticed.
        QTRY_VERIFY(itemOf("a.jpg").isValid());
        // Cut files can be pasted once only.
        const QMimeData* left = QGuiApplication::clipboard()->mimeData();
        // After a cut the clipboard holds no URLs; after a copy they remain for another paste.
        QCOMPARE(!left || left->urls().isEmpty(), cut);
    }

    void pasteAsksBeforeReplacing()
    {
        // An existing target with other contents makes the paste ask.
        QVERIFY(writeFile(path("Sub/a.jpg"), "older"));
        select({"a.jpg"});
        mPane->copySelected();
        QVERIFY(mPane->setFolder(path("Sub")));

        TBoxAnswerer answerer(QMessageBox::No);
        QSignalSpy finished(mPane, &TFolderPane::pasteFinished);
        mPane->paste();
        // The answer No keeps the older file, and exactly one question was asked.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(answerer.texts(),
                 QStringList{"Do You want to Replace File - " + path("Sub/a.jpg") + "?"});
        QFile kept(path("Sub/a.jpg"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("older"));
    }

    void quickFolderButton()
    {
        QSignalSpy rows(mPane, &TFolderPane::filterRowRequested);
        {
            TBoxAnswerer answerer(QMessageBox::Ok);
            // With no quick folders set, the call only shows a message.
            mPane->nextQuickFolder(38);
            QCOMPARE(answerer.texts(),
                     QStringList{"Folder List Empty - Use Set Folder List on the Utilities Menu."});
        }
        mPane->quickFolders().setEntries(
            {path("Sub") + " - All Picture Files - 31", path("Other") + " - None - -1"});
        mPane->nextQuickFolder(38);
        QCOMPARE(mPane->folder(), path("Sub"));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows[0][0].toInt(), 31);
        // The next call moves on to the second entry, whose -1 emits no filterRowRequested, so the
        // count stays at 1.
        mPane->nextQuickFolder(38);
        QCOMPARE(mPane->folder(), path("Other"));
        QCOMPARE(rows.count(), 1);
    }

    void contextMenuOffersWhatApplies()
    {
        TFileListMenu* menu = mPane->contextMenu();
        using Item = TFileListMenu::Item;
        // An empty clipboard must leave Paste disabled.
        QGuiApplication::clipboard()->clear();
        QAbstractItemView* view = mPane->fileList();
        const QPoint onItem = view->visualRect(itemOf("a.jpg")).center();
        // A right-click on an item selects it, as the selectedPaths check below shows.
        emit view->customContextMenuRequested(onItem);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(menu->action(Item::Open)->isEnabled());
        QVERIFY(menu->action(Item::MoveToTrash)->isEnabled());
        QVERIFY(!menu->action(Item::Paste)->isEnabled());
        QVERIFY(!menu->action(Item::Back)->isEnabled());
        QCOMPARE(mPane->selectedPaths(), QStringList{path("a.jpg")});
        menu->hide();

        mPane->copySelected();
        QVERIFY(mPane->setFolder(path("Sub")));
        // The point is near the bottom-right corner of the viewport, away from Sub's two entries,
        // so no item is under it and Open is disabled.
        emit view->customContextMenuRequested(
            QPoint(view->viewport()->width() - 2, view->viewport()->height() - 2));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!menu->action(Item::Open)->isEnabled());
        QVERIFY(menu->action(Item::Paste)->isEnabled());
        QVERIFY(menu->action(Item::Back)->isEnabled());
        QVERIFY(!menu->action(Item::Forward)->isEnabled());
        // The history now holds mRoot then Sub, so Back returns to mRoot.
        menu->action(Item::Back)->trigger();
        menu->hide();
        QCOMPARE(mPane->folder(), mRoot);
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestFolderPane)
#include "tst_folderpane.moc"
