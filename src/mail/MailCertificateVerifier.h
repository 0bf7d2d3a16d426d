#pragma once

#include <QString>

#include <vmime/security/cert/certificateVerifier.hpp>

#include <optional>

// Decides whether a mail server's certificate is accepted: it must be made out to the host
// name the user entered, and either an authority of the system's trust store vouches for it or
// it is the one certificate the user chose to trust (by its SHA-256). A refusal is remembered
// so that the session can say why, and offer to trust the certificate when only its
// authority is missing. Used by one connection attempt at a time.
class MailCertificateVerifier : public vmime::security::cert::certificateVerifier
{
public:
    struct Refusal {
        QString message;
        // True when the certificate is made out to the server but no authority vouches for
        // it: the user may trust it.
        bool mayBeTrusted = false;
        QString sha256;
        QString subject;
    };

    explicit MailCertificateVerifier(QString trustedSha256);

    // Throws a VMime certificate exception when the certificate is refused.
    void verify(vmime::shared_ptr<vmime::security::cert::certificateChain> chain,
                const vmime::string& hostname) override;

    // Why the last certificate was refused, if it was.
    const std::optional<Refusal>& refusal() const { return mRefusal; }
    void clearRefusal() { mRefusal.reset(); }

private:
    QString mTrustedSha256;
    std::optional<Refusal> mRefusal;
};
