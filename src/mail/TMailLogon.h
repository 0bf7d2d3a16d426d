#pragma once

#include "mail/MailAccount.h"
#include "mail/MailMessages.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TPasswordStore;

// An account ready to sign on with, and its password.
struct TMailCredentials {
    TMailAccount account;
    QString password;
};

// How a logon ended: the credentials, or why there are none (`error`, in words for the user).
struct TMailLogonResult {
    TMailCredentials credentials;
    QString error;

    bool succeeded() const { return error.isEmpty(); }
};

// Gets the mail account and its password on the interface thread: the account from
// MailAccount.Ini (the account dialog when it is not complete, saved on OK), the password from
// the password store (asked for once when it has none). The account is read once and kept for
// the run. Interface thread only.
class TMailLogon : public QObject
{
    Q_OBJECT

public:
    using Finished = std::function<void(const TMailLogonResult& result)>;

    // `accountFilePath`: where the account is kept. `passwords` must outlive the logon.
    TMailLogon(QString accountFilePath, TPasswordStore& passwords, QObject* parent = nullptr);

    // Gets a complete account and its password; the dialogs belong to `parent`. `finished`
    // runs later on the interface thread, never within the call, and not at all once `context`
    // is gone. Cancelling a dialog ends the logon with "The logon to the mail servers was
    // cancelled."; so does an account file that cannot be read, with the reason. One logon at
    // a time: a second one asked meanwhile fails.
    void logOn(QWidget* parent, QObject* context, Finished finished);

    // The servers refused the logon: the account's password is forgotten, in memory and in the
    // keyring, so that the next logon asks for it.
    void forgetPassword(const TMailAccount& account);

    // Asks whether to trust the certificate of `error`. On Yes, `account` and the account kept
    // (and saved) take its fingerprint, and true is returned.
    bool trustCertificate(QWidget* parent, const TUntrustedCertificateError& error,
                          TMailAccount& account);

    // Opens the account dialog on the account kept (the options page's way to it) and saves
    // what the user answers; accountChanged() follows an OK.
    void edit(QWidget* parent);

signals:
    // The user changed the account in edit().
    void accountChanged();

private:
    struct Attempt;

    bool loadAccount(QString* error);
    void saveAccount(QWidget* parent, const TMailAccount& account);
    void continueWithAccount(const std::shared_ptr<Attempt>& attempt, bool keyringAvailable);
    void continueWithPassword(const std::shared_ptr<Attempt>& attempt,
                              const std::optional<QString>& password, bool keyringAvailable);
    void finish(const std::shared_ptr<Attempt>& attempt, const TMailLogonResult& result);

    QString mAccountFilePath;
    TPasswordStore& mPasswords;
    std::optional<TMailAccount> mAccount;
    bool mLoggingOn = false;
};
