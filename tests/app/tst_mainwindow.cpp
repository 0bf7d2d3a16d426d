/*
 * Tests the main window TMediaView1 against a fresh temporary data folder for every test:
 * first-start defaults, the Options.INI, Colors.Ini, History.Ini and FldrList.Ini files, filters,
 * commands and shortcuts, child-window activation, tabs, menus, tiling and the close sequence.
 * TestChild stands in for the picture, media and document windows through the window's
 * child-window factories, which record each request, so an opened file shows what was asked for.
 * writeOptions makes a real Options.INI by starting and closing a window once and then replaces
 * numbered lines, so the tests depend on the line layout the program writes. init and cleanup give
 * each test its own folder, globals and window.
 */
#include "app/TCommandActions.h"
#include "app/TDialogRegistry.h"
#include "app/TMainStatusBar.h"
#include "app/TMediaView1.h"
#include "app/TWindowTabBar.h"
#include "base/DataFileReader.h"
#include "base/TMdiChild.h"
#include "browse/HistoryTree.h"
#include "browse/TFavoritesPane.h"
#include "browse/TFilterBar.h"
#include "browse/TFolderPane.h"
#include "browse/THistoryPane.h"
#include "components/TShader.h"
#include "organizer/TOrganizePane.h"

#include "common/MessageBoxAnswer.h"
#include "common/WithoutFileAccessOverride.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <memory>
#include <sys/stat.h>
#include <utime.h>

namespace
{

// A child window with the hooks the main window asks of its children.
class TestChild : public QWidget, public TMdiChild
{
public:
    // tag is what tag() reports to the main window. mayClose is closeQuery's answer, so a child
    // made with false makes the main window's close fail.
    explicit TestChild(int tag = 0, bool mayClose = true) : mTag(tag), mMayClose(mayClose)
    {
        // The menu is a child of the widget and is the only menu mergedMenus offers. Its &View
        // title matches a main window menu, so the merge test can count titles.
        mViewMenu = new QMenu(QStringLiteral("&View"), this);
        mViewMenu->addAction(QStringLiteral("Child Item"));
    }
    bool closeQuery() override { return mMayClose; }
    QList<QMenu*> mergedMenus() const override { return {mViewMenu}; }
    int tag() const override { return mTag; }
    void activated() override { note(QStringLiteral("activated ")); }
    void deactivated() override { note(QStringLiteral("deactivated ")); }

    // Public, so a test can look for its menu action in the main menu bar.
    QMenu* mViewMenu;
    // Where activations and deactivations are noted, with the window's caption; none when null.
    QStringList* mLog = nullptr;

private:
    void note(const QString& what)
    {
        if (mLog)
            mLog->append(what + windowTitle());
    }

    int mTag;
    bool mMayClose;
};

// A media window playing a CD track, standing in for the real one where no drive exists; it
// counts how often it was told to close its CD player.
class TestCdChild : public TestChild
{
public:
    // Tag 1, like other tagged children. The counter belongs to the test and must outlive this
    // window.
    explicit TestCdChild(int* closings) : TestChild(1), mClosings(closings) {}
    void closeCdAudio() override { ++*mClosings; }

private:
    int* mClosings;
};

// Each line is written in UTF-8 and ended with CR LF.
void writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString& line : lines)
        file.write(line.toUtf8() + "\r\n");
}

// An unreadable file gives a marker text, so comparing it with saved bytes fails instead of
// matching an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// How a data file is made impossible to read at start.
enum class Unreadable { NoPermission, Folder };

// Hidden actions are skipped, so only the menus the user sees count. Titles keep their & mnemonic
// marks.
QStringList visibleMenuTitles(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* action : bar->actions()) {
        if (action->isVisible())
            titles << action->text();
    }
    return titles;
}

} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can give every test a new folder and cleanup can remove it.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<TGlobals> mGlobals;
    std::unique_ptr<TMediaView1> mWindow;
    QStringList mOpened;
    QList<TChildWindowRequest> mRequests;

    QString dataPath(const QString& name) const { return mDir->filePath(name); }

    // The factories are added after the window is constructed and before it is shown. The start-up
    // tests still find the reopened file in mOpened, so that opening happens no earlier than this.
    TMediaView1& makeWindow(const QStringList& arguments = {})
    {
        mGlobals = std::make_unique<TGlobals>();
        // Both program locations point at the temporary folder, so every data file is read from it
        // and written to it.
        mWindow = std::make_unique<TMediaView1>(
            *mGlobals, TProgramLocations{mDir->path(), mDir->path()}, arguments);
        // Test windows stand in for the picture, media and document windows; like them they
        // take what to show from the request they are made for.
        for (const ChildKind kind : {ChildKind::Picture, ChildKind::Media, ChildKind::Document})
            mWindow->childWindowFactories().add(kind, [this](const TChildWindowRequest& request) {
                // The lambda captures this, so the window must not outlive the test object's
                // lists; cleanup destroys it first.
                mOpened << request.file;
                mRequests << request;
                return new TestChild;
            });
        return *mWindow;
    }

    TMediaView1& showWindow(const QStringList& arguments = {})
    {
        TMediaView1& window = makeWindow(arguments);
        window.show();
        // qFatal stops the whole run, because the tests that follow need an exposed window.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("main window not exposed");
        return window;
    }

    // Options.INI as the program writes it for a fresh start, with some lines replaced.
    void writeOptions(const QMap<int, QString>& changes)
    {
        {
            // A first start writes Options.INI when the window closes; the scope ends the
            // reference before the window is destroyed.
            TMediaView1& window = showWindow();
            window.close();
        }
        mWindow.reset();
        QStringList lines = *readDataLines(dataPath(QStringLiteral("Options.INI")));
        for (auto it = changes.begin(); it != changes.end(); ++it)
            lines[it.key() - 1] = it.value();
        writeLines(dataPath(QStringLiteral("Options.INI")), lines);
    }

