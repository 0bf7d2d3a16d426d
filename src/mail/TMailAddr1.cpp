/*
 * Runs the address book window: a list of entries read from a file in the program folder, two
 * fields for name and address, and buttons that either add the fields to the book or append the
 * address to the recipient box given at construction. showEvent colours the window and reloads the
 * list, so any removal not yet written by OK is undone at the next showing. The event filter ties
 * a click in the address field and the Delete key in the list to the same helpers the list signals
 * use. AddressBook handles the file and the splitting of entries; Recipients edits the To text.
 */
#include "mail/TMailAddr1.h"

#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "components/DialogButtons.h"
#include "components/TColorRule.h"
#include "components/TShader.h"
#include "components/TUserDialogs.h"
#include "mail/AddressBook.h"
#include "mail/Recipients.h"
#include "mail/TRecipientBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace
{
const QString kHelpPage = QStringLiteral("e-mail address list.htm");
// Longest text either field accepts.
constexpr int kFieldLength = 250;
} // namespace

TMailAddr1::TMailAddr1(TChildWindowHost& host, TRecipientBox& recipients, TUserDialogs& dialogs,
                       QWidget* parent)
    : QDialog(parent), mHost(host), mRecipients(recipients), mDialogs(dialogs)
{
    setObjectName(QStringLiteral("MailAddr1"));
    setWindowTitle(tr("EMail Address Book"));
    setModal(false);
    buildControls();
    resize(480, 360);
}

