#pragma once

#include "base/ChildWindowRequest.h"
#include "base/TMdiChild.h"

#include <QCursor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QFutureWatcherBase;
class QMenu;
class QTemporaryFile;
class QTextDocument;
class QTextEdit;
class QWebEngineView;
class TChildWindowHost;

// The text and document window: shows one text file in a read-only rich edit (rich text
// formatted, anything else as plain text), or one web document or address in a browser view while
// the rich edit keeps the file's source for the toggle between document and source. It finds text
// through the "Find Text" dialog; every document window continues from the one place of the last
// search (NextSearchStart).
//
// Made by the open dispatcher for one file or address, which names the window from the start;
// the document is read when the window is first shown, on the documents pool while the window
// shows the busy cursor, and only its first 64 MB when it is longer, which the status bar then
// says. Files the browser cannot render (DOC, WPS, WDB) show their readable text. Interface
// thread only.
class TMDIChild3 : public QWidget, public TMdiChild
{
    Q_OBJECT
public:
    // Where the rich edit stands when the toggle shows a web document's source: its designed
    // place and size, since in browser mode it no longer fills the window.
    static constexpr QRect kSourceBox{0, 0, 221, 173};

    TMDIChild3(TChildWindowHost& host, TChildWindowRequest request, QWidget* parent = nullptr);
    ~TMDIChild3() override;

    QList<QMenu*> mergedMenus() const override { return mMenus; }
    void activated() override;

    // The most of a file the window reads and shows; kShownTextLimit unless set before the
    // window is first shown.
    void setShownTextLimit(qint64 bytes) { mShownTextLimit = bytes; }
    // Whether the file is still being read.
    bool isReading() const { return mReading != nullptr; }
    // What the status bar says while the window is active about a file shown only in part;
    // empty for one shown whole.
    QString partNote() const { return mPartNote; }

    QTextEdit* richEdit() const { return mRichEdit1; }
    // The browser view; nullptr while the window has shown no web document.
    QWebEngineView* browser() const { return mWebBrowser1; }
    bool browserShown() const;
    bool openedAsWebDocument() const { return mOpenedAsWebDocument; }
    QString documentPath() const { return mDocumentPath; }
    qint64 fileSize() const { return mFileSize; }
    // The menu item with that object name (for tests and the host).
    QAction* command(const QString& objectName) const;

    // The commands of the View menu.
    void FindText();
    void FindNextText();
    void ToggleDocumentSource();
    // Selects the first `text` at or after `start` in the rich edit, when it shows; the next
    // "Find Next" of any document window starts one character after it, or at the top after a
    // miss.
    void FindInDocument(int start, const QString& text);

signals:
    // The file has been read and its text is in the rich edit, or it could not be read.
    void readingFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void FormShow();
    // The show steps that may fail; each returns false when the rest must not run. The file's
    // text comes later: loadSource starts reading it, and the steps after it run once it has
    // been read.
    bool chooseView();
    void loadSource();
    bool applyColors();
    bool recordDocument();

    // Reads the file on the documents pool; shows its text when it has been read.
    void startReading();
    // Gives the rich edit the text read (a document of this thread), in the window's colours.
    void showText(QTextDocument* document, bool partial, qint64 fileSize);
    // The busy cursor over the window while `reading` (none when the reading has ended).
    void setReading(QFutureWatcherBase* reading);
    bool isActiveChild() const;

    QWebEngineView* ensureBrowser();
    void navigateBrowser();
    void showReadableText();
    void onNavigationComplete();
    // The browser commands do nothing while there is no browser.
    void runBrowserCommand(const std::function<void(QWebEngineView&)>& browserCommand);
    // The view that fills the window, or none (the rich edit then keeps its own geometry).
    void fillWith(QWidget* view);
    void editCommand(void (QTextEdit::*operation)());

    TChildWindowHost& mHost;
    const TChildWindowRequest mRequest;
    QTextEdit* mRichEdit1 = nullptr;
    QWebEngineView* mWebBrowser1 = nullptr;
    QWidget* mFilling = nullptr;
    QList<QMenu*> mMenus;
    std::unique_ptr<QTemporaryFile> mReadablePage;

    bool mShown = false;
    bool mOpenedAsWebDocument = false;
    QString mDocumentPath;
    qint64 mFileSize = 0;
    qint64 mShownTextLimit;
    // The file being read, while it is; what the text shows over it meanwhile.
    QFutureWatcherBase* mReading = nullptr;
    QCursor mTextCursor;
    QString mPartNote;
};
