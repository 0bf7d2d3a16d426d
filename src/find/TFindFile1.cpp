/*
 * Builds the modal find dialog and, on OK, writes the chosen search into the shared TFolderSearch.
 * The checked kind's filter row goes into FindKind and its masks into FindMask, and "\" becomes
 * the search folder when the begin-of-disk box is checked. The radio buttons are made from
 * findKinds() in table order, so a button's index in mKindButtons is its index in the table, which
 * accept() relies on. The folder button and the check box change the search folder at once. The
 * search itself is not started here; colours and the final size are applied each time the dialog
 * is shown.
 */
#include "find/TFindFile1.h"

#include "browse/TFileKinds.h"
#include "components/DialogButtons.h"
#include "components/TColorRule.h"
#include "components/TImageList.h"
#include "components/TShader.h"
#include "find/FindKinds.h"
#include "find/TFolderSearch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The page handed to the help function when Help is clicked.
const QString kHelpPage = QStringLiteral("finding multimedia files.htm");
// The kinds fill the left column first; the right one also holds the name field and the check
// box under its last kind.
constexpr int kLeftColumnKinds = 18;

// Returns an empty string when the user cancels, which StrtSrchBtnClick treats as no change.
QString pickFolderWithDialog(QWidget* parent, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, QObject::tr("Set Starting Point for Search"),
                                             startFolder);
}

} // namespace

// When no folder picker is given, the standard folder dialog is used.
TFindFile1::TFindFile1(TGlobals& globals, const TFileKinds& fileKinds, TFolderSearch& search,
                       HelpFunction showHelpPage, FolderPicker pickFolder, QWidget* parent)
    : QDialog(parent), mGlobals(globals), mFileKinds(fileKinds), mSearch(search),
      mShowHelpPage(std::move(showHelpPage)),
      mPickFolder(pickFolder ? std::move(pickFolder) : FolderPicker(pickFolderWithDialog))
{
    setObjectName(QStringLiteral("FindFile1"));
    setWindowTitle(tr("Find Files or File Types"));
    setModal(true);
    buildControls();
    resize(kWidth, kHeight);
}