void TMailAddr1::buildControls()
{
    auto* panel = new TShader(this);
    panel->setObjectName(QStringLiteral("Shader1"));

    mList = new QListWidget(panel);
    mList->setObjectName(QStringLiteral("ListBox1"));
    mList->setToolTip(tr("EMail Addresses - Double Click to Select"));
    // Filtered for the Delete key, handled in eventFilter.
    mList->installEventFilter(this);
    connect(mList, &QListWidget::itemClicked, this, &TMailAddr1::fillFieldsFromSelection);
    connect(mList, &QListWidget::itemDoubleClicked, this, &TMailAddr1::selectByDoubleClick);

    const auto field = [panel](const char* name, const QString& hint) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1String(name));
        edit->setToolTip(hint);
        edit->setMaxLength(kFieldLength);
        return edit;
    };
    mName = field("Text1", tr("Enter EMail Address Name"));
    mAddress = field("Text2", tr("Enter EMail Address"));
    // Filtered so that a mouse press in the address field refills both fields from the selected
    // entry.
    mAddress->installEventFilter(this);

    auto* fields = new QGridLayout;
    auto* nameLabel = new QLabel(tr("EMail Address Name"), panel);
    auto* addressLabel = new QLabel(tr("EMail Address"), panel);
    nameLabel->setBuddy(mName);
    addressLabel->setBuddy(mAddress);
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(mName, 1, 0);
    fields->addWidget(addressLabel, 0, 1);
    fields->addWidget(mAddress, 1, 1);

    QPushButton* ok = makeDialogButton(panel, "OKBtn1", tr("OK"), tr("Add to EMail Address Book"));
    QPushButton* select =
        makeDialogButton(panel, "SelectBtn", tr("Select"), tr("Select EMail Address"));
    QPushButton* cancel =
        makeDialogButton(panel, "CancelBtn", tr("Cancel"), tr("Close EMail Address Book"));
    QPushButton* help =
        makeDialogButton(panel, "HelpBtn", tr("Help"), tr("Help with EMail Address Book"));
    connect(ok, &QPushButton::clicked, this, &TMailAddr1::OKBtn1Click);
    connect(select, &QPushButton::clicked, this, &TMailAddr1::SelectBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TMailAddr1::close);
    connect(help, &QPushButton::clicked, this, [this] { mHost.showHelpPage(kHelpPage); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {ok, select, cancel, help}) {
        // With autoDefault off, none of these buttons becomes the default button that Enter in a
        // field would press.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto* inside = new QVBoxLayout(panel);
    inside->addWidget(mList, 1);
    inside->addLayout(fields);
    inside->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // The shader panel fills the whole window, with no margin.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void TMailAddr1::showWith(const QString& name, const QString& address)
{
    mName->setText(name);
    mAddress->setText(address);
    show();
    raise();
    activateWindow();
}

QStringList TMailAddr1::entries() const
{
    QStringList list;
    for (int i = 0; i < mList->count(); ++i)
        list.append(mList->item(i)->text());
    return list;
}

void TMailAddr1::showEvent(QShowEvent* event)
{
    // Colours follow the globals at each showing, and the list is read afresh before the window is
    // drawn.
    TColorRule(mHost.globals()).applyToTree(this);
    LoadEMailList();
    QDialog::showEvent(event);
}

QString TMailAddr1::filePath() const
{
    return mHost.globals().ProgramFolder + QLatin1Char('/') + AddressBook::kFileName;
}

void TMailAddr1::LoadEMailList()
{
    mList->clear();
    // The file's contents replace the list, so entries removed with Delete but not yet saved come
    // back here.
    mList->addItems(AddressBook::load(filePath()));
}

void TMailAddr1::OKBtn1Click()
{
    QStringList list = entries();
    // addUnlessPresent appends to the copy only when the entry is new, so the new item is the
    // copy's last. The file is rewritten after either outcome, which also stores removals made
    // since the last OK.
    if (AddressBook::addUnlessPresent(list, AddressBook::entry(mName->text(), mAddress->text())))
        mList->addItem(list.constLast());
    // A failed write keeps the previous file; the list stays as shown.
    AddressBook::save(filePath(), list);
}

void TMailAddr1::SelectBtnClick()
{
    // The address is taken untrimmed, as typed; a double-click instead trims the address split
    // from the entry.
    const QString address = mAddress->text();
    // FindRecipient gives -1 when the address is not yet among the recipients; any other result
    // leaves the To text as it is.
    if (Recipients::FindRecipient(mRecipients.toText(), address) != -1)
        return;
    mRecipients.setToText(Recipients::appended(mRecipients.toText(), address));
    // The recipient box is told of the address only when it does not know it already.
    if (!mRecipients.knowsAddress(address))
        mRecipients.addKnownAddress(address);
}

void TMailAddr1::fillFieldsFromSelection()
{
    const QListWidgetItem* item = mList->currentItem();
    // An item must be both current and selected; a current item that the user has deselected fills
    // nothing.
    if (!item || !item->isSelected())
        return;
    const AddressBook::Parts parts = AddressBook::split(item->text());
    mName->setText(parts.name);
    mAddress->setText(parts.address);
}

void TMailAddr1::selectByDoubleClick()
{
    const QListWidgetItem* item = mList->currentItem();
    if (!item)
        return;
    // Unlike Select, this neither checks the recipients already present nor passes the address to
    // addKnownAddress.
    const QString address = AddressBook::split(item->text()).address.trimmed();
    mRecipients.setToText(Recipients::appended(mRecipients.toText(), address));
}

void TMailAddr1::deleteSelected()
{
    QListWidgetItem* item = mList->currentItem();
    if (!item || !item->isSelected())
        return;
    // The question names the whole entry. On No the list is unchanged; on Yes, takeItem detaches
    // the item and delete frees it.
    if (mDialogs.askYesNo(this,
                          tr("Do You want to Delete the EMail Address - %1?").arg(item->text())))
        delete mList->takeItem(mList->row(item));
}

bool TMailAddr1::eventFilter(QObject* watched, QEvent* event)
{
    // Not consumed: the press still reaches the field, after the fields were refilled from the
    // selection.
    if (watched == mAddress && event->type() == QEvent::MouseButtonPress)
        fillFieldsFromSelection();
    // Delete in the list is consumed, so the list widget never sees it; all other events pass on.
    if (watched == mList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
