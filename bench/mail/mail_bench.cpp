// The mail session against real Dovecot and Postfix on loopback (the test servers, see
// tests/mail/MailServers.h); run through run.sh.
//
//   vvi_bench_mail send ROUNDS MESSAGES MEGABYTES   sending, against zip and swaks
//   vvi_bench_mail fetch ROUNDS MESSAGES            fetching the inbox's headers
//
// send: each message carries one attachment, a zip of a file of MEGABYTES (made once, the same
// for both sides) that is zipped anew for every message, as the e-mail window does for each
// recipient. The session side zips with ZipArchive (libzip) and sends over one signed-on
// session; the tools run `zip -j` and then `swaks` (STARTTLS, AUTH PLAIN) for every message, to the
// same server. The rounds alternate; after each the program waits until every message is in the
// mailbox, so that the servers' delivery work never overlaps the next measurement.
//
// fetch: MESSAGES messages are put straight into the Maildir, then each round signs on and
// fetches all headers (fetch(false)) over IMAP and over POP3.

#include "mail/MailSession.h"
#include "mail/ZipArchive.h"

#include "BenchMedian.h"
#include "MailServers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace
{

// Shared by every function below for results and errors.
QTextStream out(stdout);
QTextStream err(stderr);

// Adds user and system CPU time in seconds for `who`. RUSAGE_CHILDREN covers only child processes
// that have ended and been waited for, such as each finished zip and swaks.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A file like a photograph's bytes: mostly noise, some smooth runs that compress.
bool makeFile(const QString& path, qint64 bytes)
{
    // Seed 7 gives the same file on every run. Every fourth 64 KiB block (index 0, 4, 8, ...) is
    // smooth, with runs of 512 equal bytes from i / 512; the others are random. A 1 MB file has 16
    // blocks, 4 of them smooth.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator random(7);
    QByteArray block(64 * 1024, '\0');
    for (qint64 written = 0; written < bytes; written += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 4) {
            const quint32 value = random.generate();
            const bool smooth = (written / block.size()) % 4 == 0;
            const char byte = smooth ? char(i / 512) : char(value);
            block[i] = byte;
            block[i + 1] = smooth ? byte : char(value >> 8);
            block[i + 2] = smooth ? byte : char(value >> 16);
            block[i + 3] = smooth ? byte : char(value >> 24);
        }
        // The last block is cut to the bytes still owed. A failed write stops with false.
        if (file.write(block.left(qMin<qint64>(block.size(), bytes - written))) < 0)
            return false;
    }
    return true;
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Output and errors are merged, so a failure message shows both. A run counts as failed on a
    // 120-second timeout, a crash or a non-zero exit code.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        err << program << " failed: " << process.readAll() << '\n';
        return false;
    }
    return true;
}

struct Measure {
    double wallMs = 0;
    double cpuMs = 0;
};

