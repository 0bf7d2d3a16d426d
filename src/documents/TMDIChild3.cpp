/*
 * Implements a document window holding a read-only text view and, made on first need, a web view
 * on a SafeWebPage. The first show runs FormShow. chooseView decides which view fills the window,
 * and loadSource reads any name that is not an address on the document pool's threads. The read
 * document moves to the window's thread and becomes the text view's document, with a note when
 * only part of the file was read. Menus send edit, browser, find and help commands to the views.
 * The host's shared globals carry the search text, the next search position, the tip topic and the
 * source-view choice.
 */
#include "documents/TMDIChild3.h"

#include "base/ChildMenuItems.h"
#include "base/FileSizeOf.h"
#include "base/RegularFile.h"
#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "browse/FileNames.h"
#include "components/TColorRule.h"
#include "documents/DocumentPool.h"
#include "documents/DocumentSearch.h"
#include "documents/DocumentText.h"
#include "documents/SafeWebPage.h"
#include "documents/WebViewSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPromise>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QUrl>
#include <QWebEngineView>
#include <QtConcurrent>

#include <array>
#include <cmath>

namespace
{

// Tips window topics of the two views.
constexpr std::uint16_t kTextTipTopic = 84;
constexpr std::uint16_t kWebTipTopic = 73;

// The hour-glass over a window while a search runs.
class WaitCursor
{
public:
    // Override cursors stack in QApplication. The destructor pops this one, so every way out of
    // the scope undoes it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A path or an address as the browser takes it.
QUrl browserUrl(const QString& pathOrAddress)
{
    return QUrl::fromUserInput(pathOrAddress, QString(), QUrl::AssumeLocalFile);
}

// Frees a document on the thread it belongs to, from whichever thread lets go of it: a document
// read for a window that closed meanwhile is let go of by the reading thread.
struct DeleteOnItsThread {
    void operator()(QTextDocument* document) const
    {
        if (document->thread() == QThread::currentThread())
            delete document;
        else
            document->deleteLater();
    }
};

// A file as read for a window: its document, moved to the window's thread; none when the file
// could not be read.
struct TReadText {
    std::unique_ptr<QTextDocument, DeleteOnItsThread> document;
    bool partial = false;
    qint64 fileSize = 0;
};

// A size as the part note gives it, in the largest unit it fills, with a decimal when that is
// not a whole number: "64 MB", "1.5 GB".
QString sizeText(qint64 bytes)
{
    // 1610612736 bytes divides three times to 1.5 and gives "1.5 GB". 512 stays in bytes and is
    // always whole.
    static const std::array<const char*, 5> units = {"bytes", "KB", "MB", "GB", "TB"};
    double size = double(bytes);
    std::size_t unit = 0;
    // The loop stops at TB, so larger sizes are given as many terabytes.
    while (size >= 1024 && unit + 1 < units.size()) {
        size /= 1024;
        ++unit;
    }
    // 1.96 GB is within 0.05 of 2, so it prints with no decimal as "2 GB".
    const bool whole = unit == 0 || std::abs(size - std::round(size)) < 0.05;
    // The default QLocale chooses the decimal separator.
    return QLocale().toString(size, 'f', whole ? 0 : 1) + QLatin1Char(' ') +
           QLatin1String(units[unit]);
}

} // namespace

// The file size is taken once, here. The status bar shows it only when it is above 0.
TMDIChild3::TMDIChild3(TChildWindowHost& host, TChildWindowRequest request, QWidget* parent)
    : QWidget(parent), mHost(host), mRequest(std::move(request)), mDocumentPath(mRequest.file),
      mFileSize(FileSizeOf(mRequest.file)), mShownTextLimit(kShownTextLimit)
{
    setObjectName(QStringLiteral("MDIChild3"));
    setWindowTitle(mDocumentPath);
    mRichEdit1 = new QTextEdit(this);
    mRichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    mRichEdit1->setReadOnly(true);
    mRichEdit1->setUndoRedoEnabled(false);
    mRichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    mRichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mRichEdit1->setFrameShape(QFrame::Box);
    mRichEdit1->setLineWidth(1);
    mRichEdit1->setGeometry(kSourceBox);
    // Hidden until chooseView decides which view fills the window.
    mRichEdit1->hide();
    buildMenus();
}

// The reading task holds copies of the path, the limit and the thread, not the window, so it may
// finish after the window is gone.
TMDIChild3::~TMDIChild3()
{
    // The reading stops at its next chunk; what it has read is dropped.
    if (mReading)
        mReading->cancel();
}

void TMDIChild3::buildMenus()
{
    auto* edit = new QMenu(tr("&Edit"), this);
    auto* view = new QMenu(tr("&View"), this);
    auto* help = new QMenu(tr("&Help"), this);
    mMenus = {edit, view, help};

    addMenuItem(edit, "Cut1", tr("Cut"), QStringLiteral("Ctrl+X"),
                [this] { editCommand(&QTextEdit::cut); });
    // The edit items act only while the text view has focus (see editCommand).
    addMenuItem(edit, "Copy1", tr("Copy"), QStringLiteral("Ctrl+C"),
                [this] { editCommand(&QTextEdit::copy); });
    addMenuItem(edit, "Paste1", tr("Paste"), QStringLiteral("Ctrl+V"),
                [this] { editCommand(&QTextEdit::paste); });

    addMenuItem(view, "ToggleDocumentSource1", tr("Toggle between Document and Source"), {},
                [this] { ToggleDocumentSource(); });
    // The browser items do nothing while no web view has been made.
    addMenuItem(view, "WebPagePrevious1", tr("Web Page Previous"), QStringLiteral("Ctrl+Alt+B"),
                [this] { runBrowserCommand([](QWebEngineView& browser) { browser.back(); }); });
    addMenuItem(view, "WebPageNext1", tr("Web Page Next"), QStringLiteral("Ctrl+Alt+N"),
                [this] { runBrowserCommand([](QWebEngineView& browser) { browser.forward(); }); });
    addMenuItem(view, "WebPageHome1", tr("Web Page Home"), QStringLiteral("Ctrl+H"), [this] {
        runBrowserCommand([this](QWebEngineView& browser) {
            browser.load(browserUrl(mHost.globals().StartWebAddress));
        });
    });
    addMenuItem(view, "WebSearch1", tr("Web Search"), QStringLiteral("Ctrl+Alt+S"), [this] {
        runBrowserCommand([this](QWebEngineView& browser) {
            browser.load(browserUrl(mHost.globals().WebSearchAddress));
        });
    });
    addMenuItem(view, "FindText1", tr("Find Text"), QStringLiteral("Shift+F3"),
                [this] { FindText(); });
    addMenuItem(view, "FindNextTextOccurence1", tr("Find Next Text Occurence"),
                QStringLiteral("Shift+F4"), [this] { FindNextText(); });

    addMenuItem(help, "HelpTableofContents1", tr("Help Table of Contents"), QStringLiteral("F1"),
                helpPageCommand(mHost, QStringLiteral("Index.htm")));
    addMenuItem(help, "SearchforHelpTopic1", tr("Search for Help Topic"), {}, nullptr);
    addMenuItem(help, "HelpwithViewingDocumentsandText1",
                tr("Help with Viewing Documents and Text"), {},
                helpPageCommand(mHost, QStringLiteral("viewing text files.htm")));
    addTipsAndAboutItems(help, mHost, kTextTipTopic, QStringLiteral("Ctrl+Q"));
}

QAction* TMDIChild3::command(const QString& objectName) const
{
    // Finds a descendant QAction by object name, or nullptr when there is none.
    return findChild<QAction*>(objectName);
}

bool TMDIChild3::browserShown() const
{
    // isVisibleTo(this) gives the answer even while the window itself is hidden.
    return mWebBrowser1 && mWebBrowser1->isVisibleTo(this);
}

void TMDIChild3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shows repeat, for example after minimising. mShown lets the maximising and FormShow happen
    // on the first show only.
    if (mShown)
        return;
    mShown = true;
    if (mHost.globals().PictureWindowsMaximized) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
            frame && !frame->isMaximized())
            frame->showMaximized();
    }
    FormShow();
}