private slots:
    void init()
    {
        // Both recording lists are cleared, because data-driven rows reuse the same object.
        mRequests.clear();
        mDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mDir->isValid());
        mOpened.clear();
    }

    // The window goes first, since it holds a reference to the globals. The folder goes last,
    // after the window's close has written its files.
    void cleanup()
    {
        mWindow.reset();
        mGlobals.reset();
        mDir.reset();
    }

    void firstStartUsesDefaultsAndWritesOptionsAtClose()
    {
        TMediaView1& window = showWindow();
        // QTRY_VERIFY polls until the window clears StartingUp at the end of its start-up work.
        QTRY_VERIFY(!window.state().StartingUp);

        QCOMPARE(window.pos(), QPoint(8, 10));
        QCOMPARE(window.size(), QSize(800, 550));
        QCOMPARE(window.leftPane()->filterBar()->shownRow(), 0);
        QCOMPARE(window.state().CurrentMask, QStringLiteral("*.JPG;*.JPE;*.JPEG;*.J2K;*.JP2"));
        QCOMPARE(mGlobals->ProgramTitle, QStringLiteral("Vantorell Virar Izezar 4.1"));
        QCOMPARE(window.state().TitleText, QStringLiteral(" Vantorell Virar Izezar 4.1 "));
        QCOMPARE(mGlobals->LastFilterIndex, 37);
        QCOMPARE(mGlobals->MediaVolume, -600);
        QCOMPARE(window.state().SearchPattern, QStringLiteral("*.JPG"));
        for (const char* folder : {"Pictures", "Help", "BackUpOrganizer"})
            QVERIFY2(QFileInfo(dataPath(QLatin1String(folder))).isDir(), folder);
        QCOMPARE(window.statusPanels()->panelWidth(3), 250);
        QCOMPARE(window.statusPanels()->panelWidth(4), 150);
        QCOMPARE(window.leftPane()->tabs()->count(), 4);
        // A first start writes no options; Options.INI appears only when the window closes.
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("Options.INI"))));
        QVERIFY(mOpened.isEmpty());

        QVERIFY(window.close());
        QVERIFY(mGlobals->Closing);
        const auto lines = readDataLines(dataPath(QStringLiteral("Options.INI")));
        QVERIFY(lines);
        QCOMPARE(lines->size(), 36);
        QCOMPARE(lines->mid(2, 4), QStringList({"8", "10", "550", "800"}));
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("Colors.Ini"))));
    }

    void storedGeometryIsApplied_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("on screen") << "120"
                                   << "40" << QPoint(120, 40);
        QTest::newRow("negative left and top") << "-20"
                                               << "-5" << QPoint(0, 0);
    }

    void storedGeometryIsApplied()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QPoint, expected);
        writeOptions({{3, left}, {4, top}, {5, QStringLiteral("600")}, {6, QStringLiteral("900")}});
        TMediaView1& window = showWindow();
        QCOMPARE(window.pos(), expected);
        QCOMPARE(window.size(), QSize(900, 600));
    }

    void damagedOptionsKeepDefaultGeometry()
    {
        writeOptions({{3, QStringLiteral("300")}, {8, QStringLiteral("two")}});
        TMediaView1& window = showWindow();
        QCOMPARE(window.pos(), QPoint(8, 10));
    }

    void storedFilterRowOutsideTableSelectsNothing()
    {
        writeOptions({{7, QStringLiteral("-1")}});
        TMediaView1& window = showWindow();
        QCOMPARE(window.state().FilterIndex, -1);
        QCOMPARE(window.leftPane()->filterBar()->shownRow(), -1);
        QVERIFY(window.state().CurrentMask.isEmpty());
    }

    void filterButtonsAndTypedMasks()
    {
        TMediaView1& window = showWindow();
        QSignalSpy masks(&window, &TMediaView1::filterMaskChanged);
        auto* pictures = window.findChild<QPushButton*>(QStringLiteral("FPictBtn"));
        QVERIFY(pictures);
        // The pictures button selects filter row 31.
        pictures->click();
        QCOMPARE(window.state().FilterIndex, 31);
        QCOMPARE(window.leftPane()->filterBar()->shownRow(), 31);
        QVERIFY(window.state().CurrentMask.startsWith(QStringLiteral("*.JPG;*.JPE;")));

        // Masks are typed as a person does: a click into the box, its text selected and typed
        // over, Enter; every key goes to the widget that has the focus.
        QComboBox* combo = window.leftPane()->filterBar()->combo();
        const auto typeAndEnter = [&window, combo](const QString& text) {
            // The window is activated first, so the click and keys reach its widgets.
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus == combo || focus == combo->lineEdit());
            // Ctrl+A selects the box's text, so the typed mask replaces it instead of adding to
            // it.
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        typeAndEnter(QStringLiteral("*.txt;*.log"));
        QCOMPARE(window.state().FilterIndex, -1);
        QCOMPARE(window.state().CurrentMask, QStringLiteral("*.txt;*.log"));
        // The typed mask sets FilterIndex to -1 and the combo keeps its 38 table rows.
        QCOMPARE(combo->count(), 38); // a typed mask is not added as an item
        // Two signals so far: one from the pictures button and one from the typed mask.
        QCOMPARE(masks.size(), 2);

        // A mask of spaces is ignored, so no further signal is emitted.
        typeAndEnter(QStringLiteral("   "));
        QCOMPARE(masks.size(), 2);

        // Enter on a filter's own caption chooses that filter; it is no mask.
        pictures->click();
        // After the button click the box shows the filter's caption; Enter on that text keeps row
        // 31 and its mask.
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(window.state().FilterIndex, 31);
        QVERIFY(window.state().CurrentMask.startsWith(QStringLiteral("*.JPG;*.JPE;")));
    }

    void lastViewedFileAndCommandLine_data()
    {
        QTest::addColumn<QString>("lastViewed");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("expectWelcome");
        QTest::addColumn<QStringList>("expectedOpened");
        QTest::newRow("reopened") << "/pics/a.jpg" << QStringList() << false
                                  << QStringList({"/pics/a.jpg"});
        QTest::newRow("Welcome.htm elsewhere")
            << "/old/place/Welcome.htm" << QStringList() << true << QStringList();
        QTest::newRow("lower-case welcome kept")
            << "/old/welcome.htm" << QStringList() << false << QStringList({"/old/welcome.htm"});
        QTest::newRow("arguments win") << "/pics/a.jpg" << QStringList({"/x/1.png", "/x/2.avi"})
                                       << false << QStringList({"/x/1.png", "/x/2.avi"});
    }

    void lastViewedFileAndCommandLine()
    {
        QFETCH(QString, lastViewed);
        QFETCH(QStringList, arguments);
        QFETCH(bool, expectWelcome);
        QFETCH(QStringList, expectedOpened);
        writeOptions({{2, lastViewed}});
        showWindow(arguments);
        // The welcome page the program opens lies under the data folder, in Help, with a
        // lower-case name.
        const QString welcome = mDir->path() + QStringLiteral("/Help/welcome.htm");
        if (expectWelcome)
            expectedOpened = {welcome};
        QCOMPARE(mOpened, expectedOpened);
        const QString shownLast = expectWelcome ? welcome : lastViewed;
        // With arguments, CurrentFile is the last argument opened and PrintFile stays empty;
        // without them, both hold the file shown at start.
        QCOMPARE(mGlobals->CurrentFile, arguments.isEmpty() ? shownLast : arguments.last());
        QCOMPARE(mGlobals->PrintFile, arguments.isEmpty() ? mGlobals->CurrentFile : QString());
    }

    void commandShortcuts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<QString>("shownText");
        // F3 and Ctrl+T each belong to two items. Only one of each pair holds the key as a
        // shortcut; the other only shows it after a tab in its text. If two actions held the same
        // key, Qt would treat it as ambiguous and trigger neither.
        QTest::newRow("find next owns F3") << "mnuFindNext1" << QKeySequence(Qt::Key_F3)
                                           << "Find Next Folder with Search Criteria";
        QTest::newRow("exit only shows F3") << "mnuExit1" << QKeySequence() << "Exit\tF3";
        QTest::newRow("properties owns Ctrl+T")
            << "mnuFileProperties1" << QKeySequence(QStringLiteral("Ctrl+T")) << "File Properties";
        QTest::newRow("twain only shows Ctrl+T")
            << "mnuTwainAcquirePicture1" << QKeySequence() << "Twain Acquire Picture\tCtrl+T";
        QTest::newRow("open") << "mnuOpen1" << QKeySequence(QStringLiteral("Ctrl+O"))
                              << "&Open Multimedia, Pictures or Text";
        QTest::newRow("new folder")
            << "mnuCreateNewFolder1" << QKeySequence(QStringLiteral("Ctrl+Alt+F"))
            << "Create New Folder";
        QTest::newRow("cut") << "mnuCut1" << QKeySequence(QStringLiteral("Ctrl+X")) << "C&ut";
        QTest::newRow("help") << "mnuHelpTableofContents1" << QKeySequence(Qt::Key_F1)
                              << "Help Table of Contents";
    }

    void commandShortcuts()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, shortcut);
        QFETCH(QString, shownText);
        TMediaView1& window = makeWindow();
        auto* action = window.findChild<QAction*>(item);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->text(), shownText);
    }

    // F3 must reach FindNext and leave the window open, which could not happen if Exit also held
    // the key.
    void f3DoesNotExit()
    {
        TMediaView1& window = showWindow();
        bool nextRan = false;
        window.commands().setHandler(Command::FindNext, [&nextRan] { nextRan = true; });
        window.activateWindow();
        QTest::keyClick(&window, Qt::Key_F3);
        QVERIFY(nextRan);
        QVERIFY(window.isVisible());
        QVERIFY(!mGlobals->Closing);
    }

    // Commands without a handler start out disabled. Exit and CloseChild are enabled from the
    // start, before any handler is set here.
    void commandsWithoutHandlerAreDisabled()
    {
        TMediaView1& window = makeWindow();
        TCommandActions& commands = window.commands();
        QVERIFY(!commands.menuAction(Command::SetApplicationOptions)->isEnabled());
        QVERIFY(!commands.toolAction(Command::SetApplicationOptions)->isEnabled());
        QVERIFY(commands.menuAction(Command::Exit)->isEnabled());
        QVERIFY(commands.toolAction(Command::CloseChild)->isEnabled());
        int runs = 0;
        commands.setHandler(Command::SetApplicationOptions, [&runs] { ++runs; });
        QVERIFY(commands.menuAction(Command::SetApplicationOptions)->isEnabled());
        // The menu item and the tool button share one handler, so two triggers count as two runs.
        commands.toolAction(Command::SetApplicationOptions)->trigger();
        commands.menuAction(Command::SetApplicationOptions)->trigger();
        QCOMPARE(runs, 2);
    }

    void exitRunsTheCloseSequence()
    {
        TMediaView1& window = showWindow();
        window.move(50, 60);
        window.commands().menuAction(Command::Exit)->trigger();
        QVERIFY(!window.isVisible());
        QVERIFY(mGlobals->Closing);
        const auto lines = readDataLines(dataPath(QStringLiteral("Options.INI")));
        QVERIFY(lines);
        QCOMPARE(lines->mid(2, 2), QStringList({"50", "60"}));
    }

    void childRefusingToCloseStopsTheClose()
    {
        TMediaView1& window = showWindow();
        // The second child refuses to close. The whole close stops, no options are written and
        // both children stay open, including the one that would have closed.
        window.addChildWindow(new TestChild(0, true), "a", std::nullopt);
        window.addChildWindow(new TestChild(0, false), "b", std::nullopt);
        QVERIFY(!window.close());
        QVERIFY(!mGlobals->Closing);
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("Options.INI"))));
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
    }

    void windowTabsFollowTheChildWindows()
    {
        TMediaView1& window = showWindow();
        TWindowTabBar* tabs = window.windowTabs();
        QMdiSubWindow* first =
            window.addChildWindow(new TestChild, "first", QIcon(":/icons/picture.svg"));
        QMdiSubWindow* second =
            window.addChildWindow(new TestChild, "second", QIcon(":/icons/video.svg"));
        // A child added without an icon (nullopt) gets no tab, so three windows give only two
        // tabs.
        window.addChildWindow(new TestChild, "third", std::nullopt); // opened without a tab
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabBar()->tabText(0), QStringLiteral("first"));

        window.mdiArea()->setActiveSubWindow(second);
        QCOMPARE(tabs->currentIndex(), 1);
        const QPoint firstTab = tabs->tabBar()->tabRect(0).center();
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, firstTab);
        QCOMPARE(window.mdiArea()->activeSubWindow(), first);

        // Asking to close the first tab closes its window. The close is deferred, hence QTRY; the
        // tabless third window remains, so two sub-windows are left.
        emit tabs->tabBar()->tabCloseRequested(0);
        QTRY_COMPARE(tabs->count(), 1);
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
        second->close();
        QTRY_COMPARE(tabs->count(), 0);
    }

    void childWindowsHearWhenAnotherTakesOver()
    {
        TMediaView1& window = showWindow();
        QStringList log;
        const auto open = [&window, &log](const char* caption) {
            auto* child = new TestChild;
            child->mLog = &log;
            return window.addChildWindow(child, QLatin1String(caption), std::nullopt);
        };
        QMdiSubWindow* a = open("a");
        QMdiSubWindow* b = open("b");
        // Adding a window activates it; the previous window is told it was deactivated before the
        // new one hears it is active.
        QCOMPARE(log, QStringList({"activated a", "deactivated a", "activated b"}));

        log.clear();
        window.mdiArea()->setActiveSubWindow(a);
        QCOMPARE(log, QStringList({"deactivated b", "activated a"}));

        // The program going to the background and back deactivates nobody.
        log.clear();
        // A null activation, as when the program loses focus, deactivates nobody; the same window
        // coming back is told it is active again.
        emit window.mdiArea()->subWindowActivated(nullptr);
        emit window.mdiArea()->subWindowActivated(a);
        QCOMPARE(log, QStringList({"activated a"}));

        // A window that closes is not told that another took over.
        log.clear();
        // The closing window gets no deactivation note; only b hears that it is active.
        a->close();
        QTRY_COMPARE(window.mdiArea()->activeSubWindow(), b);
        QCOMPARE(log, QStringList({"activated b"}));
    }

    void activeChildMenusAreMerged()
    {
        TMediaView1& window = showWindow();
        auto* child = new TestChild;
        QMdiSubWindow* sub = window.addChildWindow(child, "child", QIcon(":/icons/picture.svg"));
        window.mdiArea()->setActiveSubWindow(sub);
        const QStringList merged = visibleMenuTitles(window.menuBar());
        // The child's &View menu takes the place of the main window's menu with the same title, so
        // exactly one &View is visible.
        QCOMPARE(merged.count(QStringLiteral("&View")), 1);
        QVERIFY(window.menuBar()->actions().contains(child->mViewMenu->menuAction()));

        sub->close();
        // Closing is deferred, so QTRY waits until the child's menu leaves the bar and the main
        // menus are back.
        QTRY_VERIFY(!window.menuBar()->actions().contains(child->mViewMenu->menuAction()));
        QCOMPARE(visibleMenuTitles(window.menuBar()),
                 QStringList({"&File", "&Edit", "&View", "&Window", "&Utilities", "&Help"}));
    }

    void closeButtonAndWindowMenuWithAndWithoutChildren()
    {
        TMediaView1& window = showWindow();
        // Nothing open: nothing happens and no flag is set.
        window.commands().run(Command::CloseChild);
        // aboutToShow is emitted directly, as opening the menu would do. That update sets
        // ActiveChildTagged from the active child's tag: tag 0 leaves it false and tag 1 sets it.
        emit window.windowMenu()->aboutToShow();
        QVERIFY(!mGlobals->ActiveChildTagged);

        QMdiSubWindow* plain = window.addChildWindow(new TestChild(0), "plain", std::nullopt);
        window.mdiArea()->setActiveSubWindow(plain);
        emit window.windowMenu()->aboutToShow();
        QVERIFY(!mGlobals->ActiveChildTagged);

        QMdiSubWindow* tagged = window.addChildWindow(new TestChild(1), "tagged", std::nullopt);
        window.mdiArea()->setActiveSubWindow(tagged);
        emit window.windowMenu()->aboutToShow();
        QVERIFY(mGlobals->ActiveChildTagged);

        // CloseChild closes only the active, tagged child, which leaves the plain one.
        window.commands().run(Command::CloseChild);
        QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 1);
    }

    void colorsComeFromDefaultsOrTheFile()
    {
        // Only the first three colours are in the file; every later colour keeps its default.
        writeLines(dataPath(QStringLiteral("Colors.Ini")), {"255", "65280", "16711680"});
        TMediaView1& window = showWindow();
        QCOMPARE(mGlobals->MainBackColor, 255);
        QCOMPARE(mGlobals->MainBackColorTo, 65280);
        QCOMPARE(mGlobals->MainTextColor, 16711680);
        QCOMPARE(mGlobals->ListBackColor, 12632256); // not in the file: default
        TShader* panel = window.leftPane()->panel();
        QCOMPARE(panel->fromColor(), 255);
        QCOMPARE(panel->toColor(), 65280);
        // The mirror colours are the same pair in reverse order.
        QCOMPARE(panel->fromColorMirror(), 65280);
        QCOMPARE(panel->toColorMirror(), 255);
        QComboBox* combo = window.leftPane()->filterBar()->combo();
        // The filter combo shows the default list background.
        QCOMPARE(combo->palette().color(QPalette::Base), QColor(192, 192, 192));
        window.close();
        // At close, Colors.Ini may be left unwritten, but a written file holds exactly the three
        // lines.
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("Colors.Ini"))) ||
                readDataLines(dataPath(QStringLiteral("Colors.Ini")))->size() == 3);
    }

    void dialogsAreMadeHiddenInTheirFixedOrder()
    {
        TMediaView1& window = makeWindow();
        // The registry is separate from the window's own, and createAll makes the dialogs in a
        // fixed order whatever order they were added in.
        TDialogRegistry registry;
        QStringList made;
        const auto factory = [&made](const char* name) {
            return [&made, name](QWidget* parent) {
                made << QLatin1String(name);
                return new QWidget(parent, Qt::Dialog);
            };
        };
        registry.add(DialogId::JoinVideoClips, factory("join"));
        registry.add(DialogId::Options, factory("options"));
        registry.add(DialogId::FindFile, factory("find"));
        registry.createAll(&window);
        // Added as join, options, find, but made as options, find, join. Each is made hidden with
        // the window as its parent, and an id never added gives null.
        QCOMPARE(made, QStringList({"options", "find", "join"}));
        QVERIFY(registry.dialog(DialogId::FindFile)->isHidden());
        QCOMPARE(registry.dialog(DialogId::FindFile)->parentWidget(), &window);
        QVERIFY(!registry.dialog(DialogId::About));
    }

    void openFileDispatchesByKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("windows");
        QTest::addColumn<int>("historyEntries");
        QTest::addColumn<bool>("cdAudio");
        QTest::newRow("lower-case jpg") << "/p/a.jpg" << 1 << 1 << false;
        // The .com match is case sensitive: an upper-case .COM address opens nothing. A .cda track
        // sets CdAudioActive, and a file with no extension or an unknown one opens nothing and
        // adds nothing to the history.
        QTest::newRow(".com address") << "https://www.example.com" << 1 << 1 << false;
        QTest::newRow("capitalised .COM") << "https://www.EXAMPLE.COM" << 0 << 0 << false;
        QTest::newRow("cda") << "/cd/Track01.cda" << 1 << 1 << true;
        QTest::newRow("dat") << "/d/x.dat" << 1 << 1 << false;
        QTest::newRow("htm") << "/d/page.htm" << 1 << 1 << false;
        QTest::newRow("no extension") << "/d/README" << 0 << 0 << false;
        QTest::newRow("unknown extension") << "/d/a.zip" << 0 << 0 << false;
    }

    void openFileDispatchesByKind()
    {
        QFETCH(QString, path);
        QFETCH(int, windows);
        QFETCH(int, historyEntries);
        QFETCH(bool, cdAudio);
        TMediaView1& window = showWindow();
        const int nodesBefore = window.historyPane()->nodeCount();
        window.OpenFile(path);
        QCOMPARE(window.mdiArea()->subWindowList().size(), windows);
        QCOMPARE(window.windowTabs()->count(), windows);
        // Each opened file adds one history node; a file that is not opened adds none.
        QCOMPARE(window.historyPane()->nodeCount() - nodesBefore, historyEntries);
        QCOMPARE(mGlobals->CdAudioActive, cdAudio);
        if (windows == 1) {
            QCOMPARE(mOpened, QStringList({path}));
            QCOMPARE(window.windowTabs()->tabBar()->tabText(0), path);
            QVERIFY(!window.windowTabs()->tabBar()->tabIcon(0).isNull());
            QCOMPARE(window.mdiArea()->subWindowList().constFirst()->windowTitle(), path);
        }
    }

    void thumbNailsShowsTheFileListsFolderWithTheChosenFilter()
    {
        TMediaView1& window = makeWindow();
        // ThumbNails stays disabled until a Thumbnails factory is registered; the factory is added
        // here before the window is shown.
        QVERIFY(!window.commands().toolAction(Command::ThumbNails)->isEnabled());
        window.childWindowFactories().add(ChildKind::Thumbnails,
                                          [this](const TChildWindowRequest& request) {
                                              mRequests << request;
                                              return new TestChild;
                                          });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAction* thumbNails = window.commands().toolAction(Command::ThumbNails);
        QVERIFY(thumbNails->isEnabled());
        QCOMPARE(thumbNails->text(), QStringLiteral("ThumbNails"));
        QVERIFY(window.folderPane()->setFolder(mDir->path()));
        // Filter row 1 has the mask *.TIFF;*.TIF, which the request carries together with the
        // folder shown in the file list.
        window.SelectFilter(1);
        thumbNails->trigger();
        QCOMPARE(mRequests.size(), 1);
        QCOMPARE(mRequests[0].file, mDir->path());
        QCOMPARE(mRequests[0].masks, QStringLiteral("*.TIFF;*.TIF"));
        QCOMPARE(mGlobals->ThumbFolder, mDir->path());
        QCOMPARE(mGlobals->ThumbMask, QStringLiteral("*.TIFF;*.TIF"));
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(window.mdiArea()->subWindowList().constFirst()->windowTitle(), mDir->path());
        QCOMPARE(window.windowTabs()->tabBar()->tabText(0), mDir->path());
        QVERIFY(!window.windowTabs()->tabBar()->tabIcon(0).isNull());

        // A typed mask selects no row of the table: its mask is empty.
        emit window.leftPane()->filterBar()->maskTyped(QStringLiteral("*.xyz"));
        // After maskTyped, no table row is selected, so the request carries an empty mask.
        thumbNails->trigger();
        QCOMPARE(mRequests.size(), 2);
        QCOMPARE(mRequests[1].masks, QString());

        // A picture window asks for the pictures of its folder.
        window.openThumbnails(QStringLiteral("/p/holiday"));
        // openThumbnails takes the Pictures row's mask whatever filter is chosen, and each request
        // gives another tab.
        QCOMPARE(mRequests.size(), 3);
        QCOMPARE(mRequests[2].file, QStringLiteral("/p/holiday"));
        QCOMPARE(mRequests[2].masks, window.fileKinds().filterMask(FilterRow::Pictures));
        QCOMPARE(window.windowTabs()->count(), 3);
    }

    void aFetchedPictureMarksOnlyItsOwnOpening()
    {
        TMediaView1& window = showWindow();
        // The fetch window marks the opening it asks for, then opens the address.
        mGlobals->FetchingPicture = true;
        // The flag marks only the next opening as fetched from the internet; after that opening it
        // is cleared.
        window.OpenFile(QStringLiteral("https://example.org/cat.jpg"));
        window.OpenFile(QStringLiteral("/p/beach.jpg"));
        QCOMPARE(mRequests.size(), 2);
        QVERIFY(mRequests[0].fromInternet);
        QVERIFY(!mRequests[1].fromInternet);
        QVERIFY(!mGlobals->FetchingPicture);
    }

    void sameFileTwiceGivesTwoWindowsAndIsRecordedAtClose()
    {
        TMediaView1& window = showWindow();
        window.OpenFile(QStringLiteral("/p/beach.jpg"));
        window.OpenFile(QStringLiteral("/p/beach.jpg"));
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
        QVERIFY(window.close());
        const auto lines = readDataLines(dataPath(QStringLiteral("History.Ini")));
        QVERIFY(lines);
        // The history holds today's date header and then one "path - " line for each window
        // opened, so the same file appears twice.
        QCOMPARE(*lines, QStringList({"## " + historyDateText(QDate::currentDate()),
                                      "/p/beach.jpg - ", "/p/beach.jpg - "}));
    }

    void unreadableDataFilesAreNotWrittenOver_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Unreadable>("how");
        QTest::newRow("history without read permission")
            << QStringList{"History.Ini"} << Unreadable::NoPermission;
        QTest::newRow("options and history without read permission")
            << QStringList{"Options.INI", "History.Ini"} << Unreadable::NoPermission;
        QTest::newRow("history is a folder") << QStringList{"History.Ini"} << Unreadable::Folder;
    }

    void unreadableDataFilesAreNotWrittenOver()
    {
        QFETCH(QStringList, names);
        QFETCH(Unreadable, how);
        // Options with a window place no start would write, and a history of many lines.
        writeOptions({{3, "40"}, {4, "30"}});
        // The history is dated yesterday and has 1,040 entries, so any rewrite at start or close
        // would change its bytes.
        QStringList history{"## " + historyDateText(QDate::currentDate().addDays(-1))};
        for (int i = 0; i < 1040; ++i)
            history << QStringLiteral("/p/%1.jpg - ").arg(i);
        writeLines(dataPath(QStringLiteral("History.Ini")), history);
        QMap<QString, QByteArray> before;
        for (const QString& name : std::as_const(names)) {
            const QString path = dataPath(name);
            if (how == Unreadable::Folder) {
                QVERIFY(QFile::remove(path));
                QVERIFY(QDir(mDir->path()).mkpath(name + QStringLiteral("/inside")));
            } else {
                before.insert(name, fileBytes(path));
                // Empty permissions leave the file unreadable even to its owner.
                QVERIFY(QFile::setPermissions(path, {}));
            }
        }

        QStringList shown;
        {
            // Root can read a file whatever its permissions. If this guard cannot take that power
            // away, the test is skipped.
            const WithoutFileAccessOverride asOwner;
            if (!asOwner.active())
                QSKIP("Cannot take away root's power to read any file");
            // Every message box is answered Ok while this lasts, and their texts are collected.
            const MessageBoxRecorder boxes(QMessageBox::Ok);
            TMediaView1& window = showWindow();
            QTRY_VERIFY(!window.state().StartingUp);
            QVERIFY(window.close());
            shown = boxes.texts();
        }

        // Exactly one box is shown, and it names every unreadable file.
        QCOMPARE(shown.size(), 1);
        for (const QString& name : std::as_const(names)) {
            const QString path = dataPath(name);
            QVERIFY2(shown.constFirst().contains(path), qPrintable(shown.constFirst()));
            if (how == Unreadable::Folder) {
                QVERIFY(QFileInfo(path).isDir());
                QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
            } else {
                struct stat info {
                };
                QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
                // The mode bits are still zero, so the file was neither replaced nor rewritten.
                // Read permission is then given back to compare its bytes with those saved before.
                QCOMPARE(info.st_mode & 07777, mode_t(0));
                QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
                QCOMPARE(fileBytes(path), before.value(name));
            }
        }
    }

    void dataFilesThatCannotBeSavedAreReported_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("fromSignal");
        QTest::newRow("options") << QStringList{"Options.INI"} << false;
        QTest::newRow("history") << QStringList{"History.Ini"} << false;
        QTest::newRow("options and history") << QStringList{"Options.INI", "History.Ini"} << false;
        QTest::newRow("options and history, signal")
            << QStringList{"Options.INI", "History.Ini"} << true;
    }

    void dataFilesThatCannotBeSavedAreReported()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, fromSignal);
        QStringList shown;
        {
            const MessageBoxRecorder boxes(QMessageBox::Ok);
            TMediaView1& window = showWindow();
            QTRY_VERIFY(!window.state().StartingUp);
            // Taken by folders after the start: the writer never replaces a folder.
            for (const QString& name : std::as_const(names)) {
                // After start, each data file is replaced by a folder, so saving it at close
                // fails.
                QFile::remove(dataPath(name));
                QVERIFY(QDir(mDir->path()).mkdir(name));
            }
            // Closing from a signal reports the failure as a warning instead of a box.
            // ignoreMessage makes the test expect that warning and fail if it does not come.
            if (fromSignal)
                QTest::ignoreMessage(QtWarningMsg,
                                     QRegularExpression(QStringLiteral("could not be saved")));
            QVERIFY(fromSignal ? window.closeFromSignal() : window.close());
            shown = boxes.texts();
        }
        QCOMPARE(shown.size(), fromSignal ? 0 : 1);
        if (fromSignal)
            return;
        QVERIFY2(shown.constFirst().contains(QLatin1String("could not be saved")),
                 qPrintable(shown.constFirst()));
        // Each failed file is named in quotes, followed by the start of a reason.
        for (const QString& name : std::as_const(names))
            QVERIFY2(shown.constFirst().contains(dataPath(name) + QStringLiteral("\" is not a")),
                     qPrintable(shown.constFirst()));
        // What could be saved was saved.
        if (!names.contains(QStringLiteral("Options.INI")))
            QVERIFY(QFileInfo(dataPath(QStringLiteral("Options.INI"))).isFile());
    }

    void leftoversOfAnInterruptedWriteGoAtStart()
    {
        // A hidden, empty temporary file named after History.Ini.
        const QString leftover = dataPath(QStringLiteral(".History.Ini.k3x9a1.tmp"));
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const time_t then = time(nullptr) - 60;
        const utimbuf times{then, then};
        // utime dates the file 60 seconds back; the start is expected to remove it.
        QVERIFY(::utime(QFile::encodeName(leftover).constData(), &times) == 0);
        TMediaView1& window = showWindow();
        QTRY_VERIFY(!window.state().StartingUp);
        QTRY_VERIFY(!QFile::exists(leftover));
    }

    void closeAsksAboutALongHistory_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<int>("linesWritten");
        QTest::addColumn<bool>("fromSignal");
        // The entries do not count the date header, so 1,099 entries give 1,100 lines and no
        // question, while 1,100 give 1,101 lines and the question. Answering Yes deletes the
        // history, which leaves 0 lines.
        QTest::newRow("1,100 nodes") << 1099 << false << false << 1100 << false;
        QTest::newRow("1,101 nodes, keep") << 1100 << true << false << 1101 << false;
        QTest::newRow("1,101 nodes, delete") << 1100 << true << true << 0 << false;
        // A session ending or a kill has nobody to answer: the history is kept and saved.
        QTest::newRow("1,101 nodes, signal") << 1100 << false << false << 1101 << true;
        QTest::newRow("3,000 nodes, signal") << 2999 << false << false << 3000 << true;
    }

    void closeAsksAboutALongHistory()
    {
        QFETCH(int, entries);
        QFETCH(bool, asked);
        QFETCH(bool, answerYes);
        QFETCH(int, linesWritten);
        QFETCH(bool, fromSignal);
        QStringList lines{"## " + historyDateText(QDate::currentDate())};
        for (int i = 0; i < entries; ++i)
            lines << QStringLiteral("/p/%1.jpg - ").arg(i);
        writeLines(dataPath(QStringLiteral("History.Ini")), lines);
        TMediaView1& window = showWindow();
        QString question;
        // A question nobody expects is noted and dismissed, so that the close cannot hang.
        QTimer unexpectedQuestion;
        // Polled every 20 ms once started, this rejects any box nobody expected, and question
        // records its text.
        connect(&unexpectedQuestion, &QTimer::timeout, this, [&question] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->reject();
            }
        });
        if (asked)
            answerNextMessageBox(answerYes ? QMessageBox::Yes : QMessageBox::No, &question);
        else
            unexpectedQuestion.start(20);
        QVERIFY(fromSignal ? window.closeFromSignal() : window.close());
        // question is empty exactly when no box was shown.
        QCOMPARE(question.isEmpty(), !asked);
        if (asked)
            QCOMPARE(question, QStringLiteral("More than 1,000 History Log Entries - Do you want "
                                              "to Delete the History ?"));
        // readDataLines is dereferenced, so the History.Ini file must still be readable after the
        // close.
        QCOMPARE(readDataLines(dataPath(QStringLiteral("History.Ini")))->size(), linesWritten);
    }

    void lastFolderIsReopenedAndQuickFoldersCycle()
    {
        QVERIFY(QDir(mDir->path()).mkpath(QStringLiteral("photos/2026")));
        const QString photos = dataPath(QStringLiteral("photos"));
        const QString year = dataPath(QStringLiteral("photos/2026"));
        // Each line reads folder - caption - filter row; each click moves to the next entry in
        // turn.
        writeLines(dataPath(QStringLiteral("FldrList.Ini")),
                   {photos + " - All Picture Files - 31", year + " - Text - -1"});
        {
            TMediaView1& window = showWindow();
            QPushButton* next = window.leftPane()->filterBar()->folderListButton();
            next->click();
            QCOMPARE(window.folderPane()->folder(), photos);
            QCOMPARE(window.state().FilterIndex, 31);
            next->click();
            QCOMPARE(window.folderPane()->folder(), year);
            // Row -1 keeps the filter that was chosen before.
            QCOMPARE(window.state().FilterIndex, 31); // -1 leaves the filter as it was
            QVERIFY(window.close());
        }
        // A new window reopens the last folder and filter it was left on.
        mWindow.reset();
        TMediaView1& again = showWindow();
        QCOMPARE(again.folderPane()->folder(), year);
        QCOMPARE(again.state().FilterIndex, 31);
    }

    void emptyQuickFolderListSaysSo()
    {
        TMediaView1& window = showWindow();
        QString shown;
        answerNextMessageBox(QMessageBox::Ok, &shown);
        window.leftPane()->filterBar()->folderListButton()->click();
        QCOMPARE(shown,
                 QStringLiteral("Folder List Empty - Use Set Folder List on the Utilities Menu."));
    }

    void boldTextMakesPaneFontsBold()
    {
        writeOptions({{29, QStringLiteral("TRUE")}});
        TMediaView1& window = showWindow();
        QVERIFY(mGlobals->BoldText);
        QVERIFY(window.leftPane()->filterBar()->combo()->font().bold());
        QVERIFY(window.statusPanels()->font().bold());
        QVERIFY(window.findChild<QPushButton*>(QStringLiteral("FAllBtn"))->font().bold());
        QVERIFY(window.organizePane()->tree()->font().bold());
    }

    void maximisedWindowKeepsItsNormalPlace()
    {
        writeOptions({{3, QStringLiteral("120")},
                      {4, QStringLiteral("40")},
                      {5, QStringLiteral("600")},
                      {6, QStringLiteral("900")}});
        {
            TMediaView1& window = showWindow();
            window.showMaximized();
            QTRY_VERIFY(window.isMaximized());
            // Waits until the maximised size is in place, so the close happens while the window is
            // maximised.
            QTRY_VERIFY(window.size() != QSize(900, 600));
            QVERIFY(window.close());
        }
        mWindow.reset();
        const auto lines = readDataLines(dataPath(QStringLiteral("Options.INI")));
        QVERIFY(lines);
        // The file keeps the normal place and size, not the maximised ones.
        QCOMPARE(lines->mid(2, 4), QStringList({"120", "40", "600", "900"}));
        // The file cannot say that the window was maximised: it comes back at its normal place.
        TMediaView1& again = showWindow();
        QVERIFY(!again.isMaximized());
        QCOMPARE(again.pos(), QPoint(120, 40));
        QCOMPARE(again.size(), QSize(900, 600));
    }

    void listsTakeTheListColours()
    {
        // Colors.Ini up to ListBackColor and ListTextColor; the rest keep their defaults.
        writeLines(dataPath(QStringLiteral("Colors.Ini")),
                   {"-16777211", "8421504", "-16777208", "-16777194", "-16777208", "-16777195",
                    "255", "16711680"});
        // The seventh and eighth numbers are the list colours: 255 is read as red and 16711680 as
        // blue, so the low byte of a stored colour is its red part.
        const QColor back(255, 0, 0);
        const QColor text(0, 0, 255);
        QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("empty")));
        writeOptions({{1, dataPath(QStringLiteral("empty"))}});
        TMediaView1& window = showWindow();
        const struct {
            TLeftPane::Page page;
            QAbstractItemView* view;
        } lists[] = {
            {TLeftPane::Page::System, window.folderPane()->folderTree()},
            {TLeftPane::Page::System, window.folderPane()->fileList()},
            {TLeftPane::Page::Favorites, window.favoritesPane()->findChild<QAbstractItemView*>(
                                             QStringLiteral("FavoritesList"))},
            {TLeftPane::Page::Organize, window.organizePane()->tree()},
            {TLeftPane::Page::History, window.historyPane()->tree()},
        };
        for (const auto& [page, view] : lists) {
            QVERIFY(view);
            window.leftPane()->showPage(page);
            // Switching to a page shows it asynchronously, so QTRY waits before the screenshot.
            QTRY_VERIFY(view->isVisible());
            // What the user sees: the empty part of the list in the list colour.
            const QImage shot = view->viewport()->grab().toImage();
            // The pixel lies three in from the bottom-right corner, inside the view and away from
            // its frame.
            const QPoint corner(shot.width() - 3, shot.height() - 3);
            QCOMPARE(QColor(shot.pixel(corner)), back);
            QCOMPARE(view->palette().color(QPalette::Base), back);
            QCOMPARE(view->palette().color(QPalette::Text), text);
        }
    }

    void cascadeLeavesWindowsUsable()
    {
        TMediaView1& window = showWindow();
        QList<QMdiSubWindow*> windows;
        for (const char* name : {"one", "two", "three"})
            windows << window.addChildWindow(new TestChild, QLatin1String(name),
                                             QIcon(":/icons/picture.svg"));
        // After Cascade, each window is at least half the area, lies fully inside it and is offset
        // down and right from the one before.
        window.commands().run(Command::Cascade);
        const QRect area = window.mdiArea()->viewport()->rect();
        QPoint previous(-1, -1);
        for (QMdiSubWindow* sub : std::as_const(windows)) {
            QVERIFY(sub->isVisible());
            QVERIFY2(sub->width() >= area.width() / 2 && sub->height() >= area.height() / 2,
                     qPrintable(QStringLiteral("%1 x %2").arg(sub->width()).arg(sub->height())));
            QVERIFY(area.contains(sub->geometry()));
            QVERIFY(sub->x() > previous.x() && sub->y() > previous.y());
            previous = sub->pos();
        }
        // The tool button cascades in the same way.
        windows.constFirst()->resize(50, 50);
        // The tool button gives the shrunken first window back its cascade size.
        window.commands().run(Command::CascadeButton);
        QVERIFY(windows.constFirst()->width() >= area.width() / 2);
    }

    void minimisedWindowsComeBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("window tab") << "tab";
        QTest::newRow("tab list") << "tab list";
        QTest::newRow("Window menu list") << "window menu";
        QTest::newRow("Tile Horizontally") << "tile horizontally";
        QTest::newRow("Tile Vertically") << "tile vertically";
        QTest::newRow("Back tool button (tile)") << "tile button";
        QTest::newRow("Cascade") << "cascade";
    }

    void minimisedWindowsComeBack()
    {
        QFETCH(QString, how);
        TMediaView1& window = showWindow();
        QMdiSubWindow* first = window.addChildWindow(new TestChild, QStringLiteral("first"),
                                                     QIcon(":/icons/picture.svg"));
        QMdiSubWindow* second = window.addChildWindow(new TestChild, QStringLiteral("second"),
                                                      QIcon(":/icons/video.svg"));
        window.commands().run(Command::MinimizeAll);
        QVERIFY(first->isMinimized() && second->isMinimized());

        // A tab, the tab list or the Window menu restores only the chosen window and makes it
        // active; tiling and cascading restore both windows.
        QList<QMdiSubWindow*> expectedBack{second};
        if (how == "tab") {
            TWindowTabBar* tabs = window.windowTabs();
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(1).center());
        } else if (how == "tab list") {
            auto* listButton = window.windowTabs()->findChild<QToolButton*>("WindowListButton");
            QVERIFY(listButton);
            // The list button opens a popup; this timer runs inside it, triggers the second entry
            // and closes the popup, so click() returns.
            QTimer::singleShot(0, [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu);
                menu->actions().at(1)->trigger();
                menu->close();
            });
            listButton->click();
        } else if (how == "window menu") {
            // aboutToShow fills the Window menu with one item per window, and the item ending in
            // "second" is the one triggered.
            emit window.windowMenu()->aboutToShow();
            QAction* item = nullptr;
            for (QAction* action : window.windowMenu()->actions()) {
                if (action->text().endsWith(QStringLiteral("second")))
                    item = action;
            }
            QVERIFY(item);
            item->trigger();
        } else {
            expectedBack = {first, second};
            const Command command = how == "tile horizontally" ? Command::TileHorizontally
                                    : how == "tile vertically" ? Command::TileVertically
                                    : how == "tile button"     ? Command::TileButton
                                                               : Command::Cascade;
            window.commands().run(command);
        }
        const QSize area = window.mdiArea()->viewport()->size();
        for (QMdiSubWindow* sub : std::as_const(expectedBack)) {
            QTRY_VERIFY(!sub->isMinimized());
            QVERIFY(sub->isVisible());
            // A restored window must be at least a third of the area in each direction.
            QVERIFY2(sub->width() >= area.width() / 3 && sub->height() >= area.height() / 3,
                     qPrintable(QStringLiteral("%1 x %2").arg(sub->width()).arg(sub->height())));
        }
        if (expectedBack.size() == 1)
            QCOMPARE(window.mdiArea()->activeSubWindow(), second);
    }

    void maximisedChildLeavesTheCaptionAlone()
    {
        TMediaView1& window = showWindow();
        const QString caption = QStringLiteral("Vantorell Virar Izezar");
        QCOMPARE(window.windowTitle(), caption);
        QMdiSubWindow* clip = window.addChildWindow(new TestChild(1), QStringLiteral("/p/clip.avi"),
                                                    QIcon(":/icons/video.svg"));
        // Maximising a child leaves the main caption unchanged, without the child's title.
        clip->showMaximized();
        QTRY_VERIFY(clip->isMaximized());
        QCoreApplication::processEvents();
        QCOMPARE(window.windowTitle(), caption);

        // A caption set by a child window stays exactly as it was set.
        const QString document = QStringLiteral("Vantorell Virar Izezar 4.1 - /p/page.htm");
        // A caption set from a child stays through a new child title, activation changes,
        // restoring, maximising and the child closing.
        window.setMainWindowCaption(document);
        QCoreApplication::processEvents();
        QCOMPARE(window.windowTitle(), document);
        clip->widget()->setWindowTitle(QStringLiteral("/p/other.avi"));
        QMdiSubWindow* second = window.addChildWindow(new TestChild, QStringLiteral("/p/b.jpg"),
                                                      QIcon(":/icons/picture.svg"));
        window.mdiArea()->setActiveSubWindow(second);
        window.mdiArea()->setActiveSubWindow(clip);
        QCoreApplication::processEvents();
        QCOMPARE(window.windowTitle(), document);
        clip->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(window.windowTitle(), document);
        clip->showMaximized();
        clip->close();
        QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(window.windowTitle(), document);
    }

    void closeStopsThePlayingCd_data()
    {
        QTest::addColumn<bool>("cdAudioActive");
        QTest::addColumn<int>("closings");
        QTest::newRow("a CD track plays") << true << 1;
        QTest::newRow("no CD track") << false << 0;
    }

    void closeStopsThePlayingCd()
    {
        QFETCH(bool, cdAudioActive);
        QFETCH(int, closings);
        TMediaView1& window = showWindow();
        int closed = 0;
        window.addChildWindow(new TestCdChild(&closed), QStringLiteral("/cd/Track01.cda"),
                              QIcon(":/icons/video.svg"));
        window.addChildWindow(new TestChild, QStringLiteral("/p/a.jpg"), std::nullopt);
        // CdAudioActive decides whether the close tells the CD window to close its player; the
        // plain child is not counted.
        mGlobals->CdAudioActive = cdAudioActive;
        QVERIFY(window.close());
        // The close calls closeCdAudio once when a CD track plays and never when none plays.
        QCOMPARE(closed, closings);
    }
};

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