int benchSend(int rounds, int messages, int megabytes)
{
    MailServers servers;
    if (!servers.start()) {
        err << "cannot start the mail servers: " << servers.error() << '\n';
        return 1;
    }
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("holiday.raw"));
    if (!work.isValid() || !makeFile(source, qint64(megabytes) * 1024 * 1024)) {
        err << "cannot write the file to send\n";
        return 1;
    }
    const TMailAccount account =
        servers.account(TIncomingProtocol::Imap, TMailSecurity::ImplicitTls);

    // Signs on once and sends every message over that session. The zip is rebuilt for each message
    // at the same path. Any TMailError ends the job with false.
    auto ours = [&]() -> bool {
        try {
            auto session = signOnMailSession(account, servers.password());
            for (int i = 0; i < messages; ++i) {
                const QString zip = work.filePath(QStringLiteral("ours.zip"));
                ZipArchive::build({source}, zip);
                session->send(TOutgoingMail{servers.address(),
                                            QStringLiteral("friend@example.test"),
                                            QStringLiteral("friend@example.test"),
                                            QStringLiteral("Holiday %1").arg(i),
                                            QStringLiteral("The pictures.\r\n"),
                                            {zip}});
            }
            session->signOff();
            return true;
        } catch (const TMailError& error) {
            err << "session or zip: " << error.message() << '\n';
            return false;
        }
    };
    auto tools = [&]() -> bool {
        for (int i = 0; i < messages; ++i) {
            const QString zip = work.filePath(QStringLiteral("tools.zip"));
            // The old archive is removed first, because zip adds to an existing archive instead of
            // replacing it.
            QFile::remove(zip);
            if (!run(QStringLiteral("zip"),
                     {QStringLiteral("-q"), QStringLiteral("-j"), zip, source}) ||
                !run(QStringLiteral("swaks"),
                     {QStringLiteral("--server"),
                      QStringLiteral("%1:%2").arg(servers.host()).arg(servers.smtpPort()),
                      QStringLiteral("--tls"),
                      QStringLiteral("--auth"),
                      QStringLiteral("PLAIN"),
                      QStringLiteral("--auth-user"),
                      servers.user(),
                      QStringLiteral("--auth-password"),
                      servers.password(),
                      QStringLiteral("--from"),
                      servers.address(),
                      QStringLiteral("--to"),
                      QStringLiteral("friend@example.test"),
                      QStringLiteral("--header"),
                      QStringLiteral("Subject: Holiday %1").arg(i),
                      QStringLiteral("--body"),
                      QStringLiteral("The pictures."),
                      QStringLiteral("--attach-type"),
                      QStringLiteral("application/zip"),
                      QStringLiteral("--attach"),
                      zip,
                      QStringLiteral("--silent"),
                      QStringLiteral("2")}))
                return false;
        }
        return true;
    };

    // The running total of messages that should be in the mailbox, warm-up included, because
    // waitForMessages is given a total. With 10 messages, the count is 20 after the warm-up and 30
    // after round one's session side.
    int delivered = 0;
    // Wall time and the CPU time of this process plus its finished children, so zip and swaks
    // count on the tools side. The wait for delivery comes after both figures are recorded. A
    // failed job records nothing.
    auto measure = [&](auto&& job, std::vector<double>& wall, std::vector<double>& cpu) -> bool {
        const double selfBefore = cpuSeconds(RUSAGE_SELF);
        const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer timer;
        timer.start();
        if (!job())
            return false;
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(
            (cpuSeconds(RUSAGE_SELF) - selfBefore + cpuSeconds(RUSAGE_CHILDREN) - childrenBefore) *
            1000);
        delivered += messages;
        // Waits up to 300 s for delivery; a timeout fails the round.
        return servers.waitForMessages(delivered, 300000);
    };

    // `ignored` receives the warm-up figures and is never read.
    std::vector<double> oursWall, oursCpu, toolsWall, toolsCpu, ignored;
    // Unmeasured warm-up of both (page cache, the servers' processes).
    if (!measure(ours, ignored, ignored) || !measure(tools, ignored, ignored)) {
        err << "the warm-up failed\n";
        return 1;
    }
    for (int round = 0; round < rounds; ++round) {
        if (!measure(ours, oursWall, oursCpu) || !measure(tools, toolsWall, toolsCpu)) {
            err << "round " << round + 1 << " failed\n";
            return 1;
        }
    }
    // Above 1 means the session side is slower than the tools.
    const double ratio = median(oursWall) / median(toolsWall);
    out << "Sending " << messages << " messages, each with a zip of a " << megabytes << " MB file, "
        << rounds << " rounds (medians):\n";
    out << QStringLiteral("  %1 %2 %3\n")
               .arg(QString(), -28)
               .arg(QStringLiteral("wall ms"), 9)
               .arg(QStringLiteral("cpu ms"), 9);
    out << QStringLiteral("  %1 %2 %3\n")
               .arg(QStringLiteral("session (ZipArchive + VMime)"), -28)
               .arg(median(oursWall), 9, 'f', 0)
               .arg(median(oursCpu), 9, 'f', 0);
    out << QStringLiteral("  %1 %2 %3\n")
               .arg(QStringLiteral("zip + swaks"), -28)
               .arg(median(toolsWall), 9, 'f', 0)
               .arg(median(toolsCpu), 9, 'f', 0);
    out << QStringLiteral("  ratio session/tools: wall %1x (goal: at most 1.50x, %2), cpu %3x\n")
               .arg(ratio, 0, 'f', 2)
               .arg(ratio <= 1.5 ? QStringLiteral("met") : QStringLiteral("NOT met"))
               .arg(median(oursCpu) / median(toolsCpu), 0, 'f', 2);
    return 0;
}

