#pragma once

#include "base/TGlobals.h"
#include "pictures/ResizeArithmetic.h"

#include <QDialog>
#include <QSize>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

// What the resize dialog hands back: the new size and whether to resample the picture to it
// (true) or to change its canvas (false).
struct TResizeChoice {
    QSize size;
    bool resample = true;
};

// The dialog "ReSize Picture or Image": the user enters a new height and width for the picture of
// the picture window, optionally keeping its proportions, and chooses between resampling the
// picture and changing its canvas. It only asks; the picture window resizes.
//
// Made once, hidden; ask() shows it modally. Each question fills the fields from the current size
// (their maximum is 9999, or the picture's size if larger); the two check boxes keep their state
// from one question to the next. With "keep the aspect ratio" checked, a new height sets the width
// in the proportions of the picture as opened and a new width sets the height in those of the
// current size (the last selection's after a selection), rounded halves to even
// (ResizeArithmetic.h); a zero size leaves the other field as it is. A guard keeps the two fields
// from setting each other in turn.
//
// OK (or Enter in either field) hands back the size and the resample choice; Cancel, Escape and
// closing by the window frame hand back nothing. Interface thread only.
class TReSize1 : public QDialog
{
    Q_OBJECT
public:
    using HelpFunction = std::function<void(const QString& page)>;

    static constexpr int kClientWidth = 408;
    static constexpr int kClientHeight = 264;
    // Largest height or width the fields take; a larger picture's own size is taken too, so that
    // OK without a change never hands back a size the fields cut down.
    static constexpr int kMaxSide = 9999;

    // `showHelpPage` shows a help page by its file name.
    TReSize1(TGlobals& globals, HelpFunction showHelpPage, QWidget* parent = nullptr);

    // Asks for a new size, starting from `current` (the picture's or the last selection's size);
    // `picture` is the size of the picture as opened. Returns when the dialog closes: the choice,
    // or nothing when the dialog was cancelled or is already asking.
    std::optional<TResizeChoice> ask(QSize current, QSize picture);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void heightChanged(int height);
    void widthChanged(int width);

    TGlobals& mGlobals;
    HelpFunction mShowHelpPage;
    ResizeSizes mSizes;
    std::optional<TResizeChoice> mAnswer;
    // Set while one field's change rule runs, so that the other field's rule does not answer.
    bool mGuard = false;

    QLabel* mLabel1 = nullptr;
    QSpinBox* mSpinHeight1 = nullptr;
    QLabel* mLabel2 = nullptr;
    QSpinBox* mSpinWidth1 = nullptr;
    QCheckBox* mChkAspect = nullptr;
    QCheckBox* mChkResample = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mHelpButton = nullptr;
};
