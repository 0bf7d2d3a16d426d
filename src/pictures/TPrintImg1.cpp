/*
 * Lays out a picture with a title and a description on a small page model and prints it, as a
 * non-modal dialog. showFile() stores the file; each new showing runs startShowing(), which resets
 * the model and starts a background read, and takePicture() rebuilds mModel from the picture's
 * size. The two scroll bars either size or move the picture box through horizontalScrolled() and
 * verticalScrolled(), and applyModel() sets the bars back from mModel without re-entering those
 * handlers. Fonts and colours chosen for the fields are stored and reapplied after every
 * colour-scheme pass. print() checks the file and printer, then runs the print job on the picture
 * pool from a page spec taken on the interface thread.
 */
#include "pictures/TPrintImg1.h"

#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "components/Messages.h"
#include "components/TColorRule.h"
#include "pictures/PicturePool.h"
#include "pictures/PictureReader.h"
#include "pictures/PrintJob.h"
#include "pictures/TAdjustPreview.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFrame>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

const QLatin1String kHelpPage("printing picture files.htm");
constexpr int kTipTopic = 82;

// Places on the dialog, in pixels: the model at (3, 3) with its scroll bars beside and under
// it, the fields to the right.
constexpr int kBarThickness = 11;
constexpr int kVerticalBarLeft = 248;
// The horizontal bar sits 3 pixels below the model's bottom edge.
constexpr int kHorizontalBarTop = PrintModel::kModelOffset + PrintModel::kModelSize.height() + 3;
constexpr int kFieldsLeft = 266;
constexpr int kTitleFieldHeight = 29;
constexpr int kButtonsBelowTitle = 6;
constexpr int kMemoHeight = 73;
// The title and description labels on the model.
constexpr int kLabelLeft = 13;
constexpr int kLabelWidth = 214;
constexpr int kTitleLabelTop = 6;
constexpr int kTitleLabelHeight = 34;
constexpr int kDescriptionLabelHeight = 61;
// The shown copy of the picture needs no more pixels than the largest box the model can hold.
constexpr int kShownSide = 600;

// The point size a widget's font is drawn at, also for a font set in pixels.
qreal pointSizeOf(const QWidget* widget)
{
    // QFont::pointSizeF() is −1 for a font sized in pixels; QFontInfo then gives the size the font
    // actually resolves to.
    const qreal size = widget->font().pointSizeF();
    return size > 0 ? size : QFontInfo(widget->font()).pointSizeF();
}

// Cut, Copy and Paste of the pop-up menu, on a line edit or a memo.
template <typename Edit> void onField(QWidget* field, Edit edit)
{
    // Any other widget is left alone.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        edit(line);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        edit(memo);
}

} // namespace

// What reading the picture of a showing hands back: its size and a copy small enough to show.
struct TPrintImg1::TLoadedPicture {
    // The full picture's size, which initialPrintModel() lays out; invalid when nothing was read.
    QSize size;
    QImage shown;
    QString error;
};

TPrintImg1::TPrintImg1(TChildWindowHost& host, PrinterSource printer, QWidget* parent)
    : QDialog(parent), mHost(host), mPrinter(std::move(printer))
{
    setObjectName(QStringLiteral("PrintImg1"));
    setWindowTitle(tr("Print Pictures and Images"));
    setModal(false);
    buildControls();
    // The dialog is fixed in size because the model, the bars and the fields are placed by fixed
    // pixel positions.
    setFixedSize(kClientWidth, kClientHeight);
}