void TFindFile1::buildControls()
{
    auto* panel = new TShader(this);
    panel->setObjectName(QStringLiteral("Shader1"));
    mPanel = panel;

    auto* kinds = new QGridLayout;
    kinds->setVerticalSpacing(0);
    kinds->setHorizontalSpacing(6);
    auto* group = new QButtonGroup(this);
    int index = 0;
    for (const TFindKind& kind : findKinds()) {
        auto* button = new QRadioButton(QString::fromUtf8(kind.caption), panel);
        button->setObjectName(QLatin1String(kind.objectName));
        button->setToolTip(findKindHint(kind));
        group->addButton(button, index);
        const bool left = index < kLeftColumnKinds;
        // Indexes 0 to 17 fill rows 0 to 17 of column 0; indexes 18 to 34 fill rows 0 to 16 of
        // column 1.
        kinds->addWidget(button, left ? index : index - kLeftColumnKinds, left ? 0 : 1);
        mKindButtons << button;
        ++index;
    }
    // The group is exclusive, so exactly one kind is checked from the start, and accept() always
    // finds one.
    mKindButtons.first()->setChecked(true);

    mText1 = new QLineEdit(panel);
    mText1->setObjectName(QStringLiteral("Text1"));
    mText1->setToolTip(tr("Enter File Name or Global Search Name"));
    mStartButton = new QToolButton(panel);
    mStartButton->setObjectName(QStringLiteral("StrtSrchBtn"));
    mStartButton->setToolTip(tr("Set Starting Point for Search"));
    mStartButton->setIcon(TImageList::mainImage(0));
    mStartButton->setAutoRaise(false);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(mText1, 1);
    nameRow->addWidget(mStartButton);
    // 35 kinds less 18 gives row 17, just under the right column's last kind. The check box goes
    // in row 18, and the stretch in row 19 takes any spare height.
    const int nameRowAt = static_cast<int>(mKindButtons.size()) - kLeftColumnKinds;
    kinds->addLayout(nameRow, nameRowAt, 1);

    mBeginFolder = new QCheckBox(tr("Start from the Begining of Disk"), panel);
    mBeginFolder->setObjectName(QStringLiteral("CHKBEGINFOLDER"));
    mBeginFolder->setToolTip(tr("Start Searching from the Begining of Disk"));
    kinds->addWidget(mBeginFolder, nameRowAt + 1, 1);
    kinds->setRowStretch(nameRowAt + 2, 1);

    const auto button = [panel](const char* name, const QString& caption, const QString& hint) {
        QPushButton* pushButton = makeDialogButton(panel, name, caption, hint);
        // Without auto-default, a focused button does not take over Enter, so Enter always means
        // OK.
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    mOkButton = button("OKBtn1", tr("OK"), tr("Find First Instance of File Types Selected Above"));
    mOkButton->setDefault(true);
    mCancelButton = button("CancelBtn", tr("Cancel"), tr("Return to Main Window"));
    mHelpButton = button("HelpBtn", tr("Help"), tr("Help with Find Files Window"));

    connect(mOkButton, &QPushButton::clicked, this, &TFindFile1::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &TFindFile1::reject);
    connect(mHelpButton, &QPushButton::clicked, this, [this] {
        // Nothing happens when no help function was given.
        if (mShowHelpPage)
            mShowHelpPage(kHelpPage);
    });
    connect(mStartButton, &QToolButton::clicked, this, &TFindFile1::StrtSrchBtnClick);
    connect(mBeginFolder, &QCheckBox::clicked, this, &TFindFile1::CHKBEGINFOLDERClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* pushButton : {mOkButton, mCancelButton, mHelpButton})
        buttons->addWidget(pushButton);
    buttons->addStretch(1);

    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(3, 6, 3, 6);
    inside->setSpacing(6);
    inside->addLayout(kinds, 1);
    inside->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void TFindFile1::showEvent(QShowEvent* event)
{
    applyColors();
    // Wider only where the fonts need the room to show every caption whole. The new fonts'
    // sizes reach the layouts only when they are redone, which would be after the showing.
    mPanel->layout()->activate();
    layout()->activate();
    // Each dimension grows to the hint only when kWidth or kHeight is smaller than it.
    resize(QSize(kWidth, kHeight).expandedTo(minimumSizeHint()));
    QDialog::showEvent(event);
}

void TFindFile1::applyColors()
{
    const TColorRule rule(mGlobals);
    rule.applyToTree(this);
    // The kind buttons and the check box take the window's text colour through its palette.
    for (QRadioButton* kind : std::as_const(mKindButtons))
        rule.applyBold(kind);
    for (QWidget* widget : {static_cast<QWidget*>(mBeginFolder), static_cast<QWidget*>(mText1),
                            static_cast<QWidget*>(mOkButton), static_cast<QWidget*>(mCancelButton),
                            static_cast<QWidget*>(mHelpButton)})
        rule.applyBold(widget);
}

void TFindFile1::StrtSrchBtnClick()
{
    // Opens the picker at the current search folder; an empty answer means it was cancelled.
    const QString folder = mPickFolder(this, mSearch.searchFolder());
    if (folder.isEmpty())
        return;
    mSearch.setSearchFolder(folder);
    mText1->setText(QDir::toNativeSeparators(folder));
    // Unchecked because accept() would otherwise replace the picked folder with "\".
    mBeginFolder->setChecked(false);
}

void TFindFile1::CHKBEGINFOLDERClick(bool checked)
{
    // Unchecking does not bring back the earlier folder; the last folder set stays.
    if (checked)
        mSearch.setSearchFolder(QStringLiteral("\\"));
}

void TFindFile1::accept()
{
    const std::span<const TFindKind> kinds = findKinds();
    for (qsizetype i = 0; i < mKindButtons.size(); ++i) {
        if (!mKindButtons[i]->isChecked())
            continue;
        // The button index is the table index, because buildControls adds the buttons in table
        // order.
        const TFindKind& kind = kinds[static_cast<std::size_t>(i)];
        mSearch.FindKind = kind.filterRow;
        // The typed name takes the field's trimmed text, and all-pictures takes the filter table's
        // mask for row 31. Every other kind takes its own mask: the TIFF button gives FindKind 1
        // and "*.TIF;*.TIFF".
        if (i == FindKinds::TypedName)
            mSearch.FindMask = mText1->text().trimmed();
        else if (i == FindKinds::AllPictures)
            mSearch.FindMask = mFileKinds.filterMask(kind.filterRow);
        else
            mSearch.FindMask = QString::fromUtf8(kind.mask);
        break;
    }
    // The box is checked again here, so it wins over a folder picked before it was ticked.
    if (mBeginFolder->isChecked())
        mSearch.setSearchFolder(QStringLiteral("\\"));
    QDialog::accept();
}
