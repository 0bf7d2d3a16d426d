/*
 * Runs a modal prompt in which the user picks one adjustment value on a track bar while a preview
 * shows that adjustment applied to a picture. ask() stores the mode and both paths and enters
 * exec(). showEvent() then resets the controls, applies the mode and reads the picture on the
 * picture pool. The result lands in mLoaded; rebuildSource() derives mSource from it for the
 * preview box, and refreshPreview() applies the adjustment to mSource on each track bar or channel
 * change. A generation counter shared by loadPicture() and hideEvent() makes reads that finish too
 * late drop their result.
 */
#include "pictures/TImagPrmpt1.h"

#include "components/ColorValue.h"
#include "components/TColorRule.h"
#include "pictures/PicturePool.h"
#include "pictures/PictureReader.h"
#include "pictures/PreviewSource.h"
#include "pictures/ResizeArithmetic.h"
#include "pictures/TAdjustPreview.h"
#include "pictures/TTrackBar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>

namespace
{

// The file name handed to mShowHelpPage when Help is clicked.
const QLatin1String kHelpPage("viewing images and pictures.htm");

// Geometry of the controls, in pixels: the preview, the track bar and the channel group are
// 40 pixels in from both sides; the preview is the dialog less 80 wide and less 260 high.
constexpr int kSide = 40;
constexpr int kLabelTop = 8;
constexpr int kLabelHeight = 48;
constexpr int kPreviewTop = 64;
constexpr int kWidthLess = 80;
// At the shown size of 425 the preview is 345 wide (425 − 80) and 165 high (425 − 260).
constexpr int kHeightLess = 260;
constexpr int kGap = 10;
constexpr int kButtonWidth = 100;
// Buttons are placed by fixed offsets: OK 25 from the left, Cancel 50 left of the dialog's middle,
// Help 125 in from the right; at width 425 Help spans 300 to 400.
constexpr int kOkLeft = 25;
constexpr int kCancelLess = 50;
constexpr int kHelpLess = 125;

// A channel with its untranslated label; QT_TRANSLATE_NOOP only marks the text for extraction, and
// tr() translates it where the radio buttons are made.
struct TChannelItem {
    ColorChannel channel;
    const char* text;
};
// The order sets each button's place in the two-column grid; the channel value itself becomes the
// button's id.
constexpr std::array kChannelItems{
    TChannelItem{ColorChannel::Red, QT_TRANSLATE_NOOP("TImagPrmpt1", "Red")},
    TChannelItem{ColorChannel::Green, QT_TRANSLATE_NOOP("TImagPrmpt1", "Green")},
    TChannelItem{ColorChannel::Blue, QT_TRANSLATE_NOOP("TImagPrmpt1", "Blue")},
    TChannelItem{ColorChannel::All, QT_TRANSLATE_NOOP("TImagPrmpt1", "RBG")},
};

} // namespace

TImagPrmpt1::TImagPrmpt1(TGlobals& globals, HelpFunction showHelpPage, QWidget* parent)
    : QDialog(parent), mGlobals(globals), mShowHelpPage(std::move(showHelpPage))
{
    setObjectName(QStringLiteral("ImagPrmpt1"));
    setWindowTitle(tr("Prompt for "));
    setModal(true);
    buildControls();
    // The minimum height of 320 (260 + 60) leaves the preview at least 60 pixels high.
    setMinimumSize(300, kHeightLess + 60);
    // showEvent() resizes to the same size again on every new showing, so a size the user dragged
    // to is not kept.
    resize(kShownSize, kShownSize);
}

