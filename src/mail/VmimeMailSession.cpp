// The session with the user's mail servers over VMime: SMTP for sending, IMAP or POP3 for the
// inbox. Every connection is protected by TLS (implicit, or STARTTLS that must succeed) before
// a password is sent, and the server's certificate is checked by MailCertificateVerifier.

#include "mail/MailCertificateVerifier.h"
#include "mail/MailSession.h"
#include "mail/MailSocket.h"
#include "mail/VmimeMessageFormat.h"

#include <QHash>

#include <vmime/exception.hpp>
#include <vmime/message.hpp>
#include <vmime/net/fetchAttributes.hpp>
#include <vmime/net/folder.hpp>
#include <vmime/net/imap/IMAPFolder.hpp>
#include <vmime/net/message.hpp>
#include <vmime/net/messageSet.hpp>
#include <vmime/net/session.hpp>
#include <vmime/net/store.hpp>
#include <vmime/net/transport.hpp>
#include <vmime/security/cert/certificateException.hpp>
#include <vmime/security/sasl/defaultSASLAuthenticator.hpp>
#include <vmime/utility/outputStreamStringAdapter.hpp>
#include <vmime/utility/url.hpp>

namespace
{

// Longest wait for a server without any progress.
constexpr qint64 kTimeoutMs = 60'000;

// Gives the user name and password to the server's logon, and the password only over a
// protected connection: whatever the protocol code decided, a password is never sent in the
// clear.
class Authenticator : public vmime::security::sasl::defaultSASLAuthenticator
{
public:
    Authenticator(QString user, QString password)
        : mUser(std::move(user)), mPassword(std::move(password))
    {
    }

    const vmime::string getUsername() const override { return mUser.toStdString(); }

    // One SASL mechanism, the best both sides know: a wrong password costs one failed logon
    // (and the plain logon of the protocol after it), not one for each mechanism.
    const std::vector<vmime::shared_ptr<vmime::security::sasl::SASLMechanism>>
    getAcceptableMechanisms(
        const std::vector<vmime::shared_ptr<vmime::security::sasl::SASLMechanism>>& available,
        vmime::shared_ptr<vmime::security::sasl::SASLMechanism> suggested) const override
    {
        if (suggested)
            return {suggested};
        return available;
    }

    const vmime::string getPassword() const override
    {
        const vmime::shared_ptr<vmime::net::service> service = getService().lock();
        if (!service || !service->isSecuredConnection()) {
            mRefusedInClear = true;
            throw vmime::exceptions::authentication_error(
                "the connection is not protected; the password was not sent");
        }
        return mPassword.toStdString();
    }

    bool refusedInClear() const { return mRefusedInClear; }
    void clearRefusal() { mRefusedInClear = false; }
    void forgetPassword()
    {
        mPassword.fill(QLatin1Char('*'));
        mPassword.clear();
    }

private:
    QString mUser;
    QString mPassword;
    mutable bool mRefusedInClear = false;
};

struct Server {
    QString protocol; // "SMTP", "IMAP", "POP3"
    TMailServer address;

    QString name() const
    {
        return QStringLiteral("the %1 server %2:%3").arg(protocol, address.host).arg(address.port);
    }
};

// The first exception of type T in VMime's chain, if any.
template <class T> const T* findInChain(const vmime::exception& error)
{
    for (const vmime::exception* e = &error; e; e = e->other()) {
        if (auto found = dynamic_cast<const T*>(e))
            return found;
    }
    return nullptr;
}

QString describe(const vmime::exception& error)
{
    QString text = QString::fromStdString(error.what()).trimmed();
    if (auto command = dynamic_cast<const vmime::exceptions::command_error*>(&error)) {
        const QString response = QString::fromStdString(command->response()).trimmed();
        if (!response.isEmpty())
            text = response;
    }
    return text;
}

} // namespace

class VmimeMailSession final : public TMailSession
{
public:
    VmimeMailSession(const TMailAccount& account, const QString& password);
    ~VmimeMailSession() override;

    void signOn();

