#pragma once

#include "base/TGlobals.h"
#include "pictures/Adjustments.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class TAdjustPreview;
class TTrackBar;

// The picture adjustment prompt: the user picks one value for an adjustment (contrast, hue,
// saturation, luminosity, colour intensity, gamma or rotation) on a track bar while a preview
// shows the adjustment applied to the picture file the picture window wrote for it ("a.jpg" of
// the program folder).
//
// Made once, hidden; ask() shows it modally and sets it up anew every time: colours, the picture,
// the caption, the track bar's range and ticks and position 0 for the mode, the channel group only
// for "STRETCH INTENSITY" (its choice is kept from one question to the next). Every move of the
// track bar (or change of channel) starts again from the picture as loaded: nothing accumulates.
// The preview is computed on a copy of the picture no larger than the preview box (Adjustments.h,
// PreviewSource.h), by the same function the picture window applies, and the picture is read off
// the interface thread.
//
// OK hands back the values the preview shows (previewValues()); Cancel, Escape and closing by the
// window frame hand back nothing. A missing or unreadable picture leaves the preview empty; the
// track bar and OK still work. Interface thread only.
class TImagPrmpt1 : public QDialog
{
    Q_OBJECT
public:
    using HelpFunction = std::function<void(const QString& page)>;

    static constexpr int kShownSize = 425;     // width and height on every show
    static constexpr int kResizeDelayMs = 150; // the preview is recomputed once resizing pauses

    // `showHelpPage` shows a help page by its file name.
    TImagPrmpt1(TGlobals& globals, HelpFunction showHelpPage, QWidget* parent = nullptr);

    // Asks for a value of `mode` with the picture in `previewFile` as preview and `path` (the
    // picture being adjusted) shown above it; returns when the prompt closes. The values chosen,
    // or nothing when the prompt was cancelled or is already asking.
    std::optional<AdjustValues> ask(AdjustMode mode, const QString& previewFile,
                                    const QString& path);

    // The channel chosen in the "Color" group.
    ColorChannel channel() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void placeControls();
    void applyColors();
    void applyMode();
    void loadPicture();
    void rebuildSource();
    void refreshPreview();
    void toggleFit();
    void confirm();

    TGlobals& mGlobals;
    HelpFunction mShowHelpPage;

    QLabel* mLabel1 = nullptr;
    TAdjustPreview* mImage2 = nullptr;
    TTrackBar* mTrackBar1 = nullptr;
    QGroupBox* mRdColor = nullptr;
    QButtonGroup* mChannels = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mHelpButton = nullptr;
    QTimer* mResizeTimer = nullptr;

    AdjustMode mMode = AdjustMode::Contrast;
    QString mPreviewFile;
    QString mPath;
    std::optional<AdjustValues> mAnswer;
    bool mTrackBarSuppressed = false;
    QImage mLoaded; // the picture as read from the file
    QImage mSource; // the part of it the preview computes on
    quint64 mLoadGeneration = 0;
};
