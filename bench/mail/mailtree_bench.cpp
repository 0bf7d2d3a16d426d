// The e-mail window's mail tree for a full inbox, as the user meets it: the window is shown, it
// signs on to the test servers on loopback (Dovecot and Postfix, see tests/mail/MailServers.h)
// and fetches the unread and then all messages; the time is from showing the window until the
// tree lists every message. Meanwhile a timer on the interface thread ticks every 5 ms; the
// longest gap between two ticks is how long the window stood still.
//
//   vvi_bench_mailtree ROUNDS MESSAGES
#include "MailServers.h"
#include "common/TestChildWindowHost.h"
#include "components/TUserDialogs.h"
#include "mail/MailAccountFile.h"
#include "mail/PasswordStore.h"
#include "mail/TEMail2.h"
#include "mail/TMailLogon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace
{

QTextStream out(stdout);
QTextStream err(stderr);

// Builds message `number` as a plain-text mail with CRLF line ends. The number appears in the
// sender, subject and body, so every message is distinct; for example, message(7) comes from
// sender7 with the subject "Holiday picture 7".
QByteArray message(int number)
{
    return QStringLiteral("From: Sender %1 <sender%1@example.test>\r\nTo: alice@example.test\r\n"
                          "Subject: Holiday picture %1\r\nDate: Wed, 05 Mar 2025 09:07:03 +0000\r\n"
                          "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                          "Picture number %1.\r\n")
        .arg(number)
        .toUtf8();
}

// listed is the child count of the tree's first top-level item when the loop ended, or 0 if the
// tree did not then have exactly three top-level items.
struct Round {
    double seconds = 0;
    double longestGapMs = 0;
    int listed = 0;
};

// Each round gets its own temporary program folder, account file, password entry, logon and
// window, so rounds share only the running servers and the mailbox delivered once in main.
Round measure(MailServers& servers, int messages)
{
    QTemporaryDir data;
    TestChildWindowHost host;
    host.g.ProgramFolder = data.path();
    const TMailAccount account =
        servers.account(TIncomingProtocol::Imap, TMailSecurity::ImplicitTls);
    // The account file and the password are in place before TMailLogon is built from that path and
    // store.
    MailAccountFile::write(MailAccountFile::path(data.path()), account);
    TPasswordStore passwords(QStringLiteral("vvi bench"));
    passwords.store(TPasswordStore::keyFor(account), servers.password(), false);
    TMailLogon logon(MailAccountFile::path(data.path()), passwords);
    TQtUserDialogs dialogs;
    Round round;
    {
        TEMail2 window(host, logon, dialogs);
        auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        QElapsedTimer clock;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        // Each tick records the time since the previous tick, or since sinceTick.start() for the
        // first one; if the thread is blocked for 80 ms, the next tick raises longestGapMs to
        // about 80.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            round.longestGapMs =
                std::max(round.longestGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        host.g.EMailMode = QStringLiteral("R");
        clock.start();
        sinceTick.start();
        ticker.start();
        window.show();
        // The loop stops once there are three top-level items and the first holds at least
        // `messages` children, or after 120000 ms. processEvents waits at most 5 ms per pass, so
        // the ticker keeps firing.
        while (
            !(tree->topLevelItemCount() == 3 && tree->topLevelItem(0)->childCount() >= messages) &&
            clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // After a timeout this is about 120 s and listed falls short, which main treats as a
        // failure.
        round.seconds = double(clock.nsecsElapsed()) / 1e9;
        ticker.stop();
        round.listed = tree->topLevelItemCount() == 3 ? tree->topLevelItem(0)->childCount() : 0;
        window.close();
    }
    waitForMailWork();
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vvi-bench-bus");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: vvi_bench_mailtree ROUNDS MESSAGES\n";
        return 2;
    }
    const int rounds = args.at(1).toInt();
    const int messages = args.at(2).toInt();
    const QString missing = MailServers::unavailableReason();
    if (!missing.isEmpty()) {
        err << "cannot run the mail servers: " << missing << "\n";
        return 1;
    }
    MailServers servers;
    if (!servers.start()) {
        err << servers.error() << "\n";
        return 1;
    }
    // Messages are numbered from 1 and delivered once; every round fetches the same mailbox.
    QList<QByteArray> mail;
    for (int i = 1; i <= messages; ++i)
        mail << message(i);
    if (!servers.deliver(mail)) {
        err << "cannot put the messages into the mailbox\n";
        return 1;
    }
    std::vector<double> times;
    double longestGap = 0;
    for (int i = 0; i < rounds; ++i) {
        const Round round = measure(servers, messages);
        // Any incomplete round ends the program with status 1, so the summary only ever covers
        // rounds that listed every message.
        if (round.listed != messages) {
            err << "the tree listed " << round.listed << " of " << messages << " messages\n";
            return 1;
        }
        out << QStringLiteral("round %1: tree filled in %2 s, longest stand-still %3 ms\n")
                   .arg(i + 1)
                   .arg(round.seconds, 0, 'f', 3)
                   .arg(round.longestGapMs, 0, 'f', 1);
        out.flush();
        times.push_back(round.seconds);
        longestGap = std::max(longestGap, round.longestGapMs);
    }
    // The median is the element at size/2 after sorting; with an even count this is the upper
    // middle value, for example index 2 of 4 rounds.
    std::sort(times.begin(), times.end());
    out << QStringLiteral("mail tree of %1 messages: median %2 s (goal 2 s); longest stand-still "
                          "%3 ms (goal under 50 ms)\n")
               .arg(messages)
               .arg(times[times.size() / 2], 0, 'f', 3)
               .arg(longestGap, 0, 'f', 1);
    return 0;
}
