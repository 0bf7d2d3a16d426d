#include "pictures/TReSize1.h"

#include "components/TColorRule.h"
#include "pictures/ResizeArithmetic.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace
{

const QLatin1String kHelpPage("viewing images and pictures.htm");

} // namespace

TReSize1::TReSize1(TGlobals& globals, HelpFunction showHelpPage, QWidget* parent)
    : QDialog(parent), mGlobals(globals), mShowHelpPage(std::move(showHelpPage))
{
    setObjectName(QStringLiteral("ReSize1"));
    setWindowTitle(tr("ReSize Picture or Image"));
    setModal(true);
    buildControls();
    // Fixed size; wider only when the desktop's font would cut the longest check box text.
    setFixedSize(std::max(kClientWidth, minimumSizeHint().width()), kClientHeight);
}

void TReSize1::buildControls()
{
    const auto makeSpin = [this](const char* name) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QLatin1String(name));
        spin->setRange(0, kMaxSide);
        return spin;
    };
    mLabel1 = new QLabel(tr("Picture Height:"), this);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    mSpinHeight1 = makeSpin("SpinHeight1");
    mLabel2 = new QLabel(tr("Picture Width:"), this);
    mLabel2->setObjectName(QStringLiteral("Label2"));
    mSpinWidth1 = makeSpin("SpinWidth1");
    mSpinWidth1->setToolTip(tr("Enter or Select Picture Width"));
    mLabel1->setBuddy(mSpinHeight1);
    mLabel2->setBuddy(mSpinWidth1);
    connect(mSpinHeight1, &QSpinBox::valueChanged, this, &TReSize1::heightChanged);
    connect(mSpinWidth1, &QSpinBox::valueChanged, this, &TReSize1::widthChanged);

    mChkAspect = new QCheckBox(
        tr("Maintain Picture Aspect Ratio (Width / Height) Relative Positions"), this);
    mChkAspect->setObjectName(QStringLiteral("CHKASPECT"));
    mChkAspect->setChecked(true);
    mChkResample = new QCheckBox(tr("Resample Picture (Smooth Edges)"), this);
    mChkResample->setObjectName(QStringLiteral("CHKRESAMPLE"));
    mChkResample->setChecked(true);

    // OK is the default button: Enter in either field, which the field passes on, presses it.
    mOkButton = new QPushButton(tr("OK"), this);
    mOkButton->setObjectName(QStringLiteral("OKBtn1"));
    mOkButton->setDefault(true);
    connect(mOkButton, &QPushButton::clicked, this, &TReSize1::accept);
    mCancelButton = new QPushButton(tr("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelBtn"));
    mCancelButton->setAutoDefault(false);
    connect(mCancelButton, &QPushButton::clicked, this, &TReSize1::reject);
    mHelpButton = new QPushButton(tr("Help"), this);
    mHelpButton->setObjectName(QStringLiteral("HelpBtn"));
    mHelpButton->setAutoDefault(false);
    connect(mHelpButton, &QPushButton::clicked, this, [this] {
        if (mShowHelpPage)
            mShowHelpPage(kHelpPage);
    });

    auto* fields = new QGridLayout;
    fields->addWidget(mLabel1, 0, 0);
    fields->addWidget(mSpinHeight1, 0, 1);
    fields->addWidget(mLabel2, 1, 0);
    fields->addWidget(mSpinWidth1, 1, 1);
    fields->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {mOkButton, mCancelButton, mHelpButton})
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(mChkAspect);
    layout->addWidget(mChkResample);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

std::optional<TResizeChoice> TReSize1::ask(QSize current, QSize picture)
{
    if (isVisible())
        return std::nullopt;
    mSizes = {picture.width(), picture.height(), current.width(), current.height()};
    mAnswer.reset();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return mAnswer;
}

void TReSize1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (event->spontaneous())
        return;
    {
        // Fields that cut a larger picture's size down to kMaxSide would distort it on OK.
        const int largest = std::max({kMaxSide, mSizes.currentHeight, mSizes.currentWidth,
                                      mSizes.pictureHeight, mSizes.pictureWidth});
        const QScopedValueRollback guard(mGuard, true);
        mSpinHeight1->setMaximum(largest);
        mSpinWidth1->setMaximum(largest);
    }
    // The change rules answer these two as they would the user's typing; the second rule gives
    // the height back from the width and the current size, so both fields end as handed over.
    mSpinHeight1->setValue(mSizes.currentHeight);
    mSpinWidth1->setValue(mSizes.currentWidth);
    TColorRule(mGlobals).applyToTree(this);
    mGuard = false;
}

void TReSize1::heightChanged(int height)
{
    if (mGuard)
        return;
    const QScopedValueRollback guard(mGuard, true);
    if (!mChkAspect->isChecked())
        return;
    // No height to take the proportions from: the width stays as it is.
    if (const std::optional<int> width = widthKeepingAspect(height, mSizes))
        mSpinWidth1->setValue(*width);
}

void TReSize1::widthChanged(int width)
{
    if (mGuard)
        return;
    const QScopedValueRollback guard(mGuard, true);
    if (!mChkAspect->isChecked())
        return;
    if (const std::optional<int> height = heightKeepingAspect(width, mSizes))
        mSpinHeight1->setValue(*height);
}

void TReSize1::accept()
{
    // A value typed but not yet taken by the field counts.
    mSpinHeight1->interpretText();
    mSpinWidth1->interpretText();
    mAnswer = TResizeChoice{QSize(mSpinWidth1->value(), mSpinHeight1->value()),
                            mChkResample->isChecked()};
    QDialog::accept();
}
