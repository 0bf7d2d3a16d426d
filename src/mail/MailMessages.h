#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>

// One message to send: one recipient, the subject, the text and the files attached, in order.
struct TOutgoingMail {
    QString fromAddress;
    QString recipientAddress;
    QString recipientDisplayName;
    QString subject;
    QString noteText;
    QStringList attachmentPaths;
};

// What the mail tree needs of a received message, without its text or attachments.
struct TMailHeader {
    // The server's name for the message within the mailbox (IMAP UID or POP3 UIDL).
    QString serverId;
    QString origDisplayName;
    QString origAddress;
    // The first recipient of the message.
    QString recipientAddress;
    QString subject;
    // When the user's server received it (its newest Received field; the Date field when
    // there is none), in local time.
    QDateTime dateReceived;
    // IMAP: the message's \Seen flag is not set (reading its content sets it). POP3 keeps no
    // such flag: every message on a POP3 server counts as unread.
    bool unread = false;
};

// The text and attachments of a received message. The attachments are saved, under cleaned
// names, into a fresh folder of their own; attachmentPaths lists them in the message's order.
struct TMailContent {
    // The first text/plain part, or the text of the HTML part when there is none; lines end
    // with "\n".
    QString noteText;
    QStringList attachmentPaths;
};

// Why a mail operation failed, in words for the user.
class TMailError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    explicit TMailError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A server's certificate that no authority vouches for. The user may choose to trust exactly
// this certificate (TMailAccount::trustedCertificateSha256).
class TUntrustedCertificateError : public TMailError
{
public:
    TUntrustedCertificateError(const QString& message, QString sha256, QString subject)
        : TMailError(message), mSha256(std::move(sha256)), mSubject(std::move(subject))
    {
    }
    // SHA-256 of the certificate (DER), lower-case hex.
    const QString& sha256() const { return mSha256; }
    // The certificate's subject, as shown to the user.
    const QString& subject() const { return mSubject; }

private:
    QString mSha256;
    QString mSubject;
};

// The server refused the logon: the user name or the password is wrong.
class TMailLogonRefusedError : public TMailError
{
public:
    using TMailError::TMailError;
};
