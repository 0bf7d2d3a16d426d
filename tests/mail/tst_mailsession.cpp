// The mail session against real servers on loopback (Dovecot and Postfix, see MailServers):
// sending and receiving over IMAP and POP3, read flags, deleting, and the refusals that keep
// the password safe: untrusted certificates, servers without TLS, certificates for another name.

#include "mail/MailSession.h"

#include "ConnectionRecorder.h"
#include "MailServers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <memory>
#include <optional>

// Registers both enums with Qt's meta-type system, so the data tables can hold them as columns and
// QFETCH can read them back out.
Q_DECLARE_METATYPE(TIncomingProtocol)
Q_DECLARE_METATYPE(TMailSecurity)

namespace
{

// Appends the first eight hex digits of a random UUID, e.g. "first 3f2a9c1e". The servers'
// mailboxes last for the whole run, so a subject searched for never matches mail left by an
// earlier test or row.
QString uniqueSubject(const QString& text)
{
    return text + QLatin1Char(' ') + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

// Returns false when the file can't be opened or fewer bytes are written than given. Callers wrap
// the call in QVERIFY, so a failed write fails the row.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// An unreadable file gives an empty array, and the caller's comparison then reports the mismatch.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the first header whose subject matches exactly. If two headers share a subject, the one
// earlier in the fetched list wins.
std::optional<TMailHeader> findBySubject(const QList<TMailHeader>& headers, const QString& subject)
{
    for (const TMailHeader& header : headers) {
        if (header.subject == subject)
            return header;
    }
    return std::nullopt;
}

// Fetches until a message with the subject is there (delivery takes a moment).
std::optional<TMailHeader> waitForSubject(TMailSession& session, const QString& subject)
{
    // Polls about every 100 ms for up to 30 s. A subject that never arrives ends in nullopt, which
    // the caller's QVERIFY turns into a failure instead of a hang.
    const QDeadlineTimer deadline(30000);
    do {
        if (auto header = findBySubject(session.fetch(false), subject))
            return header;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

// The forms a password takes on the wire: as is, and in SASL PLAIN and LOGIN (base64).
QList<QByteArray> passwordForms(const QString& user, const QString& password)
{
    const QByteArray p = password.toUtf8();
    const QByteArray u = user.toUtf8();
    // For user "alice" and password "pw", the third form is the base64 of "\0alice\0pw" and the
    // fourth the base64 of "alice\0alice\0pw". The second form is the password alone in base64.
    return {p, p.toBase64(), (QByteArray(1, '\0') + u + QByteArray(1, '\0') + p).toBase64(),
            (u + QByteArray(1, '\0') + u + QByteArray(1, '\0') + p).toBase64()};
}

QByteArray simpleMessage(const QString& subject, const QByteArray& extraHeaders = {})
{
    // Lines end in CRLF. extraHeaders is spliced between Date and MIME-Version, so it must end in
    // CRLF itself. The body "Body of <subject>" is what other tests compare against after the
    // session returns it with LF line ends.
    return "From: Bob Sender <bob@example.test>\r\n"
           "To: alice@example.test\r\n"
           "Subject: " +
           subject.toUtf8() +
           "\r\n"
           "Date: Mon, 2 Jun 2025 10:00:00 +0000\r\n" +
           extraHeaders +
           "MIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=UTF-8\r\n"
           "\r\n"
           "Body of " +
           subject.toUtf8() + "\r\n";
}

// Which connection of the serverWithoutTls test goes to a server without TLS.
enum class Unprotected { Incoming, ImplicitTlsToPlainPort, Outgoing };

} // namespace

// The servers in mServers are started once and shared by every slot, so mail from earlier slots
// stays in the mailbox. This is why subjects are made unique and why emptyInbox has to come first,
// since QtTest runs slots in declaration order.
class TestMailSession : public QObject
{
    Q_OBJECT

private:
    // The main servers are created in initTestCase, and every test's sign-on goes through them.
    std::unique_ptr<MailServers> mServers;
    // Servers without TLS, and servers whose certificate names another host: started by the
    // first test that needs them.
    std::unique_ptr<MailServers> mPlainServers;
    std::unique_ptr<MailServers> mOtherNameServers;
    // HOME points at this temporary folder for the whole run. Whatever the session writes under
    // the home folder therefore lands where passwordIsWrittenNowhere scans.
    QTemporaryDir mHome;

    // Starts the servers on the first call and keeps them for later rows. If start fails, the
    // error is logged, the pointer reset and nullptr returned. A later call tries again, and the
    // caller's QVERIFY fails the row.
    static MailServers* startedOnce(std::unique_ptr<MailServers>& servers,
                                    const MailServerOptions& options)
    {
        if (!servers) {
            servers = std::make_unique<MailServers>(options);
            if (!servers->start()) {
                qWarning("%s", qPrintable(servers->error()));
                servers.reset();
            }
        }
        return servers.get();
    }

    // Uses the main servers' account for the given protocol and security, together with their
    // password. It needs initTestCase to have created mServers.
    std::unique_ptr<TMailSession> signOn(TIncomingProtocol protocol,
                                         TMailSecurity security = TMailSecurity::ImplicitTls)
    {
        return signOnMailSession(mServers->account(protocol, security), mServers->password());
    }

private slots:
    void initTestCase()
    {
        // Where the servers can't run, the whole test case is skipped, not failed.
        if (const QString reason = MailServers::unavailableReason(); !reason.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No mail servers: ") + reason));
        // Whatever the session writes goes to this home (see passwordIsWrittenNowhere).
        QVERIFY(mHome.isValid());
        // HOME is set before any session exists, so nothing a session writes under its home can
        // land outside the temporary folder.
        qputenv("HOME", QFile::encodeName(mHome.path()));
        mServers = std::make_unique<MailServers>();
        QVERIFY2(mServers->start(), qPrintable(mServers->error()));
    }

    void cleanupTestCase()
    {
        // Stops all three server sets explicitly at the end of the run.
        mPlainServers.reset();
        mOtherNameServers.reset();
        mServers.reset();
    }

    // Runs first, before any other test delivers mail.
    void emptyInbox_data()
    {
        QTest::addColumn<TIncomingProtocol>("protocol");
        QTest::newRow("IMAP") << TIncomingProtocol::Imap;
        QTest::newRow("POP3") << TIncomingProtocol::Pop3;
    }

    // Each row signs on fresh. Both the full fetch and the unread-only fetch must return nothing.
    void emptyInbox()
    {
        QFETCH(TIncomingProtocol, protocol);
        auto session = signOn(protocol);
        QVERIFY(session->fetch(false).isEmpty());
        QVERIFY(session->fetch(true).isEmpty());
    }

    void sendAndReceive_data()
    {
        QTest::addColumn<TIncomingProtocol>("protocol");
        QTest::addColumn<TMailSecurity>("security");
        QTest::newRow("IMAP, implicit TLS")
            << TIncomingProtocol::Imap << TMailSecurity::ImplicitTls;
        QTest::newRow("IMAP, STARTTLS") << TIncomingProtocol::Imap << TMailSecurity::StartTls;
        QTest::newRow("POP3, implicit TLS")
            << TIncomingProtocol::Pop3 << TMailSecurity::ImplicitTls;
        QTest::newRow("POP3, STARTTLS") << TIncomingProtocol::Pop3 << TMailSecurity::StartTls;
    }

    void sendAndReceive()
    {
        QFETCH(TIncomingProtocol, protocol);
        QFETCH(TMailSecurity, security);
        // One source file sits in a nested folder with a space in its name, and the other has
        // non-ASCII letters. This shows that only the base name travels and that it comes back
        // intact.
        QTemporaryDir files;
        QVERIFY(files.isValid());
        QDir(files.path()).mkpath(QStringLiteral("deep/folder"));
        const QString picture = files.filePath(QStringLiteral("deep/folder/beach photo.png"));
        const QString text = files.filePath(QStringLiteral("Zürich notes.txt"));
        QByteArray pictureBytes("\x89PNG\r\n\x1a\n");
        // After the fixed leading bytes come 70000 bytes stepping by 7 modulo 256. Since 7 is odd,
        // the sequence runs through every byte value, so any change to binary data shows. The file
        // also spans many encoded lines.
        for (int i = 0; i < 70000; ++i)
            pictureBytes.append(char(i * 7 % 256));
        QVERIFY(writeFile(picture, pictureBytes));
        QVERIFY(writeFile(text, "Grüße aus Zürich\n"));

        auto session = signOn(protocol, security);
        TOutgoingMail mail;
        // The sender is the account's own address, which the received header's origAddress must
        // echo back.
        mail.fromAddress = mServers->address();
        mail.recipientAddress = QStringLiteral("friend@example.test");
        mail.recipientDisplayName = QStringLiteral("Jürgen Friend");
        mail.subject = uniqueSubject(QStringLiteral("Pictures from the beach – déjà vu"));
        // The note is sent with CRLF line ends, but the received note is compared with LF only, so
        // line ends come back normalized.
        mail.noteText = QStringLiteral("Hello,\r\nhere are the pictures.\r\nÀ bientôt\r\n");
        mail.attachmentPaths = {picture, text};
        session->send(mail);

        const std::optional<TMailHeader> header = waitForSubject(*session, mail.subject);
        QVERIFY(header);
        QCOMPARE(header->origAddress, mServers->address());
        QCOMPARE(header->recipientAddress, mail.recipientAddress);
        QVERIFY(!header->serverId.isEmpty());
        QVERIFY(header->unread);
        QVERIFY(header->dateReceived.isValid());
        // Allows two minutes either way between the received date and now, so slow delivery or a
        // small clock offset doesn't fail the row.
        QVERIFY(qAbs(header->dateReceived.secsTo(QDateTime::currentDateTime())) < 120);

        QTemporaryDir attachmentRoot;
        QVERIFY(attachmentRoot.isValid());
        const QString root = attachmentRoot.filePath(QStringLiteral("received"));
        const TMailContent content = session->content(*header, root);
        QCOMPARE(content.noteText, QStringLiteral("Hello,\nhere are the pictures.\nÀ bientôt\n"));
        QCOMPARE(content.attachmentPaths.size(), 2);
        const QString folder = QFileInfo(content.attachmentPaths.at(0)).absolutePath();
        // All attachments of one reading go into a single new folder directly under root. The
        // check compares that folder's parent with root.
        QCOMPARE(QFileInfo(folder).absolutePath(), QDir(root).absolutePath());
        QCOMPARE(QFileInfo(content.attachmentPaths.at(0)).fileName(),
                 QStringLiteral("beach photo.png"));
        QCOMPARE(QFileInfo(content.attachmentPaths.at(1)).fileName(),
                 QStringLiteral("Zürich notes.txt"));
        QCOMPARE(QFileInfo(content.attachmentPaths.at(1)).absolutePath(), folder);
        QCOMPARE(readFile(content.attachmentPaths.at(0)), pictureBytes);
        QCOMPARE(readFile(content.attachmentPaths.at(1)), QByteArray("Grüße aus Zürich\n"));

        // Reading it again gives a fresh folder: the first files stay as they are.
        const TMailContent again = session->content(*header, root);
        QCOMPARE(again.attachmentPaths.size(), 2);
        // The second reading has to use a different folder than the first.
        QVERIFY(QFileInfo(again.attachmentPaths.at(0)).absolutePath() != folder);
        QCOMPARE(readFile(again.attachmentPaths.at(0)), pictureBytes);
        session->signOff();
    }

    // IMAP keeps the read flag on the server; reading a message sets it. POP3 has no flag:
    // every message on the server counts as unread.
    void unreadOnly_data()
    {
        QTest::addColumn<TIncomingProtocol>("protocol");
        QTest::newRow("IMAP") << TIncomingProtocol::Imap;
        QTest::newRow("POP3") << TIncomingProtocol::Pop3;
    }

    void unreadOnly()
    {
        QFETCH(TIncomingProtocol, protocol);
        const QStringList subjects = {uniqueSubject(QStringLiteral("first")),
                                      uniqueSubject(QStringLiteral("second")),
                                      uniqueSubject(QStringLiteral("third"))};
        // The three messages are handed to the servers in one call and in this order, so the order
        // of the fetch can be checked below.
        QVERIFY(mServers->deliver({simpleMessage(subjects.at(0)), simpleMessage(subjects.at(1)),
                                   simpleMessage(subjects.at(2))}));
        auto session = signOn(protocol);

        const QList<TMailHeader> all = session->fetch(false);
        QList<qsizetype> positions;
        for (const QString& subject : subjects) {
            const auto it = std::find_if(
                all.begin(), all.end(), [&](const TMailHeader& h) { return h.subject == subject; });
            QVERIFY(it != all.end());
            QVERIFY(it->unread);
            QCOMPARE(it->origDisplayName, QStringLiteral("Bob Sender"));
            // Records each message's index in the full list for the order check. A missing subject
            // fails the row before any index is used.
            positions.append(it - all.begin());
        }
        // Oldest first.
        QVERIFY(positions.at(0) < positions.at(1) && positions.at(1) < positions.at(2));

        // The loop above has already verified that this subject is present, so the optional is not
        // empty here.
        const TMailHeader second = *findBySubject(all, subjects.at(1));
        QCOMPARE(session->content(second, mHome.filePath(QStringLiteral("att"))).noteText,
                 QStringLiteral("Body of %1\n").arg(subjects.at(1)));

        // This fetch comes after the reading, so on IMAP the unread list already reflects the flag
        // the reading set.
        const QList<TMailHeader> unread = session->fetch(true);
        QVERIFY(findBySubject(unread, subjects.at(0)));
        QVERIFY(findBySubject(unread, subjects.at(2)));
        const std::optional<TMailHeader> afterReading =
            findBySubject(session->fetch(false), subjects.at(1));
        QVERIFY(afterReading);
        if (protocol == TIncomingProtocol::Imap) {
            QVERIFY(!findBySubject(unread, subjects.at(1)));
            QVERIFY(!afterReading->unread);
            // The flag is the server's: a new session sees it too.
            auto other = signOn(protocol);
            QVERIFY(!findBySubject(other->fetch(true), subjects.at(1)));
        } else {
            QVERIFY(findBySubject(unread, subjects.at(1)));
            QVERIFY(afterReading->unread);
            // On POP3 nothing is ever marked read, so the unread-only fetch and the full fetch
            // list the same number of messages.
            QCOMPARE(unread.size(), session->fetch(false).size());
        }
    }

    void remove_data()
    {
        QTest::addColumn<TIncomingProtocol>("protocol");
        QTest::newRow("IMAP") << TIncomingProtocol::Imap;
        QTest::newRow("POP3") << TIncomingProtocol::Pop3;
    }

    void remove()
    {
        QFETCH(TIncomingProtocol, protocol);
        const QString kept = uniqueSubject(QStringLiteral("kept"));
        const QString removed = uniqueSubject(QStringLiteral("removed"));
        QVERIFY(mServers->deliver({simpleMessage(kept), simpleMessage(removed)}));
        auto session = signOn(protocol);
        const QList<TMailHeader> before = session->fetch(false);
        // The header from this first fetch is used twice: to remove the message, and later to try
        // reading it after removal.
        const std::optional<TMailHeader> victim = findBySubject(before, removed);
        QVERIFY(victim);

        session->remove(*victim);
        const QList<TMailHeader> after = session->fetch(false);
        QVERIFY(!findBySubject(after, removed));
        QVERIFY(findBySubject(after, kept));
        // Exactly one fewer message, so removing one message takes nothing else with it.
        QCOMPARE(after.size(), before.size() - 1);
        // Gone from the server, not only from this session.
        session->signOff();
        auto other = signOn(protocol);
        QVERIFY(!findBySubject(other->fetch(false), removed));
        QVERIFY(findBySubject(other->fetch(false), kept));
        // A message that is gone cannot be read.
        QVERIFY_THROWS_EXCEPTION(TMailError,
                                 other->content(*victim, mHome.filePath(QStringLiteral("att"))));
    }

    // A connection the server ended (as servers do with idle ones) is made again by the next
    // operation, at once rather than after a time-out.
    void reconnectsAfterTheServerHungUp_data()
    {
        QTest::addColumn<TIncomingProtocol>("protocol");
        QTest::newRow("IMAP") << TIncomingProtocol::Imap;
        QTest::newRow("POP3") << TIncomingProtocol::Pop3;
    }

    void reconnectsAfterTheServerHungUp()
    {
        QFETCH(TIncomingProtocol, protocol);
        const QString subject = uniqueSubject(QStringLiteral("after the hang-up"));
        QVERIFY(mServers->deliver({simpleMessage(subject)}));
        auto session = signOn(protocol);
        const std::optional<TMailHeader> header = findBySubject(session->fetch(false), subject);
        QVERIFY(header);
        // The mail is built before the hang-up, so the timed part below covers only the work on
        // the connection.
        const TOutgoingMail mail{mServers->address(),
                                 mServers->address(),
                                 QString(),
                                 uniqueSubject(QStringLiteral("sent after the hang-up")),
                                 QStringLiteral("text"),
                                 {}};

        // Makes the servers drop the open connections. The session only finds out at its next
        // command.
        QVERIFY2(mServers->disconnectClients(), qPrintable(mServers->error()));
        QElapsedTimer timer;
        timer.start();
        // The first hang-up is followed by both a read over the incoming connection and a send
        // over the outgoing one, and both must reconnect. The 15 s limit is far below the
        // minute-long time-out, so a row that waits for the time-out fails.
        QCOMPARE(session->content(*header, mHome.filePath(QStringLiteral("att"))).noteText,
                 QStringLiteral("Body of %1\n").arg(subject));
        session->send(mail);
        // The operations' time-out is a minute.
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));

        // The second hang-up checks the same for a fetch.
        QVERIFY2(mServers->disconnectClients(), qPrintable(mServers->error()));
        timer.restart();
        QVERIFY(findBySubject(session->fetch(false), subject));
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
        // The mail sent after the first hang-up must actually have been delivered.
        QVERIFY(waitForSubject(*session, mail.subject));
    }

    void untrustedCertificate_data()
    {
        QTest::addColumn<TIncomingProtocol>("protocol");
        QTest::addColumn<TMailSecurity>("security");
        QTest::newRow("IMAP, implicit TLS")
            << TIncomingProtocol::Imap << TMailSecurity::ImplicitTls;
        QTest::newRow("IMAP, STARTTLS") << TIncomingProtocol::Imap << TMailSecurity::StartTls;
        QTest::newRow("POP3, implicit TLS")
            << TIncomingProtocol::Pop3 << TMailSecurity::ImplicitTls;
        QTest::newRow("POP3, STARTTLS") << TIncomingProtocol::Pop3 << TMailSecurity::StartTls;
    }

    // A self-signed certificate is refused with what the user needs to decide whether to trust
    // it; once its SHA-256 is trusted, the same servers are accepted.
    void untrustedCertificate()
    {
        QFETCH(TIncomingProtocol, protocol);
        QFETCH(TMailSecurity, security);
        // Passing false as the third argument gives an account that doesn't trust the servers'
        // certificate, so the first sign-on must be refused.
        TMailAccount account = mServers->account(protocol, security, false);
        try {
            signOnMailSession(account, mServers->password());
            QFAIL("an untrusted certificate was accepted");
        } catch (const TUntrustedCertificateError& error) {
            // The fingerprint in the error must match the servers' own, and its subject must name
            // localhost. These are the facts the user is shown when deciding whether to trust the
            // certificate.
            QCOMPARE(error.sha256(), mServers->certificateSha256());
            QVERIFY2(error.subject().contains(QLatin1String("CN=localhost")),
                     qPrintable(error.subject()));
            QVERIFY(error.message().contains(QLatin1String("not trusted")));
        }
        // Another certificate's fingerprint does not help.
        account.trustedCertificateSha256 = QString(64, QLatin1Char('0'));
        QVERIFY_THROWS_EXCEPTION(TUntrustedCertificateError,
                                 signOnMailSession(account, mServers->password()));

        // Upper-casing the hex fingerprint checks that the comparison ignores letter case.
        account.trustedCertificateSha256 = mServers->certificateSha256().toUpper();
        auto session = signOnMailSession(account, mServers->password());
        // A fetch shows that the accepted connection can be used, not only opened.
        session->fetch(false);
        session->signOff();
    }

    void wrongPassword_data()
    {
        QTest::addColumn<TIncomingProtocol>("protocol");
        QTest::newRow("IMAP") << TIncomingProtocol::Imap;
        QTest::newRow("POP3") << TIncomingProtocol::Pop3;
    }

    // A refused password is told apart from other failures (the logon then asks for it again).
    void wrongPassword()
    {
        QFETCH(TIncomingProtocol, protocol);
        // With STARTTLS the TLS upgrade succeeds first, so the refusal is the server's answer to
        // the credentials themselves.
        const TMailAccount account = mServers->account(protocol, TMailSecurity::StartTls);
        try {
            signOnMailSession(account, QStringLiteral("not-the-password"));
            QFAIL("a wrong password was accepted");
        } catch (const TMailLogonRefusedError& error) {
            QVERIFY2(error.message().contains(QLatin1String("refused the logon")),
                     qPrintable(error.message()));
            // The error message must not echo back the password that was typed.
            QVERIFY(!error.message().contains(QLatin1String("not-the-password")));
        } catch (const TMailError& error) {
            QFAIL(qPrintable(QStringLiteral("not a refused logon: ") + error.message()));
        }
    }

    void serverWithoutTls_data()
    {
        QTest::addColumn<TIncomingProtocol>("protocol");
        // Unprotected is not declared as a meta type, so rows carry it as an int and compare it
        // through int(...) casts.
        QTest::addColumn<int>("unprotected");
        QTest::newRow("IMAP without STARTTLS")
            << TIncomingProtocol::Imap << int(Unprotected::Incoming);
        QTest::newRow("POP3 without STARTTLS")
            << TIncomingProtocol::Pop3 << int(Unprotected::Incoming);
        QTest::newRow("implicit TLS to a plain IMAP port")
            << TIncomingProtocol::Imap << int(Unprotected::ImplicitTlsToPlainPort);
        // The SMTP row still needs an incoming protocol to build its account, and IMAP is used.
        QTest::newRow("SMTP without STARTTLS")
            << TIncomingProtocol::Imap << int(Unprotected::Outgoing);
    }

    // A server that offers no TLS is refused before the password is sent: the recorded
    // connection shows the client asking for STARTTLS and never the password.
    void serverWithoutTls()
    {
        QFETCH(TIncomingProtocol, protocol);
        QFETCH(int, unprotected);
        // MailServerOptions{false} starts a second set of servers without TLS. It is started on
        // the first row and shared by all four.
        MailServers* plainServers = startedOnce(mPlainServers, MailServerOptions{false});
        QVERIFY(plainServers);
        MailServers& plain = *plainServers;

        TMailAccount account;
        int target = 0;
        // For the SMTP row the account belongs to the TLS servers, and only its outgoing side is
        // sent to the plain SMTP port. In the other rows the incoming side goes to the plain
        // servers with STARTTLS asked for.
        if (unprotected == int(Unprotected::Outgoing)) {
            account = mServers->account(protocol, TMailSecurity::ImplicitTls);
            target = plain.smtpPort();
        } else {
            account = plain.account(protocol, TMailSecurity::StartTls);
            target = plain.incomingPort(protocol, TMailSecurity::StartTls);
        }
        // Records what client and server send on a connection to target. The account's port is
        // rewritten below so that the sign-on goes through the recorder.
        ConnectionRecorder recorder(target);
        QVERIFY(recorder.port() > 0);
        if (unprotected == int(Unprotected::Outgoing)) {
            account.outgoing.port = recorder.port();
        } else {
            account.incoming.port = recorder.port();
            // Here the client is told to use implicit TLS against a port that only speaks plain
            // text.
            if (unprotected == int(Unprotected::ImplicitTlsToPlainPort))
                account.incoming.security = TMailSecurity::ImplicitTls;
        }
        // The same password on both sets of servers makes a leak to the plain one visible.
        const QString password =
            unprotected == int(Unprotected::Outgoing) ? mServers->password() : plain.password();
        // The specific errors are caught before the general TMailError, so each wrong kind of
        // refusal fails with its own message.
        try {
            signOnMailSession(account, password);
            QFAIL("a server without TLS was accepted");
        } catch (const TUntrustedCertificateError&) {
            QFAIL("refused for its certificate");
        } catch (const TMailLogonRefusedError&) {
            // The password must not be forgotten for this: it was never sent.
            QFAIL("taken for a refused password");
        } catch (const TMailError& error) {
            // The message must speak of protection (e.g. "protect" inside a longer word), which is
            // what the user sees when TLS is missing.
            QVERIFY2(error.message().contains(QLatin1String("protect")),
                     qPrintable(error.message()));
        }

        // The server's bytes may reach the recorder after the sign-on call has already returned.
        // So this waits up to 5 s for the server to have said anything before reading what the
        // client sent.
        const QDeadlineTimer deadline(5000);
        while (recorder.serverBytes().isEmpty() && !deadline.hasExpired())
            QThread::msleep(20);
        const QByteArray sent = recorder.clientBytes();
        if (unprotected == int(Unprotected::ImplicitTlsToPlainPort)) {
            // The client started TLS right away (a handshake, not a command).
            QVERIFY(!sent.isEmpty());
            QCOMPARE(sent.at(0), '\x16');
        } else {
            // STARTTLS (IMAP, SMTP) or STLS (POP3).
            QVERIFY2(sent.toUpper().contains("STARTTLS") || sent.toUpper().contains("STLS"),
                     sent.constData());
            // The server answered on this connection, so the client's request reached a live
            // server.
            QVERIFY(!recorder.serverBytes().isEmpty());
        }
        // Neither the raw password nor any of its base64 forms may appear among the client's
        // bytes.
        for (const QByteArray& form : passwordForms(account.user, password))
            QVERIFY2(!sent.contains(form), sent.constData());
        // The plain servers' Dovecot log shows no login either, so the password reached them by no
        // other path.
        QVERIFY(!plain.dovecotLog().contains(QLatin1String("Login: user=")));
    }

    void wrongHostName_data()
    {
        QTest::addColumn<TIncomingProtocol>("protocol");
        QTest::addColumn<TMailSecurity>("security");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("IMAP, implicit TLS, trusted")
            << TIncomingProtocol::Imap << TMailSecurity::ImplicitTls << true;
        QTest::newRow("IMAP, STARTTLS, trusted")
            << TIncomingProtocol::Imap << TMailSecurity::StartTls << true;
        QTest::newRow("POP3, implicit TLS, not trusted")
            << TIncomingProtocol::Pop3 << TMailSecurity::ImplicitTls << false;
    }

    // A certificate made out to another name is refused even when the user trusts it, and is
    // not offered for trust.
    void wrongHostName()
    {
        QFETCH(TIncomingProtocol, protocol);
        QFETCH(TMailSecurity, security);
        QFETCH(bool, trusted);
        // A third set of servers whose certificate names mail.elsewhere.example. It is started on
        // the first row and shared by all three.
        MailServers* otherServers = startedOnce(
            mOtherNameServers, MailServerOptions{true, QStringLiteral("mail.elsewhere.example")});
        QVERIFY(otherServers);
        MailServers& other = *otherServers;
        try {
            // In the trusted rows the account already trusts this certificate's fingerprint, and
            // the name mismatch must still refuse it. The untrusted row shows the refusal is not
            // turned into an offer to trust.
            signOnMailSession(other.account(protocol, security, trusted), other.password());
            QFAIL("a certificate for another name was accepted");
        } catch (const TUntrustedCertificateError&) {
            QFAIL("a certificate for another name was offered for trust");
        } catch (const TMailError& error) {
            QVERIFY2(error.message().contains(QLatin1String("another name")),
                     qPrintable(error.message()));
        }
        // No login shows in the server's log, so the password was never sent.
        QVERIFY(!other.dovecotLog().contains(QLatin1String("Login: user=")));
    }

    // CR, LF and NUL in what the user typed never start a header field of their own.
    void headerInjection()
    {
        QTemporaryDir files;
        QVERIFY(files.isValid());
        // The attachment's file name itself carries CR LF and a field-like text that must not
        // reach the message header.
        const QString evilName = files.filePath(QStringLiteral("notes\r\nX-Evil-Name: 1.txt"));
        QVERIFY(writeFile(evilName, "notes\n"));
        const QString token = uniqueSubject(QStringLiteral("token"));
        TOutgoingMail mail;
        mail.fromAddress = mServers->address();
        mail.recipientAddress = QStringLiteral("friend@example.test");
        mail.recipientDisplayName = QStringLiteral("Friend\r\nX-Evil-Name: 2");
        // The subject mixes CRLF, a lone LF and a NUL, covering each character the session has to
        // strip.
        mail.subject = token + QStringLiteral("\r\nBcc: victim@example.org\nX-Evil-Subject: 1") +
                       QChar(0) + QStringLiteral("end");
        mail.noteText = QStringLiteral("text");
        mail.attachmentPaths = {evilName};

        auto session = signOn(TIncomingProtocol::Imap);
        session->send(mail);
        const QString cleanSubject =
            token + QStringLiteral("Bcc: victim@example.orgX-Evil-Subject: 1end");
        const std::optional<TMailHeader> header = waitForSubject(*session, cleanSubject);
        QVERIFY(header);

        // The message as delivered: its header has none of the injected fields.
        QByteArray delivered;
        // Searches the servers' stored message files for the one holding the token. If several
        // match, the last one read wins.
        for (const QString& path : mServers->messageFiles()) {
            const QByteArray bytes = readFile(path);
            if (bytes.contains(token.toUtf8()))
                delivered = bytes;
        }
        QVERIFY(!delivered.isEmpty());
        // Takes the header block up to and including the CRLF before the first blank line, then
        // turns CRLF into LF, so splitting on LF gives one entry per header line.
        const QByteArray head =
            delivered.left(delivered.indexOf("\r\n\r\n") + 2).replace("\r\n", "\n");
        for (const QByteArray& line : head.split('\n')) {
            QVERIFY2(!line.startsWith("Bcc:"), head.constData());
            QVERIFY2(!line.startsWith("X-Evil"), head.constData());
        }
        // No NUL may remain anywhere in the stored message.
        QVERIFY(!delivered.contains('\0'));

        const TMailContent content =
            session->content(*header, mHome.filePath(QStringLiteral("att")));
        QCOMPARE(content.attachmentPaths.size(), 1);
        // The received file name keeps its text, with only CR and LF removed.
        QCOMPARE(QFileInfo(content.attachmentPaths.at(0)).fileName(),
                 QStringLiteral("notesX-Evil-Name: 1.txt"));
    }

    // After a whole session the password is in no file the program or the servers wrote.
    void passwordIsWrittenNowhere()
    {
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString attachment = files.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(writeFile(attachment, QByteArray(5000, 'j')));
        const QString subject = uniqueSubject(QStringLiteral("whole session"));
        // The IMAP pass sends the message with its attachment and reads it. The POP3 pass reads
        // the same message and removes it. Together they cover sending, fetching, reading and
        // removing over STARTTLS.
        for (TIncomingProtocol protocol : {TIncomingProtocol::Imap, TIncomingProtocol::Pop3}) {
            auto session = signOn(protocol, TMailSecurity::StartTls);
            if (protocol == TIncomingProtocol::Imap) {
                TOutgoingMail mail{mServers->address(),    mServers->address(), QString(), subject,
                                   QStringLiteral("text"), {attachment}};
                session->send(mail);
            }
            const std::optional<TMailHeader> header = waitForSubject(*session, subject);
            QVERIFY(header);
            session->content(*header, mHome.filePath(QStringLiteral("attachments")));
            if (protocol == TIncomingProtocol::Pop3)
                session->remove(*header);
            session->signOff();
        }

        // The user and password that every session in this test signed on with.
        const QList<QByteArray> forms = passwordForms(mServers->user(), mServers->password());
        int scanned = 0;
        // Scans the temporary home, the servers' folder and the folder of the source attachment.
        // Symbolic links are skipped, so nothing outside these roots is read.
        for (const QString& root : {mHome.path(), mServers->folder(), files.path()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (QFileInfo(path).isSymLink())
                    continue;
                const QByteArray bytes = readFile(path);
                ++scanned;
                for (const QByteArray& form : forms)
                    QVERIFY2(!bytes.contains(form), qPrintable(path));
            }
        }
        // The scan saw the servers' logs and the saved attachment.
        QVERIFY(scanned > 5);
        // The log must show alice's login, so the scanned log really covers a session that logged
        // on.
        QVERIFY(mServers->dovecotLog().contains(QLatin1String("Login: user=<alice>")));
    }
};

QTEST_GUILESS_MAIN(TestMailSession)
#include "tst_mailsession.moc"