void TImagPrmpt1::buildControls()
{
    mLabel1 = new QLabel(this);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    mLabel1->setWordWrap(true);
    mLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont labelFont;
    labelFont.setPixelSize(13);
    mLabel1->setFont(labelFont);

    mImage2 = new TAdjustPreview(this);
    mImage2->setObjectName(QStringLiteral("Image2"));
    // Marks the preview for the colour rule that applyColors() runs over the whole dialog.
    TColorRule::setKind(mImage2, TColorRule::Kind::PictureView);
    connect(mImage2, &TAdjustPreview::doubleClicked, this, &TImagPrmpt1::toggleFit);
    // Resizing re-scales the shown preview at once; the copy it is computed on follows when the
    // resizing pauses, so that dragging the frame over a large picture stays smooth.
    mResizeTimer = new QTimer(this);
    mResizeTimer->setSingleShot(true);
    mResizeTimer->setInterval(kResizeDelayMs);
    // Each boxResized restarts the single-shot timer, so a continuous drag of the frame causes one
    // rebuild, 150 ms after the last resize.
    connect(mImage2, &TAdjustPreview::boxResized, mResizeTimer, qOverload<>(&QTimer::start));
    connect(mResizeTimer, &QTimer::timeout, this, [this] {
        rebuildSource();
        refreshPreview();
    });

    mTrackBar1 = new TTrackBar(this);
    mTrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // Placeholder range; applyMode() sets the range and ticks of the actual mode.
    mTrackBar1->setRange(0, 100);
    mTrackBar1->setTickInterval(10);
    connect(mTrackBar1, &TTrackBar::valueChanged, this, [this] {
        // While showEvent() sets things up, the setValue() calls must not compute a preview from a
        // source that belongs to the previous picture or is not loaded yet.
        if (!mTrackBarSuppressed)
            refreshPreview();
    });

    mRdColor = new QGroupBox(tr(" Color "), this);
    mRdColor->setObjectName(QStringLiteral("RDCOLOR"));
    mChannels = new QButtonGroup(this);
    auto* channelLayout = new QGridLayout(mRdColor);
    for (std::size_t i = 0; i < kChannelItems.size(); ++i) {
        auto* item = new QRadioButton(tr(kChannelItems[i].text), mRdColor);
        // The id is the channel's integer value, which channel() turns back into a ColorChannel.
        mChannels->addButton(item, int(kChannelItems[i].channel));
        // Two columns, filled column by column.
        channelLayout->addWidget(item, int(i % 2), int(i / 2));
        // Only here is a button checked, so the choice made in one question stays for the next.
        item->setChecked(kChannelItems[i].channel == ColorChannel::All);
    }
    connect(mChannels, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled fires for the button turned off as well as the one turned on; reacting only to
        // the checked one gives one refresh per change.
        if (checked && !mTrackBarSuppressed)
            refreshPreview();
    });

    mOkButton = new QPushButton(tr("OK"), this);
    mOkButton->setObjectName(QStringLiteral("OKBtn1"));
    // Enter in the dialog confirms.
    mOkButton->setDefault(true);
    connect(mOkButton, &QPushButton::clicked, this, &TImagPrmpt1::confirm);

    mCancelButton = new QPushButton(tr("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelBtn"));
    // Without auto-default a focused Cancel or Help does not take over Enter from OK.
    mCancelButton->setAutoDefault(false);
    connect(mCancelButton, &QPushButton::clicked, this, &TImagPrmpt1::reject);

    mHelpButton = new QPushButton(tr("Help"), this);
    mHelpButton->setObjectName(QStringLiteral("HelpBtn"));
    mHelpButton->setAutoDefault(false);
    connect(mHelpButton, &QPushButton::clicked, this, [this] {
        // Without a help function the button does nothing.
        if (mShowHelpPage)
            mShowHelpPage(kHelpPage);
    });

    // The buttons keep their design colours; the colour rule paints the dialog and the preview.
    for (QPushButton* button : {mOkButton, mCancelButton, mHelpButton})
        TColorRule::optOut(button);
}

void TImagPrmpt1::placeControls()
{
    const int dialogWidth = width();
    // max(1, …) keeps the sizes positive; at the minimum width of 300 the controls are 220 wide.
    const int innerWidth = std::max(1, dialogWidth - kWidthLess);
    mLabel1->setGeometry(kSide, kLabelTop, innerWidth, kLabelHeight);
    mImage2->setGeometry(kSide, kPreviewTop, innerWidth, std::max(1, height() - kHeightLess));
    // QRect::bottom() is top + height − 1, so bottom() + 1 + kGap leaves exactly 10 free pixels
    // under the preview; each control below is stacked the same way.
    mTrackBar1->setGeometry(kSide, mImage2->geometry().bottom() + 1 + kGap, innerWidth,
                            mTrackBar1->sizeHint().height());
    mRdColor->setGeometry(kSide, mTrackBar1->geometry().bottom() + 1 + kGap, innerWidth,
                          mRdColor->sizeHint().height());
    const int buttonsTop = mRdColor->geometry().bottom() + 1 + kGap;
    const int buttonHeight = mOkButton->sizeHint().height();
    // Falls back to plain integer halving when scaleSide() gives no value.
    const int halfWidth = scaleSide(dialogWidth, 1, 2).value_or(dialogWidth / 2);
    mOkButton->setGeometry(kOkLeft, buttonsTop, kButtonWidth, buttonHeight);
    mCancelButton->setGeometry(halfWidth - kCancelLess, buttonsTop, kButtonWidth, buttonHeight);
    mHelpButton->setGeometry(dialogWidth - kHelpLess, buttonsTop, kButtonWidth, buttonHeight);
}

void TImagPrmpt1::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