    void send(const TOutgoingMail& mail) override;
    QList<TMailHeader> fetch(bool unreadOnly) override;
    TMailContent content(const TMailHeader& header, const QString& attachmentRoot) override;
    void remove(const TMailHeader& header) override;
    void signOff() override;

private:
    Server incomingServer() const;
    Server outgoingServer() const;
    bool isPop3() const { return mAccount.incomingProtocol == TIncomingProtocol::Pop3; }

    // Runs work, turning every failure into a TMailError that names the server.
    template <class Work> auto guarded(const Server& server, Work work) -> decltype(work());
    [[noreturn]] void rethrowAsMailError(const Server& server, const vmime::exception& error);
    QString withoutPassword(QString text) const;

    void checkUsable() const;
    vmime::shared_ptr<vmime::net::service> prepared(vmime::shared_ptr<vmime::net::service> service,
                                                    const TMailServer& server);
    void connectStore();
    void connectTransport();
    void dropStore();
    void dropTransport();
    // The open inbox, reconnecting when the connection was lost.
    void ensureStore();
    void ensureTransport();
    // POP3: the message number of a UIDL in this connection, looked up again when unknown.
    size_t pop3Number(const QString& uidl);
    void readPop3Numbers();
    vmime::shared_ptr<vmime::net::message> messageFor(const TMailHeader& header);

    TMailAccount mAccount;
    QString mPassword;
    vmime::shared_ptr<vmime::net::session> mSession;
    vmime::shared_ptr<MailCertificateVerifier> mVerifier;
    vmime::shared_ptr<Authenticator> mAuthenticator;
    vmime::shared_ptr<vmime::net::store> mStore;
    vmime::shared_ptr<vmime::net::folder> mInbox;
    vmime::shared_ptr<vmime::net::transport> mTransport;
    QHash<QString, size_t> mPop3Numbers;
    bool mSignedOff = false;
};

VmimeMailSession::VmimeMailSession(const TMailAccount& account, const QString& password)
    : mAccount(account), mPassword(password)
{
    VmimeMessageFormat::initialise();
    mSession = vmime::net::session::create();
    mVerifier = vmime::make_shared<MailCertificateVerifier>(account.trustedCertificateSha256);
    mAuthenticator = vmime::make_shared<Authenticator>(account.user, password);
}

VmimeMailSession::~VmimeMailSession()
{
    signOff();
}

Server VmimeMailSession::incomingServer() const
{
    return {isPop3() ? QStringLiteral("POP3") : QStringLiteral("IMAP"), mAccount.incoming};
}

Server VmimeMailSession::outgoingServer() const
{
    return {QStringLiteral("SMTP"), mAccount.outgoing};
}

QString VmimeMailSession::withoutPassword(QString text) const
{
    if (mPassword.isEmpty())
        return text;
    const QByteArray password = mPassword.toUtf8();
    const QByteArray user = mAccount.user.toUtf8();
    const QList<QByteArray> forms = {
        password,
        password.toBase64(),
        (QByteArray(1, '\0') + user + QByteArray(1, '\0') + password).toBase64(),
        (user + QByteArray(1, '\0') + user + QByteArray(1, '\0') + password).toBase64(),
    };
    for (const QByteArray& form : forms)
        text.replace(QString::fromUtf8(form), QStringLiteral("****"));
    return text;
}

