/*
 * Runs a private Dovecot and Postfix pair on loopback ports for mail tests. start() checks the
 * prerequisites, picks five free ports, builds a temporary folder tree, makes a self-signed
 * certificate, writes both configurations, starts the two servers and then waits until every port
 * accepts connections. Each failing step records its message through fail(), which also stops
 * whatever is running. Postfix takes SMTP for example.test, logs users in through Dovecot's auth
 * socket and hands mail to Dovecot over LMTP, so messages land in the Maildir that messageFiles(),
 * waitForMessages() and deliver() work on. account() turns the ports and the certificate
 * fingerprint into a client account.
 */
#include "MailServers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace
{

// The three absolute paths are checked for being executable in unavailableReason(); openssl alone
// is looked up on PATH.
const QString kDovecot = QStringLiteral("/usr/sbin/dovecot");
const QString kPostfix = QStringLiteral("/usr/sbin/postfix");
const QString kPostfixMaster = QStringLiteral("/usr/lib/postfix/sbin/master");
const QString kOpenssl = QStringLiteral("openssl");

// Free loopback ports, all different: each is bound until all are found.
QList<int> freePorts(int count)
{
    QList<int> ports;
    QList<int> sockets;
    // Each socket binds to port 0 on loopback, so the kernel picks the port, and getsockname()
    // reads it back.
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            break;
        sockets.append(fd);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            break;
        ports.append(ntohs(address.sin_port));
    }
    // The sockets are closed only after all have been bound, so no port repeats; the servers bind
    // these ports later.
    for (int fd : sockets)
        ::close(fd);
    // A partial result counts as failure, and start() checks only for an empty list.
    return ports.size() == count ? ports : QList<int>();
}

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    // Succeeds only when something is already listening on the port; the socket is closed straight
    // away.
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// {SSHA256}: base64 of SHA-256(password + salt) followed by the salt, as Dovecot reads it.
QByteArray hashedPassword(const QString& password)
{
    // Eight random salt bytes, so the same password hashes differently on each start.
    QByteArray salt(8, '\0');
    for (char& byte : salt)
        byte = char(QRandomGenerator::global()->bounded(256));
    const QByteArray digest =
        QCryptographicHash::hash(password.toUtf8() + salt, QCryptographicHash::Sha256);
    return "{SSHA256}" + (digest + salt).toBase64();
}

struct Process {
    qint64 pid = 0;
    qint64 parent = 0;
    QByteArray name;
};

QList<Process> runningProcesses()
{
    QList<Process> processes;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // "pid (name) state ppid ..."
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        // The name sits in parentheses and can contain spaces or ')', so the last ')' ends it;
        // after it come a space, the state and the parent pid, hence close + 2 and field 1. For
        // example "42 (imap) S 7 ..." gives pid 42, name imap and parent 7.
        const qsizetype open = stat.indexOf('(');
        const qsizetype close = stat.lastIndexOf(')');
        // Entries without a readable stat, such as "." and "..", give an empty array and are
        // skipped.
        if (open < 0 || close < open)
            continue;
        processes.append({pid.toLongLong(), stat.mid(close + 2).split(' ').value(1).toLongLong(),
                          stat.mid(open + 1, close - open - 1)});
    }
    return processes;
}

// The servers' temporary folder: short, since Unix socket paths in it are limited to 107 bytes.
QString folderTemplate()
{
    QString parent = QDir::tempPath();
    // A temporary path longer than 40 characters falls back to /tmp, so that socket paths deep
    // inside the folder, such as dovecot/run/auth-postfix, stay under the limit.
    if (parent.size() > 40)
        parent = QStringLiteral("/tmp");
    return parent + QStringLiteral("/vvi-mail-XXXXXX");
}

} // namespace