void TPrintImg1::buildControls()
{
    buildModel();

    mHScrollBar = new QScrollBar(Qt::Horizontal, this);
    mHScrollBar->setObjectName(QStringLiteral("HScrollBar"));
    mVScrollBar = new QScrollBar(Qt::Vertical, this);
    mVScrollBar->setObjectName(QStringLiteral("VScrollBar"));
    for (QScrollBar* bar : {mHScrollBar, mVScrollBar}) {
        // Both bars share the model's scroll range; applyModel() and the scroll handlers translate
        // between bar positions and the box.
        bar->setRange(0, PrintModel::kScrollMaximum);
        bar->setPageStep(10);
    }
    connect(mHScrollBar, &QScrollBar::valueChanged, this, &TPrintImg1::horizontalMoved);
    connect(mVScrollBar, &QScrollBar::valueChanged, this, &TPrintImg1::verticalMoved);
    placeScrollBars();

    auto* fields = new QWidget(this);
    // The fields panel takes the width right of the model and the vertical bar.
    fields->setGeometry(kFieldsLeft, 0, kClientWidth - kFieldsLeft, kClientHeight);

    auto* modes = new QGroupBox(tr(" Use Scrollbars to Size or Position Picture "), fields);
    modes->setObjectName(QStringLiteral("RDSIZEPOS"));
    mSizeButton = new QRadioButton(tr("Use Scrollbars to Size Picture"), modes);
    mPositionButton = new QRadioButton(tr("Use Scrollbars to Position Picture"), modes);
    mSizeButton->setChecked(true);
    auto* modeLayout = new QVBoxLayout(modes);
    modeLayout->addWidget(mSizeButton);
    modeLayout->addWidget(mPositionButton);
    connect(mSizeButton, &QRadioButton::toggled, this,
            [this](bool checked) { setMode(checked ? TScrollMode::Size : TScrollMode::Position); });

    auto* label3 = new QLabel(tr("Enter Title for Picture"), fields);
    label3->setObjectName(QStringLiteral("Label3"));
    mText1 = new QLineEdit(fields);
    mText1->setObjectName(QStringLiteral("Text1"));
    mText1->setMaxLength(kTitleMaxLength);
    mText1->setToolTip(tr("Enter Title Here"));
    mText1->setFixedHeight(kTitleFieldHeight);
    label3->setBuddy(mText1);
    // Every edit is copied to the title label on the model at once.
    connect(mText1, &QLineEdit::textChanged, this, &TPrintImg1::titleTyped);

    const auto makeButton = [fields](const char* name, const QString& text, const QString& hint) {
        auto* button = new QPushButton(text, fields);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        // Buttons made here do not become the default on focus, so Enter stays with OK.
        button->setAutoDefault(false);
        return button;
    };
    mTFontBtn = makeButton("TFontBtn", tr("Font"), tr("Select Font for Title"));
    mTextClrBtn = makeButton("TextClrBtn", tr("Color"), tr("Select Text Color for Title"));
    connect(mTFontBtn, &QPushButton::clicked, this, [this] { chooseFont(true); });
    connect(mTextClrBtn, &QPushButton::clicked, this, [this] { chooseColor(true); });

    auto* label4 = new QLabel(tr("Enter Description for Picture"), fields);
    label4->setObjectName(QStringLiteral("Label4"));
    mMemo1 = new QPlainTextEdit(fields);
    mMemo1->setObjectName(QStringLiteral("Memo1"));
    mMemo1->setToolTip(tr("Enter Description"));
    mMemo1->setFixedHeight(kMemoHeight);
    // Tab leaves the memo instead of inserting a tab character.
    mMemo1->setTabChangesFocus(true);
    label4->setBuddy(mMemo1);
    connect(mMemo1, &QPlainTextEdit::textChanged, this, &TPrintImg1::descriptionTyped);

    mDFontBtn = makeButton("DFontBtn", tr("Font"), tr("Select Font for Description"));
    mDClrBtn = makeButton("DClrBtn", tr("Color"), tr("Select Text Color for Description"));
    connect(mDFontBtn, &QPushButton::clicked, this, [this] { chooseFont(false); });
    connect(mDClrBtn, &QPushButton::clicked, this, [this] { chooseColor(false); });

    mOkButton = makeButton("OKBtn1", tr("OK"), tr("Print Picture"));
    mOkButton->setDefault(true);
    connect(mOkButton, &QPushButton::clicked, this, &TPrintImg1::print);
    mCancelButton = makeButton("CancelBtn", tr("Cancel"), QString());
    // close() hides the dialog, which runs hideEvent() and discards a read in progress.
    connect(mCancelButton, &QPushButton::clicked, this, &TPrintImg1::close);
    mHelpButton = makeButton("HelpBtn", tr("Help"), QString());
    connect(mHelpButton, &QPushButton::clicked, this, [this] { mHost.showHelpPage(kHelpPage); });

    const auto buttonRow = [](QPushButton* first, QPushButton* second) {
        auto* row = new QHBoxLayout;
        row->addWidget(first);
        row->addWidget(second);
        row->addStretch(1);
        return row;
    };
    auto* okRow = new QHBoxLayout;
    for (QPushButton* button : {mOkButton, mCancelButton, mHelpButton})
        okRow->addWidget(button);

    auto* layout = new QVBoxLayout(fields);
    layout->setContentsMargins(0, 3, 8, 8);
    layout->setSpacing(2);
    layout->addWidget(modes);
    layout->addSpacing(6);
    layout->addWidget(label3);
    layout->addWidget(mText1);
    layout->addSpacing(kButtonsBelowTitle);
    layout->addLayout(buttonRow(mTFontBtn, mTextClrBtn));
    layout->addSpacing(6);
    layout->addWidget(label4);
    layout->addWidget(mMemo1);
    layout->addSpacing(kButtonsBelowTitle);
    layout->addLayout(buttonRow(mDFontBtn, mDClrBtn));
    layout->addStretch(1);
    layout->addLayout(okRow);

    buildPopupMenu();
    // Puts the box, the description label and the bars where the starting model has them.
    applyModel();
}

