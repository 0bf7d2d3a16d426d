// The text and document window under a real X server: its two views, the toggle, finding text,
// and the web view's safety against a page served on the loopback address.
#include "common/FinishesWithin.h"
#include "common/LoopbackHttpServer.h"
#include "common/TestChildWindowHost.h"
#include "common/TestFiles.h"
#include "common/WebEngineTestMain.h"
#include "documents/DocumentPool.h"
#include "documents/DocumentText.h"
#include "documents/SafeWebPage.h"
#include "documents/TMDIChild3.h"
#include "documents/WebViewSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QThreadPool>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>
#include <unistd.h>

namespace
{

// Milliseconds allowed for each wait: reading, page loads, and answers from the browser.
constexpr int kLoadTimeout = 30000;

// The text a page shows, read from the browser; empty when it does not answer.
QString pageText(QWebEngineView* view)
{
    // Shared with the callback, which can still run after a timeout has made this function return.
    // The optional stays empty until the callback runs.
    auto text = std::make_shared<std::optional<QString>>();
    view->page()->toPlainText([text](const QString& result) { *text = result; });
    // qWaitFor turns the event loop so the asynchronous toPlainText answer can arrive.
    if (!QTest::qWaitFor([&] { return text->has_value(); }, kLoadTimeout))
        return QString();
    return text->value_or(QString());
}

} // namespace

// Windows are built against TestChildWindowHost. Its `g` settings are what the windows read, and
// its panels, captions, tip topics and counters record what they report. LoopbackHttpServer serves
// the web pages and records which paths were asked for.
class TestDocumentWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDir;
    // Shared by all tests; init() resets the fields that tests change.
    TestChildWindowHost mHost;
    // Started once in initTestCase. Its `pages` map decides what each path returns, and
    // `requested` lists the paths asked for.
    LoopbackHttpServer mServer;

    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeTestFile(mDir, name, bytes);
    }

    // A window for `file` as the open dispatcher makes it, shown, still reading the file.
    std::unique_ptr<TMDIChild3>
    openReading(const QString& file, bool webDocument,
                TChildWindowRequest::Start start = TChildWindowRequest::Start::File,
                qint64 limit = kShownTextLimit)
    {
        // The window keeps a reference to mHost, which outlives it as a member of the test object.
        auto window = std::make_unique<TMDIChild3>(
            mHost, TChildWindowRequest{.file = file, .webDocument = webDocument, .start = start});
        // Set right after construction, before the window is shown.
        window->setShownTextLimit(limit);
        window->resize(640, 480);
        window->show();
        return window;
    }

    // A shown window for `file` that has read it.
    std::unique_ptr<TMDIChild3>
    open(const QString& file, bool webDocument,
         TChildWindowRequest::Start start = TChildWindowRequest::Start::File,
         qint64 limit = kShownTextLimit)
    {
        // On a timeout this only warns and returns the window, so the checks that follow fail with
        // their own message.
        auto window = openReading(file, webDocument, start, limit);
        if (!QTest::qWaitFor([&window] { return !window->isReading(); }, kLoadTimeout))
            qWarning("the document window is still reading %s", qPrintable(file));
        return window;
    }

    // A text file of about `megabytes` MB: numbered lines with letters outside ASCII.
    QString writeLargeText(const QString& name, int megabytes)
    {
        // Room for the target size plus one line, since the loop can overshoot by part of a line.
        QByteArray bytes;
        bytes.reserve(qsizetype(megabytes) * 1024 * 1024 + 100);
        // Stops once the size reaches the target. The line number makes every line differ.
        for (int line = 0; bytes.size() < qsizetype(megabytes) * 1024 * 1024; ++line)
            bytes += QByteArray::number(line) + " naïve café in Zürich, a picture album\n";
        return write(name, bytes);
    }

    // Reads the selection from the rich edit's cursor; the tests select single words only.
    QString selectedText(const TMDIChild3& window) const
    {
        return window.richEdit()->textCursor().selectedText();
    }
    int selectionStart(const TMDIChild3& window) const
    {
        return window.richEdit()->textCursor().selectionStart();
    }