MailServers::MailServers(MailServerOptions options)
    : mOptions(std::move(options)), mDir(folderTemplate())
{
    // A fresh random password for each instance: 64 random bits as 16 lowercase hex digits padded
    // with zeros, so 255 gives pw-00000000000000ff.
    mPassword = QStringLiteral("pw-%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                            QLatin1Char('0'));
    for (QProcess* process : {&mDovecot, &mPostfix}) {
        // The servers end with the test process even when it crashes.
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }
}

MailServers::~MailServers()
{
    // stop() skips processes that are not running, so this is harmless after a failed or missing
    // start.
    stop();
}

QString MailServers::unavailableReason()
{
    // Returns the first missing prerequisite as a message, or an empty string when all are
    // present, which start() reads as ready.
    for (const QString& program : {kDovecot, kPostfix, kPostfixMaster}) {
        if (!QFileInfo(program).isExecutable())
            return QStringLiteral("%1 is not installed").arg(program);
    }
    if (QStandardPaths::findExecutable(kOpenssl).isEmpty())
        return QStringLiteral("openssl is not installed");
    if (::geteuid() != 0)
        return QStringLiteral("Postfix runs only as root");
    if (!::getpwnam("mail") || !::getpwnam("postfix") || !::getpwnam("dovenull"))
        return QStringLiteral("the users mail, postfix and dovenull are missing");
    return {};
}

bool MailServers::fail(const QString& error)
{
    // Keeps only the latest message and stops both servers, so a failed start leaves nothing
    // running; the false result lets callers write return fail(...).
    mError = error;
    stop();
    return false;
}

bool MailServers::start()
{
    if (const QString reason = unavailableReason(); !reason.isEmpty())
        return fail(reason);
    if (!mDir.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(mDir.errorString()));
    // Five ports in a fixed order: SMTP, IMAP, POP3, IMAPS and POP3S. Without TLS the last two
    // stay 0 here.
    const QList<int> ports = freePorts(5);
    if (ports.isEmpty())
        return fail(QStringLiteral("no free loopback ports"));
    mSmtpPort = ports.at(0);
    mImapPort = ports.at(1);
    mPop3Port = ports.at(2);
    mImapsPort = mOptions.tls ? ports.at(3) : 0;
    mPop3sPort = mOptions.tls ? ports.at(4) : 0;

    // Order matters: prepareFolders() sets mMailUid and mMailGid and creates the tls, dovecot and
    // postfix folders that the following steps write into.
    if (!prepareFolders() || !makeCertificate() || !writeDovecotConfig() || !writePostfixConfig())
        return false;
    // -F keeps Dovecot in the foreground, so mDovecot tracks the server itself and stop() can end
    // it.
    if (!startProcess(mDovecot, kDovecot,
                      {QStringLiteral("-F"), QStringLiteral("-c"),
                       mDir.filePath(QStringLiteral("dovecot/dovecot.conf"))},
                      mDir.filePath(QStringLiteral("dovecot/stderr.log"))))
        return false;
    const QString postfixConfig = mDir.filePath(QStringLiteral("postfix/conf"));
    // Postfix's master drops the parent-death signal when it changes its credentials: a shell
    // that keeps it ends the master when the test process ends, and when stop() ends it.
    const QString script = QStringLiteral("trap 'kill $master; wait $master; exit' TERM; \"$0\" -c "
                                          "\"$1\" -d & master=$!; wait $master");
    // The arguments after the script become $0 (the master program) and $1 (the configuration
    // folder); -d keeps the master in the foreground so the shell can wait on it.
    if (!startProcess(mPostfix, QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), script, kPostfixMaster, postfixConfig},
                      mDir.filePath(QStringLiteral("postfix/stderr.log"))))
        return false;
    // A started process is not yet a ready server, so start() succeeds only once all the ports
    // answer.
    return waitForPorts();
}

