// The mail account's file: what is written is read back, hand-edited and damaged lines are read
// leniently, and a file that is missing or unreadable says which.
#include "mail/MailAccountFile.h"
#include "mail/MailPorts.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Declared so TMailAccount can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(TMailAccount)

namespace
{

// Hosts and user are fixed; only the protocol, the two protections and the two ports vary between
// rows.
TMailAccount account(TIncomingProtocol protocol, TMailSecurity outgoingSecurity, int outgoingPort,
                     TMailSecurity incomingSecurity, int incomingPort)
{
    TMailAccount made;
    made.outgoing = {QStringLiteral("smtp.example.org"), outgoingPort, outgoingSecurity};
    made.incomingProtocol = protocol;
    made.incoming = {QStringLiteral("in.example.org"), incomingPort, incomingSecurity};
    made.user = QStringLiteral("jo.user");
    return made;
}

// Compares field by field the nine account fields these tests write and read, so a round trip that
// loses any one of them fails.
bool same(const TMailAccount& a, const TMailAccount& b)
{
    return a.outgoing.host == b.outgoing.host && a.outgoing.port == b.outgoing.port &&
           a.outgoing.security == b.outgoing.security && a.incomingProtocol == b.incomingProtocol &&
           a.incoming.host == b.incoming.host && a.incoming.port == b.incoming.port &&
           a.incoming.security == b.incoming.security && a.user == b.user &&
           a.trustedCertificateSha256 == b.trustedCertificateSha256;
}

} // namespace

