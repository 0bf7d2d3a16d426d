#pragma once

#include "base/ChildWindowRequest.h"
#include "base/TMdiChild.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTemporaryFile;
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
// the document is read when the window is first shown. Files the browser cannot render (DOC, WPS,
// WDB) show their readable text. Interface thread only.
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

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void FormShow();
    // The show steps that may fail; each returns false when the rest must not run.
    bool chooseView();
    bool loadSource();
    bool applyColors();
    bool recordDocument();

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
};
