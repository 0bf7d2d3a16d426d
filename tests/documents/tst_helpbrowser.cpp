/*
 * Exercises the help window TMDIChild9 in a real web view, against the Help folder that sits
 * beside the test executable. Each test builds the window with a callback that stands in for the
 * main window's ShowHelpPage. The callback records the page name in mAsked and points HelpPagePath
 * at the resolved file, but it does not navigate; the window picks up the new path on its next
 * activation. TGlobals is the state everything shares: init resets the stored geometry and the
 * current page, the window corrects the geometry and writes it back, and CurrentHelpPage follows
 * whatever the view loads. cleanup deletes the window through a QPointer, which is already null if
 * the window deleted itself.
 */
#include "base/CaseInsensitivePath.h"
#include "base/TGlobals.h"
#include "common/WebEngineTestMain.h"
#include "components/TImageList.h"
#include "documents/SafeWebPage.h"
#include "documents/TMDIChild9.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

// The help browser on the help pages the build ships, in a real web view: the page asked for,
// going back to it on activation, the topic panel and its index, the tool bar and the geometry
// kept in TGlobals.
class TestHelpBrowser : public QObject
{
    Q_OBJECT

    static constexpr int kLoadTimeout = 60000; // the first page starts the web engine

    TGlobals mGlobals;
    QString mHelpFolder;
    QStringList mAsked; // pages asked for through ShowHelpPage
    // The QPointer clears itself when the window deletes itself on close, so cleanup's delete then
    // acts on null, which is a no-op.
    QPointer<TMDIChild9> mWindow;

    // What the main window's ShowHelpPage does for the help window.
    void showHelpPage(const QString& page)
    {
        mAsked << page;
        mGlobals.HelpPagePath = pagePath(page);
    }

    // Resolves a page name against mHelpFolder through resolveCaseInsensitive. The tests compare
    // this result with the paths the window records in TGlobals.
    QString pagePath(const QString& page) const
    {
        return resolveCaseInsensitive(mHelpFolder, page);
    }

    // HelpPagePath has to be set before construction, because the constructed window takes it as
    // the page to show and records it in CurrentHelpPage.
    void openWindow(const QString& page)
    {
        mGlobals.HelpPagePath = pagePath(page);
        mWindow = new TMDIChild9(mGlobals, [this](const QString& p) { showHelpPage(p); });
        mWindow->show();
    }

    QWebEngineView* view() const
    {
        return mWindow->findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    }

    // qFatal stops the whole run and names the missing child, instead of letting a test
    // dereference null.
    template <typename T> T* child(const char* name) const
    {
        T* found = mWindow->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Icons are compared as 24x24 ARGB32 images, so two icons made from the same bitmap compare
    // equal even though they are different QIcon objects.
    static QImage pictureOf(const QIcon& icon)
    {
        return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Loads a bitmap from the Bmps folder under the resource folder, so it can be compared with a
    // button's icon through pictureOf.
    QImage buttonPicture(const QString& name) const
    {
        return pictureOf(TImageList::buttonPicture(
            resolveCaseInsensitive(mGlobals.ResourceFolder + QStringLiteral("/Bmps"), name)));
    }

    // Moves the activation to another window and back to the help window.
    void activateAwayAndBack()
    {
        // The other window lives in this stack frame and is destroyed when the function returns.
        // Each activation step waits up to ten seconds for the window system to move the focus.
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), 10000);
        mWindow->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(mWindow->isActiveWindow(), 10000);
    }

private slots:
    void initTestCase()
    {
        // The resource folder and the program folder both point at the executable's directory. The
        // QVERIFY2 message names the help folder if Index.htm cannot be found there.
        mGlobals.ResourceFolder = QCoreApplication::applicationDirPath();
        mGlobals.ProgramFolder = mGlobals.ResourceFolder;
        mHelpFolder = mGlobals.ResourceFolder + QStringLiteral("/Help");
        QVERIFY2(QFileInfo::exists(pagePath(QStringLiteral("Index.htm"))), qPrintable(mHelpFolder));
    }

