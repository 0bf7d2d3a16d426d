/*
 * Tests the Organize tab of the main window over a fresh temporary folder per test. Each test
 * writes the organizer store files that it needs, with fields split by "|@|", then calls
 * showWindow, then checks the pane's tree model for captions, icons, expansion, double-click
 * opening and rebuilds. The last tests drive the backup and restore window through scripted or
 * real file dialogs. The child-window factories record requested files in mOpened instead of
 * opening viewers, and cleanup destroys the window before the globals it refers to.
 */
#include "app/RegisterDialogs.h"
#include "app/TCommandActions.h"
#include "app/TLeftPane.h"
#include "app/TMediaView1.h"
#include "components/TUserDialogs.h"
#include "organizer/OrganizerBackup.h"
#include "organizer/OrganizerFiles.h"
#include "organizer/OrganizerStorage.h"
#include "organizer/TBkUpRest1.h"
#include "organizer/TOrganizePane.h"
#include "organizer/TOrganizerModel.h"

#include "OrganizerFixtures.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QtConcurrent>

#include <memory>

namespace
{

// A child window that asks for an organizer save as it closes, as the panels do, behind a slow
// piece of work already on the organizer thread.
class SavingChild : public QWidget
{
public:
    // The folder is where the close-time save writes the album files.
    explicit SavingChild(QString folder) : mFolder(std::move(folder)) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The 400 ms sleep is queued on the organizer pool before the save, so the save is still
        // pending when this window finishes closing; closingWaitsForTheSavesOfClosingWindows reads
        // the file right after close returns and so only passes if closing waits for it.
        const QFuture<void> slow =
            QtConcurrent::run(&organizerPool(), [] { QThread::msleep(400); });
        // The sleep is never awaited here; the future is kept only to be dropped.
        Q_UNUSED(slow)
        TOrganizerTree tree = emptyOrganizerTree(albumPanelShape());
        // One list in the first category of the album-shaped tree, which the test expects to find
        // as the single line "Saved|@| |@|at close|@|A" in Organizer2.Ini.
        tree.categories[0].lists.append(
            {{"Saved", " ", "at close", "A"}, "Saved - at close", 1, {}});
        saveOrganizer(std::move(tree), albumFiles(mFolder));
        // The base handler runs after the save has been queued, so the save is requested while the
        // window is still closing.
        QWidget::closeEvent(event);
    }

private:
    QString mFolder;
};

QIcon baseImage(int image)
{
    // Index into the pane's shared images; the tests use indexes 1 to 4.
    return TOrganizePane::baseImages().value(image);
}

bool sameImage(const QVariant& decoration, const QIcon& expected)
{
    const QIcon shown = decoration.value<QIcon>();
    // QIcon has no equality, so both icons are rendered at 16 pixels and compared as images; a
    // null decoration fails even if the expected icon is null too.
    return !shown.isNull() && shown.pixmap(16).toImage() == expected.pixmap(16).toImage();
}

} // namespace