void VmimeMailSession::rethrowAsMailError(const Server& server, const vmime::exception& error)
{
    using namespace vmime::exceptions;
    if (const std::optional<MailCertificateVerifier::Refusal> refusal = mVerifier->refusal()) {
        mVerifier->clearRefusal();
        if (refusal->mayBeTrusted)
            throw TUntrustedCertificateError(refusal->message, refusal->sha256, refusal->subject);
        throw TMailError(refusal->message);
    }
    if (mAuthenticator->refusedInClear()) {
        mAuthenticator->clearRefusal();
        throw TMailError(QStringLiteral("%1 does not protect the connection; the password was not "
                                        "sent.")
                             .arg(server.name()));
    }
    const QString reason = withoutPassword(describe(error));
    QString message;
    const command_error* command = findInChain<command_error>(error);
    const QString commandName =
        command ? QString::fromStdString(command->command()).toUpper() : QString();
    // STARTTLS (IMAP, SMTP) or STLS (POP3) refused: the server offers no protection.
    if (commandName.startsWith(QLatin1String("STARTTLS")) ||
        commandName.startsWith(QLatin1String("STLS"))) {
        message =
            QStringLiteral("%1 does not offer a protected connection (STARTTLS); the password "
                           "was not sent.")
                .arg(server.name());
    } else if (findInChain<vmime::security::cert::certificateException>(error)) {
        message =
            QStringLiteral("The certificate of %1 is not accepted: %2").arg(server.name(), reason);
    } else if (findInChain<authentication_error>(error) ||
               findInChain<authentication_exception>(error)) {
        throw TMailLogonRefusedError(
            QStringLiteral("%1 refused the logon: %2").arg(server.name(), reason));
    } else if (findInChain<operation_timed_out>(error)) {
        message = QStringLiteral("%1 did not answer in time.").arg(server.name());
    } else if (findInChain<tls_exception>(error)) {
        message = QStringLiteral("No protected connection to %1 could be made: %2")
                      .arg(server.name(), reason);
    } else if (findInChain<connection_error>(error)) {
        message = QStringLiteral("%1 cannot be reached: %2").arg(server.name(), reason);
    } else if (findInChain<socket_exception>(error) || findInChain<not_connected>(error)) {
        message = QStringLiteral("The connection to %1 was lost: %2").arg(server.name(), reason);
    } else if (findInChain<connection_greeting_error>(error)) {
        message = QStringLiteral("%1 refused the connection: %2").arg(server.name(), reason);
    } else if (findInChain<message_not_found>(error)) {
        message = QStringLiteral("The message is no longer on %1.").arg(server.name());
    } else {
        message = QStringLiteral("%1 reported an error: %2").arg(server.name(), reason);
    }
    throw TMailError(message);
}

template <class Work>
auto VmimeMailSession::guarded(const Server& server, Work work) -> decltype(work())
{
    checkUsable();
    try {
        return work();
    } catch (const TMailError&) {
        throw;
    } catch (const vmime::exception& error) {
        rethrowAsMailError(server, error);
    } catch (const std::exception& error) {
        throw TMailError(QStringLiteral("%1: %2").arg(
            server.name(), withoutPassword(QString::fromLocal8Bit(error.what()))));
    }
}

void VmimeMailSession::checkUsable() const
{
    if (mSignedOff)
        throw TMailError(QStringLiteral("The mail session has ended."));
}

vmime::shared_ptr<vmime::net::service>
VmimeMailSession::prepared(vmime::shared_ptr<vmime::net::service> service,
                           const TMailServer& server)
{
    service->setProperty("connection.tls", server.security == TMailSecurity::StartTls);
    service->setProperty("connection.tls.required", true);
    service->setProperty("options.sasl", true);
    // The plain logon of the protocol (IMAP LOGIN, POP3 USER and PASS) when the server offers
    // no SASL mechanism; the connection is protected by then.
    service->setProperty("options.sasl.fallback", true);
    service->setCertificateVerifier(mVerifier);
    service->setSocketFactory(vmime::make_shared<MailSocketFactory>());
    service->setTimeoutHandlerFactory(vmime::make_shared<MailTimeoutHandlerFactory>(kTimeoutMs));
    return service;
}

void VmimeMailSession::connectStore()
{
    const TMailServer& server = mAccount.incoming;
    const bool implicitTls = server.security == TMailSecurity::ImplicitTls;
    const std::string protocol =
        isPop3() ? (implicitTls ? "pop3s" : "pop3") : (implicitTls ? "imaps" : "imap");
    const vmime::utility::url url(protocol, server.host.toStdString(), vmime::port_t(server.port));
    auto store = vmime::dynamicCast<vmime::net::store>(
        prepared(mSession->getStore(url, mAuthenticator), server));
    store->connect();
    mStore = store;
    try {
        mInbox = store->getDefaultFolder();
        mInbox->open(vmime::net::folder::MODE_READ_WRITE);
    } catch (...) {
        dropStore();
        throw;
    }
    mPop3Numbers.clear();
}