    void init()
    {
        // The tests share mGlobals, and the window writes the geometry, HelpWindowOpen and
        // CurrentHelpPage back into it, so these fields are reset before every test.
        mAsked.clear();
        mGlobals.HelpWindowLeft = 500;
        mGlobals.HelpWindowTop = 100;
        mGlobals.HelpWindowHeight = 400;
        mGlobals.HelpWindowWidth = 600;
        mGlobals.HelpWindowOpen = false;
        mGlobals.CurrentHelpPage.clear();
        mGlobals.BoldText = false;
    }

    void cleanup() { delete mWindow; }

    void showsTheAskedPageAtTheCorrectedPlace()
    {
        // The stored geometry is out of range on purpose. Left 1001 becomes 100 and height 2001
        // becomes 250, while top -5 and width 640 stay. The corrected values are already written
        // back to TGlobals before the window is shown.
        mGlobals.HelpWindowLeft = 1001;
        mGlobals.HelpWindowTop = -5;
        mGlobals.HelpWindowHeight = 2001;
        mGlobals.HelpWindowWidth = 640;
        mGlobals.ListBackColor = 0x0000FF; // red in 0x00BBGGRR
        mGlobals.BoldText = true;
        const QString asked = pagePath(QStringLiteral("welcome.htm"));
        mGlobals.HelpPagePath = asked;
        mWindow = new TMDIChild9(mGlobals, [this](const QString& p) { showHelpPage(p); });

        // The caption is "Help with " followed by the path minus its last four characters, which
        // here is ".htm".
        QCOMPARE(mWindow->windowTitle(), QStringLiteral("Help with ") + asked.chopped(4));
        QVERIFY(mGlobals.HelpWindowOpen);
        QCOMPARE(mGlobals.CurrentHelpPage, asked);
        QCOMPARE(mWindow->pos(), QPoint(100, -5));
        QCOMPARE(mWindow->size(), QSize(640, 250));
        QCOMPARE(mGlobals.HelpWindowLeft, 100);
        QCOMPARE(mGlobals.HelpWindowTop, -5);
        QCOMPARE(mGlobals.HelpWindowHeight, 250);
        QCOMPARE(mGlobals.HelpWindowWidth, 640);
        QVERIFY(qobject_cast<SafeWebPage*>(view()->page()));

        // The topic list takes the list colours and keeps a plain font.
        auto* topics = child<QListWidget>("ListBox1");
        QCOMPARE(topics->palette().color(QPalette::Base), QColor(255, 0, 0));
        QVERIFY(!topics->font().bold());
        // One row per entry of the topic table, which holds 112 entries.
        QCOMPARE(topics->count(), 112);
        // The topic panel starts hidden. isVisibleTo asks relative to the window, which itself is
        // not shown yet at this point.
        QVERIFY(!child<QFrame>("Panel1")->isVisibleTo(mWindow));

        mWindow->show();
        // The page only loads after show(), and the first load starts the web engine, hence the
        // long timeout.
        QTRY_COMPARE_WITH_TIMEOUT(
            view()->title(), QStringLiteral("Welcome to Vantorell Virar Izezar"), kLoadTimeout);
        QCOMPARE(view()->url(), QUrl::fromLocalFile(asked));
        QCOMPARE(mGlobals.CurrentHelpPage, asked);

        // The tool bar keeps 10 pixels from the right edge.
        mWindow->resize(700, 300);
        // QTRY_COMPARE waits because the tool bar is only placed once the resize is handled. With
        // a width of 700 the expected x is 700 - 113 - 10 = 577.
        QTRY_COMPARE(child<QWidget>("ToolBar1")->x(), 700 - 113 - 10);
    }