private slots:
    // Runs once for the whole test class. The home and search addresses point at the loopback
    // server, so the browser commands reach known pages.
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        QVERIFY(mServer.start());
        // The caption prefix that textFileShowsInTheRichEdit expects in the main caption.
        mHost.g.ProgramTitle = QStringLiteral("Vantorell Virar Izezar 4.1");
        mHost.g.StartWebAddress = mServer.url(QStringLiteral("/home.html"));
        mHost.g.WebSearchAddress = mServer.url(QStringLiteral("/search.html"));
        // Each page uses its name as both title and body, so windowTitle shows which page loaded.
        const auto page = [](const char* title) {
            return LoopbackHttpServer::Page{"text/html", QByteArray("<html><head><title>") + title +
                                                             "</title></head><body>" + title +
                                                             "</body></html>"};
        };
        mServer.pages.insert(QStringLiteral("/home.html"), page("Home Page"));
        mServer.pages.insert(QStringLiteral("/search.html"), page("Search Page"));
        mServer.pages.insert(QStringLiteral("/news.htm"), page("Remote News"));
    }

    // Runs before every test, resetting the host fields that tests set, so no test sees another's
    // settings.
    void init()
    {
        mHost.g.ShowDocumentSource = false;
        mHost.g.ShowStartUpTips = false;
        mHost.g.FetchWindowOpen = false;
        mHost.g.TextToFind.clear();
        mHost.g.BoldText = false;
        mHost.tipTopics.clear();
        mHost.fetchedAddressesRemembered = 0;
        mHost.onDialog = nullptr;
    }

    // Shows a plain text file in the rich edit and checks what activation reports to the host.
    void textFileShowsInTheRichEdit()
    {
        const QString file = write(QStringLiteral("notes.txt"), "first line\nsecond line\n");
        // With start-up tips on, the window reports tip topic 84 for text.
        mHost.g.ShowStartUpTips = true;
        mHost.g.BoldText = true;
        const auto window = open(file, false);
        QVERIFY(window->richEdit()->font().bold());
        QVERIFY(window->richEdit()->document()->defaultFont().bold());
        QVERIFY(window->richEdit()->isVisible());
        QVERIFY(!window->browser());
        // The rich edit fills the whole window.
        QCOMPARE(window->richEdit()->geometry(), window->rect());
        QCOMPARE(window->richEdit()->toPlainText(), QStringLiteral("first line\nsecond line\n"));
        QCOMPARE(mHost.g.TipTopic, quint16(84));
        QCOMPARE(mHost.tipTopics, QList<int>{84});
        QCOMPARE(window->documentPath(), file);
        // "first line\n" is 11 bytes and "second line\n" 12: 23 in all.
        QCOMPARE(window->fileSize(), qint64(23));

        // Activation pushes the caption, panel texts, panel widths and last viewed file to the
        // host.
        window->activated();
        QCOMPARE(mHost.mainCaption, QStringLiteral("Vantorell Virar Izezar 4.1 - ") + file);
        QCOMPARE(mHost.panels.value(0), QStringLiteral("notes.txt"));
        QCOMPARE(mHost.panels.value(2), QStringLiteral("23 Bytes"));
        // Panel 3 holds the part note; it is empty because the whole file was shown.
        QCOMPARE(mHost.panels.value(3), QString());
        QCOMPARE(mHost.widths, (QList<int>{200, 0, 100}));
        QCOMPARE(mHost.lastViewed, file);

        // Not a web document: the toggle does nothing.
        window->ToggleDocumentSource();
        QCOMPARE(window->richEdit()->geometry(), window->rect());
    }

    // A named pipe with a text name. DeadlineGuard bounds the test to 20 seconds; the window ends
    // with no bytes and no text.
    void fifoNamedLikeATextShowsNothingAtOnce()
    {
        QTemporaryDir dir;
        const QString fifo = makeTestFifo(dir, QStringLiteral("pipe.txt"));
        const DeadlineGuard deadline(std::chrono::seconds(20));
        const auto window = open(fifo, false);
        QCOMPARE(window->fileSize(), qint64(0));
        QCOMPARE(window->richEdit()->toPlainText(), QString());
    }

    // A 16 MB file, read in the background while the window is already visible.
    void showsAtOnceAndReadsTheFileAway()
    {
        const QString file = writeLargeText(QStringLiteral("large.txt"), 16);
        const auto window = openReading(file, false);
        // The spy exists before the event loop turns, so the finishing signal cannot be missed.
        QSignalSpy finished(window.get(), &TMDIChild3::readingFinished);
        // Shown before the file is read: the reading goes on while the event loop turns, under
        // the busy cursor.
        QVERIFY(window->isVisible());
        QVERIFY(window->richEdit()->isVisible());
        // Nothing is shown until the reading ends.
        QVERIFY(window->richEdit()->document()->isEmpty());
        QVERIFY(window->isReading());
        QCOMPARE(window->cursor().shape(), Qt::BusyCursor);
        QCOMPARE(window->richEdit()->viewport()->cursor().shape(), Qt::BusyCursor);

        // Waits for the one readingFinished signal.
        QVERIFY(finished.wait(kLoadTimeout));
        QVERIFY(!window->isReading());
        QFile source(file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Compared with the UTF-8 decoding of the whole file.
        QCOMPARE(window->richEdit()->toPlainText(), QString::fromUtf8(source.readAll()));
        // Once reading ends, the cursors return to the arrow for the window and the I-beam for the
        // text.
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(window->richEdit()->viewport()->cursor().shape(), Qt::IBeamCursor);
        // No note: the whole file was shown.
        QCOMPARE(window->partNote(), QString());
        // The text reads as the rich edit shows text: no line wrapping.
        QCOMPARE(window->richEdit()->document()->defaultTextOption().wrapMode(),
                 QTextOption::NoWrap);
    }

    // Each row gives the file name, bytes, limit, whether it is a web document, the text shown and
    // the part note expected.
    void showsOnlyTheFirstPartOfALongFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("webDocument");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");
        // 31 characters; the five two-byte letters and the three-byte "€" make 38 bytes.
        const QByteArray line = "Grüße aus Zürich, naïve café €\n"; // 38 bytes, "€" from 34
        QByteArray lines;
        for (int i = 0; i < 300; ++i)
            lines += line;
        const QString text = QString::fromUtf8(lines);
        // The limit cuts the 108th line inside its "€": 107 lines show.
        QTest::newRow("text") << u"long.txt"_qs << lines << qint64(107 * 38 + 35) << false
                              << text.first(107 * 31) << u"Showing the first 4 KB of 11.1 KB"_qs;
        // 3800 bytes with a limit of 3800: all of it shows and there is no note.
        QTest::newRow("text as long as the limit")
            << u"exact.txt"_qs << lines.first(100 * 38) << qint64(100 * 38) << false
            << text.first(100 * 31) << QString();
        // 33 bytes of heading and first paragraph, then paragraphs of 22 bytes.
        QByteArray rich = "{\\rtf1\\ansi{\\b Dear} reader,\\par\n";
        // The expected text for the rich rows.
        QString richText = u"Dear reader,\n"_qs;
        for (int i = 0; i < 400; ++i) {
            rich += "Another paragraph\\par\n";
            // A paragraph is expected only if it ends within 4096 bytes: 33 + n × 22 ≤ 4096 holds
            // up to n = 184.
            if (33 + (i + 1) * 22 <= 4096)
                richText += u"Another paragraph\n"_qs;
        }
        // The closing brace brings the file to 33 + 400 × 22 + 1 = 8834 bytes, 8.6 KB.
        rich += "}";
        QTest::newRow("rich text, formatted") << u"long.rtf"_qs << rich << qint64(4096) << false
                                              << richText << u"Showing the first 4 KB of 8.6 KB"_qs;
        // The browser shows the whole page; only its source, kept for the toggle, is cut.
        const QByteArray page = "<html><body><pre>" + lines + "</pre></body></html>";
        // The source is cut after the last line end within the first 4096 bytes. Web documents
        // give no note.
        QTest::newRow("web page source")
            << u"long.htm"_qs << page << qint64(4096) << true
            << QString::fromUtf8(page.first(page.first(4096).lastIndexOf('\n') + 1)) << QString();
    }
    void showsOnlyTheFirstPartOfALongFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, limit);
        QFETCH(bool, webDocument);
        QFETCH(QString, text);
        QFETCH(QString, note);
        const QString file = write(name, bytes);
        const auto window = open(file, webDocument, TChildWindowRequest::Start::File, limit);
        QVERIFY(!window->isReading());
        QCOMPARE(window->richEdit()->toPlainText(), text);
        QCOMPARE(window->partNote(), note);
        // Only the rich row has a bold word to check, at position 1 inside "Dear".
        if (name.endsWith(QLatin1String(".rtf"))) {
            QTextCursor cursor(window->richEdit()->document());
            cursor.setPosition(1);
            QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
        }
        // Cleared so that what activated() writes now is what the checks see.
        mHost.panels.clear();
        window->activated();
        // The same note appears in panel 3 when the window is activated.
        QCOMPARE(mHost.panels.value(3), note);
        // The file's own size still shows beside it.
        QCOMPARE(mHost.panels.value(2), QStringLiteral("%1 Bytes").arg(bytes.size()));
    }

    // Two windows in a real MDI area: the note in panel 3 belongs to whichever window is active.
    void thePartNoteStaysWithItsWindow()
    {
        QMdiArea area;
        area.resize(800, 600);
        // Each activated subwindow calls activated() on its TMdiChild. `frame` is null when no
        // window is active.
        QObject::connect(&area, &QMdiArea::subWindowActivated, [](QMdiSubWindow* frame) {
            if (auto* child = frame ? dynamic_cast<TMdiChild*>(frame->widget()) : nullptr)
                child->activated();
        });
        area.show();
        // Waits until the area is exposed, so activation and showing take effect.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Created with new because the MDI area owns each subwindow and its widget.
        const auto addWindow = [this, &area](const QString& file) {
            auto* window = new TMDIChild3(mHost, TChildWindowRequest{.file = file});
            // 4096 bytes, so the 9000-byte file reads only in part.
            window->setShownTextLimit(4096);
            QMdiSubWindow* frame = area.addSubWindow(window);
            frame->show();
            area.setActiveSubWindow(frame);
            return window;
        };
        TMDIChild3* whole = addWindow(write(QStringLiteral("short.txt"), "short\n"));
        // The short file is fully read before the second window opens.
        QVERIFY(QTest::qWaitFor([whole] { return !whole->isReading(); }, kLoadTimeout));
        // 9000 bytes is 8.8 KB, more than the limit, so this window shows only its first part.
        TMDIChild3* part = addWindow(write(QStringLiteral("part.txt"), QByteArray(9000, 'x')));
        QCOMPARE(area.activeSubWindow()->widget(), part);
        QCOMPARE(mHost.panels.value(0), QStringLiteral("part.txt"));
        // The note shows as soon as the active window has read its file.
        QCOMPARE(mHost.panels.value(3), QString());
        // After its reading ends, the active window updates panel 3 without being activated again.
        QVERIFY(QTest::qWaitFor([part] { return !part->isReading(); }, kLoadTimeout));
        QCOMPARE(mHost.panels.value(3), u"Showing the first 4 KB of 8.8 KB"_qs);
        // Switching back and forth moves the note with the window: empty for the short file, the
        // note for the long one.
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(whole->parentWidget()));
        QCOMPARE(mHost.panels.value(3), QString());
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(part->parentWidget()));
        QCOMPARE(mHost.panels.value(3), u"Showing the first 4 KB of 8.8 KB"_qs);
    }

    // Destroys a window while it is still reading. Neither the window nor the host may receive
    // anything from that reading afterwards.
    void closingWhileReadingDropsTheText()
    {
        const QString file = writeLargeText(QStringLiteral("closed.txt"), 16);
        // With the fetch window open, any address reaching the host would raise
        // fetchedAddressesRemembered.
        mHost.g.FetchWindowOpen = true;
        mHost.panels.clear();
        auto window = openReading(file, false);
        QSignalSpy finished(window.get(), &TMDIChild3::readingFinished);
        QVERIFY(window->isReading());
        // Destroys the window mid-read.
        window.reset();
        // The reading ends by itself; nothing of it reaches the closed window or its host.
        QVERIFY(documentPool().waitForDone(kLoadTimeout));
        // Delivers every queued event, including deferred deletes, so any result still on its way
        // arrives before the checks.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(mHost.fetchedAddressesRemembered, 0);
        QVERIFY(mHost.panels.isEmpty());
    }

    // Activated while never shown, the window still names its file in the title, the panels and
    // lastViewed.
    void activationBeforeTheFirstShowNamesTheFile()
    {
        // The MDI area activates a new window before it is shown for the first time.
        const QString file = write(QStringLiteral("early.txt"), "12345");
        mHost.lastViewed.clear();
        mHost.panels.clear();
        // Kept on the stack and never shown.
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
        // The rich edit's Base colour must take this display colour.
        mHost.g.DisplayBackColor = 0x00FFFF; // yellow, as 0x00BBGGRR
        const auto window = open(file, false);
        QCOMPARE(window->richEdit()->toPlainText(), QStringLiteral("Dear reader,\nthanks"));
        QTextCursor cursor(window->richEdit()->document());
        cursor.setPosition(1);
        QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
        // Position 7 lies inside "reader", which is not bold.
        cursor.setPosition(7);
        QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
        QCOMPARE(window->richEdit()->palette().color(QPalette::Base), QColor(Qt::yellow));
        // init() does not reset this colour, so it is restored here.
        mHost.g.DisplayBackColor = 0;
    }

    // Opens an HTML file in the browser, then toggles between the page and its source.
    void webDocumentShowsInTheBrowserAndTogglesToItsSource()
    {
        const QByteArray source = "<html><head><title>Local Page</title></head>"
                                  "<body><p>Hello from the page</p></body></html>";
        const QString file = write(QStringLiteral("page.htm"), source);
        const auto window = open(file, true);
        QVERIFY(window->browserShown());
        QVERIFY(!window->richEdit()->isVisible());
        // Tip topic 73 for a document in the browser, against 84 for text.
        QCOMPARE(mHost.g.TipTopic, quint16(73));
        // The title comes from the page's own <title> once it has loaded.
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Local Page"),
                                  kLoadTimeout);
        QVERIFY(pageText(window->browser()).contains(QLatin1String("Hello from the page")));
        // The rich edit holds the source, hidden.
        QCOMPARE(window->richEdit()->toPlainText(), QString::fromLatin1(source));

        // Showing the source puts the rich edit in the fixed kSourceBox rather than the whole
        // window.
        window->ToggleDocumentSource();
        QVERIFY(!window->browserShown());
        QVERIFY(window->richEdit()->isVisible());
        QCOMPARE(window->richEdit()->geometry(), TMDIChild3::kSourceBox);
        window->ToggleDocumentSource();
        QVERIFY(window->browserShown());
        QVERIFY(!window->richEdit()->isVisible());
    }

    // With ShowDocumentSource on, a web document opens as text, with the text tip. The toggle
    // leaves the rich edit full size.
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

    // An address loads only in the browser: the rich edit stays empty. With the fetch window open,
    // the address is remembered once.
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

    // The window keeps its path and tip topic 73, but nothing is fetched or remembered.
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

    // As root with the sandbox on, no window makes a web view. A file shows its source; an address
    // shows empty text with the placeholder.
    void asRootWithTheSandboxOnWebDocumentsShowAsText()
    {
        if (geteuid() != 0)
            QSKIP("only the system administrator's web views are refused");
        // The engine runs already in this process; the window must not make a web view.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        // Both windows are created while the variable is unset.
        const QString file = write(QStringLiteral("root.htm"), "<p>source</p>");
        const auto page = open(file, true);
        const auto address = open(mServer.url(QStringLiteral("/news.htm")), true);
        // Restored, so later tests get web views again.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

        // Neither window has a browser.
        QVERIFY(!page->browser() && !address->browser());
        QCOMPARE(page->richEdit()->toPlainText(), QStringLiteral("<p>source</p>"));
        QVERIFY(address->richEdit()->isVisible());
        QVERIFY(address->richEdit()->toPlainText().isEmpty());
        // The address has no source to show, so the placeholder explains that web views are
        // unavailable.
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
        // Opened for the news address, but the start choice makes the home or search page load
        // instead.
        const auto window = open(mServer.url(QStringLiteral("/news.htm")), true,
                                 search ? TChildWindowRequest::Start::SearchPage
                                        : TChildWindowRequest::Start::HomePage);
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), title, kLoadTimeout);

        // The browser commands move between the pages.
        window->command(QStringLiteral("WebPageHome1"))->trigger();
        // The commands are looked up by name. Home and search add two history entries, so
        // "previous" returns home and "next" goes to search again.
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
        // "Apple" is at 0, "apple" at 11, and "APPLES" at 31, after the 23-character first line
        // and "No more ".
        const QString file =
            write(QStringLiteral("find.txt"), "Apple pie, apple tart.\nNo more APPLES.");
        const auto window = open(file, false);
        // Set after opening; the window reads the search text from the shared host settings.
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
        // A fourth find after the last match selects nothing and sets the shared start back to 0.
        QCOMPARE(selectedText(*window), QString());
        QCOMPARE(mHost.g.NextSearchStart, 0);
        // So the next find wraps to the match at the top.
        window->FindNextText();
        QCOMPARE(selectionStart(*window), 0);

        // Find shows the dialog and searches from the top; the dialog's text is searched.
        window->FindNextText();
        // Runs where the dialog would, setting the text as a user would type it.
        mHost.onDialog = [this] {
            mHost.g.TextToFind = QStringLiteral("TART");
        };
        window->FindText();
        // Letter case is ignored: "TART" finds "tart".
        QCOMPARE(selectedText(*window), QStringLiteral("tart"));
        // A cancelled dialog leaves the empty text, which finds nothing.
        mHost.onDialog = [this] {
            mHost.g.TextToFind.clear();
        };
        window->FindText();
        QCOMPARE(selectedText(*window), QString());
        QCOMPARE(mHost.g.NextSearchStart, 0);
    }

    // The next search start lives in the shared host settings, so one window's finds move where
    // another continues.
    void documentWindowsShareTheSearchPosition()
    {
        const QString first = write(QStringLiteral("one.txt"), "x match y match");
        const QString second = write(QStringLiteral("two.txt"), "match match match match");
        const auto one = open(first, false);
        const auto two = open(second, false);
        mHost.g.TextToFind = QStringLiteral("match");
        one->FindNextText();
        one->FindNextText();
        // "match" is at 2 and 10; the second find selects 10.
        QCOMPARE(selectionStart(*one), 10);
        // The other window continues from just after the first window's last find.
        two->FindNextText();
        // The find at 10 leaves the shared start at 11, so the second window's first match at or
        // after it is the one at 12, not at 0.
        QCOMPARE(selectionStart(*two), 12);
    }

    // In the browser view a find touches neither the shared start nor the selection.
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

    // A binary file with the .doc extension: binary bytes, a single-byte run with markup-like
    // text, more binary, then a UTF-16 run. The browser shows the readable text page, so the tags
    // show as text.
    void binaryWordProcessorFilesShowTheirReadableText()
    {
        QByteArray bytes("\xd0\xcf\x11\xe0\x00\x01\x02", 7);
        bytes += "Dear reader, <b>not markup</b>";
        bytes += QByteArray("\x00\x00\x05", 3);
        bytes += QByteArray("S\0e\0e\0 \0y\0o\0u\0", 14);
        const QString file = write(QStringLiteral("letter.doc"), bytes);
        const auto window = open(file, true);
        // The readable text page is titled with the file name.
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("letter.doc"),
                                  kLoadTimeout);
        const QString text = pageText(window->browser());
        QVERIFY2(text.contains(QLatin1String("Dear reader, <b>not markup</b>")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("See you")), qPrintable(text));
    }

    // The scope ends the painter and the writer, so the PDF file is complete before it is opened.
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
        // The spy records loadFinished; the check then requires its first report to carry true.
        QSignalSpy finished(window->browser(), &QWebEngineView::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kLoadTimeout);
        QCOMPARE(finished.first().first().toBool(), true);
        // The engine's PDF viewer shows the document, not its bytes.
        QVERIFY(!pageText(window->browser()).contains(QLatin1String("%PDF")));
    }

    // A local page runs four probes: opening a window, fetching a local file, fetching from the
    // loopback server, and framing a file from another folder. Each reports once; after all four,
    // the sorted results become the title, so their order does not matter.
    void localPagesCannotReachFilesOrAddressesNorOpenWindows()
    {
        const QString secret = write(QStringLiteral("secret.txt"), "secret");
        QTemporaryDir elsewhere;
        QFile framed(elsewhere.filePath(QStringLiteral("framed.txt")));
        QVERIFY(framed.open(QIODevice::WriteOnly) && framed.write("framed") == 6);
        framed.close();
        // The server has this page, so a blocked fetch is due to the page rules, not a missing
        // path.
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
        // Every probe must report blocked.
        QTRY_COMPARE_WITH_TIMEOUT(window->browser()->title(),
                                  u"file:blocked frame:blocked remote:blocked window:blocked"_qs,
                                  kLoadTimeout);
        // The server never saw either request, so both were stopped before they left the browser.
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
        // The script in the head comes from another folder. The two pictures report once each; the
        // title then adds whether that script ran.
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

    // Each row gives the page, the file it asks for, the kind of request, and whether it is
    // allowed. Local files are allowed only from a local page, from its folder or below, and only
    // for the kinds shown as allowed.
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
        // A script's own request is refused even for a file beside the page.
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
        // The path starts with the page's folder but climbs out with "..", and is refused.
        QTest::newRow("frame climbing out")
            << page << u"file:///home/u/site/../secret.txt"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeSubFrame) << false;
        // "site2" only shares a prefix with "site"; it is not below it.
        QTest::newRow("folder of similar name")
            << page << u"file:///home/u/site2/x.htm"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeSubFrame) << false;
        QTest::newRow("frame from a web page")
            << u"https://example.org/"_qs << u"file:///home/u/site/part.htm"_qs
            << int(QWebEngineUrlRequestInfo::ResourceTypeSubFrame) << false;
        // Loading the page itself as the main frame is allowed.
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

    // The title reports the picture's natural width, 7, so a load is told apart from a failure.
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

    // Links may go to http, https and file addresses; the scheme's letter case does not matter. A
    // data address is allowed only when navigated to as typed.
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
        // The same data address as the refused link, allowed when typed.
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
