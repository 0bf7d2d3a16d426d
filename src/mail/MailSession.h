#pragma once

#include "mail/MailAccount.h"
#include "mail/MailMessages.h"

#include <QList>

#include <memory>

// A signed-on session with the user's mail servers. Every call blocks until the servers
// answered and throws TMailError when the work failed; the session is used from one worker
// thread at a time, never from the interface thread.
class TMailSession
{
public:
    virtual ~TMailSession() = default;

    // Sends one message over SMTP.
    virtual void send(const TOutgoingMail& mail) = 0;
    // The messages of the inbox, oldest first; with unreadOnly, only those not yet read.
    virtual QList<TMailHeader> fetch(bool unreadOnly) = 0;
    // The message's text, and its attachments saved into a fresh folder under attachmentRoot.
    virtual TMailContent content(const TMailHeader& header, const QString& attachmentRoot) = 0;
    // Deletes the message from the inbox.
    virtual void remove(const TMailHeader& header) = 0;
    // Ends the connections; the session is unusable afterwards.
    virtual void signOff() = 0;
};

// Signs on to the account's servers with the password given: connects and logs on to the
// incoming server (IMAP or POP3) and to the SMTP server, so that a wrong setting of either shows
// at once. Throws TMailError when a server cannot be reached or it does not protect the
// connection (the password is then never sent); TMailLogonRefusedError when a server refuses
// the user name or password; TUntrustedCertificateError when a
// certificate is made out to the server but no authority vouches for it (a certificate made out
// to another name is a plain TMailError). A connection the server closed later is made again
// by the next operation. Blocking: call it from a worker thread.
std::unique_ptr<TMailSession> signOnMailSession(const TMailAccount& account,
                                                const QString& password);
