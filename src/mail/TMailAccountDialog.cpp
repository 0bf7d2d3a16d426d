/*
 * Builds and runs the modal mail account form. buildControls lays out the outgoing group, the
 * incoming group and the user fields; fill copies an account into them; account() reads them back
 * into a new TMailAccount. The two ...ChoiceChanged slots keep each port box in step with its
 * combo boxes. They use mOutgoingUsualPort and mIncomingUsualPort to remember which port was last
 * set automatically. accept checks the answered account before closing, and ask runs exec and
 * packs the account, the password and the remember choice.
 */
#include "mail/TMailAccountDialog.h"

#include "components/Messages.h"
#include "mail/MailPorts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

QComboBox* securityBox(QWidget* parent, const char* objectName)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(objectName));
    // Each item carries its TMailSecurity value as int data, which securityOf and selectData rely
    // on; the order of the items only sets what the user sees.
    box->addItem(TMailAccountDialog::tr("SSL/TLS"), int(TMailSecurity::ImplicitTls));
    box->addItem(TMailAccountDialog::tr("STARTTLS"), int(TMailSecurity::StartTls));
    return box;
}

QSpinBox* portBox(QWidget* parent, const char* objectName)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(objectName));
    // A stored port of 0 or less never reaches this box, because fill puts the usual port in its
    // place.
    box->setRange(1, 65535);
    return box;
}

QLineEdit* textField(QWidget* parent, const char* objectName)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(objectName));
    return field;
}

TMailSecurity securityOf(const QComboBox* box)
{
    return TMailSecurity(box->currentData().toInt());
}

void selectData(QComboBox* box, int value)
{
    // findData gives -1 for a value no item carries; std::max turns that into 0, so an unknown
    // value from the account selects the first item instead of leaving the box blank.
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

} // namespace

TMailAccountDialog::TMailAccountDialog(const TMailAccount& account, bool keyringAvailable,
                                       QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MailAccountDialog"));
    setWindowTitle(tr("Mail Account"));
    setModal(true);
    // The slots are already connected when fill runs, so changing a combo box there may call them.
    // fill then sets the usual ports and the port values itself, so whatever those calls did is
    // overwritten.
    buildControls(keyringAvailable);
    fill(account);
}

void TMailAccountDialog::buildControls(bool keyringAvailable)
{
    auto* outgoing = new QGroupBox(tr("Outgoing mail (SMTP)"), this);
    // Created in the order of the form: the focus moves through them in this order.
    mOutgoingHost = textField(outgoing, "OutgoingHost");
    mOutgoingSecurity = securityBox(outgoing, "OutgoingSecurity");
    mOutgoingPort = portBox(outgoing, "OutgoingPort");
    auto* outgoingForm = new QFormLayout(outgoing);
    outgoingForm->addRow(tr("Server:"), mOutgoingHost);
    outgoingForm->addRow(tr("Protection:"), mOutgoingSecurity);
    outgoingForm->addRow(tr("Port:"), mOutgoingPort);

    auto* incoming = new QGroupBox(tr("Incoming mail"), this);
    mIncomingProtocol = new QComboBox(incoming);
    mIncomingProtocol->setObjectName(QStringLiteral("IncomingProtocol"));
    mIncomingProtocol->addItem(tr("IMAP"), int(TIncomingProtocol::Imap));
    mIncomingProtocol->addItem(tr("POP3"), int(TIncomingProtocol::Pop3));
    mIncomingHost = textField(incoming, "IncomingHost");
    mIncomingSecurity = securityBox(incoming, "IncomingSecurity");
    mIncomingPort = portBox(incoming, "IncomingPort");
    auto* incomingForm = new QFormLayout(incoming);
    incomingForm->addRow(tr("Protocol:"), mIncomingProtocol);
    incomingForm->addRow(tr("Server:"), mIncomingHost);
    incomingForm->addRow(tr("Protection:"), mIncomingSecurity);
    incomingForm->addRow(tr("Port:"), mIncomingPort);

    mUser = textField(this, "User");
    mPassword = textField(this, "Password");
    mPassword->setEchoMode(QLineEdit::Password);
    mPassword->setPlaceholderText(tr("asked when needed"));
    mRemember = new QCheckBox(tr("Remember the password in the keyring"), this);
    mRemember->setObjectName(QStringLiteral("RememberPassword"));
    // The box is hidden rather than left out, which is why ask also checks isHidden before
    // honouring it.
    mRemember->setVisible(keyringAvailable);
    auto* userForm = new QFormLayout;
    userForm->addRow(tr("User name:"), mUser);
    userForm->addRow(tr("Password:"), mPassword);
    userForm->addRow(QString(), mRemember);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TMailAccountDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TMailAccountDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outgoing);
    layout->addWidget(incoming);
    layout->addLayout(userForm);
    layout->addWidget(buttons);

    // Only the protection choice moves the outgoing port. The incoming port depends on both
    // protocol and protection, so both incoming combo boxes share one slot.
    connect(mOutgoingSecurity, &QComboBox::currentIndexChanged, this,
            &TMailAccountDialog::outgoingChoiceChanged);
    connect(mIncomingProtocol, &QComboBox::currentIndexChanged, this,
            &TMailAccountDialog::incomingChoiceChanged);
    connect(mIncomingSecurity, &QComboBox::currentIndexChanged, this,
            &TMailAccountDialog::incomingChoiceChanged);
}