void TMDIChild3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the view set by fillWith follows the window's size.
    if (mFilling)
        mFilling->setGeometry(rect());
}

void TMDIChild3::fillWith(QWidget* view)
{
    mFilling = view;
    if (view)
        view->setGeometry(rect());
}

void TMDIChild3::FormShow()
{
    TGlobals& g = mHost.globals();
    // A Find Next in this window then starts at the beginning of its own text.
    g.NextSearchStart = 0;
    // A failing step ends the steps that follow; the tips window still shows, at once while the
    // file is read.
    if (chooseView())
        loadSource();
    if (g.ShowStartUpTips)
        mHost.showTips();
}

bool TMDIChild3::chooseView()
{
    TGlobals& g = mHost.globals();
    fillWith(nullptr);
    // A web document with web views available shows in the browser unless ShowDocumentSource asks
    // for source. Every other case shows in the text view.
    const bool webDocument = mRequest.webDocument;
    // Where web pages cannot be shown, a web document shows as its source, an address as a
    // note saying why.
    mOpenedAsWebDocument = webDocument && webViewsCanRun();
    if (webDocument && !mOpenedAsWebDocument)
        mRichEdit1->setPlaceholderText(webViewsUnavailableText());
    if (!mOpenedAsWebDocument || g.ShowDocumentSource) {
        fillWith(mRichEdit1);
        if (mWebBrowser1) {
            mWebBrowser1->hide();
            mWebBrowser1->resize(1, 1);
        }
        // While the view is empty it shows its placeholder note, if one was set. Read text
        // replaces it.
        mRichEdit1->clear();
        mRichEdit1->show();
        g.TipTopic = kTextTipTopic;
        return true;
    }
    g.TipTopic = kWebTipTopic;
    QWebEngineView* browser = ensureBrowser();
    fillWith(browser);
    browser->show();
    mRichEdit1->hide();
    // Only File opens the request's own path. The home and search starts open the addresses from
    // the shared settings.
    switch (mRequest.start) {
    case TChildWindowRequest::Start::HomePage:
        browser->load(browserUrl(g.StartWebAddress));
        break;
    case TChildWindowRequest::Start::SearchPage:
        browser->load(browserUrl(g.WebSearchAddress));
        break;
    case TChildWindowRequest::Start::File:
        navigateBrowser();
        break;
    }
    return true;
}