void MailServers::stop()
{
    // Both are asked to end first: their shutdowns overlap.
    for (QProcess* process : {&mPostfix, &mDovecot}) {
        if (process->state() != QProcess::NotRunning)
            process->terminate();
    }
    for (QProcess* process : {&mPostfix, &mDovecot}) {
        // Each server gets ten seconds to exit cleanly, then SIGKILL and up to five more seconds.
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

bool MailServers::prepareFolders()
{
    const passwd* mail = ::getpwnam("mail");
    const passwd* postfix = ::getpwnam("postfix");
    // mMailUid and mMailGid are set here and used afterwards by the Dovecot userdb and by every
    // giveToMailUser() call, so this step must come before them.
    mMailUid = mail->pw_uid;
    mMailGid = mail->pw_gid;
    const QDir dir(mDir.path());
    for (const char* folder : {"dovecot", "dovecot/run", "dovecot/state", "mail", "postfix",
                               "postfix/conf", "postfix/queue", "postfix/data", "tls"}) {
        if (!dir.mkpath(QString::fromLatin1(folder)))
            return fail(
                QStringLiteral("cannot create %1").arg(dir.filePath(QString::fromLatin1(folder))));
    }
    // The servers' own users (postfix, dovenull, mail) must reach their sockets and files in
    // here; the key stays readable by root only.
    QFile::setPermissions(mDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    // The Maildir root belongs to mail, the uid the static userdb gives every login, so Dovecot
    // can create mailboxes in it.
    if (!giveToMailUser(dir.filePath(QStringLiteral("mail"))))
        return fail(QStringLiteral("cannot hand the Maildir to the user mail"));

    // Postfix's data and queue folders with the owners and modes "postfix check" gives them
    // (which takes seconds).
    const group* postdrop = ::getgrnam("postdrop");
    if (!postdrop)
        return fail(QStringLiteral("the group postdrop is missing"));
    // Describes one Postfix folder: its path under the temporary folder, the group that owns it
    // and its mode.
    struct Folder {
        const char* path;
        gid_t group;
        mode_t mode;
    };
    // The queue folder itself comes last, so its owner and mode are set after all of its
    // subfolders exist; a group of 0 means root's group.
    const std::array<Folder, 16> folders = {{
        {"postfix/data", postfix->pw_gid, 0700},
        {"postfix/queue/active", 0, 0700},
        {"postfix/queue/bounce", 0, 0700},
        {"postfix/queue/corrupt", 0, 0700},
        {"postfix/queue/defer", 0, 0700},
        {"postfix/queue/deferred", 0, 0700},
        {"postfix/queue/flush", 0, 0700},
        {"postfix/queue/hold", 0, 0700},
        {"postfix/queue/incoming", 0, 0700},
        {"postfix/queue/private", 0, 0700},
        {"postfix/queue/maildrop", postdrop->gr_gid, 0730},
        {"postfix/queue/public", postdrop->gr_gid, 0710},
        {"postfix/queue/saved", 0, 0700},
        {"postfix/queue/trace", 0, 0700},
        {"postfix/queue/pid", 0, 0755},
        {"postfix/queue", 0, 0755},
    }};
    for (const Folder& folder : folders) {
        const QString path = dir.filePath(QString::fromLatin1(folder.path));
        const QByteArray name = QFile::encodeName(path);
        // root owns pid and the queue folder itself, and postfix owns the rest;
        // "postfix/queue/pid" ends in "pid" and so gets owner 0.
        const uid_t owner = QByteArrayView(folder.path).endsWith("pid") ||
                                    QByteArrayView(folder.path) == "postfix/queue"
                                ? 0
                                : postfix->pw_uid;
        if (!dir.mkpath(path) || ::chown(name.constData(), owner, folder.group) != 0 ||
            ::chmod(name.constData(), folder.mode) != 0)
            return fail(QStringLiteral("cannot prepare %1 for Postfix").arg(path));
    }
    return true;
}

bool MailServers::giveToMailUser(const QString& path) const
{
    // Changes only this one path, not what lies below it; a false result means chown() failed.
    return ::chown(QFile::encodeName(path).constData(), mMailUid, mMailGid) == 0;
}

bool MailServers::runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Both output streams are merged, so an error message shows whatever the tool printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A timeout, a crash and a nonzero exit all count as failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAll());
        return fail(
            QStringLiteral("%1 %2 failed: %3 %4")
                .arg(program, arguments.join(QLatin1Char(' ')), process.errorString(), output));
    }
    return true;
}

bool MailServers::makeCertificate()
{
    const QString host = mOptions.certificateHost;
    QString names = QStringLiteral("subjectAltName=DNS:%1").arg(host);
    if (host == QLatin1String("localhost"))
        names += QStringLiteral(",IP:127.0.0.1");
    const QString key = mDir.filePath(QStringLiteral("tls/key.pem"));
    const QString certificate = mDir.filePath(QStringLiteral("tls/certificate.pem"));
    // An unencrypted P-256 key (-nodes) and a self-signed certificate valid for two days, made in
    // one call.
    if (!runTool(kOpenssl,
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                  QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                  QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                  QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                  QStringLiteral("/CN=%1").arg(host), QStringLiteral("-addext"), names}))
        return false;
    // The fingerprint is SHA-256 over the DER encoding read back from the certificate file, as
    // lowercase hex; account() hands it out as the certificate to trust.
    QProcess der;
    der.start(kOpenssl, {QStringLiteral("x509"), QStringLiteral("-in"), certificate,
                         QStringLiteral("-outform"), QStringLiteral("DER")});
    if (!der.waitForFinished(30000) || der.exitCode() != 0)
        return fail(QStringLiteral("cannot read the certificate back"));
    mCertificateSha256 = QString::fromLatin1(
        QCryptographicHash::hash(der.readAllStandardOutput(), QCryptographicHash::Sha256).toHex());
    return true;
}

