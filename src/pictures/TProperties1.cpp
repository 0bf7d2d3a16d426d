/*
 * Builds the File Properties window and fills it at every showing: the path, then either nine
 * picture values read on the picture pool, the size on disk for a text or document file, or
 * nothing more. showFile() runs the window through exec(), and the non-spontaneous show event
 * calls startShowing(), which applies the colour rule, hides the old values and branches on the
 * kind. Each picture read carries a generation number; every new read and every hide advance
 * mReadGeneration, so a result arriving later no longer matches and is dropped. setBusy() keeps
 * mReading and the busy cursor in step.
 */
#include "pictures/TProperties1.h"

#include "base/FileSizeOf.h"
#include "base/TChildWindowHost.h"
#include "browse/FileNames.h"
#include "components/TColorRule.h"
#include "components/TShader.h"
#include "pictures/PicturePool.h"

#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

const QLatin1String kHelpPage("file properties.htm");
// The background leaves this much of the window free below and to the right.
constexpr int kBackgroundLessHeight = 50;
constexpr int kBackgroundLessWidth = 3;
// decimal() keeps only this many leading characters: the largest qint64, 9223372036854775807,
// would show as 92233720368.
constexpr int kMaxValueLength = 11;

// One row per picture value: the translated caption, then the object names of its caption label
// and its value label.
struct TRowText {
    const char* caption;
    const char* label;
    const char* value;
};
// The order must match the Row enum, since buildControls() fills mValues by position here and
// showValue() indexes it by Row.
constexpr std::array<TRowText, 9> kRows{{
    {QT_TRANSLATE_NOOP("TProperties1", "Number of Bits per Bitmap:"), "Label1", "Label10"},
    {QT_TRANSLATE_NOOP("TProperties1", "Color Count:"), "Label2", "Label11"},
    {QT_TRANSLATE_NOOP("TProperties1", "Image Orientation:"), "Label3", "Label12"},
    {QT_TRANSLATE_NOOP("TProperties1", "Image Height:"), "Label4", "Label13"},
    {QT_TRANSLATE_NOOP("TProperties1", "Image Width:"), "Label5", "Label14"},
    {QT_TRANSLATE_NOOP("TProperties1", "Minimum Image Bitmap Size:"), "Label6", "Label15"},
    {QT_TRANSLATE_NOOP("TProperties1", "Image Design Information:"), "Label7", "Label16"},
    {QT_TRANSLATE_NOOP("TProperties1", "Image X Resolution (DPI):"), "Label8", "Label17"},
    {QT_TRANSLATE_NOOP("TProperties1", "Image Y Resolution (DPI):"), "Label9", "Label18"},
}};

QString decimal(qint64 value)
{
    // Cuts rather than rounds, and a minus sign counts among the 11 characters.
    return QString::number(value).left(kMaxValueLength);
}

} // namespace

TProperties1::TProperties1(TChildWindowHost& host, QWidget* parent) : QDialog(parent), mHost(host)
{
    setObjectName(QStringLiteral("Properties1"));
    setWindowTitle(tr("File Properties"));
    setModal(true);
    buildControls();
    setFixedSize(kClientWidth, kClientHeight);
}

void TProperties1::buildControls()
{
    mBackground = new TShader(this);
    mBackground->setObjectName(QStringLiteral("Shader1"));
    // The bottom strip left free here is where the button area is placed.
    mBackground->setGeometry(0, 0, kClientWidth - kBackgroundLessWidth,
                             kClientHeight - kBackgroundLessHeight);

    mLabel19 = new QLabel(mBackground);
    mLabel19->setObjectName(QStringLiteral("Label19"));
    mLabel19->setWordWrap(true);
    mLabel19->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mProblem = new QLabel(mBackground);
    mProblem->setObjectName(QStringLiteral("ReadProblem"));
    mProblem->setWordWrap(true);
    mProblem->hide();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1);
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        auto* caption = new QLabel(tr(kRows[i].caption), mBackground);
        caption->setObjectName(QLatin1String(kRows[i].label));
        auto* value = new QLabel(mBackground);
        value->setObjectName(QLatin1String(kRows[i].value));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Values stay hidden until showValue() fills them, so a row with no value shows only its
        // caption.
        value->hide();
        grid->addWidget(caption, int(i), 0);
        grid->addWidget(value, int(i), 1);
        mValues[i] = value;
        // The BitmapSize caption is kept because startShowing() relabels it for text or document
        // files.
        if (i == BitmapSize)
            mLabel6 = caption;
    }

    auto* layout = new QVBoxLayout(mBackground);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->addWidget(mLabel19);
    layout->addWidget(mProblem);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addStretch(1);

    const auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        // Only OK is the default button, so Enter presses OK whichever button has focus.
        button->setAutoDefault(false);
        return button;
    };
    mOkButton = makeButton("OKBtn1", tr("OK"));
    mOkButton->setDefault(true);
    connect(mOkButton, &QPushButton::clicked, this, &TProperties1::accept);
    mCancelButton = makeButton("CancelBtn", tr("Cancel"));
    connect(mCancelButton, &QPushButton::clicked, this, &TProperties1::reject);
    mHelpButton = makeButton("HelpBtn", tr("Help"));
    connect(mHelpButton, &QPushButton::clicked, this, [this] { mHost.showHelpPage(kHelpPage); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {mOkButton, mCancelButton, mHelpButton})
        buttons->addWidget(button);
    auto* buttonArea = new QWidget(this);
    buttonArea->setGeometry(0, kClientHeight - kBackgroundLessHeight, kClientWidth,
                            kBackgroundLessHeight);
    buttonArea->setLayout(buttons);
}