void TMailAccountDialog::fill(const TMailAccount& account)
{
    // The certificate is not shown in any field; it is kept here so account() hands it back
    // unchanged.
    mTrustedCertificateSha256 = account.trustedCertificateSha256;
    mOutgoingHost->setText(account.outgoing.host);
    selectData(mOutgoingSecurity, int(account.outgoing.security));
    mOutgoingUsualPort = MailPorts::outgoing(account.outgoing.security);
    // A port of 0 or less means none was stored. The box then shows the usual port for the
    // protection chosen, e.g. port 0 with StartTls shows MailPorts::outgoing(StartTls).
    mOutgoingPort->setValue(account.outgoing.port > 0 ? account.outgoing.port : mOutgoingUsualPort);
    selectData(mIncomingProtocol, int(account.incomingProtocol));
    mIncomingHost->setText(account.incoming.host);
    selectData(mIncomingSecurity, int(account.incoming.security));
    mIncomingUsualPort = MailPorts::incoming(account.incomingProtocol, account.incoming.security);
    mIncomingPort->setValue(account.incoming.port > 0 ? account.incoming.port : mIncomingUsualPort);
    mUser->setText(account.user);
    mOutgoingHost->setFocus();
}

void TMailAccountDialog::outgoingChoiceChanged()
{
    const int usual = MailPorts::outgoing(securityOf(mOutgoingSecurity));
    // The port follows the new choice only while it still equals the usual port of the old one.
    // With usual ports A for the old choice and B for the new, a box at A becomes B, while a box
    // at 2525 stays 2525. The remembered usual port moves to B either way.
    if (mOutgoingPort->value() == mOutgoingUsualPort)
        mOutgoingPort->setValue(usual);
    mOutgoingUsualPort = usual;
}

void TMailAccountDialog::incomingChoiceChanged()
{
    const int usual = MailPorts::incoming(
        TIncomingProtocol(mIncomingProtocol->currentData().toInt()), securityOf(mIncomingSecurity));
    // Same rule as the outgoing side, with the usual port taken from protocol and protection
    // together.
    if (mIncomingPort->value() == mIncomingUsualPort)
        mIncomingPort->setValue(usual);
    mIncomingUsualPort = usual;
}

TMailAccount TMailAccountDialog::account() const
{
    TMailAccount account;
    // Hosts and user name are trimmed, so a field holding only spaces counts as empty here and in
    // accept's search for the missing field.
    account.outgoing = {mOutgoingHost->text().trimmed(), mOutgoingPort->value(),
                        securityOf(mOutgoingSecurity)};
    account.incomingProtocol = TIncomingProtocol(mIncomingProtocol->currentData().toInt());
    account.incoming = {mIncomingHost->text().trimmed(), mIncomingPort->value(),
                        securityOf(mIncomingSecurity)};
    account.user = mUser->text().trimmed();
    account.trustedCertificateSha256 = mTrustedCertificateSha256;
    return account;
}

void TMailAccountDialog::accept()
{
    const TMailAccount answered = account();
    // Only an account that passes isComplete closes the dialog; otherwise it stays open with the
    // fields as typed.
    if (answered.isComplete()) {
        QDialog::accept();
        return;
    }
    showInformation(this, tr("Please fill in the outgoing server, the incoming server and the "
                             "user name."));
    // Back from the message, the dialog takes the focus again, on the first field missing.
    activateWindow();
    // Fields are checked in form order, and the first one empty after trimming gets the focus; if
    // none of the three is empty, the focus stays where it is.
    for (QLineEdit* field : {mOutgoingHost, mIncomingHost, mUser}) {
        if (field->text().trimmed().isEmpty()) {
            field->setFocus();
            break;
        }
    }
}

std::optional<TMailAccountAnswers> TMailAccountDialog::ask()
{
    // Accepted is reached only through the check in accept, so an account returned here has passed
    // isComplete.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // The password goes back untrimmed, as typed; remember counts only while the check box is
    // shown.
    return TMailAccountAnswers{account(), mPassword->text(),
                               !mRemember->isHidden() && mRemember->isChecked()};
}
