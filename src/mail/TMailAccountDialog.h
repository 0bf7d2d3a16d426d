#pragma once

#include "mail/MailAccount.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// What the account dialog hands back. `password` is empty when the user left the field empty
// (the password is then asked when it is needed); `rememberPassword`: keep it in the keyring.
struct TMailAccountAnswers {
    TMailAccount account;
    QString password;
    bool rememberPassword = false;
};

// The dialog that sets up the mail account: the outgoing (SMTP) server with its port and
// protection, the incoming server's protocol (IMAP or POP3), host, port and protection, the user
// name and, optionally, the password with "Remember the password in the keyring" when a keyring
// exists. A port follows the protocol and protection chosen while it holds the usual port of the
// previous choice; a port the user typed stays. OK refuses an account without both hosts or the
// user name, says so and puts the focus on the first field missing. Interface thread only.
class TMailAccountDialog : public QDialog
{
    Q_OBJECT

public:
    // Starts from `account` (the trusted certificate is kept as it is); the remember check box
    // shows only when `keyringAvailable`.
    TMailAccountDialog(const TMailAccount& account, bool keyringAvailable,
                       QWidget* parent = nullptr);

    // Shows the dialog modally; the answers on OK, nothing on Cancel, Escape or closing.
    std::optional<TMailAccountAnswers> ask();

    // The account as the fields give it now.
    TMailAccount account() const;

public slots:
    void accept() override;

private:
    void buildControls(bool keyringAvailable);
    void fill(const TMailAccount& account);
    void outgoingChoiceChanged();
    void incomingChoiceChanged();

    QString mTrustedCertificateSha256;
    // The usual port of the choices last made, to tell it from a port the user typed.
    int mOutgoingUsualPort = 0;
    int mIncomingUsualPort = 0;

    QLineEdit* mOutgoingHost = nullptr;
    QSpinBox* mOutgoingPort = nullptr;
    QComboBox* mOutgoingSecurity = nullptr;
    QComboBox* mIncomingProtocol = nullptr;
    QLineEdit* mIncomingHost = nullptr;
    QSpinBox* mIncomingPort = nullptr;
    QComboBox* mIncomingSecurity = nullptr;
    QLineEdit* mUser = nullptr;
    QLineEdit* mPassword = nullptr;
    QCheckBox* mRemember = nullptr;
};
