#pragma once

#include "mail/MailAccount.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;

// What the password dialog hands back; `remember`: keep it in the keyring.
struct TMailPasswordAnswer {
    QString password;
    bool remember = false;
};

// Asks for the password of the account's user, with "Remember the password in the keyring"
// when a keyring exists. Interface thread only.
class TMailPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    TMailPasswordDialog(const TMailAccount& account, bool keyringAvailable,
                        QWidget* parent = nullptr);

    // Shows the dialog modally; the answer on OK, nothing on Cancel, Escape or closing.
    std::optional<TMailPasswordAnswer> ask();

private:
    QLineEdit* mPassword = nullptr;
    QCheckBox* mRemember = nullptr;
};