void TPrintImg1::buildModel()
{
    using namespace PrintModel;
    mPanel1 = new QFrame(this);
    mPanel1->setObjectName(QStringLiteral("Panel1"));
    mPanel1->setFrameShape(QFrame::Box);
    mPanel1->setGeometry(QRect(QPoint(kModelOffset, kModelOffset), kModelSize));

    // The labels show the title and description in the fonts and colours chosen for them.
    mLabel1 = new QLabel(tr("Title"), mPanel1);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    mLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mLabel1->setWordWrap(true);
    mLabel1->setGeometry(kLabelLeft, kTitleLabelTop, kLabelWidth, kTitleLabelHeight);
    // The colour scheme leaves the model's labels alone; their text colour is set below and by
    // chooseColor().
    TColorRule::optOut(mLabel1);

    mImage1 = new TAdjustPreview(mPanel1);
    mImage1->setObjectName(QStringLiteral("Image1"));
    TColorRule::setKind(mImage1, TColorRule::Kind::PictureView);

    mLabel2 = new QLabel(tr("Description"), mPanel1);
    mLabel2->setObjectName(QStringLiteral("Label2"));
    mLabel2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mLabel2->setWordWrap(true);
    TColorRule::optOut(mLabel2);
    for (QLabel* label : {mLabel1, mLabel2}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        // Black by default, as on paper; chooseColor() replaces it.
        label->setPalette(palette);
    }
}

void TPrintImg1::buildPopupMenu()
{
    // The keys are shown in the menu; in the fields themselves they do the same by default.
    mPopupMenu1 = new QMenu(this);
    mPopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto add = [this](const char* name, const QString& text, QKeySequence keys,
                            void (*edit)(QWidget*)) {
        QAction* action = mPopupMenu1->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        // With WidgetShortcut the keys only act while the menu itself has focus, so they do not
        // clash with the fields' own key handling.
        action->setShortcutContext(Qt::WidgetShortcut);
        // The action edits whichever of the two fields has focus, not the field the menu was
        // opened on.
        connect(action, &QAction::triggered, this, [this, edit] { editFocusField(edit); });
    };
    add("Copy1", tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
        [](QWidget* field) { onField(field, [](auto* edit) { edit->copy(); }); });
    add("Cut1", tr("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X),
        [](QWidget* field) { onField(field, [](auto* edit) { edit->cut(); }); });
    add("Paste1", tr("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
        [](QWidget* field) { onField(field, [](auto* edit) { edit->paste(); }); });
    for (QWidget* field : {static_cast<QWidget*>(mText1), static_cast<QWidget*>(mMemo1)}) {
        // Replaces each field's built-in context menu with the shared pop-up.
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& at) { mPopupMenu1->popup(field->mapToGlobal(at)); });
    }
}

