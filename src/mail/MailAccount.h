#pragma once

#include <QString>

// How a connection is protected. Both forms must succeed before anything else is said: a
// server that does not offer STARTTLS is refused.
enum class TMailSecurity { ImplicitTls, StartTls };

enum class TIncomingProtocol { Imap, Pop3 };

struct TMailServer {
    QString host;
    int port = 0;
    TMailSecurity security = TMailSecurity::ImplicitTls;
};

// The user's mail account: where mail is sent and received, and who the user is there. The
// password is never part of it (see TPasswordStore).
struct TMailAccount {
    TMailServer outgoing; // SMTP
    TIncomingProtocol incomingProtocol = TIncomingProtocol::Imap;
    TMailServer incoming; // IMAP or POP3
    QString user;
    // SHA-256 of the one certificate (DER) the user chose to trust although no authority
    // vouches for it, as lower-case hex; empty when none.
    QString trustedCertificateSha256;

    bool isComplete() const
    {
        return !outgoing.host.isEmpty() && outgoing.port > 0 && !incoming.host.isEmpty() &&
               incoming.port > 0 && !user.isEmpty();
    }
};
