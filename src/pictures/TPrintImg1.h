#pragma once

#include "base/TFileDialogs.h"
#include "pictures/PrintModel.h"
#include "pictures/PrintPage.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollBar;
class TAdjustPreview;
class TChildWindowHost;

// The dialog "Print Pictures and Images": prints one picture file on one page with a title, a
// description, the date and the time. A model of the page (PrintModel.h) shows the picture's
// box, which the two scroll bars size or move; the title and description, with their fonts and
// colours, are typed beside it. OK prints the file as stored on disk (PrintPage.h), the dialog
// staying open.
//
// Made once, hidden, and shown without blocking by showFile(); every showing resets the picture
// box and reads the picture again; the title, description, fonts and colours stay from one
// showing to the next. Pictures are read and pages printed on the picture pool, with the busy
// cursor; a picture read for a showing the dialog has since left is dropped. A file that cannot
// be read, or a missing printer, is told in a message box and nothing is printed.
// Interface thread only.
class TPrintImg1 : public QDialog, public TPrintDialog
{
    Q_OBJECT
public:
    // The printer to print on (made when first asked for); nullptr when there is none.
    using PrinterSource = std::function<QPrinter*()>;

    static constexpr int kClientWidth = 538;
    static constexpr int kClientHeight = 362;
    static constexpr int kTitleMaxLength = 250;
    static constexpr int kDescriptionMaxLength = 300;

    TPrintImg1(TChildWindowHost& host, PrinterSource printer, QWidget* parent = nullptr);

    // Shows the dialog for the picture file `path` (which may be empty: nothing to print).
    void showFile(const QString& path) override;

    QString file() const { return mFile; }
    const TPrintModel& model() const { return mModel; }
    TScrollMode scrollMode() const { return mMode; }
    // The page as OK would print it now, at the moment `when`.
    TPrintPageSpec pageSpec(const QDateTime& when) const;
    // Whether a picture is being read or a page printed.
    bool busy() const { return mLoading || mPrinting; }

    // OK: prints the page (see the class comment).
    void print();

signals:
    // The picture of a showing was read (or could not be): the model shows it.
    void pictureShown();
    // A print job ended; `error` is empty when the page was printed.
    void printFinished(const QString& error);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct TLoadedPicture;
    void buildControls();
    void buildModel();
    void buildPopupMenu();
    void startShowing();
    void applyColors();
    void loadPicture();
    void takePicture(const TLoadedPicture& loaded);
    void applyModel();
    void placeScrollBars();
    void setMode(TScrollMode mode);
    void horizontalMoved(int position);
    void verticalMoved(int position);
    void titleTyped(const QString& text);
    void descriptionTyped();
    void chooseFont(bool title);
    void chooseColor(bool title);
    void editFocusField(void (*edit)(QWidget* field));
    void updateBusyCursor();

    TChildWindowHost& mHost;
    PrinterSource mPrinter;
    QString mFile;
    TPrintModel mModel;
    TScrollMode mMode = TScrollMode::Size;
    // The lengths of the scroll bars as the showing found them.
    int mHorizontalLength = PrintModel::kHorizontalBarLength;
    int mVerticalLength = PrintModel::kVerticalBarLength;
    QColor mTitleColor{Qt::black};
    QColor mDescriptionColor{Qt::black};
    // The fonts and colours chosen for the fields, put back over the colour scheme's at every
    // showing; nothing until the user chooses one.
    std::optional<QFont> mTitleFieldFont;
    std::optional<QFont> mDescriptionFieldFont;
    bool mTitleColorChosen = false;
    bool mDescriptionColorChosen = false;
    quint64 mLoadGeneration = 0;
    bool mLoading = false;
    bool mPrinting = false;

    QFrame* mPanel1 = nullptr;
    QLabel* mLabel1 = nullptr;
    TAdjustPreview* mImage1 = nullptr;
    QLabel* mLabel2 = nullptr;
    QRadioButton* mSizeButton = nullptr;
    QRadioButton* mPositionButton = nullptr;
    QScrollBar* mHScrollBar = nullptr;
    QScrollBar* mVScrollBar = nullptr;
    QLineEdit* mText1 = nullptr;
    QPlainTextEdit* mMemo1 = nullptr;
    QPushButton* mTFontBtn = nullptr;
    QPushButton* mTextClrBtn = nullptr;
    QPushButton* mDFontBtn = nullptr;
    QPushButton* mDClrBtn = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mHelpButton = nullptr;
    QMenu* mPopupMenu1 = nullptr;
};
