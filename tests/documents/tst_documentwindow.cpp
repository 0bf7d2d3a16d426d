// The text and document window under a real X server: its two views, the toggle, finding text,
// and the web view's safety against a page served on the loopback address.
#include "common/FinishesWithin.h"
#include "common/LoopbackHttpServer.h"
#include "common/TestChildWindowHost.h"
#include "common/TestFiles.h"
#include "common/WebEngineTestMain.h"
#include "documents/SafeWebPage.h"
#include "documents/TMDIChild3.h"
#include "documents/WebViewSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>
#include <unistd.h>

namespace
{

constexpr int kLoadTimeout = 30000;

// The text a page shows, read from the browser; empty when it does not answer.
QString pageText(QWebEngineView* view)
{
    auto text = std::make_shared<std::optional<QString>>();
    view->page()->toPlainText([text](const QString& result) { *text = result; });
    if (!QTest::qWaitFor([&] { return text->has_value(); }, kLoadTimeout))
        return QString();
    return text->value_or(QString());
}

} // namespace

class TestDocumentWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDir;
    TestChildWindowHost mHost;
    LoopbackHttpServer mServer;

    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeTestFile(mDir, name, bytes);
    }

    // A shown window for `file`, as the open dispatcher makes it.
    std::unique_ptr<TMDIChild3>
    open(const QString& file, bool webDocument,
         TChildWindowRequest::Start start = TChildWindowRequest::Start::File)
    {
        auto window = std::make_unique<TMDIChild3>(
            mHost, TChildWindowRequest{.file = file, .webDocument = webDocument, .start = start});
        window->resize(640, 480);
        window->show();
        return window;
    }

    QString selectedText(const TMDIChild3& window) const
    {
        return window.richEdit()->textCursor().selectedText();
    }
    int selectionStart(const TMDIChild3& window) const
    {
        return window.richEdit()->textCursor().selectionStart();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        QVERIFY(mServer.start());
        mHost.g.ProgramTitle = QStringLiteral("Vantorell Virar Izezar 4.1");
        mHost.g.StartWebAddress = mServer.url(QStringLiteral("/home.html"));
        mHost.g.WebSearchAddress = mServer.url(QStringLiteral("/search.html"));
        const auto page = [](const char* title) {
            return LoopbackHttpServer::Page{"text/html", QByteArray("<html><head><title>") + title +
                                                             "</title></head><body>" + title +
                                                             "</body></html>"};
        };
        mServer.pages.insert(QStringLiteral("/home.html"), page("Home Page"));
        mServer.pages.insert(QStringLiteral("/search.html"), page("Search Page"));
        mServer.pages.insert(QStringLiteral("/news.htm"), page("Remote News"));
    }

    void init()
    {
        mHost.g.ShowDocumentSource = false;
        mHost.g.ShowStartUpTips = false;
        mHost.g.FetchWindowOpen = false;
        mHost.g.TextToFind.clear();
        mHost.tipTopics.clear();
        mHost.fetchedAddressesRemembered = 0;
        mHost.onDialog = nullptr;
    }

    void textFileShowsInTheRichEdit()
    {
        const QString file = write(QStringLiteral("notes.txt"), "first line\nsecond line\n");
        mHost.g.ShowStartUpTips = true;
        const auto window = open(file, false);
        QVERIFY(window->richEdit()->isVisible());
        QVERIFY(!window->browser());
        QCOMPARE(window->richEdit()->geometry(), window->rect());
        QCOMPARE(window->richEdit()->toPlainText(), QStringLiteral("first line\nsecond line\n"));
        QCOMPARE(mHost.g.TipTopic, quint16(84));
        QCOMPARE(mHost.tipTopics, QList<int>{84});
        QCOMPARE(window->documentPath(), file);
        QCOMPARE(window->fileSize(), qint64(23));

        window->activated();
        QCOMPARE(mHost.mainCaption, QStringLiteral("Vantorell Virar Izezar 4.1 - ") + file);
        QCOMPARE(mHost.panels.value(0), QStringLiteral("notes.txt"));
        QCOMPARE(mHost.panels.value(2), QStringLiteral("23 Bytes"));
        QCOMPARE(mHost.panels.value(3), QString());
        QCOMPARE(mHost.widths, (QList<int>{200, 0, 100}));
        QCOMPARE(mHost.lastViewed, file);

        // Not a web document: the toggle does nothing.
        window->ToggleDocumentSource();
        QCOMPARE(window->richEdit()->geometry(), window->rect());
    }

    void fifoNamedLikeATextShowsNothingAtOnce()
    {
        QTemporaryDir dir;
        const QString fifo = makeTestFifo(dir, QStringLiteral("pipe.txt"));
        const DeadlineGuard deadline(std::chrono::seconds(20));
        const auto window = open(fifo, false);
        QCOMPARE(window->fileSize(), qint64(0));
        QCOMPARE(window->richEdit()->toPlainText(), QString());
    }

    void activationBeforeTheFirstShowNamesTheFile()
    {
        // The MDI area activates a new window before it is shown for the first time.
        const QString file = write(QStringLiteral("early.txt"), "12345");
        mHost.lastViewed.clear();
        mHost.panels.clear();
        TMDIChild3 window(mHost, TChildWindowRequest{.file = file});
        window.activated();
        QCOMPARE(mHost.lastViewed, file);
        QCOMPARE(window.windowTitle(), file);
        QCOMPARE(mHost.panels.value(0), QStringLiteral("early.txt"));
        QCOMPARE(mHost.panels.value(2), QStringLiteral("5 Bytes"));
    }

    void richTextShowsFormattedInTheDisplayColours()
    {
        const QString file =
            write(QStringLiteral("letter.rtf"), R"({\rtf1\ansi{\b Dear} reader,\par thanks})");
        mHost.g.DisplayBackColor = 0x00FFFF; // yellow, as 0x00BBGGRR
        const auto window = open(file, false);
        QCOMPARE(window->richEdit()->toPlainText(), QStringLiteral("Dear reader,\nthanks"));
        QTextCursor cursor(window->richEdit()->document());
        cursor.setPosition(1);
        QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
        cursor.setPosition(7);
        QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
        QCOMPARE(window->richEdit()->palette().color(QPalette::Base), QColor(Qt::yellow));
        mHost.g.DisplayBackColor = 0;
    }

    void webDocumentShowsInTheBrowserAndTogglesToItsSource()
    {
        const QByteArray source = "<html><head><title>Local Page</title></head>"
                                  "<body><p>Hello from the page</p></body></html>";
        const QString file = write(QStringLiteral("page.htm"), source);
        const auto window = open(file, true);
        QVERIFY(window->browserShown());
        QVERIFY(!window->richEdit()->isVisible());
        QCOMPARE(mHost.g.TipTopic, quint16(73));
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Local Page"),
                                  kLoadTimeout);
        QVERIFY(pageText(window->browser()).contains(QLatin1String("Hello from the page")));
        // The rich edit holds the source, hidden.
        QCOMPARE(window->richEdit()->toPlainText(), QString::fromLatin1(source));

        window->ToggleDocumentSource();
        QVERIFY(!window->browserShown());
        QVERIFY(window->richEdit()->isVisible());
        QCOMPARE(window->richEdit()->geometry(), TMDIChild3::kSourceBox);
        window->ToggleDocumentSource();
        QVERIFY(window->browserShown());
        QVERIFY(!window->richEdit()->isVisible());
    }

    void showDocumentSourceShowsWebDocumentsAsText()
    {
        const QString file = write(QStringLiteral("source.htm"), "<b>bold</b>");
        mHost.g.ShowDocumentSource = true;
        const auto window = open(file, true);
        QVERIFY(window->richEdit()->isVisible());
        QCOMPARE(window->richEdit()->toPlainText(), QStringLiteral("<b>bold</b>"));
        QCOMPARE(mHost.g.TipTopic, quint16(84));
        window->ToggleDocumentSource();
        QVERIFY(window->richEdit()->isVisible());
        QCOMPARE(window->richEdit()->geometry(), window->rect());
    }

    void addressesGoToTheBrowserOnly()
    {
        mHost.g.FetchWindowOpen = true;
        const QString address = mServer.url(QStringLiteral("/news.htm"));
        const auto window = open(address, true);
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Remote News"),
                                  kLoadTimeout);
        QVERIFY(window->richEdit()->toPlainText().isEmpty());
        QCOMPARE(window->documentPath(), address);
        QCOMPARE(mHost.fetchedAddressesRemembered, 1);
    }

    void addressWithoutHttpEndsTheShowSteps()
    {
        // Classified as a web document for its ".com", but neither a file nor an http address.
        mHost.g.FetchWindowOpen = true;
        mHost.g.ShowStartUpTips = true;
        const QString address = QStringLiteral("www.nowhere.invalid.com");
        const auto window = open(address, true);
        // The window still names what it was opened for; the fetch window's list is left alone.
        QCOMPARE(window->documentPath(), address);
        QCOMPARE(mHost.fetchedAddressesRemembered, 0);
        QCOMPARE(mHost.tipTopics, QList<int>{73});
    }

    void asRootWithTheSandboxOnWebDocumentsShowAsText()
    {
        if (geteuid() != 0)
            QSKIP("only the system administrator's web views are refused");
        // The engine runs already in this process; the window must not make a web view.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const QString file = write(QStringLiteral("root.htm"), "<p>source</p>");
        const auto page = open(file, true);
        const auto address = open(mServer.url(QStringLiteral("/news.htm")), true);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

        QVERIFY(!page->browser() && !address->browser());
        QCOMPARE(page->richEdit()->toPlainText(), QStringLiteral("<p>source</p>"));
        QVERIFY(address->richEdit()->isVisible());
        QVERIFY(address->richEdit()->toPlainText().isEmpty());
        QCOMPARE(address->richEdit()->placeholderText(), webViewsUnavailableText());
        page->ToggleDocumentSource();
        QVERIFY(page->richEdit()->isVisible());
    }

    void homeAndSearchPages_data()
    {
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("title");
        QTest::newRow("home") << false << u"Home Page"_qs;
        QTest::newRow("search") << true << u"Search Page"_qs;
    }
    void homeAndSearchPages()
    {
        QFETCH(bool, search);
        QFETCH(QString, title);
        const auto window = open(mServer.url(QStringLiteral("/news.htm")), true,
                                 search ? TChildWindowRequest::Start::SearchPage
                                        : TChildWindowRequest::Start::HomePage);
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), title, kLoadTimeout);

        // The browser commands move between the pages.
        window->command(QStringLiteral("WebPageHome1"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), u"Home Page"_qs, kLoadTimeout);
        window->command(QStringLiteral("WebSearch1"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), u"Search Page"_qs, kLoadTimeout);
        window->command(QStringLiteral("WebPagePrevious1"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), u"Home Page"_qs, kLoadTimeout);
        window->command(QStringLiteral("WebPageNext1"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), u"Search Page"_qs, kLoadTimeout);
    }

    void findAndFindNext()
    {
        const QString file =
            write(QStringLiteral("find.txt"), "Apple pie, apple tart.\nNo more APPLES.");
        const auto window = open(file, false);
        mHost.g.TextToFind = QStringLiteral("apple");

        // Find next before any find starts at the top, and finds the word at the very start.
        window->FindNextText();
        QCOMPARE(selectionStart(*window), 0);
        QCOMPARE(selectedText(*window), QStringLiteral("Apple"));
        window->FindNextText();
        QCOMPARE(selectionStart(*window), 11);
        window->FindNextText();
        QCOMPARE(selectionStart(*window), 31);
        // After the last one nothing is found; the next search wraps to the top.
        window->FindNextText();
        QCOMPARE(selectedText(*window), QString());
        QCOMPARE(mHost.g.NextSearchStart, 0);
        window->FindNextText();
        QCOMPARE(selectionStart(*window), 0);

        // Find shows the dialog and searches from the top; the dialog's text is searched.
        window->FindNextText();
        mHost.onDialog = [this] {
            mHost.g.TextToFind = QStringLiteral("TART");
        };
        window->FindText();
        QCOMPARE(selectedText(*window), QStringLiteral("tart"));
        // A cancelled dialog leaves the empty text, which finds nothing.
        mHost.onDialog = [this] {
            mHost.g.TextToFind.clear();
        };
        window->FindText();
        QCOMPARE(selectedText(*window), QString());
        QCOMPARE(mHost.g.NextSearchStart, 0);
    }

    void documentWindowsShareTheSearchPosition()
    {
        const QString first = write(QStringLiteral("one.txt"), "x match y match");
        const QString second = write(QStringLiteral("two.txt"), "match match match match");
        const auto one = open(first, false);
        const auto two = open(second, false);
        mHost.g.TextToFind = QStringLiteral("match");
        one->FindNextText();
        one->FindNextText();
        QCOMPARE(selectionStart(*one), 10);
        // The other window continues from just after the first window's last find.
        two->FindNextText();
        QCOMPARE(selectionStart(*two), 12);
    }

    void findInBrowserModeDoesNothing()
    {
        const QString file = write(QStringLiteral("find.htm"), "<p>needle</p>");
        const auto window = open(file, true);
        mHost.g.NextSearchStart = 7;
        mHost.g.TextToFind = QStringLiteral("needle");
        window->FindNextText();
        QCOMPARE(mHost.g.NextSearchStart, 7);
        QCOMPARE(selectedText(*window), QString());
    }

    void binaryWordProcessorFilesShowTheirReadableText()
    {
        QByteArray bytes("\xd0\xcf\x11\xe0\x00\x01\x02", 7);
        bytes += "Dear reader, <b>not markup</b>";
        bytes += QByteArray("\x00\x00\x05", 3);
        bytes += QByteArray("S\0e\0e\0 \0y\0o\0u\0", 14);
        const QString file = write(QStringLiteral("letter.doc"), bytes);
        const auto window = open(file, true);
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("letter.doc"),
                                  kLoadTimeout);
        const QString text = pageText(window->browser());
        QVERIFY2(text.contains(QLatin1String("Dear reader, <b>not markup</b>")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("See you")), qPrintable(text));
    }

    void pdfShowsInTheBrowser()
    {
        const QString file = mDir.filePath(QStringLiteral("paper.pdf"));
        {
            QPdfWriter writer(file);
            writer.setTitle(QStringLiteral("Generated Paper"));
            QPainter painter(&writer);
            painter.drawText(100, 100, QStringLiteral("A generated PDF"));
        }
        const auto window = open(file, true);
        QSignalSpy finished(window->browser(), &QWebEngineView::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kLoadTimeout);
        QCOMPARE(finished.first().first().toBool(), true);
        // The engine's PDF viewer shows the document, not its bytes.
        QVERIFY(!pageText(window->browser()).contains(QLatin1String("%PDF")));
    }

    void localPagesCannotReachFilesOrAddressesNorOpenWindows()
    {
        const QString secret = write(QStringLiteral("secret.txt"), "secret");
        QTemporaryDir elsewhere;
        QFile framed(elsewhere.filePath(QStringLiteral("framed.txt")));
        QVERIFY(framed.open(QIODevice::WriteOnly) && framed.write("framed") == 6);
        framed.close();
        mServer.pages.insert(QStringLiteral("/data.txt"), {"text/plain", "remote"});
        const QByteArray script =
            "<html><head><title>probing</title></head><body><script>"
            "let results = [];"
            "function report(name, outcome) { results.push(name + ':' + outcome);"
            "  if (results.length == 4) document.title = results.sort().join(' '); }"
            "const w = window.open('" +
            mServer.url(u"/popup.html"_qs).toLatin1() +
            "');"
            "report('window', w ? 'opened' : 'blocked');"
            "fetch('" +
            QUrl::fromLocalFile(secret).toEncoded() +
            "').then(r => r.text())"
            "  .then(t => report('file', 'read ' + t), () => report('file', 'blocked'));"
            "fetch('" +
            mServer.url(u"/data.txt"_qs).toLatin1() +
            "').then(r => r.text())"
            "  .then(t => report('remote', 'read ' + t), () => report('remote', 'blocked'));"
            "const f = document.createElement('iframe');"
            "f.onload = () => { try { report('frame', 'read ' + f.contentDocument.body.innerText); "
            "}"
            "  catch (e) { report('frame', 'blocked'); } };"
            "f.src = '" +
            QUrl::fromLocalFile(framed.fileName()).toEncoded() +
            "';"
            "document.body.appendChild(f);"
            "</script></body></html>";
        const QString file = write(QStringLiteral("probe.htm"), script);
        const auto window = open(file, true);
        QTRY_COMPARE_WITH_TIMEOUT(window->browser()->title(),
                                  u"file:blocked frame:blocked remote:blocked window:blocked"_qs,
                                  kLoadTimeout);
        QVERIFY(!mServer.requested.contains(u"/popup.html"_qs));
        QVERIFY(!mServer.requested.contains(u"/data.txt"_qs));
    }

    void localPagesLoadNothingFromOtherFolders()
    {
        // A script and a picture from another folder: neither loads, while the picture beside
        // the page does.
        QTemporaryDir elsewhere;
        QFile script(elsewhere.filePath(QStringLiteral("x.js")));
        QVERIFY(script.open(QIODevice::WriteOnly) && script.write("window.scriptRan = true;") > 0);
        script.close();
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(elsewhere.filePath(QStringLiteral("far.png"))));
        QVERIFY(picture.save(mDir.filePath(QStringLiteral("near.png"))));
        const QByteArray page =
            "<html><head><title>probing</title><script src='" +
            QUrl::fromLocalFile(script.fileName()).toEncoded() +
            "'></script></head><body><script>"
            "let results = [];"
            "function report(name, outcome) { results.push(name + ':' + outcome);"
            "  if (results.length == 2) document.title = results.sort().join(' ') +"
            "    ' script:' + (window.scriptRan ? 'ran' : 'blocked'); }"
            "for (const [name, src] of [['far', '" +
            QUrl::fromLocalFile(elsewhere.filePath(QStringLiteral("far.png"))).toEncoded() +
            "'], ['near', 'near.png']]) {"
            "  const i = new Image(); i.onload = () => report(name, 'loaded');"
            "  i.onerror = () => report(name, 'blocked'); i.src = src; }"
            "</script></body></html>";
        const auto window = open(write(QStringLiteral("resources.htm"), page), true);
        QTRY_COMPARE_WITH_TIMEOUT(window->browser()->title(),
                                  u"far:blocked near:loaded script:blocked"_qs, kLoadTimeout);
    }

    void localResourceRule_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("allowed");
        const QString page = u"file:///home/u/site/index.htm"_qs;
        QTest::newRow("picture beside") << page << u"file:///home/u/site/a.jpg"_qs
                                        << int(QWebEngineUrlRequestInfo::ResourceTypeImage) << true;
        QTest::newRow("picture elsewhere")
            << page << u"file:///home/u/photos/a.jpg"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeImage) << false;
        QTest::newRow("style sheet below")
            << page << u"file:///home/u/site/css/a.css"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeStylesheet) << true;
        QTest::newRow("script elsewhere")
            << page << u"file:///etc/x.js"_qs << int(QWebEngineUrlRequestInfo::ResourceTypeScript)
            << false;
        QTest::newRow("picture for a web page")
            << u"https://example.org/"_qs << u"file:///home/u/site/a.jpg"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeImage) << false;
        QTest::newRow("script read") << page << u"file:///home/u/site/data.txt"_qs
                                     << int(QWebEngineUrlRequestInfo::ResourceTypeXhr) << false;
        QTest::newRow("frame beside")
            << page << u"file:///home/u/site/part.htm"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeSubFrame) << true;
        QTest::newRow("frame below") << page << u"file:///home/u/site/sub/part.htm"_qs
                                     << int(QWebEngineUrlRequestInfo::ResourceTypeSubFrame) << true;
        QTest::newRow("frame outside")
            << page << u"file:///home/u/.ssh/id_rsa"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeSubFrame) << false;
        QTest::newRow("frame climbing out")
            << page << u"file:///home/u/site/../secret.txt"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeSubFrame) << false;
        QTest::newRow("folder of similar name")
            << page << u"file:///home/u/site2/x.htm"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeSubFrame) << false;
        QTest::newRow("frame from a web page")
            << u"https://example.org/"_qs << u"file:///home/u/site/part.htm"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeSubFrame) << false;
        QTest::newRow("the page itself")
            << page << page << int(QWebEngineUrlRequestInfo::ResourceTypeMainFrame) << true;
    }
    void localResourceRule()
    {
        QFETCH(QString, page);
        QFETCH(QString, file);
        QFETCH(int, type);
        QFETCH(bool, allowed);
        QCOMPARE(
            SafeWebPage::isAllowedLocalResource(
                QUrl(page), QUrl(file), static_cast<QWebEngineUrlRequestInfo::ResourceType>(type)),
            allowed);
    }

    void localPagesShowThePicturesBesideThem()
    {
        QImage picture(7, 5, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(mDir.filePath(QStringLiteral("beside.png"))));
        const QString file =
            write(QStringLiteral("album.htm"),
                  "<html><head><title>loading</title></head><body><img src=\"beside.png\" "
                  "onload=\"document.title = 'width ' + this.naturalWidth\" "
                  "onerror=\"document.title = 'failed'\"></body></html>");
        const auto window = open(file, true);
        QTRY_COMPARE_WITH_TIMEOUT(window->browser()->title(), u"width 7"_qs, kLoadTimeout);
    }

    void navigationGoesOnlyToWebAndLocalPages_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("allowed");
        const int link = QWebEnginePage::NavigationTypeLinkClicked;
        const int typed = QWebEnginePage::NavigationTypeTyped;
        QTest::newRow("https link") << QUrl(u"https://example.org/"_qs) << link << true;
        QTest::newRow("http link") << QUrl(u"HTTP://example.org/"_qs) << link << true;
        QTest::newRow("file link") << QUrl(u"file:///tmp/a.htm"_qs) << link << true;
        QTest::newRow("ftp link") << QUrl(u"ftp://example.org/"_qs) << link << false;
        QTest::newRow("javascript link") << QUrl(u"javascript:alert(1)"_qs) << link << false;
        QTest::newRow("data link") << QUrl(u"data:text/html,x"_qs) << link << false;
        QTest::newRow("data set by the program") << QUrl(u"data:text/html,x"_qs) << typed << true;
        QTest::newRow("custom scheme") << QUrl(u"mailto:a@b.c"_qs) << link << false;
    }
    void navigationGoesOnlyToWebAndLocalPages()
    {
        QFETCH(QUrl, url);
        QFETCH(int, type);
        QFETCH(bool, allowed);
        QCOMPARE(SafeWebPage::isAllowedNavigation(
                     url, static_cast<QWebEnginePage::NavigationType>(type)),
                 allowed);
    }
};

VVI_WEB_ENGINE_TEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