void VmimeMailSession::connectTransport()
{
    const TMailServer& server = mAccount.outgoing;
    const std::string protocol = server.security == TMailSecurity::ImplicitTls ? "smtps" : "smtp";
    const vmime::utility::url url(protocol, server.host.toStdString(), vmime::port_t(server.port));
    auto transport = vmime::dynamicCast<vmime::net::transport>(
        prepared(mSession->getTransport(url, mAuthenticator), server));
    transport->setProperty("options.need-authentication", true);
    transport->connect();
    mTransport = transport;
}

void VmimeMailSession::dropStore()
{
    vmime::shared_ptr<vmime::net::folder> inbox = std::move(mInbox);
    vmime::shared_ptr<vmime::net::store> store = std::move(mStore);
    mPop3Numbers.clear();
    try {
        // POP3: closing with "expunge" keeps the deletions (no RSET); QUIT then commits them.
        if (inbox && inbox->isOpen() && store && store->isConnected())
            inbox->close(isPop3());
    } catch (const vmime::exception&) {
        // The connection is closed below either way.
    }
    try {
        if (store && store->isConnected())
            store->disconnect();
    } catch (const vmime::exception&) {
    }
}

void VmimeMailSession::dropTransport()
{
    vmime::shared_ptr<vmime::net::transport> transport = std::move(mTransport);
    try {
        if (transport && transport->isConnected())
            transport->disconnect();
    } catch (const vmime::exception&) {
    }
}

void VmimeMailSession::ensureStore()
{
    if (mStore && mStore->isConnected() && mInbox) {
        try {
            // IMAP: the folder's NOOP also brings the news of messages that arrived meanwhile.
            if (auto imapInbox = vmime::dynamicCast<vmime::net::imap::IMAPFolder>(mInbox))
                imapInbox->noop();
            else
                mStore->noop();
            return;
        } catch (const vmime::exception&) {
            // Lost (the server ended an idle connection): connect again below.
        }
    }
    dropStore();
    connectStore();
}

void VmimeMailSession::ensureTransport()
{
    if (mTransport && mTransport->isConnected()) {
        try {
            mTransport->noop();
            return;
        } catch (const vmime::exception&) {
        }
    }
    dropTransport();
    connectTransport();
}

void VmimeMailSession::signOn()
{
    guarded(incomingServer(), [this] { connectStore(); });
    try {
        guarded(outgoingServer(), [this] { connectTransport(); });
    } catch (...) {
        dropStore();
        throw;
    }
}

void VmimeMailSession::send(const TOutgoingMail& mail)
{
    // Written before connecting: a file that cannot be read costs no connection.
    const vmime::shared_ptr<vmime::message> message =
        guarded(outgoingServer(), [&mail] { return VmimeMessageFormat::compose(mail); });
    guarded(outgoingServer(), [this, &message] {
        ensureTransport();
        mTransport->send(message);
    });
}

void VmimeMailSession::readPop3Numbers()
{
    mPop3Numbers.clear();
    const size_t count = mInbox->getMessageCount();
    if (count == 0)
        return;
    std::vector<vmime::shared_ptr<vmime::net::message>> messages =
        mInbox->getMessages(vmime::net::messageSet::byNumber(1, count));
    mInbox->fetchMessages(messages, vmime::net::fetchAttributes::UID);
    for (const auto& message : messages)
        mPop3Numbers.insert(QString::fromStdString(message->getUID()), message->getNumber());
}

size_t VmimeMailSession::pop3Number(const QString& uidl)
{
    if (!mPop3Numbers.contains(uidl))
        readPop3Numbers();
    return mPop3Numbers.value(uidl, 0);
}

