#pragma once

#include "base/TGlobals.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TShader;

// The window "Get Pictures and Multimedia Files on the Internet": the user types or picks the
// internet address of a picture, media file or page and opens it like a local file. It keeps the
// addresses that opened successfully in PictList.Ini of the program folder. It downloads nothing
// itself: the address goes to the open dispatcher, and the window that opens loads it; the
// document window adds the address to the list (ContainsUrl, appendUrl) once it has shown it.
//
// Made once, hidden, and shown non-modally. Each show reloads the list from the file and sets
// FetchWindowOpen; closing (Cancel, Escape or the window's close button) rewrites the file when
// the list holds at least one entry, so that deleting every entry never empties the file, and
// clears FetchWindowOpen. Interface thread only.
class TGetURL1 : public QDialog
{
    Q_OBJECT
public:
    using AddressFunction = std::function<void(const QString&)>;

    // Window tops, in pixels, when the window is activated and after it has opened an address.
    static constexpr int kActivatedTop = 150;
    static constexpr int kOpenedTop = 400;

    // `openFile` opens an address like any file (OpenFile); `showHelpPage` shows a help page by
    // its file name (ShowHelpPage).
    TGetURL1(TGlobals& globals, AddressFunction openFile, AddressFunction showHelpPage,
             QWidget* parent = nullptr);

    // True when the list holds `url`, ignoring letter case.
    bool ContainsUrl(const QString& url) const;
    // Adds `url` at the end of the list.
    void appendUrl(const QString& url);
    // The list's entries, in order.
    QStringList urls() const;
    // The text of the entry field, as typed.
    QString enteredAddress() const;

public slots:
    // Every way of closing the window ends here (QDialog's close event calls it too).
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadList();
    void saveList();
    void openEnteredAddress();
    void removeSelectedEntry();
    void copyEntry();
    void pasteEntry();
    void moveTop(int top);

    TGlobals& mGlobals;
    AddressFunction mOpenFile;
    AddressFunction mShowHelpPage;
    QString mListPath;

    TShader* mPanel = nullptr;
    QLabel* mHeading = nullptr;
    QLineEdit* mText1 = nullptr;
    QListWidget* mListBox1 = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mHelpButton = nullptr;
    QMenu* mPopup = nullptr;
    QAction* mCopyAction = nullptr;
    QAction* mPasteAction = nullptr;
};