bool MailServers::writeDovecotConfig()
{
    const QString root = mDir.path();
    // %1 is the temporary folder, and %2 and %3 are the mail user's ids, so every mailbox belongs
    // to that one system user; %n and %Ln are Dovecot's variables, which arg() leaves alone
    // because it replaces only numbered markers.
    QString config = QStringLiteral(R"(base_dir = %1/dovecot/run
state_dir = %1/dovecot/state
log_path = %1/dovecot/dovecot.log
protocols = imap pop3 lmtp
listen = 127.0.0.1
first_valid_uid = 0
default_login_user = dovenull
default_internal_user = dovecot
mail_location = maildir:%1/mail/%n
mail_fsync = never
postmaster_address = postmaster@example.test
auth_mechanisms = plain login
auth_username_format = %Ln
auth_failure_delay = 0
passdb {
  driver = passwd-file
  args = %1/dovecot/users
}
userdb {
  driver = static
  args = uid=%2 gid=%3 home=%1/mail/%n
}
service lmtp {
  unix_listener lmtp {
    mode = 0666
  }
}
service auth {
  unix_listener auth-postfix {
    mode = 0666
  }
}
# No growing delays after failed logons (the tests fail some on purpose).
service anvil {
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
)")
                         .arg(root)
                         .arg(mMailUid)
                         .arg(mMailGid);
    // With TLS, plain logins are refused on the plain ports and the implicit-TLS listeners get
    // their own ports; without TLS, port 0 turns imaps and pop3s off.
    if (mOptions.tls) {
        config += QStringLiteral(R"(ssl = yes
ssl_cert = <%1/tls/certificate.pem
ssl_key = <%1/tls/key.pem
ssl_min_protocol = TLSv1.2
disable_plaintext_auth = yes
service imap-login {
  inet_listener imap {
    address = 127.0.0.1
    port = %2
  }
  inet_listener imaps {
    address = 127.0.0.1
    port = %3
    ssl = yes
  }
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = %4
  }
  inet_listener pop3s {
    address = 127.0.0.1
    port = %5
    ssl = yes
  }
}
)")
                      .arg(root)
                      .arg(mImapPort)
                      .arg(mImapsPort)
                      .arg(mPop3Port)
                      .arg(mPop3sPort);
    } else {
        config += QStringLiteral(R"(ssl = no
disable_plaintext_auth = no
service imap-login {
  inet_listener imap {
    address = 127.0.0.1
    port = %1
  }
  inet_listener imaps {
    port = 0
  }
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = %2
  }
  inet_listener pop3s {
    port = 0
  }
}
)")
                      .arg(mImapPort)
                      .arg(mPop3Port);
    }
    // One passwd-file line: the user, the salted hash, then empty remaining fields, since uid, gid
    // and home come from the static userdb.
    const QByteArray users = user().toUtf8() + ':' + hashedPassword(mPassword) + "::::\n";
    if (!writeFile(mDir.filePath(QStringLiteral("dovecot/dovecot.conf")), config.toUtf8()) ||
        !writeFile(mDir.filePath(QStringLiteral("dovecot/users")), users))
        return fail(QStringLiteral("cannot write the Dovecot configuration"));
    return true;
}

