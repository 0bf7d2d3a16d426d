#pragma once

#include "base/TGlobals.h"
#include "pictures/ResizeArithmetic.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The dialog "ReSize Picture or Image": the user enters a new height and width for the picture of
// the picture window, optionally keeping its proportions, and chooses between resampling the
// picture and changing its canvas. It only edits values of TGlobals; the picture window resizes.
//
// Made once, hidden; shown modally. Each show sets ResizeResample, fills the fields from
// ResizeHeight and ResizeWidth (their maximum is 9999, or the picture's size if larger) and clears
// Cancelled; the two check boxes keep their state from show to show. With "keep the aspect ratio"
// checked, a new height sets the width in the proportions of the picture as opened
// (ResizePictureWidth / ResizePictureHeight) and a new width sets the height in those of the
// current size (ResizeHeight / ResizeWidth, the last selection's after a selection), rounded halves
// to even (ResizeArithmetic.h); a zero size leaves the other field as it is. A guard keeps the two
// fields from setting each other in turn.
//
// OK (or Enter in either field) stores the size and ResizeResample and clears Cancelled; Cancel,
// Escape and closing by the window frame set Cancelled. Interface thread only.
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

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    ResizeSizes sizes() const;
    void heightChanged(int height);
    void widthChanged(int width);

    TGlobals& mGlobals;
    HelpFunction mShowHelpPage;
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
