/*
 * Converts a TMailAccount to and from "Name=Value" lines, and reads or writes them through the
 * program's data file helpers. lines writes every setting in a fixed order, using the key and
 * value spellings declared at the top. parse reads them back without regard to case, on top of
 * MailPorts::defaultAccount(). Ports outside 1..65535 come back as 0.
 */
#include "mail/MailAccountFile.h"

#include "base/DataFileWriter.h"
#include "mail/MailPorts.h"

#include <QHash>

namespace MailAccountFile
{

namespace
{

// parse matches these names in lower case, so renaming one makes existing files lose that setting.
const QLatin1String kOutgoingHost("OutgoingHost");
const QLatin1String kOutgoingPort("OutgoingPort");
const QLatin1String kOutgoingSecurity("OutgoingSecurity");
const QLatin1String kIncomingProtocol("IncomingProtocol");
const QLatin1String kIncomingHost("IncomingHost");
const QLatin1String kIncomingPort("IncomingPort");
const QLatin1String kIncomingSecurity("IncomingSecurity");
const QLatin1String kUser("User");
const QLatin1String kTrustedCertificate("TrustedCertificateSha256");

const QLatin1String kImplicitTls("TLS");
const QLatin1String kStartTls("STARTTLS");
const QLatin1String kImap("IMAP");
const QLatin1String kPop3("POP3");

QString securityText(TMailSecurity security)
{
    // Every value other than ImplicitTls is written as STARTTLS.
    return security == TMailSecurity::ImplicitTls ? kImplicitTls : kStartTls;
}

// Empty or unknown text keeps the fallback, which parse takes from the default account.
TMailSecurity parseSecurity(const QString& text, TMailSecurity fallback)
{
    if (text.compare(kImplicitTls, Qt::CaseInsensitive) == 0)
        return TMailSecurity::ImplicitTls;
    if (text.compare(kStartTls, Qt::CaseInsensitive) == 0)
        return TMailSecurity::StartTls;
    return fallback;
}

TIncomingProtocol parseProtocol(const QString& text, TIncomingProtocol fallback)
{
    if (text.compare(kImap, Qt::CaseInsensitive) == 0)
        return TIncomingProtocol::Imap;
    if (text.compare(kPop3, Qt::CaseInsensitive) == 0)
        return TIncomingProtocol::Pop3;
    return fallback;
}

int parsePort(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // "587" gives 587; "abc", "0", "-1" and "70000" give 0.
    return ok && port > 0 && port <= 65535 ? port : 0;
}

QString line(QLatin1String name, const QString& value)
{
    return name + QLatin1Char('=') + value;
}

} // namespace

QString path(const QString& programFolder)
{
    return programFolder + QLatin1String("/MailAccount.Ini");
}

QStringList lines(const TMailAccount& account)
{
    return {
        line(kOutgoingHost, account.outgoing.host),
        line(kOutgoingPort, QString::number(account.outgoing.port)),
        line(kOutgoingSecurity, securityText(account.outgoing.security)),
        line(kIncomingProtocol,
             account.incomingProtocol == TIncomingProtocol::Imap ? kImap : kPop3),
        line(kIncomingHost, account.incoming.host),
        line(kIncomingPort, QString::number(account.incoming.port)),
        line(kIncomingSecurity, securityText(account.incoming.security)),
        line(kUser, account.user),
        line(kTrustedCertificate, account.trustedCertificateSha256),
    };
}

TMailAccount parse(const QStringList& lines)
{
    // The last line of a name wins; names are matched without regard to case.
    QHash<QString, QString> values;
    for (const QString& text : lines) {
        // equals > 0 skips lines without '=' and lines starting with '=' (no name); " OutgoingHost
        // = a.b " stores "outgoinghost" with "a.b".
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0)
            values.insert(text.left(equals).trimmed().toLower(), text.mid(equals + 1).trimmed());
    }
    // A name not in the file gives an empty string.
    const auto value = [&values](QLatin1String name) {
        return values.value(QString(name).toLower());
    };

    TMailAccount account = MailPorts::defaultAccount();
    // Hosts and the user come only from the file: empty when missing, not the default account's
    // value.
    account.outgoing.host = value(kOutgoingHost);
    account.outgoing.port = parsePort(value(kOutgoingPort));
    account.outgoing.security = parseSecurity(value(kOutgoingSecurity), account.outgoing.security);
    account.incomingProtocol = parseProtocol(value(kIncomingProtocol), account.incomingProtocol);
    account.incoming.host = value(kIncomingHost);
    account.incoming.port = parsePort(value(kIncomingPort));
    account.incoming.security = parseSecurity(value(kIncomingSecurity), account.incoming.security);
    account.user = value(kUser);
    // Lower-cased so it compares equal to the lower-case hex the certificate verifier computes.
    account.trustedCertificateSha256 = value(kTrustedCertificate).toLower();
    return account;
}

std::optional<TMailAccount> read(const QString& path, DataFileError* error)
{
    const std::optional<QStringList> fileLines = readDataLines(path, error);
    // When the read fails, nothing is parsed.
    if (!fileLines)
        return std::nullopt;
    return parse(*fileLines);
}

bool write(const QString& path, const TMailAccount& account, QString* error)
{
    // The lines are encoded first, then written as one file.
    return writeDataFile(path, encodeDataLines(lines(account)), error);
}

} // namespace MailAccountFile
