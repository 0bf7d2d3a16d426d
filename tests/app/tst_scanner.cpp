/*
 * Qt Test suite that drives the real main window with the scanner commands attached. Each test
 * gets its scanner engine either from a scripted fake or from SANE's test back end. makeEngine
 * registers the engine in a shared holder. makeWindow builds the window and replaces the child
 * window factories with recorders. showWindow shows the window and, by default, waits for
 * sourcesFilled. Results are read back through the source panel's list, the scanner status panel,
 * the Pictures folder inside a per-test temporary directory, and the recorded file names and
 * kinds. cleanup must first drop the window and globals, then wait until the engine is gone, and
 * only then remove the directory.
 */
#include "app/TCommandActions.h"
#include "app/TMainStatusBar.h"
#include "app/TMediaView1.h"
#include "app/TScannerCommands.h"
#include "app/TScannerPanel.h"
#include "app/TWindowTabBar.h"
#include "browse/THistoryPane.h"
#include "components/ColorValue.h"
#include "components/SaneScanner.h"
#include "components/TImageList.h"
#include "pictures/AcquiredFileName.h"

#include "common/FakeScannerEngine.h"
#include "common/SaneTestBackend.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utime.h>

namespace
{

// Upper bound for every wait on a search, a scan or a picture window. It is generous because the
// SANE test back end runs real, deliberately delayed scans.
constexpr int kScanTimeoutMs = 20000;

// Lists hidden and system entries too, leaving out only . and ..; a write's temporary file starts
// with a dot and must still be seen. A folder that does not exist gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A plain 40 by 30 picture for the fake engine; one test checks the saved file's size against
// these numbers to know it came from here.
QImage smallPicture()
{
    QImage picture(40, 30, QImage::Format_RGB888);
    picture.fill(qRgb(200, 60, 20));
    return picture;
}

// SANE's devices and one more: a scanner unplugged after the search.
class TEngineWithAGoneDevice : public TScannerEngine
{
public:
    // Returns whatever SANE reports, with the error passed through, plus a "test:9" entry. With
    // the three SANE test devices this makes four rows, and selecting the last one makes the scan
    // fail when SANE tries to open it.
    QList<TScanDevice> devices(QString* error) override
    {
        QList<TScanDevice> devices = mSane.devices(error);
        devices.append(TScanDevice{QStringLiteral("test:9"), QStringLiteral("Noname"),
                                   QStringLiteral("unplugged"), QStringLiteral("virtual device")});
        return devices;
    }
    // Every device, the added one included, goes to SANE unchanged, so the failure text is SANE's
    // own.
    TScanResult scan(const QString& device, const TScanMonitor& monitor) override
    {
        return mSane.scan(device, monitor);
    }

private:
    // Each engine of this kind owns its own SANE scanner.
    TSaneScanner mSane;
};

// Null when no override cursor is set; tests use it both to see busy and drag cursors and to check
// that every path restores the cursor.
QCursor* overrideCursor()
{
    return QApplication::overrideCursor();
}

} // namespace