// The minute and second come from the number, zero-padded: 125 gives 10:02:05. Each number gets
// its own sender, subject and Message-ID.
QByteArray headerOnlyMessage(int number)
{
    return QStringLiteral("Received: from mx.example.test by mail.example.test with LMTP; "
                          "Mon, 2 Jun 2025 10:%1:%2 +0000\r\n"
                          "From: Sender %3 <sender%3@example.test>\r\n"
                          "To: alice@example.test\r\n"
                          "Subject: Pictures from the holidays, part %3\r\n"
                          "Date: Mon, 2 Jun 2025 10:00:00 +0000\r\n"
                          "Message-ID: <%3.bench@example.test>\r\n"
                          "MIME-Version: 1.0\r\n"
                          "Content-Type: text/plain; charset=UTF-8\r\n"
                          "\r\n"
                          "Message number %3.\r\n")
        .arg(number / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(number % 60, 2, 10, QLatin1Char('0'))
        .arg(number)
        .toUtf8();
}

int benchFetch(int rounds, int messages)
{
    MailServers servers;
    if (!servers.start()) {
        err << "cannot start the mail servers: " << servers.error() << '\n';
        return 1;
    }
    QList<QByteArray> mail;
    for (int i = 0; i < messages; ++i)
        mail.append(headerOnlyMessage(i));
    // The messages go straight into the Maildir, with no SMTP, so only fetching is measured.
    if (!servers.deliver(mail)) {
        err << "cannot fill the Maildir\n";
        return 1;
    }
    out << "Fetching the headers of " << messages << " messages (signed on; medians of " << rounds
        << " rounds; the first fetch after the delivery is shown apart):\n";
    // Both protocols read the same mailbox.
    for (TIncomingProtocol protocol : {TIncomingProtocol::Imap, TIncomingProtocol::Pop3}) {
        std::vector<double> times;
        double first = 0;
        try {
            // Runs rounds + 1 times: round 0 is the first fetch, shown apart, and the median
            // covers the rest. Signing on happens before the timer starts.
            for (int round = 0; round <= rounds; ++round) {
                auto session = signOnMailSession(
                    servers.account(protocol, TMailSecurity::ImplicitTls), servers.password());
                QElapsedTimer timer;
                timer.start();
                const QList<TMailHeader> headers = session->fetch(false);
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                // A wrong header count ends the run with exit code 1 instead of printing a figure.
                if (headers.size() != messages) {
                    err << "fetched " << headers.size() << " headers, not " << messages << '\n';
                    return 1;
                }
                if (round == 0)
                    first = ms;
                else
                    times.push_back(ms);
                // Each round signs off, so the next one measures a fresh sign-on.
                session->signOff();
            }
        } catch (const TMailError& error) {
            err << "session: " << error.message() << '\n';
            return 1;
        }
        const double typical = median(times);
        out << QStringLiteral("  %1 %2 ms (first %3 ms) (goal: well under 2000 ms, %4)\n")
                   .arg(protocol == TIncomingProtocol::Imap ? QStringLiteral("IMAP")
                                                            : QStringLiteral("POP3"),
                        -5)
                   .arg(typical, 6, 'f', 0)
                   .arg(first, 0, 'f', 0)
                   .arg(qMax(typical, first) < 1000 ? QStringLiteral("met")
                                                    : QStringLiteral("NOT met"));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Checked before the arguments, so a machine without the servers fails with the reason, not
    // with a usage message.
    if (const QString reason = MailServers::unavailableReason(); !reason.isEmpty()) {
        err << "no mail servers here: " << reason << '\n';
        return 1;
    }
    const QString mode = arguments.value(1);
    // The argument count must match exactly, and a non-numeric count becomes 0 through toInt.
    if (mode == QLatin1String("send") && arguments.size() == 5)
        return benchSend(arguments.at(2).toInt(), arguments.at(3).toInt(), arguments.at(4).toInt());
    if (mode == QLatin1String("fetch") && arguments.size() == 4)
        return benchFetch(arguments.at(2).toInt(), arguments.at(3).toInt());
    err << "usage: vvi_bench_mail send ROUNDS MESSAGES MEGABYTES | fetch ROUNDS MESSAGES\n";
    return 2;
}
