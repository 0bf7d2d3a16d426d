// The album and play list panels as the user works them: fields typed, buttons pressed, nodes
// clicked, Delete pressed on the tree, files added and dropped, and the store they write.

#include "OrganizerFixtures.h"
#include "base/DataFileReader.h"
#include "common/MessageBoxAnswer.h"
#include "common/TestChildWindowHost.h"
#include "common/TestFiles.h"
#include "organizer/OrganizerFiles.h"
#include "organizer/TOrganizerModel.h"
#include "organizer/TOrganizerPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>

namespace
{

// A missing file yields the single line "<missing>", so a compare against expected store lines
// fails with a readable value instead of matching an empty list.
QStringList linesOf(const QString& path)
{
    return readDataLines(path).value_or(QStringList{QStringLiteral("<missing>")});
}

} // namespace

class TstOrganizerPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mDir;
    // init recreates both before each test and cleanup destroys the host before the folder, so
    // each test starts with an empty store folder and fresh host settings.
    std::unique_ptr<TestChildWindowHost> mHost;

    QString folder() const { return mDir->path(); }

    // A panel of `kind` shown in its own window, with the store read.
    std::unique_ptr<TOrganizerPanel> showPanel(TPanelKind kind, TestChildWindowHost& host)
    {
        // The helper ends with a reload that waits for loaded, so the model holds the store before
        // the test looks at it.
        auto panel = std::make_unique<TOrganizerPanel>(kind, host);
        panel->resize(300, 600);
        panel->show();
        panel->activateWindow();
        // Failing to become active only warns here. type activates the window again before typing.
        if (!QTest::qWaitForWindowActive(panel.get()))
            qWarning("the panel's window did not become active");
        reload(*panel);
        return panel;
    }

    static void reload(TOrganizerPanel& panel)
    {
        // The spy is attached before reload, so a loaded signal emitted during the call is still
        // caught. The wait is up to five seconds.
        QSignalSpy loaded(&panel, &TOrganizerPanel::loaded);
        panel.reload();
        QVERIFY(loaded.wait(5000));
    }

    static QModelIndex indexOf(TOrganizerPanel& panel, const QString& name, const QString& parent)
    {
        // Nodes are found by name and parent name; an empty parent names a category row.
        return panel.model()->indexOf(findOrganizerNode(panel.model()->tree(), name, parent));
    }

    static void click(TOrganizerPanel& panel, const QModelIndex& index)
    {
        QTreeView* tree = panel.tree();
        tree->scrollTo(index);
        // Scrolling first makes the row's visual rectangle valid, then the click lands at its
        // center in the viewport.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    }

    static void press(TOrganizerPanel& panel, const char* button)
    {
        QTest::mouseClick(panel.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    // Clicks into a field and types `text` over what it holds, as a person would.
    static void type(TOrganizerPanel& panel, const char* field, const QString& text)
    {
        auto* edit = panel.findChild<QLineEdit*>(QLatin1String(field));
        // A message box that was answered may have left the panel's window inactive.
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), edit);
        // Keys go to the focus widget, just checked to be the edit. Ctrl+A and Delete clear it
        // before the new text is typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    static QString field(TOrganizerPanel& panel, const char* name)
    {
        return panel.findChild<QLineEdit*>(QLatin1String(name))->text();
    }

    static int imageAt(TOrganizerPanel& panel, const QString& name, const QString& parent)
    {
        return panel.model()->imageOf(findOrganizerNode(panel.model()->tree(), name, parent));
    }

    static void saveStore(TOrganizerPanel& panel)
    {
        QSignalSpy saved(&panel, &TOrganizerPanel::saved);
        // Besides arriving within five seconds, the save must report success through the signal's
        // first argument.
        panel.save();
        QVERIFY(saved.wait(5000));
        QCOMPARE(saved.first().first().toBool(), true);
    }

    static void pressDelete(TOrganizerPanel& panel, const QModelIndex& index)
    {
        click(panel, index);
        // The Delete key is sent to the focus widget, so the tree gets focus explicitly after the
        // click.
        panel.tree()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    }

    QString picture(const QString& name) const
    {
        const QString path = mDir->filePath(name);
        // An 8x8 green image saved in the format of the file's extension. A failure aborts the
        // run, since the tests need the file.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        if (!image.save(path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // One album, "Holiday", holding a.jpg (a picture of the sandbox).
    void writeAlbums()
    {
        // Organizer2.Ini holds album lines and Organizer2D.Ini their items. An item line holds the
        // album, name, path, description and kind A.
        writeStoreFile(folder() + QStringLiteral("/Organizer2.Ini"),
                       {QStringLiteral("Holiday|@| |@|Summer|@|A")});
        writeStoreFile(folder() + QStringLiteral("/Organizer2D.Ini"),
                       {QStringLiteral("Holiday|@|a.jpg|@|%1|@|Beach|@|A").arg(aJpg())});
    }

    // Writes the picture on each call, so a.jpg exists whenever its path is used.
    QString aJpg() const { return picture(QStringLiteral("a.jpg")); }

private slots:
    void init()
    {
        mDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mDir->isValid());
        mHost = std::make_unique<TestChildWindowHost>();
        mHost->g.ProgramFolder = folder();
        mHost->g.ProgramTitle = QStringLiteral("Vantorell Virar Izezar 4.1");
    }

    void cleanup()
    {
        mHost.reset();
        mDir.reset();
    }

    // After a load the first album is current in List mode and expanded, while the tree's current
    // row is its category.
    void loadMakesTheFirstAlbumCurrent()
    {
        writeAlbums();
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        QCOMPARE(panel->editor().mode(), TPanelMode::List);
        QCOMPARE(panel->editor().currentList(), QStringLiteral("Holiday"));
        QCOMPARE(panel->editor().currentCategory(), QStringLiteral("Photo Albums"));
        QVERIFY(panel->tree()->isExpanded(indexOf(*panel, "Holiday", "Photo Albums")));
        QCOMPARE(panel->tree()->currentIndex(), indexOf(*panel, "Photo Albums", {}));
    }

    void emptyStoreStartsInNewMode()
    {
        // An empty list file leaves only the category row, and the editor opens in New mode.
        writeStoreFile(folder() + QStringLiteral("/Organizer2.Ini"), {});
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        QCOMPARE(panel->editor().mode(), TPanelMode::New);
        QCOMPARE(panel->model()->rowCount(), 1);
    }

    void categoryClickAndSaveMakesAnAlbumShowingImage0UntilTheNextLoad()
    {
        // Clicking the category with no store gives New mode. Saving makes the caption "name -
        // description" and the album shows image 0 until a reload, when it shows 1. The written
        // line keeps a space in the icon field.
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        click(*panel, indexOf(*panel, "Photo Albums", {}));
        QCOMPARE(panel->editor().mode(), TPanelMode::New);
        type(*panel, "ORText1", QStringLiteral("Family"));
        type(*panel, "ORText3", QStringLiteral("All of us"));
        press(*panel, "ORSaveBtn");
        QCOMPARE(panel->model()->captionOf(
                     findOrganizerNode(panel->model()->tree(), "Family", "Photo Albums")),
                 QStringLiteral("Family - All of us"));
        QCOMPARE(imageAt(*panel, "Family", "Photo Albums"), 0);
        QVERIFY(panel->isUnsaved());

        saveStore(*panel);
        QCOMPARE(linesOf(folder() + QStringLiteral("/Organizer2.Ini")),
                 QStringList{QStringLiteral("Family|@| |@|All of us|@|A")});
        reload(*panel);
        QCOMPARE(imageAt(*panel, "Family", "Photo Albums"), 1);
    }

    void albumIconIsCheckedAndShown()
    {
        writeAlbums();
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        click(*panel, indexOf(*panel, "Holiday", "Photo Albums"));
        QCOMPARE(field(*panel, "ORText1"), QStringLiteral("Holiday"));

        // A path that does not exist is refused with a message, and nothing is marked unsaved.
        type(*panel, "ORText2", folder() + QStringLiteral("/nowhere.bmp"));
        MessageBoxRecorder boxes(QMessageBox::Ok);
        press(*panel, "ORSaveBtn");
        QTRY_COMPARE(boxes.texts(),
                     QStringList{"File does not Exist - Double Click Space to find File."});
        QVERIFY(!panel->isUnsaved());

        // An existing bitmap is accepted, added once to the tree's icons, and the album's image
        // becomes 2.
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(Qt::red);
        const QString iconPath = folder() + QStringLiteral("/album.bmp");
        QVERIFY(icon.save(iconPath));
        type(*panel, "ORText2", iconPath);
        press(*panel, "ORSaveBtn");
        QCOMPARE(imageAt(*panel, "Holiday", "Photo Albums"), 2);
        QCOMPARE(panel->model()->tree().icons.size(), 1);
    }

    void doubleClickOnThePathFieldPicksAnIcon()
    {
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        // The panel takes ownership of the dialogs, so the raw pointer is kept to script answers
        // and read back what was asked.
        auto dialogs = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs* scripted = dialogs.get();
        panel->setDialogs(std::move(dialogs));
        auto* path = panel->findChild<QLineEdit*>(QStringLiteral("ORText2"));
        scripted->openAnswer = folder() + QStringLiteral("/star.ico");
        // A double click on the path field opens the picker with one "Bitmaps or Icons" filter and
        // puts the answer into the field.
        QTest::mouseDClick(path, Qt::LeftButton);
        QCOMPARE(path->text(), scripted->openAnswer);
        QCOMPARE(scripted->filters.size(), 1);
        QVERIFY(scripted->filters.first().startsWith(QStringLiteral("Bitmaps or Icons")));
        // A cancelled dialog keeps what the field held.
        scripted->openAnswer.clear();
        QTest::mouseDClick(path, Qt::LeftButton);
        QCOMPARE(path->text(), folder() + QStringLiteral("/star.ico"));
    }

    void renamedEntryIsAddedBesideTheOld()
    {
        writeAlbums();
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        // Clicking an entry gives Entry mode with the path field disabled, and the host's
        // PrintFile becomes the entry's file. Saving it under another name adds b.jpg after a.jpg
        // and keeps a.jpg.
        click(*panel, indexOf(*panel, "a.jpg", "Holiday"));
        QCOMPARE(panel->editor().mode(), TPanelMode::Entry);
        QVERIFY(!panel->findChild<QLineEdit*>(QStringLiteral("ORText2"))->isEnabled());
        QCOMPARE(mHost->g.PrintFile, aJpg());
        type(*panel, "ORText1", QStringLiteral("b.jpg"));
        press(*panel, "ORSaveBtn");
        const TOrganizerList& album = panel->model()->tree().categories[0].lists[0];
        QCOMPARE(album.items.size(), 2);
        QCOMPARE(album.items[0].record.Name, QStringLiteral("a.jpg"));
        QCOMPARE(album.items[1].record.Name, QStringLiteral("b.jpg"));
    }

    void separatorInAFieldIsRefused()
    {
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        click(*panel, indexOf(*panel, "Photo Albums", {}));
        // A field holding the |@| separator is refused with a message that names it. No album is
        // added under the category, and nothing is marked unsaved.
        type(*panel, "ORText1", QStringLiteral("a|@|b"));
        MessageBoxRecorder boxes(QMessageBox::Ok);
        press(*panel, "ORSaveBtn");
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().first().contains(QStringLiteral("|@|")));
        QCOMPARE(panel->model()->rowCount(panel->model()->index(0, 0)), 0);
        QVERIFY(!panel->isUnsaved());
    }

    void addingFilesToTheCurrentAlbum_data()
    {
        // A picture is added. A text file is refused with a message. A name without an extension
        // is refused with no message. A name holding the separator is refused with a message.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("added");
        QTest::newRow("picture") << "c.jpg" << QString() << true;
        QTest::newRow("text file")
            << "notes.txt"
            << "Cannot Add Picture to a PlayList or Media File to a Photo Album." << false;
        QTest::newRow("no extension") << "README" << QString() << false;
        QTest::newRow("separator in the name")
            << "x|@|y.jpg"
            << "This file cannot be kept in the organizer" << false;
    }

    void addingFilesToTheCurrentAlbum()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(bool, added);
        writeAlbums();
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        const QString path = folder() + QLatin1Char('/') + file;
        MessageBoxRecorder boxes(QMessageBox::Ok);
        // The file need not exist: c.jpg is never created, yet addFile accepts it, so the decision
        // goes by the name.
        QCOMPARE(panel->addFile(path), added);
        if (message.isEmpty()) {
            // Rows with no message wait 100 ms to give a box time to appear before checking none
            // did.
            QTest::qWait(100);
            QVERIFY(boxes.texts().isEmpty());
        } else {
            QTRY_COMPARE(boxes.texts().size(), 1);
            QVERIFY2(boxes.texts().first().startsWith(message), qPrintable(boxes.texts().first()));
        }
        const TOrganizerList& album = panel->model()->tree().categories[0].lists[0];
        QCOMPARE(album.items.size(), added ? 2 : 1);
        QCOMPARE(panel->isUnsaved(), added);
        if (!added)
            return;
        // The new entry's caption is "name - path", it shares the album's image, and the
        // description field shows "name Description Entry". The item is saved as the last line of
        // the item file.
        QCOMPARE(album.items[1].caption, file + QStringLiteral(" - ") + path);
        QCOMPARE(album.items[1].image, album.image);
        QCOMPARE(field(*panel, "ORText3"), file + QStringLiteral(" Description Entry"));
        saveStore(*panel);
        QCOMPARE(linesOf(folder() + QStringLiteral("/Organizer2D.Ini")).last(),
                 QStringLiteral("Holiday|@|%1|@|%2|@|%1 Description Entry|@|A").arg(file, path));
    }

    void addAfterNewAndSaveMakesAnAlbumOfItsOwn()
    {
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        // After ORAdd and Save, the current list is the category itself. Adding a file there makes
        // a second album named after the file.
        press(*panel, "ORAdd");
        type(*panel, "ORText1", QStringLiteral("Trip"));
        press(*panel, "ORSaveBtn");
        QCOMPARE(panel->editor().currentList(), QStringLiteral("Photo Albums"));
        QVERIFY(panel->addFile(picture(QStringLiteral("d.png"))));
        const TOrganizerCategory& category = panel->model()->tree().categories[0];
        QCOMPARE(category.lists.size(), 2);
        QCOMPARE(category.lists[1].record.Name, QStringLiteral("d.png"));
        saveStore(*panel);
        QCOMPARE(linesOf(folder() + QStringLiteral("/Organizer2.Ini")).size(), 2);
    }

    void dropAddsTheSelectedFilesAndMovesTheSelectionOn()
    {
        writeAlbums();
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        // The host's selection feeds the drop. e.jpg and g.png are added and f.txt is refused with
        // one box. The selection advances once per drop, not per file.
        mHost->listFiles = {folder() + QStringLiteral("/e.jpg"),
                            folder() + QStringLiteral("/f.txt"),
                            folder() + QStringLiteral("/g.png")};
        MessageBoxRecorder boxes(QMessageBox::Ok);
        panel->addSelectedListFiles();
        QTRY_COMPARE(boxes.texts().size(), 1);
        QCOMPARE(panel->model()->tree().categories[0].lists[0].items.size(), 3);
        QCOMPARE(mHost->selectionAdvances, 1);

        // Nothing selected: nothing happens; no album chosen: that is said.
        mHost->listFiles.clear();
        panel->addSelectedListFiles();
        QCOMPARE(mHost->selectionAdvances, 1);
        mHost->listFiles = {folder() + QStringLiteral("/h.jpg")};
        click(*panel, indexOf(*panel, "Photo Albums", {}));
        panel->addSelectedListFiles();
        QTRY_COMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.texts().last(),
                 QStringLiteral("Please Select Photo Album or Play List, then Click Add to List "
                                "button"));
        QCOMPARE(panel->model()->tree().categories[0].lists[0].items.size(), 3);
    }

    void deleteAsksAndSavesTheAlbumsAtOnce()
    {
        writeAlbums();
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        {
            // The category is never deleted.
            MessageBoxRecorder boxes(QMessageBox::Yes);
            // Delete on the category row asks nothing and changes nothing.
            pressDelete(*panel, indexOf(*panel, "Photo Albums", {}));
            QTest::qWait(100);
            QVERIFY(boxes.texts().isEmpty());
        }
        MessageBoxRecorder boxes(QMessageBox::Yes);
        QSignalSpy saved(panel.get(), &TOrganizerPanel::saved);
        // Deleting an album entry asks a question, and a Yes answer saves at once. The item file
        // is left with no lines, and g.OrganizerChanged is set.
        pressDelete(*panel, indexOf(*panel, "a.jpg", "Holiday"));
        QTRY_COMPARE(boxes.texts(),
                     QStringList{"Do You want to Delete the File from the Organizer Play Lists - "
                                 "a.jpg - Beach?"});
        QVERIFY(saved.wait(5000));
        QCOMPARE(linesOf(folder() + QStringLiteral("/Organizer2D.Ini")), QStringList());
        QVERIFY(mHost->g.OrganizerChanged);
    }

    void deactivationSaysSoAndSaves()
    {
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        // With no changes, deactivation writes nothing, so the list file is not even created.
        panel->saveOnDeactivate();
        QVERIFY(!QFile::exists(folder() + QStringLiteral("/Organizer2.Ini")));

        press(*panel, "ORAdd");
        type(*panel, "ORText1", QStringLiteral("Pets"));
        press(*panel, "ORSaveBtn");
        MessageBoxRecorder boxes(QMessageBox::Ok);
        QSignalSpy saved(panel.get(), &TOrganizerPanel::saved);
        // With an unsaved album, deactivation first shows this message and then saves the album
        // line.
        panel->saveOnDeactivate();
        QCOMPARE(boxes.texts(), QStringList{"Please Save Files by clicking the OK Button, since "
                                            "other saves are pending."});
        QVERIFY(saved.wait(5000));
        QCOMPARE(linesOf(folder() + QStringLiteral("/Organizer2.Ini")),
                 QStringList{QStringLiteral("Pets|@| |@||@|A")});
    }

    void twoPanelsFollowEachOthersSaves()
    {
        writeAlbums();
        auto first = showPanel(TPanelKind::Albums, *mHost);
        auto second = showPanel(TPanelKind::Albums, *mHost);
        QVERIFY(first->addFile(picture(QStringLiteral("one.png"))));
        // The first window is left for the second: its save is queued before the second reads.
        first->save();
        // second reloads after first's queued save, so it sees both a.jpg and one.png.
        reload(*second);
        QCOMPARE(second->model()->tree().categories[0].lists[0].items.size(), 2);

        // A panel with unsaved changes keeps them on activation; its save is the last word.
        QVERIFY(second->addFile(picture(QStringLiteral("two.png"))));
        // A reload asked for while second has unsaved changes does not start loading. Its save
        // then writes three items, which first reads on its next load.
        second->reload();
        QVERIFY(!second->isLoading());
        saveStore(*second);
        reload(*first);
        QCOMPARE(first->model()->tree().categories[0].lists[0].items.size(), 3);
    }

    void storeThatCouldNotBeReadIsNotWrittenOver()
    {
        writeAlbums();
        const QString items = folder() + QStringLiteral("/Organizer2D.Ini");
        // The item file is replaced by a folder so the load fails. A later save must show a
        // message and leave the list file as the fixture wrote it.
        QVERIFY(QFile::remove(items));
        QVERIFY(QDir().mkdir(items));
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        QVERIFY(panel->addFile(picture(QStringLiteral("k.png"))));
        MessageBoxRecorder boxes(QMessageBox::Ok);
        panel->save();
        QTRY_COMPARE(boxes.texts().size(), 1);
        QCOMPARE(linesOf(folder() + QStringLiteral("/Organizer2.Ini")),
                 QStringList{QStringLiteral("Holiday|@| |@|Summer|@|A")});
    }

    void failedWriteIsReportedAndKeepsTheChanges()
    {
        const QString lists = folder() + QStringLiteral("/Organizer2.Ini");
        // The list file is a link into a missing folder, so the write fails. The save reports
        // false with a message, and the changes stay unsaved.
        QVERIFY(QFile::link(folder() + QStringLiteral("/gone/Organizer2.Ini"), lists));
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        press(*panel, "ORAdd");
        type(*panel, "ORText1", QStringLiteral("Lost"));
        press(*panel, "ORSaveBtn");
        MessageBoxRecorder boxes(QMessageBox::Ok);
        QSignalSpy saved(panel.get(), &TOrganizerPanel::saved);
        panel->save();
        QVERIFY(saved.wait(5000));
        QCOMPARE(saved.first().first().toBool(), false);
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY(
            boxes.texts().first().startsWith(QStringLiteral("The organizer could not be saved")));
        QVERIFY(panel->isUnsaved());
    }

    void playListSavedWithoutIconShowsTheMusicImageAfterTheNextLoad()
    {
        // A play list panel starts with the video category current, and the second radio button
        // switches to New mode under music. A list saved without an icon shows image 2, becomes 3
        // after reload, and is written with kind M.
        auto panel = showPanel(TPanelKind::PlayLists, *mHost);
        QCOMPARE(panel->tree()->currentIndex(), indexOf(*panel, "Video Play Lists", {}));
        auto buttons = panel->findChildren<QRadioButton*>();
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QCOMPARE(panel->editor().mode(), TPanelMode::New);
        type(*panel, "ORText1", QStringLiteral("Jazz"));
        press(*panel, "ORSaveBtn");
        QCOMPARE(imageAt(*panel, "Jazz", "Music Play Lists"), 2);
        saveStore(*panel);
        QCOMPARE(linesOf(folder() + QStringLiteral("/Organizer.Ini")),
                 QStringList{QStringLiteral("Jazz|@| |@||@|M")});
        reload(*panel);
        QCOMPARE(imageAt(*panel, "Jazz", "Music Play Lists"), 3);
    }

    void playListEntriesTakeTheKindOfTheirList()
    {
        writeStoreFile(folder() + QStringLiteral("/Organizer.Ini"),
                       {QStringLiteral("Films|@| |@||@|V"), QStringLiteral("Songs|@| |@||@|M")});
        writeStoreFile(folder() + QStringLiteral("/OrganizerD.Ini"), {});
        auto panel = showPanel(TPanelKind::PlayLists, *mHost);
        auto buttons = panel->findChildren<QRadioButton*>();
        // Clicking Songs checks the music button, and pressing the video button afterwards does
        // not change the kind given to entries: tune.mp3 is still written with kind M.
        click(*panel, indexOf(*panel, "Songs", "Music Play Lists"));
        QVERIFY(buttons[1]->isChecked());
        QTest::mouseClick(buttons[0], Qt::LeftButton);

        MessageBoxRecorder boxes(QMessageBox::Ok);
        // A picture is refused from a play list with the same message albums show for media.
        QVERIFY(!panel->addFile(folder() + QStringLiteral("/photo.JPG")));
        QTRY_COMPARE(boxes.texts(), QStringList{"Cannot Add Picture to a PlayList or Media File "
                                                "to a Photo Album."});
        QVERIFY(panel->addFile(folder() + QStringLiteral("/tune.mp3")));
        saveStore(*panel);
        QCOMPARE(linesOf(folder() + QStringLiteral("/OrganizerD.Ini")),
                 QStringList{QStringLiteral("Songs|@|tune.mp3|@|%1/tune.mp3|@|tune.mp3 "
                                            "Description Entry|@|M")
                                 .arg(folder())});
        reload(*panel);
        const TOrganizerList& songs = panel->model()->tree().categories[1].lists[0];
        QCOMPARE(songs.items.size(), 1);
        QCOMPARE(songs.items[0].image, 3);
    }

    void playListDeleteOnlyMarksUnsaved()
    {
        writeStoreFile(folder() + QStringLiteral("/Organizer.Ini"),
                       {QStringLiteral("Films|@| |@||@|V")});
        writeStoreFile(folder() + QStringLiteral("/OrganizerD.Ini"),
                       {QStringLiteral("Films|@|a.avi|@|/v/a.avi|@||@|V")});
        auto panel = showPanel(TPanelKind::PlayLists, *mHost);
        {
            MessageBoxRecorder boxes(QMessageBox::Yes);
            // A category row is again deleted without a question.
            pressDelete(*panel, indexOf(*panel, "Music Play Lists", {}));
            QTest::qWait(100);
            QVERIFY(boxes.texts().isEmpty());
        }
        MessageBoxRecorder boxes(QMessageBox::Yes);
        // Deleting a play list entry asks and marks the panel unsaved but writes nothing: after
        // 100 ms the item file still has its one line.
        pressDelete(*panel, indexOf(*panel, "a.avi", "Films"));
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY(panel->isUnsaved());
        QTest::qWait(100);
        QCOMPARE(linesOf(folder() + QStringLiteral("/OrganizerD.Ini")).size(), 1);

        // Exit saves what is unsaved before the window hides the panel.
        QSignalSpy exit(panel.get(), &TOrganizerPanel::exitRequested);
        QSignalSpy saved(panel.get(), &TOrganizerPanel::saved);
        // The exit button emits exitRequested once and saves what is unsaved, leaving the item
        // file empty.
        QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("ORExitBtn")),
                          Qt::LeftButton);
        QCOMPARE(exit.size(), 1);
        QVERIFY(saved.wait(5000));
        QCOMPARE(linesOf(folder() + QStringLiteral("/OrganizerD.Ini")), QStringList());
    }

    void doubleClickOpensOnlyEntries()
    {
        writeAlbums();
        auto panel = showPanel(TPanelKind::Albums, *mHost);
        // Each row gets a click and then a double click. Only the entry opens: the host's opened
        // list holds just a.jpg, which also becomes g.CurrentFile.
        for (const QModelIndex& index :
             {indexOf(*panel, "a.jpg", "Holiday"), indexOf(*panel, "Holiday", "Photo Albums"),
              indexOf(*panel, "Photo Albums", {})}) {
            QTreeView* tree = panel->tree();
            // A double click is a press and release, then a second press that Qt reports as a
            // double click.
            const QPoint at = tree->visualRect(index).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(mHost->opened, QStringList{aJpg()});
        QCOMPARE(mHost->g.CurrentFile, aJpg());
    }
};

QTEST_MAIN(TstOrganizerPanel)
#include "tst_organizerpanel.moc"