void TPrintImg1::editFocusField(void (*edit)(QWidget* field))
{
    // The field that had the focus keeps it while the menu is open.
    QWidget* field = focusWidget();
    // With focus anywhere else the command does nothing.
    if (field == mText1 || field == mMemo1)
        edit(field);
}

void TPrintImg1::placeScrollBars()
{
    using namespace PrintModel;
    // The lengths are the ones startShowing() read; the same lengths feed the scroll-position
    // arithmetic.
    mHScrollBar->setGeometry(kModelOffset, kHorizontalBarTop, mHorizontalLength, kBarThickness);
    mVScrollBar->setGeometry(kVerticalBarLeft, kModelOffset, kBarThickness, mVerticalLength);
}

void TPrintImg1::showFile(const QString& path)
{
    mFile = path;
    // A dialog already visible gets no new show event, so the showing is restarted here; otherwise
    // show() leads to showEvent(), which starts it.
    if (isVisible())
        startShowing();
    else
        show();
    // The dialog is not modal, so it is brought to the front explicitly, also when already shown.
    raise();
    activateWindow();
}

void TPrintImg1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous())
        startShowing();
}

void TPrintImg1::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // A picture still being read is of no use any more.
    ++mLoadGeneration;
    // Clearing the loading flag resets the cursor for a read that will now never finish.
    mLoading = false;
    mImage1->setPicture(QImage());
    updateBusyCursor();
}

void TPrintImg1::startShowing()
{
    // The bar lengths are taken from the bars as they stand and then used both for placing them
    // and in the scroll arithmetic.
    mHorizontalLength = mHScrollBar->width();
    mVerticalLength = mVScrollBar->height();
    applyColors();
    placeScrollBars();
    mSizeButton->setChecked(true);
    // If the size button was already checked no toggled signal fires, so the mode is also set
    // directly.
    mMode = TScrollMode::Size;
    // An empty model stands until the read finishes and takePicture() replaces it.
    mModel = initialPrintModel(QSize());
    mImage1->setPicture(QImage());
    applyModel();
    loadPicture();
    TGlobals& g = mHost.globals();
    // The tip topic for this window is stored in the globals before the tips are shown.
    g.TipTopic = kTipTopic;
    if (g.ShowStartUpTips)
        mHost.showTips();
}

void TPrintImg1::applyColors()
{
    TColorRule(mHost.globals()).applyToTree(this);
    // What the user chose for the fields stands over the colour scheme.
    const auto restore = [](QWidget* field, const std::optional<QFont>& font, bool colorChosen,
                            const QColor& color) {
        if (font)
            field->setFont(*font);
        if (colorChosen) {
            QPalette palette = field->palette();
            palette.setColor(QPalette::Text, color);
            field->setPalette(palette);
        }
    };
    restore(mText1, mTitleFieldFont, mTitleColorChosen, mTitleColor);
    restore(mMemo1, mDescriptionFieldFont, mDescriptionColorChosen, mDescriptionColor);
}

void TPrintImg1::loadPicture()
{
    const quint64 generation = ++mLoadGeneration;
    // The loading flag feeds busy(), which the cursor follows.
    mLoading = true;
    updateBusyCursor();
    auto* watcher = new QFutureWatcher<TLoadedPicture>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // A read overtaken by a later showing or a hide returns here without touching the dialog.
        if (generation != mLoadGeneration)
            return;
        mLoading = false;
        updateBusyCursor();
        takePicture(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&picturePool(), [file = mFile] {
        TLoadedPicture loaded;
        // No file: an invalid size, a null image and no error text.
        if (file.isEmpty())
            return loaded;
        TPictureReadResult read = readPicture(file);
        loaded.error = read.error;
        loaded.size = read.image.size();
        // A 1200 × 800 picture is scaled to 600 × 400 keeping its proportions; a 500 × 300 picture
        // is moved over unscaled.
        loaded.shown = read.image.width() > kShownSide || read.image.height() > kShownSide
                           ? read.image.scaled(kShownSide, kShownSide, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation)
                           : std::move(read.image);
        return loaded;
    }));
}

