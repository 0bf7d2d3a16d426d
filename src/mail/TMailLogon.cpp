/*
 * Runs one logon as a chain of callbacks. logOn asks the password store whether a keyring exists,
 * continueWithAccount loads or asks for the account, continueWithPassword reads or asks for the
 * password, and finish clears the busy flag and reports. A shared Attempt carries the caller's
 * parent, context and callback through the chain. mLoggingOn is set in logOn and cleared only in
 * finish, and turns away any second logon meanwhile. Once loaded, the account stays in mAccount;
 * saveAccount, trustCertificate and edit update that copy as well as the file.
 */
#include "mail/TMailLogon.h"

#include "components/Messages.h"
#include "mail/MailAccountFile.h"
#include "mail/MailCertificateQuestion.h"
#include "mail/MailPorts.h"
#include "mail/PasswordStore.h"
#include "mail/TMailAccountDialog.h"
#include "mail/TMailPasswordDialog.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace
{

QString cancelledText()
{
    return TMailLogon::tr("The logon to the mail servers was cancelled.");
}

} // namespace

// One logon under way: who asked, and where its dialogs go.
struct TMailLogon::Attempt {
    // QPointer guards: if the parent is deleted during the chain, the dialogs get a null parent,
    // and if the context is deleted, finish drops the callback.
    QPointer<QWidget> parent;
    QPointer<QObject> context;
    Finished finished;
};

TMailLogon::TMailLogon(QString accountFilePath, TPasswordStore& passwords, QObject* parent)
    : QObject(parent), mAccountFilePath(std::move(accountFilePath)), mPasswords(passwords)
{
}

bool TMailLogon::loadAccount(QString* error)
{
    // After a successful read or save the kept copy is used, and the file is not read again during
    // the run.
    if (mAccount)
        return true;
    DataFileError readError;
    std::optional<TMailAccount> account = MailAccountFile::read(mAccountFilePath, &readError);
    // Only an unreadable file is an error; any other outcome without an account falls back to
    // MailPorts::defaultAccount.
    if (!account && readError.problem == DataFileProblem::Unreadable) {
        *error = tr("The mail account could not be read from %1: %2")
                     .arg(mAccountFilePath, readError.reason);
        return false;
    }
    mAccount = account.value_or(MailPorts::defaultAccount());
    return true;
}

void TMailLogon::saveAccount(QWidget* parent, const TMailAccount& account)
{
    // The run goes on with the account even when it cannot be saved; the next run asks again.
    mAccount = account;
    QString error;
    if (!MailAccountFile::write(mAccountFilePath, account, &error))
        showError(parent,
                  tr("The mail account could not be saved to %1: %2").arg(mAccountFilePath, error));
}

void TMailLogon::logOn(QWidget* parent, QObject* context, Finished finished)
{
    // Shared so that every callback of the store, which may run after this call returns, holds the
    // same attempt.
    auto attempt = std::make_shared<Attempt>(Attempt{parent, context, std::move(finished)});
    if (mLoggingOn) {
        // The refusal goes through a zero timer on the context, so it comes after logOn returns
        // and is dropped if the context goes first. mLoggingOn is left set, since the logon
        // already running still owns it.
        QTimer::singleShot(0, context, [attempt] {
            attempt->finished({{}, tr("A logon to the mail servers is already under way.")});
        });
        return;
    }
    mLoggingOn = true;
    mPasswords.checkKeyring(this, [this, attempt](bool keyringAvailable) {
        continueWithAccount(attempt, keyringAvailable);
    });
}

void TMailLogon::continueWithAccount(const std::shared_ptr<Attempt>& attempt, bool keyringAvailable)
{
    QString error;
    if (!loadAccount(&error)) {
        finish(attempt, {{}, error});
        return;
    }
    // Only an incomplete account brings up the dialog; a complete one goes straight to the
    // password.
    if (!mAccount->isComplete()) {
        TMailAccountDialog dialog(*mAccount, keyringAvailable, attempt->parent);
        const std::optional<TMailAccountAnswers> answers = dialog.ask();
        if (!answers) {
            finish(attempt, {{}, cancelledText()});
            return;
        }
        saveAccount(attempt->parent, answers->account);
        // saveAccount has made the answered account the kept one, so the read below uses the same
        // key this password is stored under.
        if (!answers->password.isEmpty())
            mPasswords.store(TPasswordStore::keyFor(answers->account), answers->password,
                             answers->rememberPassword);
    }
    mPasswords.read(TPasswordStore::keyFor(*mAccount), this,
                    [this, attempt, keyringAvailable](const std::optional<QString>& password) {
                        continueWithPassword(attempt, password, keyringAvailable);
                    });
}

void TMailLogon::continueWithPassword(const std::shared_ptr<Attempt>& attempt,
                                      const std::optional<QString>& password, bool keyringAvailable)
{
    // A password the store returns ends the logon at once, even an empty one; only nullopt leads
    // to the password dialog.
    if (password) {
        finish(attempt, {{*mAccount, *password}, {}});
        return;
    }
    TMailPasswordDialog dialog(*mAccount, keyringAvailable, attempt->parent);
    const std::optional<TMailPasswordAnswer> answer = dialog.ask();
    if (!answer) {
        finish(attempt, {{}, cancelledText()});
        return;
    }
    // The typed password is handed to the store together with the user's remember choice before
    // the logon reports success.
    mPasswords.store(TPasswordStore::keyFor(*mAccount), answer->password, answer->remember);
    finish(attempt, {{*mAccount, answer->password}, {}});
}

void TMailLogon::finish(const std::shared_ptr<Attempt>& attempt, const TMailLogonResult& result)
{
    mLoggingOn = false;
    // mLoggingOn is cleared before the context check, so a logon whose caller has gone still frees
    // the way for the next one.
    if (attempt->context)
        attempt->finished(result);
}

void TMailLogon::forgetPassword(const TMailAccount& account)
{
    mPasswords.forget(TPasswordStore::keyFor(account));
}

bool TMailLogon::trustCertificate(QWidget* parent, const TUntrustedCertificateError& error,
                                  TMailAccount& account)
{
    if (!askTrustCertificate(parent, error.subject(), error.sha256()))
        return false;
    // The caller's account takes the fingerprint even when the kept account cannot be loaded; the
    // file is then left as it was.
    account.trustedCertificateSha256 = error.sha256();
    QString loadError;
    if (loadAccount(&loadError)) {
        TMailAccount kept = *mAccount;
        kept.trustedCertificateSha256 = error.sha256();
        saveAccount(parent, kept);
    }
    return true;
}

void TMailLogon::edit(QWidget* parent)
{
    // Guarded because the keyring check may answer after the parent is gone; the dialogs then get
    // no parent.
    const QPointer<QWidget> parentGuard(parent);
    mPasswords.checkKeyring(this, [this, parentGuard](bool keyringAvailable) {
        QString error;
        if (!loadAccount(&error)) {
            showError(parentGuard, error);
            return;
        }
        TMailAccountDialog dialog(*mAccount, keyringAvailable, parentGuard);
        const std::optional<TMailAccountAnswers> answers = dialog.ask();
        if (!answers)
            return;
        saveAccount(parentGuard, answers->account);
        if (!answers->password.isEmpty())
            mPasswords.store(TPasswordStore::keyFor(answers->account), answers->password,
                             answers->rememberPassword);
        // Emitted even when writing the file failed, because saveAccount has already changed the
        // kept account.
        emit accountChanged();
    });
}
