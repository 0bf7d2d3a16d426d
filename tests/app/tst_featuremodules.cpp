// The picture and document features load as modules when their first window opens, not before:
// the program starts without their engines.
#include "app/RegisterChildWindows.h"
#include "app/RegisterFileDialogs.h"
#include "app/TCommandActions.h"
#include "app/TFeatureModules.h"
#include "app/TMediaView1.h"
#include "base/LibraryFolder.h"
#include "base/TGlobals.h"

#include "common/MessageBoxAnswer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{

// Whether a library whose file name contains `name` is mapped into this process.
bool libraryMapped(const QString& name)
{
    // Each line of /proc/self/maps names one file mapped into the process, so a substring search
    // over the whole text finds a library by part of its file name. This is Linux only, and qFatal
    // ends the whole run if the file cannot be read.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return QString::fromLocal8Bit(maps.readAll()).contains(name);
}

const char* windowClass(const TMediaView1& window)
{
    const QList<QMdiSubWindow*> windows = window.mdiArea()->subWindowList();
    // Gives the class name of the widget in the last sub-window of the MDI area's list, or an
    // empty string when none is open. QCOMPARE compares two const char* values as text, so the
    // checks below compare class names.
    return windows.isEmpty() ? "" : windows.constLast()->widget()->metaObject()->className();
}

} // namespace

// Every test builds its own globals, main window and module loader through showWindow, and cleanup
// tears them down. Qt Test runs the slots in the order they are declared, and the first test
// depends on that order.
class TstFeatureModules : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    // The globals are created before the window, which is given a reference to them.
    std::unique_ptr<TGlobals> mGlobals;
    std::unique_ptr<TMediaView1> mWindow;
    std::unique_ptr<TFeatureModules> mModules;

    // The loader is told where to look for modules by moduleFolder; a folder that does not exist
    // makes every module fail to load. The globals have to exist before the window and the window
    // before the loader, because each is built on the one before. Both registration calls get the
    // window and the loader before the window is shown.
    TMediaView1& showWindow(const QString& moduleFolder)
    {
        // cleanup has already destroyed the previous window, so the globals it referred to can be
        // replaced here.
        mGlobals = std::make_unique<TGlobals>();
        mWindow = std::make_unique<TMediaView1>(
            *mGlobals, TProgramLocations{mDir.path(), mDir.path()}, QStringList());
        mModules = std::make_unique<TFeatureModules>(*mWindow, moduleFolder);
        registerChildWindows(*mWindow, *mModules);
        registerFileDialogs(*mWindow, *mModules);
        mWindow->show();
        return *mWindow;
    }

    // The 8 x 6 red picture that initTestCase writes.
    QString redPicture() const { return mDir.filePath(QStringLiteral("red.png")); }