void TPrintImg1::takePicture(const TLoadedPicture& loaded)
{
    // A picture that cannot be read leaves the box empty; printing tells why.
    mModel = initialPrintModel(loaded.size);
    mImage1->setPicture(loaded.shown);
    // The read error becomes the box's tool tip; an empty error clears any earlier one.
    mImage1->setToolTip(loaded.error);
    applyModel();
    emit pictureShown();
}

void TPrintImg1::applyModel()
{
    using namespace PrintModel;
    mImage1->setGeometry(mModel.box);
    mLabel2->setGeometry(kLabelLeft, mModel.descriptionTop, kLabelWidth, kDescriptionLabelHeight);
    // The scroll bars stand where the box is, so that the next move starts from there.
    const QSignalBlocker blockHorizontal(mHScrollBar);
    const QSignalBlocker blockVertical(mVScrollBar);
    // In size mode the bars stand for the box's width and height; in position mode for its left
    // and top.
    if (mMode == TScrollMode::Size) {
        mHScrollBar->setValue(
            scrollPositionFor(mModel.box.width(), mHorizontalLength, kHorizontalLess));
        mVScrollBar->setValue(
            scrollPositionFor(mModel.box.height(), mVerticalLength, kVerticalLess));
    } else {
        mHScrollBar->setValue(
            scrollPositionFor(mModel.box.left(), mHorizontalLength, kHorizontalLess));
        mVScrollBar->setValue(scrollPositionFor(mModel.box.top(), mVerticalLength, kVerticalLess));
    }
}

void TPrintImg1::setMode(TScrollMode mode)
{
    // Choosing the mode already in use changes nothing.
    if (mMode == mode)
        return;
    mMode = mode;
    applyModel();
}

void TPrintImg1::horizontalMoved(int position)
{
    horizontalScrolled(mModel, position, mHorizontalLength, mMode);
    mImage1->setGeometry(mModel.box);
}

void TPrintImg1::verticalMoved(int position)
{
    // Only the vertical bar can change where the description starts, so only this handler moves
    // mLabel2.
    verticalScrolled(mModel, position, mVerticalLength, mMode);
    mImage1->setGeometry(mModel.box);
    mLabel2->setGeometry(kLabelLeft, mModel.descriptionTop, kLabelWidth, kDescriptionLabelHeight);
}

void TPrintImg1::titleTyped(const QString& text)
{
    mLabel1->setText(text);
    mLabel1->setGeometry(kLabelLeft, kTitleLabelTop, kLabelWidth, kTitleLabelHeight);
}

void TPrintImg1::descriptionTyped()
{
    // Typing or pasting past kDescriptionMaxLength cuts the text back to its first characters.
    if (mMemo1->toPlainText().size() > kDescriptionMaxLength) {
        // Typing or pasting beyond the limit keeps the first characters.
        const QSignalBlocker block(mMemo1);
        mMemo1->setPlainText(mMemo1->toPlainText().left(kDescriptionMaxLength));
        // Setting the text puts the cursor at the start, so it is moved back to the end where
        // typing goes on.
        mMemo1->moveCursor(QTextCursor::End);
    }
    // The label shows the lines; what is printed is the label's text as the description.
    mLabel2->setText(mMemo1->toPlainText());
    mLabel2->setGeometry(kLabelLeft, mModel.descriptionTop, kLabelWidth, kDescriptionLabelHeight);
}