QWebEngineView* TMDIChild3::ensureBrowser()
{
    if (!mWebBrowser1) {
        mWebBrowser1 = new QWebEngineView(this);
        mWebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        // The page's parent is the view, so the page goes with the view.
        mWebBrowser1->setPage(new SafeWebPage(mWebBrowser1));
        connect(mWebBrowser1, &QWebEngineView::loadFinished, this,
                &TMDIChild3::onNavigationComplete);
        // Kept below the text view, which ToggleDocumentSource raises over it.
        mWebBrowser1->lower();
    }
    return mWebBrowser1;
}

void TMDIChild3::navigateBrowser()
{
    const QString& file = mDocumentPath;
    // A file that showsReadableTextOnly picks, and that exists as a file, shows as a generated
    // page. Addresses and other names load directly.
    if (showsReadableTextOnly(file) && QFileInfo(file).isFile())
        showReadableText();
    else
        mWebBrowser1->load(browserUrl(file));
}

void TMDIChild3::showReadableText()
{
    // The page goes through a file of its own: pages set as content are limited in size.
    const QString file = mDocumentPath;
    QFile source(file);
    QString text;
    // An unreadable file leaves the text empty, and an empty page shows.
    if (openRegularFileForReading(source))
        text = readableText(source.readAll());
    // The XXXXXX is replaced by unique characters. The file is removed when its QTemporaryFile
    // object is destroyed.
    auto page = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                 QStringLiteral("/vvi-document-XXXXXX.html"));
    if (!page->open() ||
        page->write(readableTextPage(QFileInfo(file).fileName(), text).toUtf8()) < 0 ||
        !page->flush()) {
        // The short note is small enough to set as content directly.
        mWebBrowser1->setHtml(
            readableTextPage(QFileInfo(file).fileName(), tr("Cannot show %1.").arg(file)));
        return;
    }
    // Keeping the file as a member keeps it on disk while the page shows it. A later page
    // replaces, and so removes, an earlier one.
    mReadablePage = std::move(page);
    mWebBrowser1->load(QUrl::fromLocalFile(mReadablePage->fileName()));
}

