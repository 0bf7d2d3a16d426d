/*
 * Implements VMime's certificate check with GnuTLS. verify imports the chain's DER certificates
 * and checks the leaf against the host name. It then accepts the leaf if its SHA-256 equals the
 * stored one, and otherwise verifies the chain against the system trust store for TLS server use.
 * Each refusal stores a Refusal before throwing a VMime exception, so the caller reads refusal()
 * after the attempt fails. The refusal is cleared at the start of each verify. The unique_ptr
 * types tie each GnuTLS object to its deinit call.
 */
#include "mail/MailCertificateVerifier.h"

#include <QCryptographicHash>

#include <vmime/security/cert/certificateChain.hpp>
#include <vmime/security/cert/certificateNotTrustedException.hpp>
#include <vmime/security/cert/serverIdentityException.hpp>

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <memory>
#include <vector>

namespace
{

struct CertificateDeleter {
    void operator()(gnutls_x509_crt_int* certificate) const { gnutls_x509_crt_deinit(certificate); }
};
using Certificate = std::unique_ptr<gnutls_x509_crt_int, CertificateDeleter>;

struct TrustListDeleter {
    void operator()(gnutls_x509_trust_list_st* list) const
    {
        // The second argument 1 also frees the certificates held by the list.
        gnutls_x509_trust_list_deinit(list, 1);
    }
};
using TrustList = std::unique_ptr<gnutls_x509_trust_list_st, TrustListDeleter>;

Certificate importDer(const vmime::byteArray& der)
{
    gnutls_x509_crt_t raw = nullptr;
    // On any failure an empty pointer is returned; verify stops at the first certificate it cannot
    // import.
    if (gnutls_x509_crt_init(&raw) != GNUTLS_E_SUCCESS)
        return {};
    Certificate certificate(raw);
    // The datum points into der's bytes without copying them.
    const gnutls_datum_t data{const_cast<unsigned char*>(der.data()), unsigned(der.size())};
    if (gnutls_x509_crt_import(raw, &data, GNUTLS_X509_FMT_DER) != GNUTLS_E_SUCCESS)
        return {};
    return certificate;
}

QString subjectOf(gnutls_x509_crt_t certificate)
{
    gnutls_datum_t dn{nullptr, 0};
    // GnuTLS allocates the name string, which is freed below; a failure gives an empty subject.
    if (gnutls_x509_crt_get_dn3(certificate, &dn, 0) != GNUTLS_E_SUCCESS)
        return {};
    const QString subject = QString::fromUtf8(reinterpret_cast<const char*>(dn.data), dn.size);
    gnutls_free(dn.data);
    return subject;
}

// The certificates as the server sent them, checked against the system's trust store: 0 when
// an authority vouches for them, otherwise GnuTLS's verification flags.
unsigned verifyWithSystemTrust(const std::vector<Certificate>& chain)
{
    gnutls_x509_trust_list_t raw = nullptr;
    // Setup failures also return nonzero flags, so the chain is then treated as not vouched for.
    if (gnutls_x509_trust_list_init(&raw, 0) != GNUTLS_E_SUCCESS)
        return GNUTLS_CERT_INVALID;
    const TrustList list(raw);
    if (gnutls_x509_trust_list_add_system_trust(raw, 0, 0) < 0)
        return GNUTLS_CERT_SIGNER_NOT_FOUND;
    std::vector<gnutls_x509_crt_t> certificates;
    for (const Certificate& certificate : chain)
        certificates.push_back(certificate.get());
    // Restricts verification to certificates fit for TLS server use.
    gnutls_typed_vdata_st purpose{
        GNUTLS_DT_KEY_PURPOSE_OID,
        reinterpret_cast<unsigned char*>(const_cast<char*>(GNUTLS_KP_TLS_WWW_SERVER)), 0};
    unsigned status = 0;
    // The certificates go in the order the server sent them, leaf first.
    if (gnutls_x509_trust_list_verify_crt2(raw, certificates.data(), unsigned(certificates.size()),
                                           &purpose, 1, 0, &status, nullptr) != GNUTLS_E_SUCCESS)
        return GNUTLS_CERT_INVALID;
    return status;
}

QString reasonFor(unsigned status)
{
    // The first matching flag decides: a status with both EXPIRED and SIGNER_NOT_FOUND reports
    // expiry.
    if (status & GNUTLS_CERT_EXPIRED)
        return QStringLiteral("it has expired");
    if (status & GNUTLS_CERT_NOT_ACTIVATED)
        return QStringLiteral("it is not valid yet");
    if (status & GNUTLS_CERT_REVOKED)
        return QStringLiteral("it has been revoked");
    if (status & (GNUTLS_CERT_SIGNER_NOT_FOUND | GNUTLS_CERT_SIGNER_NOT_CA))
        return QStringLiteral("no known authority vouches for it");
    return QStringLiteral("it cannot be verified");
}

} // namespace

MailCertificateVerifier::MailCertificateVerifier(QString trustedSha256)
    : mTrustedSha256(trustedSha256.trimmed().toLower())
{
}

void MailCertificateVerifier::verify(
    vmime::shared_ptr<vmime::security::cert::certificateChain> chain, const vmime::string& hostname)
{
    mRefusal.reset();
    const QString host = QString::fromStdString(hostname);
    std::vector<Certificate> certificates;
    vmime::byteArray leafDer;
    // Stops at the first unreadable certificate, dropping it and all after it; leafDer is set only
    // when the first one imports.
    for (size_t i = 0; chain && i < chain->getCount(); ++i) {
        const vmime::byteArray der = chain->getAt(i)->getEncoded();
        Certificate certificate = importDer(der);
        if (!certificate)
            break;
        if (i == 0)
            leafDer = der;
        certificates.push_back(std::move(certificate));
    }
    if (certificates.empty()) {
        mRefusal =
            Refusal{QStringLiteral("The server %1 sent no certificate that can be read.").arg(host),
                    false,
                    {},
                    {}};
        throw vmime::security::cert::certificateNotTrustedException();
    }

    // The fingerprint is taken over the leaf's DER bytes as sent.
    gnutls_x509_crt_t leaf = certificates.front().get();
    const QString subject = subjectOf(leaf);
    const QString sha256 = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(leafDer.data(), qsizetype(leafDer.size())),
                                 QCryptographicHash::Sha256)
            .toHex());

    // The name is checked before the stored fingerprint, so even a trusted certificate must be
    // made out to the host; this refusal may not be trusted.
    if (!gnutls_x509_crt_check_hostname2(leaf, hostname.c_str(), 0)) {
        mRefusal = Refusal{QStringLiteral("The certificate of the server %1 is made out to another "
                                          "name (%2).")
                               .arg(host, subject),
                           false, sha256, subject};
        throw vmime::security::cert::serverIdentityException();
    }
    // A matching fingerprint skips the system trust store.
    if (!mTrustedSha256.isEmpty() && sha256 == mTrustedSha256)
        return;
    const unsigned status = verifyWithSystemTrust(certificates);
    if (status == 0)
        return;
    // Any nonzero status, whatever its flags, gives a refusal marked as trustable, carrying the
    // fingerprint and subject the question needs.
    mRefusal = Refusal{QStringLiteral("The certificate of the server %1 is not trusted: %2.")
                           .arg(host, reasonFor(status)),
                       true, sha256, subject};
    throw vmime::security::cert::certificateNotTrustedException();
}
