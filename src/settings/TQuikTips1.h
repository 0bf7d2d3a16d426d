#pragma once

#include "base/TGlobals.h"
#include "settings/TipBook.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The tips window "Getting Started with Vantorell Virar Izezar": a small window on top of the
// others that shows the getting-started tips of the topic a window chose in TipTopic, or a quick
// tip drawn at random (TipTopic 88). "  Next" shows the topic's next tip (cycling) or another
// quick tip. "Do Not Show on Start Up" sets ShowStartUpTips; it keeps its own state between
// showings. Made once, hidden; shown without blocking. Interface thread only.
class TQuikTips1 : public QDialog
{
    Q_OBJECT
public:
    using HelpFunction = std::function<void(const QString& page)>;
    using Picker = std::function<int(int)>; // a number from 0 to n - 1

    // `pick` draws quick tips (random when empty).
    TQuikTips1(TGlobals& globals, HelpFunction showHelpPage, Picker pick = {},
               QWidget* parent = nullptr);

    // The text box's lines, as shown.
    QString shownText() const;
    QString heading() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void showNext();
    void showLines(const QStringList& lines);

    TGlobals& mGlobals;
    HelpFunction mShowHelpPage;
    Picker mPick;
    TipBook mBook;
    bool mQuickTips = false;

    QLabel* mLabel1 = nullptr;
    QPlainTextEdit* mMemo1 = nullptr;
    QCheckBox* mChkStart = nullptr;
};