void TMDIChild3::loadSource()
{
    // Addresses are the browser's alone; a name that is neither a readable file nor an
    // address ends the steps when its reading fails.
    if (mDocumentPath.left(4) != QLatin1String("http")) {
        startReading();
        return;
    }
    // recordDocument runs only when applyColors returns true.
    const bool shown = applyColors() && recordDocument();
    Q_UNUSED(shown);
}

void TMDIChild3::startReading()
{
    // The reading gets a copy of the limit, plus a cancel check bound to this run's promise.
    TDocumentReading reading;
    reading.limit = mShownTextLimit;
    QThread* const windowThread = thread();
    const auto read = [file = mDocumentPath, reading, windowThread](QPromise<TReadText>& promise) {
        TDocumentReading cancellable = reading;
        // The promise outlives readDocumentFile's call here, so the captured reference stays valid
        // while the reader can use it.
        cancellable.cancelled = [&promise] {
            return promise.isCanceled();
        };
        std::optional<TDocumentFile> document = readDocumentFile(file, cancellable);
        TReadText text;
        if (document) {
            // Only the owning thread may move an object, so the document is handed to the window's
            // thread here. There the view can adopt it as a child.
            document->document->moveToThread(windowThread);
            // From here on, a result nobody takes is deleted on the window's thread by
            // DeleteOnItsThread.
            text.document.reset(document->document.release());
            text.partial = document->partial;
            text.fileSize = document->fileSize;
        }
        promise.addResult(std::move(text));
    };
    auto* watcher = new QFutureWatcher<TReadText>(this);
    // The watcher lives on the window's thread, so this runs there. deleteLater is used because
    // the watcher's own signal is being handled.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        setReading(nullptr);
        QFuture<TReadText> future = watcher->future();
        // A run cancelled before it added its result has no result and counts as an unread file.
        TReadText text = future.resultCount() > 0 ? future.takeResult() : TReadText();
        // A file that cannot be read ends the show steps.
        if (text.document)
            showText(text.document.release(), text.partial, text.fileSize);
        // Emitted whether or not a document arrived.
        emit readingFinished();
    });
    setReading(watcher);
    watcher->setFuture(QtConcurrent::run(&documentPool(), read));
}

void TMDIChild3::showText(QTextDocument* document, bool partial, qint64 fileSize)
{
    // The colours and the font go first, so that the view lays the text out once, in its font.
    const bool coloured = applyColors();
    Q_UNUSED(coloured);
    // The view's own document goes with the view.
    document->setParent(mRichEdit1);
    // The default font comes from the view's font, which applyColors has just set.
    document->setDefaultFont(mRichEdit1->font());
    mRichEdit1->setDocument(document);
    // With a 64 MB limit and a 1.5 GB file, the note reads "Showing the first 64 MB of 1.5 GB". No
    // note is made when the browser fills the window.
    if (partial && mFilling == mRichEdit1) {
        mPartNote =
            tr("Showing the first %1 of %2").arg(sizeText(mShownTextLimit), sizeText(fileSize));
        // An inactive window keeps the note until activated() shows it.
        if (isActiveChild())
            mHost.setStatusText(3, mPartNote);
    }
    const bool recorded = recordDocument();
    Q_UNUSED(recorded);
}

void TMDIChild3::setReading(QFutureWatcherBase* reading)
{
    mReading = reading;
    // The text's own cursor would hide the window's over the text.
    QWidget* text = mRichEdit1->viewport();
    if (reading) {
        // Saved so that the text's cursor is restored when the reading ends.
        mTextCursor = text->cursor();
        setCursor(Qt::BusyCursor);
        text->setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
        text->setCursor(mTextCursor);
    }
}