void TPrintImg1::chooseFont(bool title)
{
    QWidget* field = title ? static_cast<QWidget*>(mText1) : static_cast<QWidget*>(mMemo1);
    QLabel* label = title ? mLabel1 : mLabel2;
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, field->font(), this,
                                            title ? tr("Select Font for Title")
                                                  : tr("Select Font for Description"));
    // getFont() leaves chosen false when the dialog is cancelled.
    if (!chosen)
        return;
    // The field takes the whole font; the label on the model keeps its own size.
    field->setFont(font);
    (title ? mTitleFieldFont : mDescriptionFieldFont) = font;
    QFont labelFont = font;
    labelFont.setPointSizeF(pointSizeOf(label));
    label->setFont(labelFont);
}

void TPrintImg1::chooseColor(bool title)
{
    QColor& stored = title ? mTitleColor : mDescriptionColor;
    const QColor color = QColorDialog::getColor(stored, this,
                                                title ? tr("Select Text Color for Title")
                                                      : tr("Select Text Color for Description"));
    // getColor() returns an invalid colour when cancelled.
    if (!color.isValid())
        return;
    stored = color;
    (title ? mTitleColorChosen : mDescriptionColorChosen) = true;
    QWidget* field = title ? static_cast<QWidget*>(mText1) : static_cast<QWidget*>(mMemo1);
    QPalette fieldPalette = field->palette();
    fieldPalette.setColor(QPalette::Text, color);
    field->setPalette(fieldPalette);
    QLabel* label = title ? mLabel1 : mLabel2;
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, color);
    label->setPalette(labelPalette);
}

void TPrintImg1::updateBusyCursor()
{
    // The cursor follows busy(); OK is disabled only while printing, so a read in progress does
    // not block it.
    if (busy())
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    mOkButton->setEnabled(!mPrinting);
}

TPrintPageSpec TPrintImg1::pageSpec(const QDateTime& when) const
{
    TPrintPageSpec spec;
    spec.placement = printPlacement(mModel);
    TPrintTexts& texts = spec.texts;
    texts.title = mLabel1->text();
    texts.titleFont = mLabel1->font();
    // The title is printed in the label's font at the field's point size, since the label keeps
    // the model's own size.
    texts.titleFont.setPointSizeF(pointSizeOf(mText1));
    texts.titleColor = mTitleColor;
    // The description comes from the memo's lines through descriptionLabelText().
    texts.description = descriptionLabelText(mMemo1->toPlainText().split(QLatin1Char('\n')));
    texts.descriptionFont = mLabel2->font();
    texts.descriptionFont.setPointSizeF(pointSizeOf(mMemo1));
    texts.descriptionColor = mDescriptionColor;
    spec.when = when;
    spec.locale = QLocale::system();
    return spec;
}

void TPrintImg1::print()
{
    // A second click while a job runs is ignored.
    if (mPrinting)
        return;
    // The printer is fetched anew for every print; an empty source counts as no printer.
    QPrinter* printer = mPrinter ? mPrinter() : nullptr;
    QString problem;
    // The checks run in order: a file is chosen, a printer exists, the printer reports no problem.
    if (mFile.trimmed().isEmpty())
        problem = tr("Nothing was printed: no picture file is chosen. Open a picture, or click "
                     "one in a photo album, and print again.");
    else if (!printer)
        problem = tr("Nothing was printed: no printer is set up.");
    else
        problem = printerProblem(*printer);
    if (!problem.isEmpty()) {
        // A problem is shown and reported through printFinished without starting a job or setting
        // mPrinting.
        showInformation(this, problem);
        emit printFinished(problem);
        return;
    }
    mPrinting = true;
    updateBusyCursor();
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        mPrinting = false;
        updateBusyCursor();
        const QString error = watcher->result();
        if (!error.isEmpty())
            showError(this, error);
        // An empty error means the job succeeded.
        emit printFinished(error);
    });
    watcher->setFuture(
        QtConcurrent::run(&picturePool(), [setup = printerSetup(*printer), file = mFile,
                                           spec = pageSpec(QDateTime::currentDateTime())] {
            return runPrintJob(setup, file, spec);
        }));
}
