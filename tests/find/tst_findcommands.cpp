/*
 * Drives the main window's Find and Next commands end to end. Each test makes a temporary data
 * folder holding two single-colour button pictures and generates a file tree. It then opens the
 * window with the real find dialog registered and points the folder search at the tree. find()
 * answers the modal dialog from a timer, because running the command blocks until the dialog
 * closes. Tests tell running from idle by the worker state, SearchRunning, and the Find button's
 * tag and icon colour. cleanup resets the window before the globals it was built from.
 */
#include "app/TCommandActions.h"
#include "app/TDialogRegistry.h"
#include "app/TFindCommands.h"
#include "app/TMediaView1.h"
#include "browse/TFilterBar.h"
#include "browse/TFolderPane.h"
#include "find/TFindFile1.h"
#include "find/TFolderSearch.h"

#include "FindTestTree.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace
{

// Milliseconds for every QTRY wait, so 30 s per wait.
constexpr int kTimeout = 30000;
// Tests read the Find button's state from its icon: this blue is the idle Search picture and
// kStopColour the Stop picture shown while a search runs.
const QRgb kSearchColour = qRgb(0, 0, 255);
const QRgb kStopColour = qRgb(255, 0, 0);

// A button picture of one colour; its bottom-left pixel is the transparent key colour.
void writeButtonPicture(const QString& path, QRgb colour)
{
    // 24x24 matches the size centreOf renders the icon at.
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(colour);
    // (0, 23) is the bottom-left pixel; black there makes the key colour differ from the fill, so
    // only that corner can be keyed out.
    picture.setPixel(0, 23, qRgb(0, 0, 0));
    // On failure QVERIFY returns from this helper only; the failure is still recorded for the
    // running test.
    QVERIFY(picture.save(path, "BMP"));
}

QRgb centreOf(const QIcon& icon)
{
    // The centre (12, 12) is far from the keyed corner, so it reads the fill colour whatever
    // happens to the key pixel.
    return icon.pixmap(24, 24).toImage().pixel(12, 12);
}

} // namespace

// The main window's Find and Next commands with the real find dialog and searches over a
// generated tree: what the user sees before, while and after a search runs.
class TestFindCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mData;
    std::unique_ptr<QTemporaryDir> mTree;
    std::unique_ptr<TGlobals> mGlobals;
    std::unique_ptr<TMediaView1> mWindow;

    // With no argument this gives the tree root with a trailing "/"; tree("pics") gives
    // ".../pics", the form folderPane()->folder() is compared against.
    QString tree(const QString& below = {}) const
    {
        return mTree->path() + QLatin1Char('/') + below;
    }
    TFolderSearch& search() const { return mWindow->folderSearch(); }
    QAction* findButton() const { return mWindow->commands().toolAction(Command::FindMulti); }
    QAction* nextButton() const { return mWindow->commands().toolAction(Command::FindNext); }
    // The tests expect 0 while idle and 1 while a search runs.
    int findTag() const { return findButton()->property(TFindCommands::TagProperty).toInt(); }

    void showWindow(const QStringList& entries)
    {
        // The tree is filled before the window exists, so everything the window first shows is
        // already on disk.
        QVERIFY(makeTree(mTree->path(), entries));
        mGlobals = std::make_unique<TGlobals>();
        mWindow = std::make_unique<TMediaView1>(
            *mGlobals, TProgramLocations{mData->path(), mData->path()}, QStringList());
        TMediaView1* main = mWindow.get();
        // The dialog factory must be registered before createAll, which builds the registered
        // dialogs with the window as parent.
        mWindow->dialogs().add(DialogId::FindFile, [main](QWidget* parent) {
            return new TFindFile1(main->globals(), main->fileKinds(), main->folderSearch(), {}, {},
                                  parent);
        });
        mWindow->dialogs().createAll(main);
        mWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Set last, after the window is exposed, so every search in a test walks the generated
        // tree.
        search().setSearchFolder(mTree->path());
    }

    // Runs Find, doing `act` on the dialog once it is up (it is modal).
    void find(const std::function<void(TFindFile1&)>& act)
    {
        // The timer is parented to the test object and polls every 20 ms, because run() below does
        // not return until the modal dialog it opens has closed.
        auto* timer = new QTimer(this);
        bool done = false;
        connect(timer, &QTimer::timeout, timer, [timer, act, &done] {
            auto* dialog = qobject_cast<TFindFile1*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before act runs, so a second dialog opened by act is not answered twice;
            // deleteLater because the timer is still inside its own timeout.
            timer->stop();
            timer->deleteLater();
            done = true;
            act(*dialog);
        });
        timer->start(20);
        mWindow->commands().run(Command::FindMulti);
        // If no dialog ever showed, the timer is deleted here so it cannot fire later with a
        // reference to this call's local `done`.
        if (!done)
            delete timer;
        QVERIFY(done);
    }

    // A null `typed` leaves the text box alone; an empty but non-null string would still be
    // written into it.
    static void chooseAndConfirm(TFindFile1& dialog, const char* kind, const QString& typed = {})
    {
        dialog.findChild<QRadioButton*>(QLatin1String(kind))->click();
        if (!typed.isNull())
            dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(typed);
        dialog.findChild<QPushButton*>(QStringLiteral("OKBtn1"))->click();
    }

    static void cancel(TFindFile1& dialog)
    {
        dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    }

    void waitUntilIdle()
    {
        // Waits for the worker to go; by then SearchRunning must already be cleared.
        QTRY_VERIFY_WITH_TIMEOUT(!search().hasWorker(), kTimeout);
        QVERIFY(!mGlobals->SearchRunning);
    }

