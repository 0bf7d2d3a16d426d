#pragma once

#include "base/TGlobals.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The dialog "Find Text": asks for the text the document windows search for and hands it over in
// TextToFind; the search itself is the document window's.
//
// Made once, hidden; shown modally. The entry field keeps its text from one use to the next. OK
// stores the field's text as typed (an empty field stores nothing to find, as Cancel does);
// Cancel and Escape clear TextToFind; closing by the window frame leaves it as it was. Help shows
// its page and leaves the dialog open. Interface thread only.
class TFindText1 : public QDialog
{
    Q_OBJECT
public:
    using HelpFunction = std::function<void(const QString& page)>;

    static constexpr int kClientWidth = 353;
    static constexpr int kClientHeight = 173;

    TFindText1(TGlobals& globals, HelpFunction showHelpPage, QWidget* parent = nullptr);

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void applyColors();

    TGlobals& mGlobals;
    HelpFunction mShowHelpPage;
    QLabel* mLabel1 = nullptr;
    QLineEdit* mText1 = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mHelpButton = nullptr;
};