class TstOrganizeTab : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mDir;
    // Owned here and passed by reference into the window and backup windows, so it must outlive
    // them.
    std::unique_ptr<TGlobals> mGlobals;
    std::unique_ptr<TMediaView1> mWindow;
    // Files the child-window factories were asked to open, in request order; cleared by init.
    QStringList mOpened;

    QString path(const QString& name) const { return mDir->filePath(name); }
    TOrganizePane& pane() const { return *mWindow->organizePane(); }
    // The pane's own model; the first test checks that the tree view shows this same object.
    TOrganizerModel& model() const { return *pane().model(); }

    // The main window on the sandbox, shown, its Organize tree built.
    TMediaView1& showWindow()
    {
        // Both program locations point at the sandbox, so the store files that writeStore puts
        // there are the ones the window reads.
        mGlobals = std::make_unique<TGlobals>();
        mWindow = std::make_unique<TMediaView1>(
            *mGlobals, TProgramLocations{mDir->path(), mDir->path()}, QStringList());
        for (const ChildKind kind : {ChildKind::Picture, ChildKind::Media, ChildKind::Document})
            mWindow->childWindowFactories().add(kind, [this](const TChildWindowRequest& request) {
                mOpened << request.file;
                return new QWidget;
            });
        // The spy exists before show, so a rebuild that finishes during show is still counted and
        // no wait is needed.
        QSignalSpy rebuilt(mWindow->organizePane(), &TOrganizePane::rebuilt);
        mWindow->show();
        // qFatal stops the whole run, since no test can continue without a built tree.
        if (!QTest::qWaitForWindowExposed(mWindow.get()))
            qFatal("main window not exposed");
        if (rebuilt.isEmpty() && !rebuilt.wait(5000))
            qFatal("the Organize tree was not built at start");
        return *mWindow;
    }

    void writeStore()
    {
        // A red 16 x 16 bitmap that the Family album names as its own icon;
        // theTabShowsListsAndItemsWithTheirImages checks the centre pixel is red.
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(Qt::red);
        QVERIFY(icon.save(path("family.bmp")));
        writeStoreFile(path("a.avi"), {});
        // Organizer.Ini and OrganizerD.Ini hold the play lists and their items, Organizer2.Ini and
        // Organizer2D.Ini the albums and their items; the Songs and Family items point under
        // /gone, to files that do not exist.
        writeStoreFile(path("Organizer.Ini"), {"Trips|@| |@|Summer|@|V", "Songs|@| |@|Best|@|M"});
        writeStoreFile(path("OrganizerD.Ini"), {"Trips|@|a.avi|@|" + path("a.avi") + "|@|first|@|V",
                                                "Songs|@|gone.mp3|@|/gone/gone.mp3|@|tune|@|M"});
        writeStoreFile(path("Organizer2.Ini"), {"Family|@|" + path("family.bmp") + "|@|Album|@|A"});
        writeStoreFile(path("Organizer2D.Ini"), {"Family|@|p.jpg|@|/gone/p.jpg|@|pic|@|A"});
    }

    QModelIndex at(int category, int list = -1, int item = -1) const
    {
        // -1 stops the address at that level: at(0) is a category, at(0, 0) its first list, at(0,
        // 0, 0) that list's first item.
        return model().indexOf({category, list, item});
    }

    void clickOrganizeTab()
    {
        // Clicks the real tab bar rather than calling showPage, so the tab-click path is what
        // runs.
        QTabBar* tabs = mWindow->leftPane()->tabs()->tabBar();
        const int page = int(TLeftPane::Page::Organize);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    }

    // A backup window over the main window's Organize tree, with its file dialogs answered.
    TBkUpRest1* makeBackupWindow(ScriptedDialogs** dialogs, QStringList* helpPages)
    {
        // The scripted dialogs move into the window; the raw pointer handed back stays valid as
        // long as the window lives.
        auto scripted = std::make_unique<ScriptedDialogs>();
        *dialogs = scripted.get();
        TMediaView1* main = mWindow.get();
        // The window is parented to the main window and so is destroyed with it in cleanup; its
        // rebuild callback rebuilds the Organize pane and its help callback records page names.
        auto* window = new TBkUpRest1(
            *mGlobals, [main] { main->organizePane()->rebuild(); },
            [helpPages](const QString& page) { *helpPages << page; }, std::move(scripted), main);
        window->show();
        return window;
    }

