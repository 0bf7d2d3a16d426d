/*
 * Lays out the editable filter combo box over a grid of filter buttons and the Folders button.
 * Every way of choosing a filter becomes one of two signals: a row of the filter table, or a typed
 * mask. Captions and the shown row are set from outside with the combo box's signals blocked, so
 * only user actions reach rowChosen or maskTyped.
 */
#include "browse/TFilterBar.h"

#include "browse/TFileKinds.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace
{

// Seven filter buttons at four per row fill row 1 and the first three cells of row 2. That leaves
// column 3 of row 2 for the Folders button.
constexpr int kButtonsPerRow = 4;

} // namespace

TFilterBar::TFilterBar(QWidget* parent) : QWidget(parent), mCombo(new QComboBox(this))
{
    mCombo->setObjectName(QStringLiteral("CMBFILTER"));
    mCombo->setEditable(true);
    // Typed masks must not become items, or the item indexes would stop matching filter rows.
    mCombo->setInsertPolicy(QComboBox::NoInsert);
    // Some captions are very long; they must not widen the pane.
    mCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mCombo->setMinimumContentsLength(12);
    mCombo->view()->setTextElideMode(Qt::ElideRight);
    mCombo->setToolTip(tr("Choose a filter, or type masks separated by \";\" and press Enter"));
    // Enter reaches the text field through the combo box that holds the focus, or through the
    // completion list; the field reports it in every case.
    connect(mCombo->lineEdit(), &QLineEdit::returnPressed, this, &TFilterBar::takeTypedText);
    // An item's index is its filter row, because setCaptions adds captions in row order.
    connect(mCombo, &QComboBox::activated, this, &TFilterBar::rowChosen);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // The combo box spans all four button columns of row 0.
    layout->addWidget(mCombo, 0, 0, 1, kButtonsPerRow);

    const QList<QPushButton*> buttons{
        addFilterButton("FPictBtn", tr("Pictures"), tr("Show Picture Files"), FilterRow::Pictures),
        addFilterButton("FVideoBtn", tr("Videos"), tr("Show Video Files"), FilterRow::Videos),
        addFilterButton("FMusicBtn", tr("Music"), tr("Show Music Files"), FilterRow::Music),
        addFilterButton("FSoundBtn", tr("Sounds"), tr("Show Sound Files"), FilterRow::Sounds),
        addFilterButton("FTextBtn", tr("Text"), tr("Show Text and Document Files"),
                        FilterRow::Text),
        addFilterButton("FZipBtn", tr("Zip"), tr("Show Zip and Cab Files"), FilterRow::Zip),
        addFilterButton("FAllBtn", tr("All"), tr("Show All Files"), FilterRow::All),
    };
    for (int i = 0; i < buttons.size(); ++i)
        layout->addWidget(buttons[i], 1 + i / kButtonsPerRow, i % kButtonsPerRow);

    // Steps through the quick folder list; enabled once that list exists.
    mFolderListButton = new QPushButton(tr("Folders"), this);
    mFolderListButton->setObjectName(QStringLiteral("FLDRBTN"));
    mFolderListButton->setToolTip(tr("Go to the Next Folder/Filter item in the Folder List"));
    mFolderListButton->setEnabled(false);
    layout->addWidget(mFolderListButton, 2, kButtonsPerRow - 1);
}

QPushButton* TFilterBar::addFilterButton(const char* objectName, const QString& caption,
                                         const QString& hint, int row)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(hint);
    // The row is captured by value, so each button keeps its own row.
    connect(button, &QPushButton::clicked, this, [this, row] { emit rowChosen(row); });
    return button;
}

void TFilterBar::setCaptions(const QStringList& captions)
{
    // Refilling would otherwise emit index changes that listeners could take for a user choice.
    const QSignalBlocker blocker(mCombo);
    mCombo->clear();
    mCombo->addItems(captions);
}

void TFilterBar::showRow(int row)
{
    const QSignalBlocker blocker(mCombo);
    // A row outside the list gives index -1, which shows no item.
    mCombo->setCurrentIndex(row >= 0 && row < mCombo->count() ? row : -1);
}

int TFilterBar::shownRow() const
{
    return mCombo->currentIndex();
}

void TFilterBar::takeTypedText()
{
    const QString text = mCombo->currentText();
    // Blank input is ignored. Non-blank text is passed on untrimmed.
    if (text.trimmed().isEmpty())
        return;
    // The caption of a filter row chooses that row; anything else is a mask.
    const int row = mCombo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (row >= 0)
        emit rowChosen(row);
    else
        emit maskTyped(text);
}