    void activationReturnsToThePageAskedFor()
    {
        // Opens on the welcome page, and the first activation after it loads must keep that page.
        openWindow(QStringLiteral("welcome.htm"));
        const QString welcome = pagePath(QStringLiteral("welcome.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(
            view()->title(), QStringLiteral("Welcome to Vantorell Virar Izezar"), kLoadTimeout);
        activateAwayAndBack();

        // A link followed inside the page is recorded, and the next activation goes back.
        view()->page()->runJavaScript(
            QStringLiteral("document.querySelector('a[href=\"Index.htm\"]').click();"));
        // CurrentHelpPage follows the navigation inside the page, but HelpPagePath still names the
        // welcome page, so the next activation loads the welcome page again.
        QTRY_COMPARE_WITH_TIMEOUT(mGlobals.CurrentHelpPage, pagePath(QStringLiteral("Index.htm")),
                                  kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(view()->title(), QStringLiteral("Vantorell Virar Izezar Help"),
                                  kLoadTimeout);
        activateAwayAndBack();
        QTRY_COMPARE_WITH_TIMEOUT(
            view()->title(), QStringLiteral("Welcome to Vantorell Virar Izezar"), kLoadTimeout);
        QCOMPARE(mGlobals.CurrentHelpPage, welcome);

        // A page asked for while the window is open waits for the next activation.
        showHelpPage(QStringLiteral("playing multimedia files.htm"));
        // showHelpPage only changes HelpPagePath. CurrentHelpPage keeps the welcome page until the
        // window is activated.
        QCOMPARE(mGlobals.CurrentHelpPage, welcome);
        activateAwayAndBack();
        QTRY_COMPARE_WITH_TIMEOUT(view()->title(), QStringLiteral("Playing Multimedia Files"),
                                  kLoadTimeout);
        // After the activation, the recorded page equals the resolved path that was asked for.
        QCOMPARE(mGlobals.CurrentHelpPage, mGlobals.HelpPagePath);
    }

    void topicsAndHomeAskForTheirPages()
    {
        openWindow(QStringLiteral("welcome.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(
            view()->title(), QStringLiteral("Welcome to Vantorell Virar Izezar"), kLoadTimeout);
        child<QToolButton>("TFindBtn")->click();
        auto* index = child<QComboBox>("CMBINDEX");
        auto* topics = child<QListWidget>("ListBox1");
        // Typing "pla" into the index's line edit makes the first topic that starts with those
        // letters the current row.
        QTest::keyClicks(index->lineEdit(), QStringLiteral("pla"));
        QCOMPARE(topics->currentItem()->text(),
                 QStringLiteral("Playing AVI, MID, MPG or MP3 Files"));
        // A view takes a double click as the second click on the row pressed first.
        const QPoint row = topics->visualItemRect(topics->currentItem()).center();
        QTest::mouseClick(topics->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(topics->viewport(), Qt::LeftButton, {}, row);
        // The double click hands the row's page name to the callback as the table spells it, not
        // the resolved path.
        QCOMPARE(mAsked, QStringList{QStringLiteral("playing multimedia files.htm")});
        QTRY_COMPARE_WITH_TIMEOUT(view()->title(), QStringLiteral("Playing Multimedia Files"),
                                  kLoadTimeout);
        QCOMPARE(mGlobals.CurrentHelpPage,
                 pagePath(QStringLiteral("playing multimedia files.htm")));

        child<QToolButton>("THomeBtn")->click();
        // Home asks for Index.htm through the same callback, which points HelpPagePath at it.
        QCOMPARE(mAsked.last(), QStringLiteral("Index.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(view()->title(), QStringLiteral("Vantorell Virar Izezar Help"),
                                  kLoadTimeout);

        // Back and forward walk the pages seen.
        child<QToolButton>("TBackBtn")->click();
        // Back returns to the previous page in the view's history, and forward walks to the home
        // page again.
        QTRY_COMPARE_WITH_TIMEOUT(view()->title(), QStringLiteral("Playing Multimedia Files"),
                                  kLoadTimeout);
        child<QToolButton>("TFrwdBtn")->click();
        QTRY_COMPARE_WITH_TIMEOUT(view()->title(), QStringLiteral("Vantorell Virar Izezar Help"),
                                  kLoadTimeout);
    }

    void findButtonTogglesThePanel()
    {
        openWindow(QStringLiteral("Index.htm"));
        auto* find = child<QToolButton>("TFindBtn");
        auto* panel = child<QFrame>("Panel1");
        const QImage search = buttonPicture(QStringLiteral("search16_h.bmp"));
        const QImage undo = buttonPicture(QStringLiteral("Undo.bmp"));
        // Guards that both bitmaps were found and differ. Without this, two null images would make
        // the icon checks below pass for nothing.
        QVERIFY(!search.isNull() && !undo.isNull() && search != undo);
        QVERIFY(!mWindow->topicPanelShown());
        QCOMPARE(pictureOf(find->icon()), search);

        find->click();
        QVERIFY(mWindow->topicPanelShown());
        QVERIFY(panel->isVisible());
        QCOMPARE(pictureOf(find->icon()), undo);
        // Opening the panel moves the keyboard focus to the index combo box.
        QCOMPARE(mWindow->focusWidget(), child<QComboBox>("CMBINDEX"));

        // Calling ToggleTopicFinder directly has the same effect as the button and restores the
        // search icon.
        mWindow->ToggleTopicFinder();
        QVERIFY(!mWindow->topicPanelShown());
        QVERIFY(!panel->isVisible());
        QCOMPARE(pictureOf(find->icon()), search);
    }

    void indexKeepsEnteredTextAndPanelMoves()
    {
        openWindow(QStringLiteral("Index.htm"));
        mWindow->resize(640, 420);
        mWindow->ToggleTopicFinder();
        auto* index = child<QComboBox>("CMBINDEX");
        auto* topics = child<QListWidget>("ListBox1");
        auto* panel = child<QFrame>("Panel1");

        QTest::keyClicks(index->lineEdit(), QStringLiteral("Fonts"));
        QTest::keyClick(index->lineEdit(), Qt::Key_Return);
        // Return adds the entered text to the combo box's list, and it is added only once.
        QCOMPARE(index->count(), 1);
        QCOMPARE(index->itemText(0), QStringLiteral("Fonts"));
        QCOMPARE(topics->currentItem()->text(), QStringLiteral("Fonts"));
        // "zz" begins no topic, so the current row stays on Fonts. Clearing the text selects row
        // 0.
        index->lineEdit()->setText(QStringLiteral("zz"));
        QCOMPARE(topics->currentItem()->text(), QStringLiteral("Fonts"));
        index->lineEdit()->clear();
        QCOMPARE(topics->currentRow(), 0);

        // Dropped over the browser: the panel's top-left corner goes to the drop point.
        const QPoint grip(3, 3);
        // At (3,3) there is no child widget, so the press lands on the panel itself and starts the
        // drag.
        QCOMPARE(panel->childAt(grip), nullptr);
        const QPoint overBrowser(40, 120);
        QTest::mousePress(panel, Qt::LeftButton, {}, grip);
        // mouseRelease takes coordinates local to the panel, so the drop point, given in the
        // parent's coordinates, is mapped into the panel first.
        QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->mapFromParent(overBrowser));
        QCOMPARE(panel->pos(), overBrowser);
        // Dropped on the tool bar row, above the browser: it stays.
        const QPoint onToolBar(40, 10);
        QTest::mousePress(panel, Qt::LeftButton, {}, grip);
        // A y of 10 falls in the tool bar row, so the drop is refused and the panel keeps its
        // previous position.
        QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->mapFromParent(onToolBar));
        QCOMPARE(panel->pos(), overBrowser);
    }

    void closeStoresTheGeometry()
    {
        openWindow(QStringLiteral("Index.htm"));
        QVERIFY(QTest::qWaitForWindowExposed(mWindow));
        mWindow->move(120, 130);
        mWindow->resize(620, 410);
        QTRY_COMPARE(mWindow->pos(), QPoint(120, 130));
        QTRY_COMPARE(mWindow->size(), QSize(620, 410));
        QVERIFY(mGlobals.HelpWindowOpen);
        // Kept while open, for the options written when the program closes with it open.
        QTRY_COMPARE(mGlobals.HelpWindowLeft, 120);
        QTRY_COMPARE(mGlobals.HelpWindowWidth, 620);
        // Zeroing the fields proves that close writes the geometry again, rather than the test
        // reading values left from the move.
        mGlobals.HelpWindowLeft = mGlobals.HelpWindowWidth = 0;
        QVERIFY(mWindow->close());
        QCOMPARE(mGlobals.HelpWindowLeft, 120);
        QCOMPARE(mGlobals.HelpWindowTop, 130);
        QCOMPARE(mGlobals.HelpWindowHeight, 410);
        QCOMPARE(mGlobals.HelpWindowWidth, 620);
        QVERIFY(!mGlobals.HelpWindowOpen);
        QTRY_VERIFY(mWindow.isNull()); // the window deletes itself
    }
};

VVI_WEB_ENGINE_TEST_MAIN(TestHelpBrowser)

#include "tst_helpbrowser.moc"