// The scanner commands through the real main window: the source panel and its rules, the search
// for scanners at start, and acquisition from SANE's test back end into a picture window.
class TstScanner : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mDir;
    // The window takes the globals by reference, so cleanup drops the window before these.
    std::unique_ptr<TGlobals> mGlobals;
    std::unique_ptr<TMediaView1> mWindow;
    // Not deleted here; cleanup clears it once the window is gone.
    TScannerCommands* mScanner = nullptr;
    // Creates each test's engine and lets the test wait until that engine has been released.
    TEngineShare mEngines;
    // Tells cleanup whether an engine was made and must be waited for; a test that waits for it
    // itself clears this flag.
    bool mEngineMade = false;
    // What the child window factories were asked to open, and as what kind.
    QStringList mOpened;
    // Kept index for index with mOpened.
    QList<ChildKind> mKinds;

    // Both program locations are the temporary directory, so the scanner's save folder is its
    // Pictures subfolder.
    QString pictures() const { return mDir->filePath(QStringLiteral("Pictures")); }

    // Every engine must come through here so that cleanup knows to wait for it.
    template <typename Engine> std::shared_ptr<Engine> makeEngine()
    {
        mEngineMade = true;
        return mEngines.make<Engine>();
    }

    // Builds the window without showing it. For picture, media and document children it installs
    // factories that only record the file and kind and return an empty widget, so no real viewer
    // opens. Each test gets fresh globals.
    TMediaView1& makeWindow(std::shared_ptr<TScannerEngine> engine)
    {
        mGlobals = std::make_unique<TGlobals>();
        mWindow = std::make_unique<TMediaView1>(
            *mGlobals, TProgramLocations{mDir->path(), mDir->path()}, QStringList());
        for (const ChildKind kind : {ChildKind::Picture, ChildKind::Media, ChildKind::Document})
            mWindow->childWindowFactories().add(kind,
                                                [this, kind](const TChildWindowRequest& request) {
                                                    mOpened << request.file;
                                                    mKinds << kind;
                                                    return new QWidget;
                                                });
        // The scanner commands are created only after the factories are in place, so any window
        // they open goes through the recorders.
        mScanner = new TScannerCommands(*mWindow, std::move(engine));
        return *mWindow;
    }

    // Shows the window, and waits until the search for scanners has filled the panel.
    TMediaView1& showWindow(std::shared_ptr<TScannerEngine> engine, bool waitForSources = true)
    {
        TMediaView1& window = makeWindow(std::move(engine));
        // The spy exists before show because the search may end while the window is being exposed.
        // The isEmpty check below keeps the wait from missing a signal that has already arrived.
        QSignalSpy filled(mScanner, &TScannerCommands::sourcesFilled);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("main window not exposed");
        // With waitForSources false, a test whose search is held can go on at once.
        if (waitForSources && filled.isEmpty() && !filled.wait(kScanTimeoutMs))
            qFatal("the search for scanners did not end");
        return window;
    }

    QAction* acquireCommand() const
    {
        return mWindow->commands().menuAction(Command::TwainAcquirePicture);
    }

    QString statusText() const
    {
        // The scanner writes its messages to one panel of the status bar, named by kStatusPanel.
        return mWindow->statusPanels()->panelText(TScannerCommands::kStatusPanel);
    }

    // A real mouse click at the centre of the row, so selection follows the same path as a user's
    // click; the row must exist.
    void clickSource(int row)
    {
        QListWidget* list = mScanner->panel()->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

private slots:
    void init()
    {
        // A fresh directory per test keeps saved pictures and leftover files from one test out of
        // the next.
        mDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mDir->isValid());
        mOpened.clear();
        mKinds.clear();
    }

    void cleanup()
    {
        mWindow.reset();
        mScanner = nullptr;
        mGlobals.reset();
        // The next test's SANE set-up is read once this engine has gone.
        if (std::exchange(mEngineMade, false))
            QVERIFY(mEngines.waitUntilGone());
        // Checked after the engine is gone, so a cursor set by a scan that was still finishing is
        // caught too; the directory goes last.
        QVERIFY(!overrideCursor());
        mDir.reset();
    }

    // The fake's search is held, so the spy made after show cannot yet have fired. Start-up must
    // end and the Pictures folder must exist while the list is still empty and no source is
    // selected (-1). After release the panel fills once, with no second search, and the first row
    // becomes the selected source.
    void startUpDoesNotWaitForTheSearch()
    {
        auto engine = makeEngine<TFakeScannerEngine>();
        engine->deviceList = {{"first", "Acme", "One", "flatbed scanner"},
                              {"second", "Acme", "Two", "flatbed scanner"}};
        engine->holdSearch();
        TMediaView1& window = showWindow(engine, false);
        QSignalSpy filled(mScanner, &TScannerCommands::sourcesFilled);
        // Start-up has run to its end while the search waits.
        QTRY_VERIFY(!window.state().StartingUp);
        QTRY_COMPARE(engine->searches(), 1);
        QVERIFY(QDir(pictures()).exists());
        QVERIFY(filled.isEmpty());
        QCOMPARE(mScanner->panel()->list()->count(), 0);
        QCOMPARE(mScanner->selectedSource(), -1);

        engine->releaseSearch();
        QVERIFY(filled.wait(kScanTimeoutMs));
        QCOMPARE(mScanner->panel()->list()->count(), 2);
        // The caption is vendor, model and device name in parentheses; the tooltip carries the
        // same text.
        QCOMPARE(mScanner->panel()->list()->item(0)->text(), QStringLiteral("Acme One (first)"));
        QCOMPARE(mScanner->panel()->list()->item(1)->toolTip(),
                 QStringLiteral("Acme Two (second)"));
        QCOMPARE(mScanner->selectedSource(), 0);
        QCOMPARE(mScanner->panel()->selectedRow(), 0);
        QCOMPARE(engine->searches(), 1);
    }

    void theSourcesAreListedInSanesOrder()
    {
        // The test back end setting lives only as long as this object, for this test alone.
        const TSaneTestBackend backend;
        showWindow(makeEngine<TSaneScanner>());
        QStringList captions;
        for (int row = 0; row < mScanner->panel()->list()->count(); ++row)
            captions << mScanner->panel()->list()->item(row)->text();
        QCOMPARE(captions, (QStringList{QStringLiteral("Noname frontend-tester (test:0)"),
                                        QStringLiteral("Noname frontend-tester (test:1)"),
                                        QStringLiteral("Noname frontend-tester (test:2)")}));
        QCOMPARE(mScanner->selectedSource(), 0);
        QCOMPARE(mScanner->panel()->selectedRow(), 0);
    }

    // The fake has a picture but no devices. Acquiring fails at once with a status message: no
    // scan is started, no file is written and no window is opened.
    void withoutAScannerNothingIsScanned()
    {
        auto engine = makeEngine<TFakeScannerEngine>();
        engine->picture = smallPicture();
        TMediaView1& window = showWindow(engine);
        window.commands().menuAction(Command::TwainSelectSource)->trigger();
        QVERIFY(mScanner->panel()->isVisible());
        QCOMPARE(mScanner->panel()->list()->count(), 0);
        QCOMPARE(mScanner->selectedSource(), -1);

        acquireCommand()->trigger();
        QCOMPARE(statusText(), QStringLiteral("Scan Failed - No scanner was found"));
        QVERIFY(!mScanner->isAcquiring());
        QVERIFY(engine->scannedDevices().isEmpty());
        QVERIFY(entries(pictures()).isEmpty());
        QVERIFY(mOpened.isEmpty());
    }

    void selectSourceShowsThePanelAndMinimisesTheTopChild_data()
    {
        QTest::addColumn<int>("children");
        QTest::newRow("no child window") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }

    // With three children, the middle one is activated last and so sits on top rather than the
    // last one added. Only the window on top is minimised.
    void selectSourceShowsThePanelAndMinimisesTheTopChild()
    {
        QFETCH(int, children);
        auto engine = makeEngine<TFakeScannerEngine>();
        engine->deviceList = {{"first", "Acme", "One", "flatbed scanner"}};
        TMediaView1& window = showWindow(engine);
        TScannerPanel* panel = mScanner->panel();
        QVERIFY(!panel->isVisible());
        QList<QMdiSubWindow*> windows;
        for (int i = 0; i < children; ++i)
            windows << window.addChildWindow(new QWidget, QStringLiteral("child %1").arg(i),
                                             QIcon());
        // The window on top is the one activated last.
        if (children > 1) {
            window.mdiArea()->setActiveSubWindow(windows[1]);
            // Stacking order is only read once it reports the activated window last.
            QTRY_COMPARE(window.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(),
                         windows[1]);
        }

        window.commands().menuAction(Command::TwainSelectSource)->trigger();
        QVERIFY(panel->isVisible());
        // Fixed size, placed 10 pixels in from the client area's corner; the client area begins at
        // or below the menu bar's bottom.
        QCOMPARE(panel->size(), QSize(185, 169));
        QCOMPARE(panel->pos(), panel->clientArea().topLeft() + QPoint(10, 10));
        QVERIFY(panel->clientArea().top() >= window.menuBar()->geometry().bottom());
        // Nothing covers it.
        QWidget* atCentre = window.childAt(panel->geometry().center());
        QVERIFY(atCentre == panel || panel->isAncestorOf(atCentre));
        for (int i = 0; i < children; ++i) {
            // For example, children 3 expects only windows[1] minimised and children 1 expects
            // windows[0]; with 0 the loop does nothing.
            const bool top = children == 1 ? i == 0 : i == 1;
            QCOMPARE(windows[i]->isMinimized(), top);
        }
    }

    // A click selects a source at once, while the arrow key only moves the panel's highlight. Row
    // 1 becomes the selected source only when the panel is shown again. The scan must then go to
    // the device of the last click, "first".
    void aClickSelectsTheSourceAndShowingThePanelTakesTheSelectedEntry()
    {
        auto engine = makeEngine<TFakeScannerEngine>();
        engine->deviceList = {{"first", "Acme", "One", "flatbed scanner"},
                              {"second", "Acme", "Two", "flatbed scanner"},
                              {"third", "Acme", "Three", "camera"}};
        engine->picture = smallPicture();
        TMediaView1& window = showWindow(engine);
        window.commands().menuAction(Command::TwainSelectSource)->trigger();
        QListWidget* list = mScanner->panel()->list();

        clickSource(2);
        QCOMPARE(mScanner->selectedSource(), 2);
        // Moving the highlight by keys selects nothing by itself...
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(mScanner->panel()->selectedRow(), 1);
        QCOMPARE(mScanner->selectedSource(), 2);
        // ... until the panel is shown again.
        window.commands().menuAction(Command::TwainSelectSource)->trigger();
        QCOMPARE(mScanner->selectedSource(), 1);

        clickSource(0);
        acquireCommand()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(mOpened.size(), 1, kScanTimeoutMs);
        QCOMPARE(engine->scannedDevices(), QStringList{QStringLiteral("first")});
    }

    void aDoubleClickHidesThePanel_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("on the panel") << "panel";
        QTest::newRow("on an entry") << "entry";
        QTest::newRow("in the list below the entries") << "list";
    }

    // All three double-click places hide the panel: the border at (3,3), the single entry's
    // centre, and the empty list area 5 pixels above the viewport's bottom. None leaves an
    // override cursor set.
    void aDoubleClickHidesThePanel()
    {
        QFETCH(QString, where);
        auto engine = makeEngine<TFakeScannerEngine>();
        engine->deviceList = {{"first", "Acme", "One", "flatbed scanner"}};
        TMediaView1& window = showWindow(engine);
        window.commands().menuAction(Command::TwainSelectSource)->trigger();
        TScannerPanel* panel = mScanner->panel();
        QListWidget* list = panel->list();
        QVERIFY(panel->isVisible());
        if (where == "panel")
            QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(3, 3));
        else if (where == "entry")
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(list->item(0)).center());
        else
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               QPoint(5, list->viewport()->height() - 5));
        QVERIFY(!panel->isVisible());
        QVERIFY(!overrideCursor());
    }

    void dragAndDropMovesThePanel_data()
    {
        QTest::addColumn<QString>("dropOn");
        QTest::addColumn<bool>("moves");
        QTest::newRow("the client area") << "client" << true;
        QTest::newRow("the menu bar") << "menu" << false;
        QTest::newRow("outside the window") << "outside" << false;
    }

    // A press on the border at (3,3) and a 30 pixel move start the drag with a move cursor. Over
    // the client area the cursor stays a move cursor and the drop moves the panel there. Over the
    // menu bar or 40 pixels right of the window it turns forbidden and the panel keeps its old
    // place. In every case the panel stays visible and the cursor is restored.
    void dragAndDropMovesThePanel()
    {
        QFETCH(QString, dropOn);
        QFETCH(bool, moves);
        auto engine = makeEngine<TFakeScannerEngine>();
        engine->deviceList = {{"first", "Acme", "One", "flatbed scanner"}};
        TMediaView1& window = showWindow(engine);
        window.commands().menuAction(Command::TwainSelectSource)->trigger();
        TScannerPanel* panel = mScanner->panel();
        const QPoint start = panel->pos();
        QPoint drop;
        if (dropOn == "client")
            drop = panel->clientArea().topLeft() + QPoint(300, 200);
        else if (dropOn == "menu")
            drop = window.menuBar()->geometry().center();
        else
            drop = QPoint(window.width() + 40, 20);

        // Pressed on the panel's border, dragged, and dropped.
        const QPoint grip(3, 3);
        QTest::mousePress(panel, Qt::LeftButton, {}, grip);
        QTest::mouseMove(panel, grip + QPoint(30, 30));
        QVERIFY(overrideCursor());
        QCOMPARE(overrideCursor()->shape(), Qt::DragMoveCursor);
        // The drop point is in window coordinates and is mapped into the panel's, because the
        // mouse events are sent to the panel.
        QTest::mouseMove(panel, panel->mapFrom(&window, drop));
        QCOMPARE(overrideCursor()->shape(), moves ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->mapFrom(&window, drop));

        QCOMPARE(panel->pos(), moves ? drop : start);
        QVERIFY(panel->isVisible());
        QVERIFY(!overrideCursor());
    }

    void thePanelTakesTheMainWindowGradient()
    {
        auto engine = makeEngine<TFakeScannerEngine>();
        // Only built, not shown, so the default gradient can be read before the colour settings
        // are applied.
        TMediaView1& window = makeWindow(engine);
        TScannerPanel* panel = mScanner->panel();
        // Cream to sky blue until the colour settings are applied.
        QCOMPARE(panel->fromColor(), colorValue(0xFF, 0xFB, 0xF0));
        QCOMPARE(panel->toColor(), colorValue(0xA6, 0xCA, 0xF0));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        mGlobals->MainBackColor = colorValue(10, 20, 30);
        mGlobals->MainBackColorTo = colorValue(40, 50, 60);
        window.ApplyColors();
        QCOMPARE(panel->fromColor(), colorValue(10, 20, 30));
        QCOMPARE(panel->toColor(), colorValue(40, 50, 60));
        // The mirror pair is the same two colours swapped.
        QCOMPARE(panel->fromColorMirror(), colorValue(40, 50, 60));
        QCOMPARE(panel->toColorMirror(), colorValue(10, 20, 30));
    }

    void acquiringOpensTheScannedPictureInAPictureWindow()
    {
        // The back end's read limit is turned on for this scan.
        const TSaneTestBackend backend(
            {QStringLiteral("read-limit true"), QStringLiteral("read-limit-size 6000")});
        TMediaView1& window = showWindow(makeEngine<TSaneScanner>());
        const int historyNodes = window.historyPane()->nodeCount();
        const QDateTime before = QDateTime::currentDateTime();

        acquireCommand()->trigger();
        // While the scan runs the command is disabled and a busy cursor is set; all three are
        // undone once the picture is open.
        QVERIFY(mScanner->isAcquiring());
        QVERIFY(!acquireCommand()->isEnabled());
        QVERIFY(overrideCursor());
        QCOMPARE(overrideCursor()->shape(), Qt::BusyCursor);
        QTRY_COMPARE_WITH_TIMEOUT(mOpened.size(), 1, kScanTimeoutMs);
        const QDateTime after = QDateTime::currentDateTime();

        // The file: Pictures/Twain + date + time + .JPG, named when the scan began.
        const QString file = mOpened.first();
        QStringList names;
        // The name is formed from the clock when the scan began, and that second is unknown. So
        // every second from one before `before` up to `after` is tried, and the file must match
        // one of the names.
        for (QDateTime t = before.addSecs(-1); t <= after; t = t.addSecs(1))
            names << acquiredFileName(mDir->path(), t, QLocale::system());
        QVERIFY2(names.contains(file), qPrintable(file));
        QVERIFY(QRegularExpression(QStringLiteral("/Pictures/Twain\\d{8}.*\\.JPG$"))
                    .match(file)
                    .hasMatch());
        // The folder holds only the finished picture; no temporary file is left beside it.
        QCOMPARE(entries(pictures()), QStringList{QFileInfo(file).fileName()});
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(TSaneTestBackend::kWidth, TSaneTestBackend::kHeight));

        // A picture window with its tab (icon 1) and the file as caption; no history entry.
        QCOMPARE(mKinds, QList<ChildKind>{ChildKind::Picture});
        QCOMPARE(mGlobals->CurrentFile, file);
        QCOMPARE(window.windowTabs()->count(), 1);
        QCOMPARE(window.windowTabs()->tabBar()->tabText(0), file);
        // Icon 1 of the main image list marks a picture tab; icons are compared as 16 pixel
        // images.
        QCOMPARE(window.windowTabs()->tabBar()->tabIcon(0).pixmap(16).toImage(),
                 TImageList::mainImage(1).pixmap(16).toImage());
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
        // Opening a scanned picture adds nothing to the history pane.
        QCOMPARE(window.historyPane()->nodeCount(), historyNodes);

        QCOMPARE(statusText(), QStringLiteral("Scanned - %1").arg(QFileInfo(file).fileName()));
        QVERIFY(!mScanner->isAcquiring());
        QVERIFY(acquireCommand()->isEnabled());
        QVERIFY(!overrideCursor());
    }

    // The scan area and read delay make the scan slow enough to watch. "0 %" is shown as soon as
    // acquiring starts. A non-zero percentage must then appear while no window has opened yet. The
    // 2000 by 1000 size follows from the scan area set here.
    void progressShowsWhileTheWindowWorks()
    {
        // Some two seconds of scanning.
        const TSaneTestBackend backend({QStringLiteral("br_x 200"), QStringLiteral("br_y 100"),
                                        QStringLiteral("read-delay true"),
                                        QStringLiteral("read-delay-duration 50000")});
        showWindow(makeEngine<TSaneScanner>());
        acquireCommand()->trigger();
        QCOMPARE(statusText(), QStringLiteral("Scanning - 0 %"));
        const QRegularExpression scanning(QStringLiteral("^Scanning - ([1-9]\\d*) %$"));
        QTRY_VERIFY_WITH_TIMEOUT(scanning.match(statusText()).hasMatch(), kScanTimeoutMs);
        QVERIFY(mOpened.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(mOpened.size(), 1, kScanTimeoutMs);
        QCOMPARE(QImageReader(mOpened.first()).size(), QSize(2000, 1000));
    }

    void aFailedScanLeavesNoFileAndSaysWhy()
    {
        // The last entry is a scanner unplugged since the search.
        const TSaneTestBackend backend;
        // Three SANE test devices plus the unplugged one give four rows.
        TMediaView1& window = showWindow(makeEngine<TEngineWithAGoneDevice>());
        QCOMPARE(mScanner->panel()->list()->count(), 4);
        window.commands().menuAction(Command::TwainSelectSource)->trigger();
        clickSource(3);
        QCOMPARE(mScanner->selectedSource(), 3);

        acquireCommand()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!mScanner->isAcquiring(), kScanTimeoutMs);
        // The message carries the device name and SANE's reason for failing to open it; no file is
        // written and the command is enabled again.
        QCOMPARE(statusText(), QStringLiteral("Scan Failed - The scanner test:9 could not be "
                                              "opened: Invalid argument"));
        QVERIFY(entries(pictures()).isEmpty());
        QVERIFY(mOpened.isEmpty());
        QVERIFY(acquireCommand()->isEnabled());
    }

    void aPictureThatCannotBeSavedLeavesNoFileAndSaysWhy()
    {
        // Pictures is replaced by a plain file after start-up, so saving must fail. The message
        // must name the intended path under Pictures. No Twain file may appear in the directory's
        // root and no window may open.
        auto engine = makeEngine<TFakeScannerEngine>();
        engine->deviceList = {{"first", "Acme", "One", "flatbed scanner"}};
        engine->picture = smallPicture();
        showWindow(engine);
        // "Pictures" became a file since the start.
        QVERIFY(QDir(pictures()).removeRecursively());
        QFile blocker(pictures());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        acquireCommand()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!mScanner->isAcquiring(), kScanTimeoutMs);
        QVERIFY2(statusText().startsWith(QStringLiteral("Scan Failed - ")) &&
                     statusText().contains(pictures() + QStringLiteral("/Twain")),
                 qPrintable(statusText()));
        QVERIFY(QFileInfo(pictures()).isFile());
        QCOMPARE(entries(mDir->path()).filter(QStringLiteral("Twain")), QStringList());
        QVERIFY(mOpened.isEmpty());
    }

    // Acquiring while the search is held waits under "Looking for Scanners", with the command
    // disabled and a cursor set. Once the search fills the list, the scan runs on the first source
    // and the saved picture has the fake's 40 by 30 size.
    void acquiringDuringTheSearchStartsWhenTheSearchEnds()
    {
        auto engine = makeEngine<TFakeScannerEngine>();
        engine->deviceList = {{"first", "Acme", "One", "flatbed scanner"}};
        engine->picture = smallPicture();
        engine->holdSearch();
        showWindow(engine, false);
        QSignalSpy filled(mScanner, &TScannerCommands::sourcesFilled);

        acquireCommand()->trigger();
        QCOMPARE(statusText(), QStringLiteral("Looking for Scanners"));
        QVERIFY(!acquireCommand()->isEnabled());
        QVERIFY(overrideCursor());
        QVERIFY(engine->scannedDevices().isEmpty());

        engine->releaseSearch();
        QVERIFY(filled.wait(kScanTimeoutMs));
        QTRY_COMPARE_WITH_TIMEOUT(mOpened.size(), 1, kScanTimeoutMs);
        QCOMPARE(engine->scannedDevices(), QStringList{QStringLiteral("first")});
        QCOMPARE(QImageReader(mOpened.first()).size(), QSize(40, 30));
        QVERIFY(!overrideCursor());
    }

    void aScanCutOffByACrashIsClearedAtTheNextStart()
    {
        // What a write ended by a crash leaves: its temporary file beside the picture.
        QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("Pictures")));
        // The leftover is the picture's name with a leading dot and a temporary suffix.
        const QString leftover = pictures() + QStringLiteral("/.Twain05032025090703.JPG.k3.tmp");
        const QString picture = pictures() + QStringLiteral("/Twain05032025090703.JPG");
        for (const QString& path : {leftover, picture}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("JPEG");
            file.close();
            // Both files are dated an hour back through utime.
            const utimbuf anHourAgo{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
            QVERIFY(::utime(QFile::encodeName(path).constData(), &anHourAgo) == 0);
        }
        showWindow(makeEngine<TFakeScannerEngine>());
        // The clearing may end after the window shows, hence the retrying check. The finished
        // picture beside the leftover must stay.
        QTRY_VERIFY(!QFile::exists(leftover));
        QVERIFY(QFile::exists(picture));
    }

    // The scan is slow enough to still be running when the window closes. Closing must be
    // accepted, restore the cursor and release the engine within 3000 ms. It must write no file
    // and open no window.
    void closingTheWindowDuringAScanWritesNothing()
    {
        // Some seven seconds of scanning.
        const TSaneTestBackend backend({QStringLiteral("br_x 200"), QStringLiteral("br_y 100"),
                                        QStringLiteral("read-delay true"),
                                        QStringLiteral("read-delay-duration 200000")});
        TMediaView1& window = showWindow(makeEngine<TSaneScanner>());
        acquireCommand()->trigger();
        const QRegularExpression scanning(QStringLiteral("^Scanning - ([1-9]\\d*) %$"));
        QTRY_VERIFY_WITH_TIMEOUT(scanning.match(statusText()).hasMatch(), kScanTimeoutMs);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(window.close());
        mWindow.reset();
        QVERIFY(!overrideCursor());
        QVERIFY(mEngines.waitUntilGone());
        // The engine has already been waited for here, so cleanup must not wait again.
        mEngineMade = false;
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(entries(pictures()).isEmpty());
        QVERIFY(mOpened.isEmpty());
    }
};

// QTEST_MAIN provides the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstScanner)
#include "tst_scanner.moc"