private slots:
    void init()
    {
        // A new sandbox for every test, so no store file leaks from one test to the next.
        mDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mDir->isValid());
        mOpened.clear();
    }

    void cleanup()
    {
        // The window goes first because it holds a reference to the globals, and the folder goes
        // last.
        mWindow.reset();
        mGlobals.reset();
        mDir.reset();
    }

    void withoutFilesTheTabShowsThreeEmptyCategories()
    {
        showWindow();
        QCOMPARE(pane().tree()->model(), &model());
        QCOMPARE(model().rowCount(), 3);
        const char* captions[] = {"Video Play Lists", "Music Play Lists", "Photo Albums"};
        // Base images 2, 3 and 4 mark the video, music and album categories.
        const int images[] = {2, 3, 4};
        for (int category = 0; category < 3; ++category) {
            QCOMPARE(at(category).data().toString(), QLatin1String(captions[category]));
            QVERIFY(sameImage(at(category).data(Qt::DecorationRole), baseImage(images[category])));
            QCOMPARE(model().rowCount(at(category)), 0);
        }
    }

    void theTabShowsListsAndItemsWithTheirImages()
    {
        writeStore();
        showWindow();
        const struct {
            TOrganizerNode node;
            const char* caption;
            // Items under the album use base image 1, while the album list itself shows its own
            // bitmap.
            int image; // of the main window's six, or -1 for the album's own icon
        } nodes[] = {
            {{0, 0, -1}, "Trips - Summer", 2},  {{0, 0, 0}, "a.avi - first", 2},
            {{1, 0, -1}, "Songs - Best", 3},    {{1, 0, 0}, "gone.mp3 - tune", 3},
            {{2, 0, -1}, "Family - Album", -1}, {{2, 0, 0}, "p.jpg - pic", 1},
        };
        for (const auto& [node, caption, image] : nodes) {
            const QModelIndex index = model().indexOf(node);
            QCOMPARE(index.data().toString(), QLatin1String(caption));
            if (image >= 0) {
                QVERIFY2(sameImage(index.data(Qt::DecorationRole), baseImage(image)), caption);
            } else {
                const QImage icon =
                    index.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
                QCOMPARE(QColor(icon.pixel(8, 8)), QColor(Qt::red));
            }
        }
    }

    void everyNodeIsExpandedUnlessTheAlbumFileIsEmpty_data()
    {
        // The single line "missing" stands for no file at all, which an empty list cannot express.
        QTest::addColumn<QStringList>("albumLines"); // "missing" for no file
        QTest::addColumn<bool>("expanded");
        QTest::newRow("album file missing") << QStringList{"missing"} << true;
        QTest::newRow("album file empty") << QStringList{} << false;
        QTest::newRow("albums") << QStringList{"Family|@| |@|Album|@|A"} << true;
    }

    void everyNodeIsExpandedUnlessTheAlbumFileIsEmpty()
    {
        QFETCH(QStringList, albumLines);
        QFETCH(bool, expanded);
        writeStore();
        // Removed first so that the missing row really has no album file, while the empty row gets
        // a file of zero lines.
        QFile::remove(path("Organizer2.Ini"));
        if (albumLines != QStringList{"missing"})
            writeStoreFile(path("Organizer2.Ini"), albumLines);
        showWindow();
        // Only an empty album file leaves the nodes collapsed, and that holds even for the video
        // and music nodes checked here.
        QCOMPARE(pane().tree()->isExpanded(at(0)), expanded);
        QCOMPARE(pane().tree()->isExpanded(at(0, 0)), expanded);
        QCOMPARE(pane().tree()->isExpanded(at(1)), expanded);
    }

    void onlyADoubleClickOnAFileOpensIt_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("opened"); // file name in the sandbox, or an absolute path
        QTest::newRow("category") << 2 << -1 << -1 << QString();
        QTest::newRow("list") << 0 << 0 << -1 << QString();
        QTest::newRow("file") << 0 << 0 << 0 << "a.avi";
        // A file that no longer exists is still handed to the factory by its stored absolute path.
        QTest::newRow("file that is gone") << 2 << 0 << 0 << "/gone/p.jpg";
    }

    void onlyADoubleClickOnAFileOpensIt()
    {
        QFETCH(int, category);
        QFETCH(int, list);
        QFETCH(int, item);
        QFETCH(QString, opened);
        writeStore();
        showWindow();
        mGlobals->CurrentFile = QStringLiteral("before");
        mWindow->leftPane()->showPage(TLeftPane::Page::Organize);
        QTreeView* tree = pane().tree();
        QTRY_VERIFY(tree->isVisible());
        const QModelIndex index = at(category, list, item);
        tree->scrollTo(index);
        const QPoint centre = tree->visualRect(index).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
        // A single click comes first, so the check also proves that a click alone opens nothing.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
        const QString expected =
            opened.isEmpty() || QDir::isAbsolutePath(opened) ? opened : path(opened);
        QCOMPARE(mOpened, expected.isEmpty() ? QStringList() : QStringList{expected});
        QCOMPARE(mGlobals->CurrentFile, expected.isEmpty() ? QStringLiteral("before") : expected);
    }

    void aTabClickRebuildsOnceTheStoreWasSaved()
    {
        showWindow();
        clickOrganizeTab();
        // With OrganizerChanged not set, a tab click starts no rebuild.
        QVERIFY(!pane().isRebuilding());

        // Another window saves its albums.
        TOrganizerTree albums = emptyOrganizerTree(albumPanelShape());
        albums.categories[0].lists.append({{"Saved", " ", "new", "A"}, "Saved - new", 1, {}});
        albums.categories[0].lists[0].items.append(
            {{"p.jpg", "/p/p.jpg", "one", "A"}, "p.jpg - one", 1});
        QVERIFY(writeOrganizerFiles(albums, albumFiles(mDir->path())));
        // The flag is what makes the next tab click reread the store that this other writer
        // changed.
        mGlobals->OrganizerChanged = true;

        QSignalSpy rebuilt(&pane(), &TOrganizePane::rebuilt);
        clickOrganizeTab();
        QVERIFY(rebuilt.wait(5000));
        // A rebuild triggered by the tab click also sets the tip topic to 79.
        QCOMPARE(mGlobals->TipTopic, 79);
        QCOMPARE(at(2, 0).data().toString(), QStringLiteral("Saved - new"));
        QCOMPARE(at(2, 0, 0).data().toString(), QStringLiteral("p.jpg - one"));

        // The flag stays: the next click reads the store again.
        QFile::remove(path("Organizer2.Ini"));
        clickOrganizeTab();
        QVERIFY(rebuilt.wait(5000));
        QCOMPARE(model().rowCount(at(2)), 0);
    }

    // The second rebuild reads the store after Organizer.Ini is gone, so an empty video category
    // with Family still in the albums shows that the second result won.
    void aNewerRebuildWins()
    {
        writeStore();
        showWindow();
        QSignalSpy rebuilt(&pane(), &TOrganizePane::rebuilt);
        pane().rebuild();
        QFile::remove(path("Organizer.Ini"));
        // Behind the first on the organizer thread, so it reads the store without play lists.
        pane().rebuild();
        QVERIFY(rebuilt.wait(5000));
        // Whatever the first load still reports arrives now, and changes nothing.
        waitForOrganizerWrites();
        QCoreApplication::processEvents();
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(model().rowCount(at(0)), 0);
        QCOMPARE(model().rowCount(at(2)), 1);
    }

    void closingWaitsForTheSavesOfClosingWindows()
    {
        showWindow();
        mWindow->addChildWindow(new SavingChild(mDir->path()), QStringLiteral("albums"),
                                std::nullopt);
        // Close must succeed and, before returning, let the child's queued save reach the file.
        QVERIFY(mWindow->close());
        QCOMPARE(fileBytes(path("Organizer2.Ini")), QByteArray("Saved|@| |@|at close|@|A\r\n"));
    }

    void theMenuCommandShowsTheWindowWithBackupChecked()
    {
        showWindow();
        registerDialogs(mWindow->dialogs(), *mWindow);
        // The backup dialog is created hidden; checking the restore option first shows that the
        // menu command resets the window to backup.
        mWindow->dialogs().createAll(mWindow.get());
        auto* window =
            qobject_cast<TBkUpRest1*>(mWindow->dialogs().dialog(DialogId::OrganizerBackup));
        QVERIFY(window);
        QVERIFY(window->isHidden());
        QCOMPARE(window->windowTitle(), QStringLiteral("BackUp and Restore Organizer"));
        auto* restore = window->findChild<QRadioButton*>(QStringLiteral("RDOPTION2"));
        restore->setChecked(true);

        QAction* item = mWindow->commands().menuAction(Command::SaveOrRestoreOrganizer);
        QCOMPARE(item->objectName(), QStringLiteral("SaveorRestoreOrganizer1"));
        item->trigger();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QVERIFY(window->findChild<QRadioButton*>(QStringLiteral("RDOPTION1"))->isChecked());
        QVERIFY(!restore->isChecked());
    }

    void backupAndRestoreThroughTheButtons()
    {
        writeStore();
        showWindow();
        const QStringList store = {path("Organizer.Ini"), path("OrganizerD.Ini"),
                                   path("Organizer2.Ini"), path("Organizer2D.Ini")};
        QList<QByteArray> original;
        for (const QString& file : store)
            original << fileBytes(file);
        ScriptedDialogs* dialogs = nullptr;
        QStringList helpPages;
        TBkUpRest1* window = makeBackupWindow(&dialogs, &helpPages);
        QSignalSpy finished(window, &TBkUpRest1::copiesFinished);
        // One chosen name yields four files: Monday.Poz, MondayD.Poz, Monday2.Poz and
        // MondayD2.Poz.
        const QString set = path("BackUpOrganizer/Monday.Poz");

        dialogs->saveAnswer = set;
        window->findChild<QPushButton*>(QStringLiteral("OKBtn1"))->click();
        QVERIFY(finished.wait(5000));
        QCOMPARE(dialogs->titles, QStringList{"Save Organizer File - Enter Name"});
        // The save dialog starts at the backup folder with a trailing slash, the open dialog
        // without one.
        QCOMPARE(dialogs->startPlaces, QStringList{path("BackUpOrganizer") + '/'});
        QCOMPARE(dialogs->filters, QStringList{"Virar Izezar Organizer File (*.Poz)"});
        QCOMPARE(dialogs->suffix, QStringLiteral("Poz"));
        QVERIFY(window->isVisible());
        for (const char* name : {"Monday.Poz", "MondayD.Poz", "Monday2.Poz", "MondayD2.Poz"})
            QVERIFY2(QFile::exists(path("BackUpOrganizer/") + QLatin1String(name)), name);

        // The organizer changes, then the set comes back.
        writeStoreFile(store[0], {"Other|@| |@|list|@|V"});
        writeStoreFile(store[1], {});
        QFile::remove(store[2]);
        writeStoreFile(store[3], {});
        QTest::mouseClick(window->findChild<QRadioButton*>(QStringLiteral("RDOPTION2")),
                          Qt::LeftButton);
        QVERIFY(!window->findChild<QRadioButton*>(QStringLiteral("RDOPTION1"))->isChecked());
        dialogs->openAnswer = set;
        QSignalSpy rebuilt(&pane(), &TOrganizePane::rebuilt);
        window->findChild<QPushButton*>(QStringLiteral("OKBtn1"))->click();
        QCOMPARE(dialogs->titles.last(),
                 QStringLiteral("Open Virar Izezar Organizer File to Restore"));
        QCOMPARE(dialogs->startPlaces.last(), path("BackUpOrganizer"));
        // Rebuilding has already begun when the click returns, before the copies finish.
        QVERIFY(pane().isRebuilding());
        QVERIFY(finished.wait(5000));
        QTRY_VERIFY(!pane().isRebuilding());
        for (int piece = 0; piece < 4; ++piece)
            QCOMPARE(fileBytes(store[piece]), original[piece]);
        QCOMPARE(at(0, 0).data().toString(), QStringLiteral("Trips - Summer"));
        QCOMPARE(at(2, 0, 0).data().toString(), QStringLiteral("p.jpg - pic"));
        // No message box was shown for a restore in which every copy succeeded.
        QCOMPARE(dialogs->shown, QStringList());

        // A cancelled file dialog copies nothing; Help and Cancel.
        dialogs->openAnswer.clear();
        window->findChild<QPushButton*>(QStringLiteral("OKBtn1"))->click();
        QVERIFY(!window->isCopying());
        window->findChild<QPushButton*>(QStringLiteral("HelpBtn"))->click();
        QCOMPARE(helpPages, QStringList{"backup and restore organizer.htm"});
        window->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        QVERIFY(window->isHidden());
    }

    void theSaveDialogStartsInTheBackupFolderWithoutAName()
    {
        showWindow();
        QStringList helpPages;
        TBkUpRest1 window(
            *mGlobals, [] {}, [&helpPages](const QString& page) { helpPages << page; });
        window.show();
        QString shownFolder;
        QString proposedName = QStringLiteral("<no dialog>");
        QString title;
        bool confirmsOverwrite = false;
        // A real file dialog runs a modal loop inside the click; this zero-delay timer fires
        // within that loop, waits until the dialog is active, reads its state and rejects it.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            shownFolder = dialog->directory().absolutePath();
            proposedName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            title = dialog->windowTitle();
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->reject();
        });
        window.findChild<QPushButton*>(QStringLiteral("OKBtn1"))->click();
        QCOMPARE(shownFolder, path("BackUpOrganizer"));
        QCOMPARE(proposedName, QString());
        QCOMPARE(title, QStringLiteral("Save Organizer File - Enter Name"));
        QVERIFY(confirmsOverwrite);
        QVERIFY(!window.isCopying());
    }

    void failedCopiesAreReportedInOneMessage()
    {
        writeStore();
        showWindow();
        // Two pieces that cannot be copied, whoever runs the test.
        for (const char* name : {"OrganizerD.Ini", "Organizer2D.Ini"}) {
            QVERIFY(QFile::remove(path(QLatin1String(name))));
            QVERIFY(QDir(mDir->path()).mkdir(QLatin1String(name)));
        }
        const QString oldItems = path("BackUpOrganizer/MondayD.Poz");
        writeStoreFile(oldItems, {"old"});
        ScriptedDialogs* dialogs = nullptr;
        QStringList helpPages;
        TBkUpRest1* window = makeBackupWindow(&dialogs, &helpPages);
        QSignalSpy finished(window, &TBkUpRest1::copiesFinished);
        dialogs->saveAnswer = path("BackUpOrganizer/Monday.Poz");
        window->findChild<QPushButton*>(QStringLiteral("OKBtn1"))->click();
        QVERIFY(finished.wait(5000));
        QCOMPARE(dialogs->shown.size(), 1);
        for (const char* name :
             {"OrganizerD.Ini", "MondayD.Poz", "Organizer2D.Ini", "MondayD2.Poz"})
            QVERIFY2(dialogs->shown[0].contains(QLatin1String(name)),
                     qPrintable(dialogs->shown[0]));
        // Monday2.Poz copied successfully, so the single message names only the failed sources and
        // targets.
        QVERIFY(!dialogs->shown[0].contains(QLatin1String("Monday2.Poz")));
        // The earlier MondayD.Poz survives untouched when its copy fails.
        QCOMPARE(fileBytes(oldItems), QByteArray("old\r\n"));
    }
};

// Generates main, which runs every private slot with init before and cleanup after each.
QTEST_MAIN(TstOrganizeTab)
#include "tst_organizetab.moc"
