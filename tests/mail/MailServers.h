#pragma once

#include "mail/MailAccount.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// How the servers of a MailServers instance protect their connections.
struct MailServerOptions {
    // false: no TLS at all (no STARTTLS, no implicit TLS ports), and the servers accept
    // passwords in the clear: what a client must refuse.
    bool tls = true;
    // The host name the servers' certificate is made out to ("localhost" fits; any other name
    // is wrong for connections to localhost).
    QString certificateHost = QStringLiteral("localhost");
};

// Real mail servers on loopback for tests and benchmarks, in a temporary folder of their own:
// Dovecot (IMAP and POP3, each on a plain port that offers STARTTLS and on an implicit TLS port;
// LMTP for delivery; one user with a known password in a passwd-file, stored hashed; mail in a
// Maildir) and Postfix (submission on a loopback port that requires STARTTLS and SASL logon
// through Dovecot, delivering every recipient over LMTP into the one user's Maildir). The
// certificate is self-signed, made by openssl.
//
// Runs as the current user; as root (where Postfix must run as root), the mail itself belongs
// to the system user "mail". The servers are stopped by the destructor, and die with the
// process that started them when it ends otherwise. Used from the thread that created it.
class MailServers
{
public:
    explicit MailServers(MailServerOptions options = {});
    ~MailServers();
    MailServers(const MailServers&) = delete;
    MailServers& operator=(const MailServers&) = delete;

    // What is missing here to run the servers (programs not installed, not root), or empty.
    static QString unavailableReason();

    // Starts both servers and waits until they accept connections; false (see error()) when
    // they cannot be started.
    bool start();
    QString error() const { return mError; }
    void stop();

    static QString host() { return QStringLiteral("localhost"); }
    int smtpPort() const { return mSmtpPort; }
    int imapPort() const { return mImapPort; }   // STARTTLS (or nothing with tls = false)
    int imapsPort() const { return mImapsPort; } // implicit TLS; 0 with tls = false
    int pop3Port() const { return mPop3Port; }
    int pop3sPort() const { return mPop3sPort; }

    QString user() const { return QStringLiteral("alice"); }
    QString password() const { return mPassword; }
    QString address() const { return QStringLiteral("alice@example.test"); }
    // SHA-256 of the certificate (DER) as lower-case hex, and its subject.
    QString certificateSha256() const { return mCertificateSha256; }

    // An account for these servers: SMTP with STARTTLS, incoming with the protocol and security
    // given; the certificate trusted when trustCertificate.
    TMailAccount account(TIncomingProtocol protocol, TMailSecurity security,
                         bool trustCertificate = true) const;
    int incomingPort(TIncomingProtocol protocol, TMailSecurity security) const;

    // The servers' temporary folder, and the user's Maildir (new/, cur/, tmp/) in it.
    QString folder() const { return mDir.path(); }
    QString maildir() const;
    // The message files of the Maildir (new/ and cur/).
    QStringList messageFiles() const;
    // Waits until the Maildir holds at least `count` messages; false on time-out.
    bool waitForMessages(int count, int timeoutMs = 30000) const;
    // Puts messages straight into the Maildir (new/), as a delivery would.
    bool deliver(const QList<QByteArray>& messages);

    // Ends the clients' connections from the servers' side, as servers do with connections
    // idle for too long: the processes that serve them (Dovecot's imap and pop3, Postfix's
    // smtpd) are ended, and gone when this returns; false when that failed.
    bool disconnectClients();

    QString dovecotLog() const;
    QString postfixLog() const;

private:
    bool fail(const QString& error);
    bool prepareFolders();
    bool makeCertificate();
    bool writeDovecotConfig();
    bool writePostfixConfig();
    bool startProcess(QProcess& process, const QString& program, const QStringList& arguments,
                      const QString& logFile);
    bool waitForPorts();
    bool runTool(const QString& program, const QStringList& arguments);
    bool giveToMailUser(const QString& path) const;

    MailServerOptions mOptions;
    QTemporaryDir mDir;
    QString mPassword;
    QString mCertificateSha256;
    int mSmtpPort = 0;
    int mImapPort = 0;
    int mImapsPort = 0;
    int mPop3Port = 0;
    int mPop3sPort = 0;
    uint mMailUid = 0;
    uint mMailGid = 0;
    QProcess mDovecot;
    QProcess mPostfix;
    QString mError;
    int mDelivered = 0;
};
