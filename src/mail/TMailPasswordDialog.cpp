/*
 * Builds a modal prompt for the password of one account and returns the typed password with the
 * keyring choice, or nothing when the dialog is not accepted. The checkbox is shown only when a
 * keyring is available.
 */
#include "mail/TMailPasswordDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TMailPasswordDialog::TMailPasswordDialog(const TMailAccount& account, bool keyringAvailable,
                                         QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MailPasswordDialog"));
    setWindowTitle(tr("Mail Password"));
    setModal(true);

    auto* label = new QLabel(this);
    // Plain text, so user and host names are shown as they are and never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(tr("Password of %1 on %2:").arg(account.user, account.incoming.host));
    mPassword = new QLineEdit(this);
    mPassword->setObjectName(QStringLiteral("Password"));
    mPassword->setEchoMode(QLineEdit::Password);
    label->setBuddy(mPassword);
    mRemember = new QCheckBox(tr("Remember the password in the keyring"), this);
    mRemember->setObjectName(QStringLiteral("RememberPassword"));
    // With no keyring the box stays hidden, and ask() then never reports remember as true.
    mRemember->setVisible(keyringAvailable);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(mPassword);
    layout->addWidget(mRemember);
    layout->addWidget(buttons);
    mPassword->setFocus();
}

std::optional<TMailPasswordAnswer> TMailPasswordDialog::ask()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // isHidden() is used, not isVisible(): once exec() returns the dialog is hidden, so
    // isVisible() would be false even for a box that was shown.
    return TMailPasswordAnswer{mPassword->text(), !mRemember->isHidden() && mRemember->isChecked()};
}