QList<TMailHeader> VmimeMailSession::fetch(bool unreadOnly)
{
    return guarded(incomingServer(), [this, unreadOnly] {
        if (isPop3()) {
            // A POP3 connection sees the mailbox as it was at logon: a new one sees new mail.
            dropStore();
            connectStore();
        } else {
            // Selecting the inbox again gives the number of messages as it is now, whatever
            // this or another client deleted meanwhile.
            ensureStore();
            mInbox->close(false);
            mInbox->open(vmime::net::folder::MODE_READ_WRITE);
        }
        QList<TMailHeader> headers;
        const size_t count = mInbox->getMessageCount();
        if (count == 0)
            return headers;
        std::vector<vmime::shared_ptr<vmime::net::message>> messages =
            mInbox->getMessages(vmime::net::messageSet::byNumber(1, count));
        // The whole header (RFC822.HEADER, which leaves messages unread; POP3: TOP n 0) for all
        // messages in one command: the Received field tells when a message arrived.
        vmime::net::fetchAttributes attributes(vmime::net::fetchAttributes::FULL_HEADER |
                                               vmime::net::fetchAttributes::UID);
        if (!isPop3())
            attributes.add(vmime::net::fetchAttributes::FLAGS);
        mInbox->fetchMessages(messages, attributes);
        mPop3Numbers.clear();
        headers.reserve(qsizetype(messages.size()));
        for (const auto& message : messages) {
            TMailHeader header = VmimeMessageFormat::header(*message->getHeader());
            header.serverId = QString::fromStdString(message->getUID());
            // POP3 keeps no read flag: every message on the server counts as unread.
            header.unread = isPop3() || !(message->getFlags() & vmime::net::message::FLAG_SEEN);
            if (isPop3())
                mPop3Numbers.insert(header.serverId, message->getNumber());
            if (!unreadOnly || header.unread)
                headers.append(header);
        }
        return headers;
    });
}

vmime::shared_ptr<vmime::net::message> VmimeMailSession::messageFor(const TMailHeader& header)
{
    if (isPop3()) {
        const size_t number = pop3Number(header.serverId);
        return number ? mInbox->getMessage(number) : nullptr;
    }
    const std::vector<vmime::shared_ptr<vmime::net::message>> messages =
        mInbox->getMessages(vmime::net::messageSet::byUID(header.serverId.toStdString()));
    return messages.empty() ? nullptr : messages.front();
}

TMailContent VmimeMailSession::content(const TMailHeader& header, const QString& attachmentRoot)
{
    const Server server = incomingServer();
    return guarded(server, [&] {
        ensureStore();
        const vmime::shared_ptr<vmime::net::message> message = messageFor(header);
        if (!message)
            throw TMailError(QStringLiteral("The message is no longer on %1.").arg(server.name()));
        std::string bytes;
        vmime::utility::outputStreamStringAdapter stream(bytes);
        // IMAP: reading the message marks it as read.
        message->extract(stream);
        // POP3 gives the message without the line end of its last line (it belongs to the
        // end of the response).
        if (isPop3() && bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
            bytes += "\r\n";
        auto parsed = vmime::make_shared<vmime::message>();
        parsed->parse(bytes);
        return VmimeMessageFormat::content(parsed, attachmentRoot);
    });
}

void VmimeMailSession::remove(const TMailHeader& header)
{
    guarded(incomingServer(), [&] {
        ensureStore();
        if (isPop3()) {
            const size_t number = pop3Number(header.serverId);
            if (number == 0)
                return;
            mInbox->deleteMessages(vmime::net::messageSet::byNumber(number));
            // The server deletes at the end of the connection (QUIT); the next operation
            // connects again.
            dropStore();
            return;
        }
        const vmime::net::messageSet uid =
            vmime::net::messageSet::byUID(header.serverId.toStdString());
        mInbox->setMessageFlags(uid, vmime::net::message::FLAG_DELETED,
                                vmime::net::message::FLAG_MODE_ADD);
        mInbox->expunge();
    });
}

void VmimeMailSession::signOff()
{
    if (mSignedOff)
        return;
    mSignedOff = true;
    dropTransport();
    dropStore();
    mAuthenticator->forgetPassword();
    mPassword.fill(QLatin1Char('*'));
    mPassword.clear();
}

std::unique_ptr<TMailSession> signOnMailSession(const TMailAccount& account,
                                                const QString& password)
{
    if (!account.isComplete())
        throw TMailError(QStringLiteral("The mail account is not set up completely."));
    auto session = std::make_unique<VmimeMailSession>(account, password);
    session->signOn();
    return session;
}