bool TMDIChild3::isActiveChild() const
{
    const auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Active when the parent is an MDI sub-window and is its area's active sub-window.
    return frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
}

bool TMDIChild3::applyColors()
{
    const TColorRule rule(mHost.globals());
    rule.applyDisplay(mRichEdit1);
    rule.applyBold(mRichEdit1);
    return true;
}

bool TMDIChild3::recordDocument()
{
    // Only while the fetch window is open.
    if (mHost.globals().FetchWindowOpen)
        mHost.rememberFetchedAddress();
    return true;
}

void TMDIChild3::activated()
{
    TGlobals& g = mHost.globals();
    const QString caption = windowTitle();
    mHost.setMainWindowCaption(g.ProgramTitle + QStringLiteral(" - ") + caption);
    // Panel 3 shows the part note, which is empty for a whole file.
    mHost.setStatusPanelWidths({200, 0, 0, 400});
    mHost.setStatusText(3, mPartNote);
    mHost.setStatusText(0, fileNamePart(caption));
    // A known size fills panel 2 with the byte count and sets the panel widths again.
    if (mFileSize > 0) {
        mHost.setStatusText(2, QStringLiteral("%1 Bytes").arg(mFileSize));
        mHost.setStatusPanelWidths({200, 0, 100});
    }
    mHost.setLastViewedFile(mDocumentPath);
}

void TMDIChild3::onNavigationComplete()
{
    // The page's title, or its address when it has none, names the window and its tab.
    const QString title = mWebBrowser1->title();
    // An empty title, as while a page is still untitled, falls back to the address.
    setWindowTitle(title.isEmpty() ? mWebBrowser1->url().toString() : title);
}

void TMDIChild3::runBrowserCommand(const std::function<void(QWebEngineView&)>& browserCommand)
{
    if (mWebBrowser1)
        browserCommand(*mWebBrowser1);
}

void TMDIChild3::editCommand(void (QTextEdit::*operation)())
{
    // Without focus in the text view, the shortcuts leave the browser or any other control alone.
    if (mRichEdit1->hasFocus())
        (mRichEdit1->*operation)();
}

void TMDIChild3::ToggleDocumentSource()
{
    // Toggling applies only to a web document shown in the browser, and not when the shared
    // setting forces source view.
    if (!mOpenedAsWebDocument || mHost.globals().ShowDocumentSource || !mWebBrowser1)
        return;
    if (mWebBrowser1->isVisibleTo(this)) {
        mWebBrowser1->hide();
        mRichEdit1->show();
    } else {
        mWebBrowser1->show();
        mRichEdit1->hide();
    }
    // Shown by toggling, the text keeps the kSourceBox size and lies over the browser instead of
    // filling the window. mFilling stays the browser.
    mRichEdit1->setGeometry(kSourceBox);
    mRichEdit1->raise();
}

void TMDIChild3::FindText()
{
    // The dialog sets TextToFind, or clears it on Cancel, before the search starts from position
    // 0.
    mHost.execDialog(DialogId::FindText);
    FindInDocument(0, mHost.globals().TextToFind);
}

void TMDIChild3::FindNextText()
{
    FindInDocument(mHost.globals().NextSearchStart, mHost.globals().TextToFind);
}

void TMDIChild3::FindInDocument(int start, const QString& text)
{
    const WaitCursor wait;
    // While the browser shows, nothing is searched and NextSearchStart keeps its value.
    if (!mRichEdit1->isVisibleTo(this))
        return;
    const int found = findInDocument(*mRichEdit1->document(), start, text);
    QTextCursor cursor = mRichEdit1->textCursor();
    if (found >= 0) {
        cursor.setPosition(found);
        // Selects as many characters as the search text has, starting at the match.
        cursor.setPosition(found + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    } else {
        cursor.clearSelection();
    }
    mRichEdit1->setTextCursor(cursor);
    mRichEdit1->ensureCursorVisible();
    // A match at 10 makes the next search start at 11, past that match. No match gives -1 + 1 = 0,
    // so Find Next starts again from the top.
    mHost.globals().NextSearchStart = found + 1;
}
