#pragma once

#include "mail/MailMessages.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class TMailLogon;
class TMailSession;

// The e-mail window's way to the mail servers. Every operation runs on the one "mail" thread,
// in the order asked, and signs on first when no session is open: the account set-up dialog
// when no account is set up, the password from the keyring or asked once per run, then the
// connections. The futures finish with the result, or with a TMailError (a cancelled logon
// is a TMailError too). Interface thread only.
class TMailService : public QObject
{
    Q_OBJECT

public:
    // parentWindow: the window the logon dialogs belong to.
    TMailService(TMailLogon& logon, QWidget* parentWindow, QObject* parent = nullptr);
    ~TMailService() override;

    QFuture<void> send(const TOutgoingMail& mail);
    QFuture<QList<TMailHeader>> fetch(bool unreadOnly);
    // attachmentRoot: the folder under which the message's attachments get a fresh folder.
    QFuture<TMailContent> content(const TMailHeader& header, const QString& attachmentRoot);
    QFuture<void> remove(const TMailHeader& header);
    // Ends the session (after the work asked before); the next operation signs on again.
    void signOff();
    // True from a successful sign-on until signOff() or a failed operation that lost the
    // connection.
    bool isSignedOn() const;
};