private slots:
    // Runs once before all tests; the picture and the text file it writes are shared by every test
    // through mDir.
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        // Saving as PNG follows from the .png suffix of the file name.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(mDir.filePath(QStringLiteral("red.png"))));
        QFile text(mDir.filePath(QStringLiteral("notes.txt")));
        // The text file is what the document window opens in the first test.
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("some notes\n") > 0);
    }

    // The window and the child windows it holds are destroyed while the loader, and whatever it
    // loaded, still exists.
    void cleanup()
    {
        mWindow.reset();
        mModules.reset();
    }

    // Declared first, so no earlier test in this process has loaded a module; the checks that
    // nothing is mapped depend on that.
    void enginesLoadWithTheirFirstWindow()
    {
        // Nothing of the features is mapped before their windows are asked for.
        for (const char* engine :
             {"libopencv_core", "libMagick++", "libmpv", "libavcodec", "libQt6WebEngineCore"})
            QVERIFY2(!libraryMapped(QLatin1String(engine)), engine);

        // libraryFolder() is the folder in which this test expects the built modules to be found.
        TMediaView1& window = showWindow(libraryFolder());
        QVERIFY(!mModules->isLoaded(Feature::Pictures));
        window.OpenFile(mDir.filePath(QStringLiteral("red.png")));
        // Opening a PNG loads the pictures feature, and the new last sub-window holds a
        // TChildWin2.
        QCOMPARE(windowClass(window), "TChildWin2");
        QVERIFY(mModules->isLoaded(Feature::Pictures));
        QVERIFY(libraryMapped(QStringLiteral("libopencv_core")));
        // Loading the pictures module maps its own engine but not the media engine; features load
        // one at a time.
        QVERIFY(!libraryMapped(QStringLiteral("libmpv")));
        // The module's dialogs are made with it.
        QVERIFY(window.dialogs().dialog(DialogId::PictureAdjust));
        // FindText is still absent because the documents module, which makes it, is not loaded
        // yet.
        QVERIFY(window.dialogs().dialog(DialogId::Resize));
        QVERIFY(!window.dialogs().dialog(DialogId::FindText));

        // A .txt file loads the documents feature on top of pictures, and the media feature still
        // stays unloaded.
        window.OpenFile(mDir.filePath(QStringLiteral("notes.txt")));
        QCOMPARE(windowClass(window), "TMDIChild3");
        QVERIFY(mModules->isLoaded(Feature::Documents));
        QVERIFY(window.dialogs().dialog(DialogId::FindText));
        QVERIFY(!mModules->isLoaded(Feature::Media));
    }

    void aMissingModuleSaysSoAndOpensNothing()
    {
        // The module folder does not exist, so the pictures module cannot be loaded.
        TMediaView1& window = showWindow(mDir.filePath(QStringLiteral("no-such-folder")));
        QString told;
        // The next message box is answered with Ok and its text is put in told, which the check
        // below reads.
        answerNextMessageBox(QMessageBox::Ok, &told);
        window.OpenFile(mDir.filePath(QStringLiteral("red.png")));
        QVERIFY2(told.contains(QStringLiteral("picture viewer could not be loaded")),
                 qPrintable(told));
        QVERIFY(window.mdiArea()->subWindowList().isEmpty());
        // Asked once: the next picture opens nothing without asking again.
        window.OpenFile(mDir.filePath(QStringLiteral("red.png")));
        // No answer is set up for this second open, and still no window is created.
        QVERIFY(window.mdiArea()->subWindowList().isEmpty());
    }

    void printLoadsThePictureModuleAndShowsItsDialog()
    {
        TMediaView1& window = showWindow(libraryFolder());
        // The print command is enabled before any module is loaded, in both the menu and the
        // toolbar.
        QVERIFY(window.commands().menuAction(Command::PrintFiles)->isEnabled());
        QVERIFY(window.commands().toolAction(Command::PrintFiles)->isEnabled());
        QVERIFY(!mModules->isLoaded(Feature::Pictures));
        // With no window open, the file handed to the dialog stays (an album entry set it).
        mGlobals->PrintFile = redPicture();
        // Running the command loads the pictures module and shows its print dialog.
        window.commands().run(Command::PrintFiles);
        QVERIFY(mModules->isLoaded(Feature::Pictures));
        QWidget* dialog = window.dialogs().dialog(DialogId::Print);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // The path set beforehand is left unchanged, because no child window is active to supply
        // one.
        QCOMPARE(mGlobals->PrintFile, redPicture());

        // The dialog's own Copy, Cut and Paste stand in for the main window's while it is active.
        QAction* copy = window.commands().menuAction(Command::Copy);
        // Waits until the dialog is the active window; while it is, the main window's Copy and
        // Paste are disabled.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QVERIFY(!copy->isEnabled());
        QVERIFY(!window.commands().menuAction(Command::Paste)->isEnabled());
        // Activation happens asynchronously, so QTRY_VERIFY polls until the main window is active
        // again, and Copy and Cut come back.
        window.activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == &window);
        QVERIFY(copy->isEnabled());
        QVERIFY(window.commands().menuAction(Command::Cut)->isEnabled());
        // The dialog is closed so that it does not stay on screen after the test.
        dialog->close();
    }

    void printTakesTheActiveWindowsFile()
    {
        TMediaView1& window = showWindow(libraryFolder());
        window.OpenFile(redPicture());
        QCOMPARE(windowClass(window), "TChildWin2");
        mGlobals->PrintFile = mDir.filePath(QStringLiteral("notes.txt"));
        window.commands().run(Command::PrintFiles);
        // With a picture window active, the command replaces the notes.txt path set just before
        // with that window's file.
        QCOMPARE(mGlobals->PrintFile, redPicture());
        QVERIFY(window.dialogs().dialog(DialogId::Print)->isVisible());
        window.dialogs().dialog(DialogId::Print)->close();
    }

    void filePropertiesShowsTheActiveWindowsFile()
    {
        TMediaView1& window = showWindow(libraryFolder());
        QVERIFY(window.commands().menuAction(Command::FileProperties)->isEnabled());
        window.OpenFile(redPicture());
        mGlobals->CurrentFile = mDir.filePath(QStringLiteral("notes.txt"));
        QString shownPath;
        QString shownClass;
        // The properties dialog is modal, so run() below does not return while it is open. This
        // timer fires inside the dialog's event loop, reads the dialog and closes it, which lets
        // run() return.
        QTimer::singleShot(0, &window, [&shownPath, &shownClass] {
            QWidget* modal = nullptr;
            // If no modal widget appears within 10 seconds, the lambda gives up and leaves both
            // strings empty. The comparisons then fail instead of the test hanging.
            if (!QTest::qWaitFor([&modal] { return (modal = QApplication::activeModalWidget()); },
                                 10000))
                return;
            shownClass = QLatin1String(modal->metaObject()->className());
            // The path the dialog shows is read from its child label named Label19.
            shownPath = modal->findChild<QLabel*>(QStringLiteral("Label19"))->text();
            modal->close();
        });
        window.commands().run(Command::FileProperties);
        QCOMPARE(shownClass, QStringLiteral("TProperties1"));
        QCOMPARE(shownPath, redPicture());
        // The active window's file also replaces the CurrentFile that was set to notes.txt.
        QCOMPARE(mGlobals->CurrentFile, redPicture());
    }
};

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(TstFeatureModules)
#include "tst_featuremodules.moc"