std::optional<AdjustValues> TImagPrmpt1::ask(AdjustMode mode, const QString& previewFile,
                                             const QString& path)
{
    // A second ask() while the prompt is already open returns nothing at once instead of nesting a
    // second exec().
    if (isVisible())
        return std::nullopt;
    mMode = mode;
    mPreviewFile = previewFile;
    mPath = path;
    // Only confirm() fills the answer, so a prompt accepted any other way returns an empty
    // optional.
    mAnswer.reset();
    // exec() runs a local event loop until the prompt closes; the setup for this question happens
    // in showEvent().
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return mAnswer;
}

ColorChannel TImagPrmpt1::channel() const
{
    const int id = mChannels->checkedId();
    // With no button checked, checkedId() is −1 and the channel falls back to All.
    return id < 0 ? ColorChannel::All : ColorChannel(id);
}

void TImagPrmpt1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (event->spontaneous())
        return;
    resize(kShownSize, kShownSize);
    // The suppression spans applyMode() and the explicit setValue(0), both of which move the track
    // bar.
    mTrackBarSuppressed = true;
    applyColors();
    mLabel1->setText(mPath);
    // Hidden on each showing; applyMode() shows it again only for StretchIntensity.
    mRdColor->hide();
    applyMode();
    loadPicture();
    mTrackBar1->setValue(0);
    mTrackBarSuppressed = false;
    // Runs after suppression ends; the fitted flag is what rebuildSource() reads once the picture
    // arrives.
    mImage2->setFitted(true);
}

void TImagPrmpt1::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // A picture still being read is of no use any more, and the pictures are not kept.
    ++mLoadGeneration;
    mLoaded = QImage();
    mSource = QImage();
    mImage2->setPicture(QImage());
}

void TImagPrmpt1::applyColors()
{
    TColorRule(mGlobals).applyToTree(this);
}

void TImagPrmpt1::applyMode()
{
    const AdjustModeSettings settings = adjustModeSettings(mMode);
    setWindowTitle(tr(settings.caption));
    mTrackBar1->setRange(settings.minimum, settings.maximum);
    mTrackBar1->setTickInterval(settings.tickInterval);
    mTrackBar1->setValue(0);
    if (mMode == AdjustMode::StretchIntensity)
        mRdColor->show();
}

void TImagPrmpt1::loadPicture()
{
    // The generation captured here is compared when the read finishes, so only the latest read is
    // used.
    const quint64 generation = ++mLoadGeneration;
    mLoaded = QImage();
    mSource = QImage();
    mImage2->setPicture(QImage());
    // The path is copied for the worker lambda so the worker thread reads no member of the dialog.
    const QString path = mPreviewFile;
    auto* watcher = new QFutureWatcher<TPictureReadResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // The watcher is deleted whether its result is used or discarded.
        watcher->deleteLater();
        if (generation != mLoadGeneration)
            return;
        // An unreadable picture leaves the preview empty.
        mLoaded = watcher->result().image;
        rebuildSource();
        refreshPreview();
    });
    // readPicture() runs on the picture pool; the watcher, owned by the dialog, signals finished
    // on the interface thread.
    watcher->setFuture(QtConcurrent::run(&picturePool(), [path] { return readPicture(path); }));
}

void TImagPrmpt1::rebuildSource()
{
    // Called after a load, after the resize pause and on fit toggles, since the copy depends on
    // both the box's pixels and the fitted state.
    mSource = previewSource(mLoaded, mImage2->boxPixels(),
                            mImage2->fitted() ? PreviewScale::Fitted : PreviewScale::ActualSize,
                            mMode == AdjustMode::Rotate);
}

void TImagPrmpt1::refreshPreview()
{
    // With no source the preview is simply cleared and no adjustment is attempted.
    if (mSource.isNull()) {
        mImage2->setPicture(mSource);
        return;
    }
    // The picture background colour from the globals is handed to the adjustment as its fill
    // colour.
    const QColor fill = colorFromValue(mGlobals.PictureBackColor, QApplication::palette());
    const ImageResult result =
        applyAdjustment(mSource, mMode, previewValues(mMode, mTrackBar1->value(), channel()), fill);
    // Should the operation fail (memory), the preview shows the picture unchanged.
    mImage2->setPicture(result.ok() ? result.image : mSource);
}

void TImagPrmpt1::toggleFit()
{
    // The source is rebuilt too because its size depends on whether the preview is fitted.
    mImage2->setFitted(!mImage2->fitted());
    rebuildSource();
    refreshPreview();
}

void TImagPrmpt1::confirm()
{
    // The answer is taken from the track bar as it stands when OK is clicked.
    mAnswer = previewValues(mMode, mTrackBar1->value(), channel());
    accept();
}