class TstMailAccountFile : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<TMailAccount>("written");
        const auto tls = TMailSecurity::ImplicitTls;
        const auto startTls = TMailSecurity::StartTls;
        QTest::newRow("IMAP over TLS") << account(TIncomingProtocol::Imap, tls, 465, tls, 993);
        QTest::newRow("POP3 over STARTTLS")
            << account(TIncomingProtocol::Pop3, startTls, 587, startTls, 110);
        // Ports outside the usual ones, a user name with '=' and non-ASCII text, and a
        // fingerprint: a reader that split at every '=' or lost the encoding would not read back
        // the same user.
        TMailAccount unusual = account(TIncomingProtocol::Imap, startTls, 2525, tls, 10993);
        unusual.user = QStringLiteral("name=with=equals@例え.jp");
        // 64 lower-case hex characters, the length of a SHA-256 fingerprint written in hex.
        unusual.trustedCertificateSha256 = QString(64, QLatin1Char('a'));
        QTest::newRow("unusual ports, user and a trusted certificate") << unusual;
    }
    void roundTrip()
    {
        QFETCH(TMailAccount, written);
        const QString path = MailAccountFile::path(mDir.path());
        // The file name is fixed inside the given folder.
        QCOMPARE(path, mDir.filePath(QStringLiteral("MailAccount.Ini")));
        QString error;
        QVERIFY2(MailAccountFile::write(path, written, &error), qPrintable(error));
        DataFileError readError;
        const std::optional<TMailAccount> read = MailAccountFile::read(path, &readError);
        QVERIFY(read);
        QCOMPARE(readError.problem, DataFileProblem::None);
        QVERIFY(same(*read, written));
        // The written account has both hosts and a user, so it must still be complete after
        // reading.
        QVERIFY(read->isComplete());
    }

    void linesAreNameAndValue()
    {
        TMailAccount written = account(TIncomingProtocol::Pop3, TMailSecurity::StartTls, 587,
                                       TMailSecurity::ImplicitTls, 995);
        const QString path = mDir.filePath(QStringLiteral("lines.Ini"));
        QVERIFY(MailAccountFile::write(path, written));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Lines are written as Name=value with CRLF endings; protections are spelled STARTTLS and
        // TLS, and the protocol POP3.
        for (const char* line : {"OutgoingHost=smtp.example.org\r\n", "OutgoingPort=587\r\n",
                                 "OutgoingSecurity=STARTTLS\r\n", "IncomingProtocol=POP3\r\n",
                                 "IncomingHost=in.example.org\r\n", "IncomingPort=995\r\n",
                                 "IncomingSecurity=TLS\r\n", "User=jo.user\r\n"})
            QVERIFY2(text.contains(line), line);
    }

    void readsLeniently_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<TMailAccount>("expected");
        TMailAccount usual = MailPorts::defaultAccount();
        usual.outgoing.host = QStringLiteral("smtp.example.org");
        usual.incoming.host = QStringLiteral("in.example.org");
        usual.user = QStringLiteral("jo");

        // A section header, odd case, blanks around names and values, an unknown name and a line
        // without '=' are all accepted; with no security or protocol lines, those values stay as
        // in the default account.
        QTest::newRow("any order, any case, blanks around, unknown lines")
            << QStringList{"[Account]",        " incomingport = 993",
                           "USER=jo",          "IncomingHost=in.example.org",
                           "Colour=blue",      "no equals sign",
                           "outgoingport=465", "OutgoingHost=smtp.example.org"}
            << usual;

        TMailAccount noPorts = usual;
        noPorts.outgoing.port = 0;
        noPorts.incoming.port = 0;
        // 70000 is above 65535 and "abc" is not a number, so both ports come out as 0 and not as
        // the default ports.
        QTest::newRow("ports that are no ports are not set")
            << QStringList{"OutgoingHost=smtp.example.org", "OutgoingPort=70000",
                           "IncomingHost=in.example.org", "IncomingPort=abc", "User=jo"}
            << noPorts;

        // Unknown spellings are ignored, so the protections and protocol stay as in the default
        // account.
        QTest::newRow("unknown protection and protocol keep the usual choice")
            << QStringList{"OutgoingHost=smtp.example.org", "OutgoingPort=465",
                           "OutgoingSecurity=SSLv2",        "IncomingProtocol=UUCP",
                           "IncomingHost=in.example.org",   "IncomingPort=993",
                           "IncomingSecurity=none",         "User=jo"}
            << usual;

        TMailAccount later = usual;
        later.user = QStringLiteral("second");
        later.trustedCertificateSha256 = QStringLiteral("abcdef");
        // With two User lines the later one is kept, and the fingerprint ABCDEF is stored as
        // abcdef.
        QTest::newRow("the last line of a name wins; fingerprints in lower case")
            << QStringList{"OutgoingHost=smtp.example.org",
                           "OutgoingPort=465",
                           "IncomingHost=in.example.org",
                           "IncomingPort=993",
                           "User=jo",
                           "User=second",
                           "TrustedCertificateSha256=ABCDEF"}
            << later;
    }
    void readsLeniently()
    {
        QFETCH(QStringList, lines);
        QFETCH(TMailAccount, expected);
        QVERIFY(same(MailAccountFile::parse(lines), expected));
    }

    void incompleteWithoutHostsOrUser()
    {
        // Parsing no lines gives no hosts, no user and a port of 0, so parse does not fill in
        // default ports.
        const TMailAccount empty = MailAccountFile::parse({});
        QVERIFY(!empty.isComplete());
        QCOMPARE(empty.outgoing.port, 0);
    }

    void missingOrUnreadable()
    {
        DataFileError error;
        QVERIFY(!MailAccountFile::read(mDir.filePath(QStringLiteral("none.Ini")), &error));
        QCOMPARE(error.problem, DataFileProblem::Missing);

        // A folder with the file's name exists but cannot be read as a file, which is reported as
        // Unreadable and not as Missing; writing to it fails with a message.
        const QString folder = mDir.filePath(QStringLiteral("folder.Ini"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!MailAccountFile::read(folder, &error));
        QCOMPARE(error.problem, DataFileProblem::Unreadable);
        QString writeError;
        QVERIFY(!MailAccountFile::write(folder, MailPorts::defaultAccount(), &writeError));
        QVERIFY(!writeError.isEmpty());
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstMailAccountFile)
#include "tst_mailaccountfile.moc"