private slots:
    void init()
    {
        mData = std::make_unique<QTemporaryDir>();
        mTree = std::make_unique<QTemporaryDir>();
        QVERIFY(mData->isValid() && mTree->isValid());
        QVERIFY(QDir(mData->path()).mkpath(QStringLiteral("Bmps")));
        writeButtonPicture(mData->filePath(QStringLiteral("Bmps/search16_h.bmp")), kSearchColour);
        writeButtonPicture(mData->filePath(QStringLiteral("Bmps/Stop.bmp")), kStopColour);
    }

    void cleanup()
    {
        mWindow.reset();
        mGlobals.reset();
        mTree.reset();
        mData.reset();
    }

    void findShowsTheFolderOfTheFirstMatch()
    {
        showWindow({"x/notes.txt", "pics/a.JPG", "pics/b.txt"});
        QCOMPARE(centreOf(findButton()->icon()), kSearchColour);
        QCOMPARE(findTag(), 0);

        // What shows while the worker runs.
        bool sawRunning = false;
        // Sampled at the moment the worker starts: tag 1, the Stop picture, Next disabled on both
        // toolbar and menu, and a busy cursor.
        connect(&search(), &TFolderSearch::workerStarted, this, [&] {
            sawRunning = findTag() == 1 && centreOf(findButton()->icon()) == kStopColour &&
                         !nextButton()->isEnabled() &&
                         !mWindow->commands().menuAction(Command::FindNext)->isEnabled() &&
                         QApplication::overrideCursor() != nullptr;
        });

        find([](TFindFile1& dialog) { chooseAndConfirm(dialog, "RDFIND01"); });
        // Choosing the kind fills SearchPattern with that kind's patterns; only pics/a.JPG
        // matches, so the pane moves to pics.
        QCOMPARE(mWindow->state().SearchPattern, QStringLiteral("*.JPG;*.JPEG;*J2K;*.JP2"));
        QTRY_COMPARE_WITH_TIMEOUT(mWindow->folderPane()->folder(), tree(QStringLiteral("pics")),
                                  kTimeout);
        waitUntilIdle();
        QVERIFY(sawRunning);
        // After the search the filter bar, FilterIndex and CurrentMask all return to filter 0.
        QCOMPARE(mWindow->leftPane()->filterBar()->shownRow(), 0);
        QCOMPARE(mWindow->state().FilterIndex, 0);
        QCOMPARE(mWindow->state().CurrentMask, mWindow->fileKinds().filterMask(0));
        QCOMPARE(findTag(), 0);
        QCOMPARE(centreOf(findButton()->icon()), kSearchColour);
        QVERIFY(nextButton()->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void aTypedNameFiltersTheListWithItself()
    {
        // PHOTO.JPG matches the typed "photo.jpg" despite case; photo.jpg.txt does not, since the
        // whole name must match.
        showWindow({"deep/er/PHOTO.JPG", "deep/other.txt", "photo.jpg.txt"});
        find([](TFindFile1& dialog) {
            chooseAndConfirm(dialog, "RDFIND35", QStringLiteral("  photo.jpg "));
        });
        // Surrounding blanks are trimmed from the typed name before it becomes the pattern.
        QCOMPARE(mWindow->state().SearchPattern, QStringLiteral("photo.jpg"));
        QTRY_COMPARE_WITH_TIMEOUT(mWindow->folderPane()->folder(), tree(QStringLiteral("deep/er")),
                                  kTimeout);
        waitUntilIdle();
        QCOMPARE(mWindow->state().CurrentMask, QStringLiteral("photo.jpg"));
        QCOMPARE(mWindow->leftPane()->filterBar()->shownRow(), 37);
        QCOMPARE(mWindow->state().FilterIndex, 37);
    }

    void noChoiceStartsNothingAndKeepsTheMask_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("maskBefore");
        QTest::addColumn<QString>("maskAfter");
        // Blanks only with no earlier mask leave "*.JPG"; with "*.GIF" before, it is kept; Cancel
        // keeps the mask even after a kind was clicked.
        QTest::newRow("only blanks, first time") << false << ""
                                                 << "*.JPG";
        QTest::newRow("only blanks") << false << "*.GIF"
                                     << "*.GIF";
        QTest::newRow("Cancel after choosing a kind") << true << "*.GIF"
                                                      << "*.GIF";
    }

    void noChoiceStartsNothingAndKeepsTheMask()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, maskBefore);
        QFETCH(QString, maskAfter);
        showWindow({"a.bmp", "sub/b.gif"});
        const QString folderBefore = mWindow->folderPane()->folder();
        search().FindMask = maskBefore;
        search().FindKind = 7;
        QSignalSpy started(&search(), &TFolderSearch::workerStarted);
        find([cancelled](TFindFile1& dialog) {
            if (cancelled) {
                dialog.findChild<QRadioButton*>(QStringLiteral("RDFIND03"))->click();
                cancel(dialog);
            } else {
                chooseAndConfirm(dialog, "RDFIND35", QStringLiteral("    "));
            }
        });
        QCOMPARE(search().FindMask, maskAfter);
        // Confirming blanks still records kind 37, while Cancel leaves the earlier kind 7.
        QCOMPARE(search().FindKind, cancelled ? 7 : 37);
        QVERIFY(mWindow->state().SearchPattern.isEmpty());
        QVERIFY(!search().hasWorker());

        // Next has nothing to search for until a search is chosen again.
        mWindow->commands().run(Command::FindNext);
        QVERIFY(!search().hasWorker());
        QCOMPARE(started.count(), 0);
        QCOMPARE(mWindow->folderPane()->folder(), folderBefore);
        QCOMPARE(mWindow->windowTitle(),
                 mWindow->state().TitleText + QLatin1String("  -  ") + folderBefore);
    }

    void nextGoesOnToTheNextFolder()
    {
        showWindow({"A/a.jpg", "B/b.jpg", "c.txt"});
        find([](TFindFile1& dialog) { chooseAndConfirm(dialog, "RDFIND01"); });
        waitUntilIdle();
        const QString first = mWindow->folderPane()->folder();
        // The file system decides which of A and B a walk meets first, so either may be found
        // first.
        QVERIFY(first == tree(QStringLiteral("A")) || first == tree(QStringLiteral("B")));
        const QString second = first == tree(QStringLiteral("A")) ? tree(QStringLiteral("B"))
                                                                  : tree(QStringLiteral("A"));

        mWindow->commands().run(Command::FindNext);
        // The caption names the folder shown when the search began.
        QCOMPARE(mWindow->windowTitle(),
                 mWindow->state().TitleText + QLatin1String("  -  ") + first);
        QTRY_COMPARE_WITH_TIMEOUT(mWindow->folderPane()->folder(), second, kTimeout);
        waitUntilIdle();
        // After the last one the walk starts over.
        mWindow->commands().run(Command::FindNext);
        QTRY_COMPARE_WITH_TIMEOUT(mWindow->folderPane()->folder(), first, kTimeout);
        waitUntilIdle();
    }

    // While a search runs Find shows the dialog: OK stops the search (without searching the new
    // choice), Cancel lets it go on.
    void findDuringASearch()
    {
        showWindow({"x/a.jpg", "y/b.jpg"});
        const QString folderBefore = mWindow->folderPane()->folder();
        QSignalSpy found(&search(), &TFolderSearch::folderFound);
        find([](TFindFile1& dialog) {
            chooseAndConfirm(dialog, "RDFIND35", QStringLiteral("a.jpg;b.jpg"));
        });
        // Waiting for two whole walks makes sure the search is still running when Find is used
        // again.
        QTRY_VERIFY_WITH_TIMEOUT(search().walksCompleted() >= 2, kTimeout);
        QCOMPARE(findTag(), 1);
        QCOMPARE(centreOf(findButton()->icon()), kStopColour);

        // Cancel leaves the running search alone and keeps the Stop state.
        find([](TFindFile1& dialog) { cancel(dialog); });
        QVERIFY(mGlobals->SearchRunning);
        QVERIFY(search().hasWorker());
        QCOMPARE(findTag(), 1);

        // OK stops the search and stores the new choice as SearchPattern, but does not search for
        // it.
        find([](TFindFile1& dialog) { chooseAndConfirm(dialog, "RDFIND03"); });
        QVERIFY(!mGlobals->SearchRunning);
        QCOMPARE(findTag(), 0);
        QCOMPARE(centreOf(findButton()->icon()), kSearchColour);
        QCOMPARE(mWindow->state().SearchPattern, QStringLiteral("*.BMP"));
        waitUntilIdle();
        // No folder was reported, so the pane keeps the folder it showed before.
        QCOMPARE(found.count(), 0);
        QCOMPARE(mWindow->folderPane()->folder(), folderBefore);
        QVERIFY(nextButton()->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void aCollapsedLeftPaneComesBack()
    {
        showWindow({"A/a.jpg"});
        auto* splitter = mWindow->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        QVERIFY(splitter);
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        // Collapses the left pane by giving its whole width to the right one.
        splitter->setSizes({0, total});
        QCOMPARE(splitter->sizes().value(0), 0);
        mWindow->commands().run(Command::FindNext);
        // Checked straight after Next, before the search ends: Next brings the pane back at once.
        QVERIFY(splitter->sizes().value(0) > 0);
        waitUntilIdle();
    }

    void closingDuringASearchStopsIt()
    {
        showWindow({"x/a.jpg"});
        find([](TFindFile1& dialog) {
            chooseAndConfirm(dialog, "RDFIND35", QStringLiteral("a.jpg;b.jpg"));
        });
        QTRY_VERIFY_WITH_TIMEOUT(search().walksCompleted() >= 1, kTimeout);
        // Closing while a search runs must stop it and restore the cursor before the window is
        // destroyed.
        QVERIFY(mWindow->close());
        mWindow.reset();
        QVERIFY(!mGlobals->SearchRunning);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

// QTEST_MAIN makes the QApplication the widgets and the modal dialog need.
QTEST_MAIN(TestFindCommands)
#include "tst_findcommands.moc"
