#pragma once

#include "base/TGlobals.h"

#include <QDialog>

#include <functional>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The window "About Vantorell Virar Izezar": the program's name and version, one paragraph about
// it and a month calendar on today. A click on the title opens "Default.Htm" of the program's
// home page (ProgramHomePage) like any address. Made once, hidden; shown without blocking; every
// showing moves the calendar to today. Interface thread only.
class TAbout1 : public QDialog
{
    Q_OBJECT
public:
    using PageFunction = std::function<void(const QString&)>;

    // `openFile` opens an address (OpenFile); `showHelpPage` a help page by its file name.
    TAbout1(TGlobals& globals, PageFunction openFile, PageFunction showHelpPage,
            QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return mCalendar; }
    QLabel* title() const { return mTitle; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void styleCalendar();

    TGlobals& mGlobals;
    PageFunction mOpenFile;
    PageFunction mShowHelpPage;
    QLabel* mTitle = nullptr;
    QCalendarWidget* mCalendar = nullptr;
    QPushButton* mOkButton = nullptr;
};
