/*
 * Builds the Find Text dialog: a coloured panel with a heading, one entry field, and OK, Cancel
 * and Help buttons in a layout without margins. Each showing recolours the controls from the
 * shared settings and selects the field's text, so typing replaces the last search. The way the
 * dialog ends decides what TextToFind holds when exec returns.
 */
#include "documents/TFindText1.h"

#include "components/DialogButtons.h"
#include "components/TColorRule.h"
#include "components/TShader.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString kHelpPage = QStringLiteral("searching_for_specific_text_in_files.htm");

} // namespace

TFindText1::TFindText1(TGlobals& globals, HelpFunction showHelpPage, QWidget* parent)
    : QDialog(parent), mGlobals(globals), mShowHelpPage(std::move(showHelpPage))
{
    setObjectName(QStringLiteral("FindText1"));
    setWindowTitle(tr("Find Text"));
    setModal(true);
    buildControls();
    resize(kClientWidth, kClientHeight);
}

void TFindText1::buildControls()
{
    auto* panel = new TShader(this);
    panel->setObjectName(QStringLiteral("Frame1"));

    mLabel1 = new QLabel(tr("Enter Text below to Find in Text File."), panel);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    mLabel1->setWordWrap(true);
    mLabel1->setAlignment(Qt::AlignCenter);
    mLabel1->setMargin(4);
    TColorRule::setKind(mLabel1, TColorRule::Kind::Heading);

    mText1 = new QLineEdit(panel);
    mText1->setObjectName(QStringLiteral("Text1"));
    mText1->setToolTip(tr("Enter letters and/or numbers to match"));

    // With auto-default off, focus on Cancel or Help does not make that button answer Enter. Enter
    // in the field always presses OK, the one default button.
    const auto button = [panel](const char* name, const QString& caption, const QString& hint) {
        QPushButton* pushButton = makeDialogButton(panel, name, caption, hint);
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    mOkButton = button("OKBtn1", tr("OK"), tr("Perform Search"));
    mOkButton->setDefault(true);
    mCancelButton = button("CancelBtn", tr("Cancel"), tr("Close Search Window"));
    mHelpButton = button("HelpBtn", tr("Help"), tr("Help with Search"));
    connect(mOkButton, &QPushButton::clicked, this, &TFindText1::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &TFindText1::reject);
    // An empty help function leaves the button doing nothing.
    connect(mHelpButton, &QPushButton::clicked, this, [this] {
        if (mShowHelpPage)
            mShowHelpPage(kHelpPage);
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* pushButton : {mOkButton, mCancelButton, mHelpButton})
        buttons->addWidget(pushButton);
    auto* inside = new QVBoxLayout(panel);
    inside->addWidget(mLabel1);
    inside->addWidget(mText1);
    // The stretch keeps the buttons at the bottom when the dialog grows.
    inside->addStretch(1);
    inside->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // No margins, so the shader panel covers the whole dialog.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void TFindText1::showEvent(QShowEvent* event)
{
    // The colour rule reads the shared settings on each showing, so changes made while the dialog
    // was hidden take effect.
    applyColors();
    mText1->setFocus();
    mText1->selectAll();
    QDialog::showEvent(event);
}

void TFindText1::applyColors()
{
    TColorRule(mGlobals).applyToTree(this);
    // All five controls get the dialog's font, bold or not as BoldText says.
    QFont bold = font();
    bold.setBold(mGlobals.BoldText);
    for (QWidget* widget : {static_cast<QWidget*>(mText1), static_cast<QWidget*>(mLabel1),
                            static_cast<QWidget*>(mOkButton), static_cast<QWidget*>(mCancelButton),
                            static_cast<QWidget*>(mHelpButton)})
        widget->setFont(bold);
}

void TFindText1::accept()
{
    // Stored as typed, with no trimming, so leading and trailing spaces take part in the search.
    mGlobals.TextToFind = mText1->text();
    QDialog::accept();
}

void TFindText1::reject()
{
    // Escape also ends up here, through QDialog's own key handling.
    mGlobals.TextToFind.clear();
    QDialog::reject();
}

void TFindText1::closeEvent(QCloseEvent* event)
{
    // The window frame closes without a choice: TextToFind stays as it was.
    event->accept();
    // done() ends the modal loop without calling reject(), which is why the frame's close leaves
    // TextToFind alone.
    done(QDialog::Rejected);
}