bool MailServers::writePostfixConfig()
{
    const QString root = mDir.path();
    // Every address in example.test is rewritten by the static alias map to one fixed address and
    // handed over LMTP to Dovecot's socket. Relaying is allowed only after a SASL login through
    // Dovecot's auth socket, with mynetworks empty. message_size_limit is 200 × 1048576 bytes.
    QString main = QStringLiteral(R"(compatibility_level = 3.6
queue_directory = %1/postfix/queue
data_directory = %1/postfix/data
mail_owner = postfix
setgid_group = postdrop
maillog_file = %1/postfix/postfix.log
maillog_file_prefixes = %1
myhostname = mail.example.test
mydomain = example.test
myorigin = example.test
mydestination =
inet_interfaces = 127.0.0.1
inet_protocols = ipv4
mynetworks =
alias_maps =
alias_database =
local_recipient_maps =
relay_domains =
biff = no
smtputf8_enable = no
message_size_limit = 209715200
# disconnectClients() ends smtpd processes: no minute of throttling for it.
service_throttle_time = 1s
virtual_mailbox_domains = example.test
virtual_alias_domains =
virtual_alias_maps = static:alice@example.test
virtual_transport = lmtp:unix:%1/dovecot/run/lmtp
smtpd_relay_restrictions = permit_sasl_authenticated, reject
smtpd_sasl_auth_enable = yes
smtpd_sasl_type = dovecot
smtpd_sasl_path = %1/dovecot/run/auth-postfix
)")
                       .arg(root);
    // With TLS, the SMTP port requires STARTTLS and offers AUTH only after it, which matches the
    // StartTls that account() always sets for outgoing mail.
    if (mOptions.tls) {
        main += QStringLiteral(R"(smtpd_tls_cert_file = %1/tls/certificate.pem
smtpd_tls_key_file = %1/tls/key.pem
smtpd_tls_security_level = encrypt
smtpd_tls_auth_only = yes
)")
                    .arg(root);
    } else {
        main += QStringLiteral("smtpd_tls_security_level = none\nsmtpd_tls_auth_only = no\n");
    }
    const QString master = QStringLiteral(R"(127.0.0.1:%1 inet n - n - - smtpd
cleanup   unix n - n - 0 cleanup
qmgr      unix n - n 300 1 qmgr
tlsmgr    unix - - n 1000? 1 tlsmgr
rewrite   unix - - n - - trivial-rewrite
bounce    unix - - n - 0 bounce
defer     unix - - n - 0 bounce
trace     unix - - n - 0 bounce
verify    unix - - n - 1 verify
flush     unix n - n 1000? 0 flush
proxymap  unix - - n - - proxymap
showq     unix n - n - - showq
error     unix - - n - - error
retry     unix - - n - - error
discard   unix - - n - - discard
lmtp      unix - - n - - lmtp
smtp      unix - - n - - smtp
anvil     unix - - n - 1 anvil
scache    unix - - n - 1 scache
postlog   unix-dgram n - n - 1 postlogd
)")
                               .arg(mSmtpPort);
    if (!writeFile(mDir.filePath(QStringLiteral("postfix/conf/main.cf")), main.toUtf8()) ||
        !writeFile(mDir.filePath(QStringLiteral("postfix/conf/master.cf")), master.toUtf8()))
        return fail(QStringLiteral("cannot write the Postfix configuration"));
    return true;
}

bool MailServers::startProcess(QProcess& process, const QString& program,
                               const QStringList& arguments, const QString& logFile)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The log file receives both streams and is read back in error messages.
    process.setStandardOutputFile(logFile);
    process.start(program, arguments);
    // waitForStarted() proves only that the program was launched; waitForPorts() checks that it is
    // ready.
    if (!process.waitForStarted(10000))
        return fail(QStringLiteral("cannot start %1: %2").arg(program, process.errorString()));
    return true;
}

bool MailServers::waitForPorts()
{
    // The implicit-TLS ports are waited for only with TLS, since they stay closed otherwise.
    QList<int> ports = {mSmtpPort, mImapPort, mPop3Port};
    if (mOptions.tls)
        ports << mImapsPort << mPop3sPort;
    const QDeadlineTimer deadline(30000);
    for (int port : ports) {
        while (!accepts(port)) {
            // A server that exits while a port is still closed fails at once, with Dovecot's
            // stderr and both logs attached.
            if (mDovecot.state() != QProcess::Running || mPostfix.state() != QProcess::Running)
                return fail(QStringLiteral("a server ended at start: %1 %2 %3")
                                .arg(QString::fromUtf8(readFile(
                                         mDir.filePath(QStringLiteral("dovecot/stderr.log")))),
                                     dovecotLog(), postfixLog()));
            // One 30-second deadline covers all the ports together; the ports are retried every 20
            // ms.
            if (deadline.hasExpired())
                return fail(QStringLiteral("port %1 is not open: %2 %3")
                                .arg(port)
                                .arg(dovecotLog(), postfixLog()));
            QThread::msleep(20);
        }
    }
    return true;
}