void TProperties1::showFile(const QString& path, TPropertiesKind kind)
{
    // A call while the window is already shown is ignored and leaves the current path and kind
    // unchanged.
    if (isVisible())
        return;
    mPath = path;
    mKind = kind;
    exec();
}

void TProperties1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous())
        startShowing();
}

void TProperties1::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // The values of a picture still being read are of no use any more.
    ++mReadGeneration;
    // Clears the busy cursor even though the pending read never reports back.
    setBusy(false);
}

void TProperties1::startShowing()
{
    TColorRule(mHost.globals()).applyToTree(this);
    // Refits the background to the window's current size, keeping the same free strips.
    mBackground->setGeometry(0, 0, width() - kBackgroundLessWidth,
                             height() - kBackgroundLessHeight);
    mLabel19->setText(mPath);
    mProblem->hide();
    for (QLabel* value : mValues)
        value->hide();
    // A path whose extension is empty or only blanks shows the path and nothing else.
    if (fileExtension(mPath).toUpper().trimmed().isEmpty())
        return;
    switch (mKind) {
    case TPropertiesKind::Picture:
        // Restores the picture caption, which an earlier text or document showing may have
        // replaced.
        mLabel6->setText(tr(kRows[BitmapSize].caption));
        readPicture();
        break;
    case TPropertiesKind::TextOrDocument:
        mLabel6->setText(tr("File Disk Size:"));
        showValue(BitmapSize, decimal(FileSizeOf(mPath)));
        break;
    case TPropertiesKind::Other:
        break;
    }
}

void TProperties1::readPicture()
{
    // The handler compares this captured number with mReadGeneration, so only the newest read of
    // the current showing is shown.
    const quint64 generation = ++mReadGeneration;
    setBusy(true);
    auto* watcher = new QFutureWatcher<TPictureFacts>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // The watcher is deleted on both paths, including a dropped stale result.
        watcher->deleteLater();
        if (generation != mReadGeneration)
            return;
        setBusy(false);
        showFacts(watcher->result());
    });
    watcher->setFuture(
        QtConcurrent::run(&picturePool(), [path = mPath] { return readPictureFacts(path); }));
}

void TProperties1::showFacts(const TPictureFacts& facts)
{
    if (!facts.ok()) {
        mProblem->setText(tr("The picture could not be read: %1").arg(facts.error));
        mProblem->show();
    } else {
        showValue(Bits, decimal(facts.bitsPerPixel));
        showValue(Colors, decimal(facts.colorCount));
        showValue(Orientation, decimal(facts.orientation));
        showValue(Height, decimal(facts.height));
        showValue(Width, decimal(facts.width));
        // This row shows the fixed setting, not a value read from the picture.
        showValue(BitmapSize, decimal(kMinimumBitmapSize));
        showValue(Design, facts.format);
        showValue(DpiX, decimal(facts.dpiX));
        showValue(DpiY, decimal(facts.dpiY));
    }
    // Emitted after a failed read as well as after a successful one.
    emit factsShown();
}

void TProperties1::showValue(Row row, const QString& text)
{
    mValues[row]->setText(text);
    mValues[row]->show();
}

void TProperties1::setBusy(bool busy)
{
    mReading = busy;
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}
