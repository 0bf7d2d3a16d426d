#pragma once

#include "mail/MailAccount.h"
#include "mail/MailMessages.h"
#include "mail/MailSession.h"
#include "mail/TMailLogon.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <exception>
#include <functional>
#include <memory>

class TMailOperation;
struct TMailWorker;
class TMailRelay;

// Opens a session: signOnMailSession() unless a test puts its own in. Called on the mail thread.
using TMailSessionFactory = std::function<std::unique_ptr<TMailSession>(const TMailAccount& account,
                                                                        const QString& password)>;

// The e-mail window's way to the mail servers. Every operation runs on the one "mail" thread,
// in the order asked, and signs on first when no session is open: the account set-up dialog
// when no account is set up, the password from the keyring or asked once per run, then the
// connections. The futures finish with the result, or with a TMailError (a cancelled logon
// is a TMailError too). Interface thread only.
//
// One sign-on serves every operation waiting for it; when it fails, they all fail with its
// error and the next operation asked tries again. A refused logon forgets the password; a
// certificate no authority vouches for is shown to the user, and trusting it signs on once more.
// A failed operation ends the session (its connections may be gone): what was queued behind it
// signs on anew.
//
// Destroying the service does not wait: the operations already on the mail thread run to their
// end there, then the session signs off; operations still waiting for a logon fail.
// waitForMailWork() waits for all of it (at program exit).
class TMailService : public QObject
{
    Q_OBJECT

public:
    // parentWindow: the window the logon dialogs belong to. `logon` must outlive the service.
    TMailService(TMailLogon& logon, QWidget* parentWindow, QObject* parent = nullptr,
                 TMailSessionFactory signOn = signOnMailSession);
    ~TMailService() override;

    QFuture<void> send(const TOutgoingMail& mail);
    QFuture<QList<TMailHeader>> fetch(bool unreadOnly);
    // attachmentRoot: the folder under which the message's attachments get a fresh folder.
    QFuture<TMailContent> content(const TMailHeader& header, const QString& attachmentRoot);
    QFuture<void> remove(const TMailHeader& header);
    // Ends the session (after the work asked before); the next operation signs on again.
    void signOff();
    // True from a successful sign-on until signOff() or a failed operation.
    bool isSignedOn() const;

private:
    enum class State { SignedOff, LoggingOn, SigningOn, SignedOn };

    // An operation waiting for a session, or (operation null) the end of the session.
    struct Waiting {
        std::shared_ptr<TMailOperation> operation;
    };

    void enqueue(std::shared_ptr<TMailOperation> operation);
    void startLogonIfNeeded();
    void logonFinished(const TMailLogonResult& result);
    void startSignOn();
    void signOnFinished(const std::exception_ptr& failure);
    void handOver();
    void postOperation(std::shared_ptr<TMailOperation> operation);
    void postSignOff();
    void requeue(std::shared_ptr<TMailOperation> operation);
    void sessionLost();
    void failWaiting(const std::exception_ptr& error);

    TMailLogon& mLogon;
    QPointer<QWidget> mParentWindow;
    TMailSessionFactory mSignOn;
    std::shared_ptr<TMailWorker> mWorker;
    std::shared_ptr<TMailRelay> mRelay;
    State mState = State::SignedOff;
    // Operations that found the session gone on the mail thread; they go before mWaiting.
    std::deque<std::shared_ptr<TMailOperation>> mReturned;
    std::deque<Waiting> mWaiting;
    TMailCredentials mCredentials;
    bool mTrustAsked = false;
};

// Waits until the work of every mail service, ended ones included, is done.
void waitForMailWork();