TMailAccount MailServers::account(TIncomingProtocol protocol, TMailSecurity security,
                                  bool trustCertificate) const
{
    TMailAccount account;
    // Outgoing mail always goes to the SMTP port with STARTTLS, whatever the incoming security is.
    account.outgoing = {host(), mSmtpPort, TMailSecurity::StartTls};
    account.incomingProtocol = protocol;
    account.incoming = {host(), incomingPort(protocol, security), security};
    account.user = user();
    // The fingerprint is set only when trustCertificate is true; otherwise the field is left as
    // TMailAccount makes it.
    if (trustCertificate)
        account.trustedCertificateSha256 = mCertificateSha256;
    return account;
}

int MailServers::incomingPort(TIncomingProtocol protocol, TMailSecurity security) const
{
    // Any security other than ImplicitTls, StartTls included, uses the plain port; without TLS the
    // implicit-TLS ports are 0.
    const bool implicitTls = security == TMailSecurity::ImplicitTls;
    if (protocol == TIncomingProtocol::Imap)
        return implicitTls ? mImapsPort : mImapPort;
    return implicitTls ? mPop3sPort : mPop3Port;
}

QString MailServers::maildir() const
{
    return mDir.filePath(QStringLiteral("mail/") + user());
}

QStringList MailServers::messageFiles() const
{
    QStringList files;
    // Looks in new before cur, each sorted by name; tmp is left out because it holds unfinished
    // deliveries.
    for (const char* sub : {"new", "cur"}) {
        const QDir dir(maildir() + QLatin1Char('/') + QLatin1String(sub));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            files.append(dir.filePath(name));
    }
    return files;
}

bool MailServers::waitForMessages(int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // Counts the files again every 20 ms and returns true as soon as at least count are there.
    while (messageFiles().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

bool MailServers::deliver(const QList<QByteArray>& messages)
{
    const QDir dir(maildir());
    // The empty name stands for the Maildir itself; all four folders are created and handed to
    // mail before any message is written.
    for (const char* sub : {"", "new", "cur", "tmp"}) {
        const QString path = dir.filePath(QString::fromLatin1(sub));
        if (!dir.mkpath(path) || !giveToMailUser(path))
            return false;
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QByteArray& message : messages) {
        // Maildir's unique name: time, a number of this process, the host.
        const QString name =
            QStringLiteral("%1.P%2Q%3.vvi").arg(now).arg(::getpid()).arg(++mDelivered);
        const QString temporary = dir.filePath(QStringLiteral("tmp/") + name);
        const QString final = dir.filePath(QStringLiteral("new/") + name);
        // Each message is written in tmp and then renamed into new, so a reader never sees one
        // half-written.
        if (!writeFile(temporary, message) || !giveToMailUser(temporary) ||
            !QFile::rename(temporary, final))
            return false;
    }
    return true;
}

bool MailServers::disconnectClients()
{
    // The processes that serve one client each: Dovecot's imap and pop3, Postfix's smtpd.
    const QList<Process> processes = runningProcesses();
    // Dovecot's imap and pop3 are direct children of mDovecot, but smtpd is a child of the master,
    // which is itself a child of the shell that mPostfix runs, so the master's pid is found first.
    const qint64 dovecot = mDovecot.processId();
    qint64 postfix = 0;
    for (const Process& process : processes) {
        if (process.name == "master" && process.parent == mPostfix.processId())
            postfix = process.pid;
    }
    QList<qint64> ended;
    for (const Process& process : processes) {
        if (((process.name == "imap" || process.name == "pop3") && process.parent == dovecot) ||
            (process.name == "smtpd" && postfix && process.parent == postfix)) {
            // Only processes that SIGTERM reached are waited for.
            if (::kill(pid_t(process.pid), SIGTERM) == 0)
                ended.append(process.pid);
        }
    }
    // Done when they are gone: the connections are closed by then.
    const QDeadlineTimer deadline(10000);
    for (qint64 pid : std::as_const(ended)) {
        // A process counts as gone once its /proc entry disappears; one 10-second deadline covers
        // all of them.
        while (QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) {
            if (deadline.hasExpired())
                return fail(QStringLiteral("process %1 did not end").arg(pid));
            QThread::msleep(10);
        }
    }
    return true;
}

QString MailServers::dovecotLog() const
{
    // Empty when the log does not exist yet, since readFile() returns an empty array when the open
    // fails.
    return QString::fromUtf8(readFile(mDir.filePath(QStringLiteral("dovecot/dovecot.log"))));
}

QString MailServers::postfixLog() const
{
    return QString::fromUtf8(readFile(mDir.filePath(QStringLiteral("postfix/postfix.log"))));
}
