// The mail service over a recording test session (no servers): the work runs on one mail
// thread in the order asked after a single sign-on; a failed sign-on fails what waited for it
// and is tried again next time; a refused logon asks the password again; a cancelled logon
// fails the work; a failed operation ends the session and the work behind it signs on anew; an
// untrusted certificate is trusted on Yes and signed on with once more; signOff() comes after
// the work asked before it; and closing the service does not wait for the mail thread.
#include "mail/MailAccountFile.h"
#include "mail/MailCertificateQuestion.h"
#include "mail/MailPorts.h"
#include "mail/PasswordStore.h"
#include "mail/TMailAccountDialog.h"
#include "mail/TMailLogon.h"
#include "mail/TMailPasswordDialog.h"
#include "mail/TMailService.h"

#include "common/FinishesWithin.h"
#include "common/MessageBoxAnswer.h"
#include "mail/MailTestMain.h"
#include "mail/ModalSteps.h"

#include <QFutureWatcher>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <deque>
#include <memory>

namespace
{

// What the test sessions were asked, and how they are to answer. Shared with the mail thread.
struct SessionScript {
    // Guards calls, threads, signOnAccounts, signOnFailures and failingCalls. The recording runs
    // on the mail thread while the test thread reads and sets them.
    QMutex lock;
    QStringList calls;
    // The threads that made any recorded call. verifyOneMailThread expects exactly one, and it
    // must not be the test's own thread.
    QSet<QThread*> threads;
    // The account passed to each sign-on, in order, so a test can check whether a trusted
    // certificate fingerprint was passed along.
    QList<TMailAccount> signOnAccounts;
    // Thrown by the next sign-ons, in order.
    std::deque<std::exception_ptr> signOnFailures;
    // A call named here throws a TMailError, once.
    QStringList failingCalls;
    // With `holdSends`, a send says it started and waits for the gate.
    bool holdSends = false;
    // sendStarted is released by a held send once it has begun, and gate is released by the test
    // to let that send go on. Together they stop the mail thread in the middle of the work.
    QSemaphore sendStarted;
    QSemaphore gate;

    // Records the call and its thread under the lock. A call listed in failingCalls is removed
    // from the list and then throws, so only its first occurrence fails. The locker unlocks as the
    // exception unwinds.
    void record(const QString& call)
    {
        const QMutexLocker locker(&lock);
        calls << call;
        threads << QThread::currentThread();
        if (failingCalls.removeOne(call))
            throw TMailError(QStringLiteral("failed: ") + call);
    }
    // Returns a copy taken under the lock, which the test can compare while the mail thread keeps
    // recording.
    QStringList takenCalls()
    {
        const QMutexLocker locker(&lock);
        return calls;
    }
};

// A minimal header: serverId identifies the message in recorded calls such as "content 1".
TMailHeader header(const QString& id)
{
    TMailHeader made;
    made.serverId = id;
    made.subject = QStringLiteral("subject ") + id;
    return made;
}

// Test double of a session with the servers: records each call in the script.
class RecordingSession final : public TMailSession
{
public:
    explicit RecordingSession(std::shared_ptr<SessionScript> script) : mScript(std::move(script)) {}

    // With holdSends set, the send blocks before it is recorded, so the test sees it begun but
    // unfinished.
    void send(const TOutgoingMail& mail) override
    {
        if (mScript->holdSends) {
            mScript->sendStarted.release();
            mScript->gate.acquire();
        }
        mScript->record(QStringLiteral("send ") + mail.recipientAddress);
    }
    QList<TMailHeader> fetch(bool unreadOnly) override
    {
        mScript->record(unreadOnly ? QStringLiteral("fetch unread") : QStringLiteral("fetch all"));
        // Every fetch returns the same two headers, "1" and "2", whether or not unreadOnly is set.
        return {header(QStringLiteral("1")), header(QStringLiteral("2"))};
    }
    TMailContent content(const TMailHeader& message, const QString& attachmentRoot) override
    {
        mScript->record(QStringLiteral("content ") + message.serverId);
        // The attachment path is built from the root the service passed in, so a test can check
        // that the root arrives unchanged.
        return {QStringLiteral("text of ") + message.serverId, {attachmentRoot + "/a.jpg"}};
    }
    void remove(const TMailHeader& message) override
    {
        mScript->record(QStringLiteral("remove ") + message.serverId);
    }
    void signOff() override { mScript->record(QStringLiteral("signOff")); }

private:
    std::shared_ptr<SessionScript> mScript;
};

// Each sign-on records "signOn <user> <password>" and the account. It then takes the next queued
// failure, if any, and throws it. Otherwise it returns a fresh session that shares the same
// script.
TMailSessionFactory recordingSignOn(std::shared_ptr<SessionScript> script)
{
    return [script](const TMailAccount& account, const QString& password) {
        // The failure is taken out of the queue under the lock but rethrown only after the locked
        // block ends. This keeps recording and dequeuing a single step.
        std::exception_ptr failure;
        {
            const QMutexLocker locker(&script->lock);
            script->calls << QStringLiteral("signOn %1 %2").arg(account.user, password);
            script->threads << QThread::currentThread();
            script->signOnAccounts << account;
            if (!script->signOnFailures.empty()) {
                failure = script->signOnFailures.front();
                script->signOnFailures.pop_front();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        return std::unique_ptr<TMailSession>(std::make_unique<RecordingSession>(script));
    };
}

template <typename T> bool waitFor(const QFuture<T>& future)
{
    // qWaitFor keeps handling events while it waits, which modal dialogs and the watcher in these
    // tests rely on. It gives up after 10 seconds.
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

// The message the future failed with; empty when it succeeded.
template <typename T> QString failureOf(QFuture<T> future)
{
    // A hang shows up as a mismatched string "(not finished)" instead of blocking the test run.
    if (!waitFor(future))
        return QStringLiteral("(not finished)");
    try {
        // waitForFinished rethrows the exception stored in a failed future. Only TMailError is
        // caught here, so any other exception type aborts the test.
        future.waitForFinished();
    } catch (const TMailError& error) {
        return error.message();
    }
    return {};
}

// 64 hex digits. The test expects formatFingerprint to turn them into colon-separated upper-case
// pairs beginning "AB:01:CC:".
const QString kSha256 = QStringLiteral("ab01") + QString(60, QLatin1Char('c'));

} // namespace

class TstMailService : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mData;
    std::unique_ptr<TPasswordStore> mPasswords;
    std::unique_ptr<TMailLogon> mLogon;
    std::shared_ptr<SessionScript> mScript;
    std::unique_ptr<TMailService> mService;

    // The account file lives in the per-test temporary folder, so every test starts with its own
    // account.
    QString accountPath() const { return MailAccountFile::path(mData->path()); }

    // Only the recipient is set, because the recording session reads nothing else of an outgoing
    // mail.
    static TOutgoingMail mailTo(const char* address)
    {
        TOutgoingMail mail;
        mail.recipientAddress = QString::fromLatin1(address);
        return mail;
    }

    // The work ran on one thread, never the interface thread.
    void verifyOneMailThread()
    {
        // The lock is held because the mail thread may still be adding to threads.
        const QMutexLocker locker(&mScript->lock);
        QCOMPARE(mScript->threads.size(), 1);
        QVERIFY(!mScript->threads.contains(QThread::currentThread()));
    }

private slots:
    // Each test gets an account with hosts, user "jo" and a stored password "pw". The first
    // sign-on therefore needs no dialog and is recorded as "signOn jo pw".
    void init()
    {
        mData = std::make_unique<QTemporaryDir>();
        TMailAccount account = MailPorts::defaultAccount();
        account.outgoing.host = QStringLiteral("smtp.example.org");
        account.incoming.host = QStringLiteral("imap.example.org");
        account.user = QStringLiteral("jo");
        QVERIFY(MailAccountFile::write(accountPath(), account));
        mPasswords = std::make_unique<TPasswordStore>();
        mPasswords->store(TPasswordStore::keyFor(account), QStringLiteral("pw"), false);
        mLogon = std::make_unique<TMailLogon>(accountPath(), *mPasswords);
        mScript = std::make_shared<SessionScript>();
        mService =
            std::make_unique<TMailService>(*mLogon, nullptr, nullptr, recordingSignOn(mScript));
    }
    // The service goes first, and waitForMailWork lets the mail thread finish whatever it still
    // runs. Only then are the logon, the passwords and the folder it was built on destroyed, the
    // reverse of init's order.
    void cleanup()
    {
        mService.reset();
        waitForMailWork();
        mLogon.reset();
        mPasswords.reset();
        mData.reset();
    }

    // All five requests are queued before any finishes. They must run in that order behind a
    // single sign-on, and a later send must reuse the open session without signing on again.
    void runsInOrderAfterOneSignOn()
    {
        QVERIFY(!mService->isSignedOn());
        const QFuture<void> sent = mService->send(mailTo("a@example.org"));
        const QFuture<QList<TMailHeader>> unread = mService->fetch(true);
        const QFuture<TMailContent> content =
            mService->content(header(QStringLiteral("1")), QStringLiteral("/tmp/root"));
        const QFuture<void> removed = mService->remove(header(QStringLiteral("1")));
        const QFuture<QList<TMailHeader>> all = mService->fetch(false);
        QCOMPARE(failureOf(sent), QString());
        QCOMPARE(failureOf(unread), QString());
        QCOMPARE(failureOf(content), QString());
        QCOMPARE(failureOf(removed), QString());
        QCOMPARE(failureOf(all), QString());
        QCOMPARE(unread.result().size(), 2);
        QCOMPARE(unread.result().at(1).serverId, QStringLiteral("2"));
        QCOMPARE(content.result().noteText, QStringLiteral("text of 1"));
        QCOMPARE(content.result().attachmentPaths, QStringList{"/tmp/root/a.jpg"});
        QVERIFY(mService->isSignedOn());

        QCOMPARE(failureOf(mService->send(mailTo("b@example.org"))), QString());
        QCOMPARE(mScript->takenCalls(),
                 (QStringList{"signOn jo pw", "send a@example.org", "fetch unread", "content 1",
                              "remove 1", "fetch all", "send b@example.org"}));
        verifyOneMailThread();
    }

    // Only one failure is queued, so the two waiting requests share one sign-on attempt and both
    // fail with its message. The next request signs on again, and this time succeeds.
    void failedSignOnFailsTheWaitingWorkAndIsTriedAgain()
    {
        mScript->signOnFailures.push_back(
            std::make_exception_ptr(TMailError(QStringLiteral("The server cannot be reached."))));
        const QFuture<void> sent = mService->send(mailTo("a@example.org"));
        const QFuture<QList<TMailHeader>> fetched = mService->fetch(true);
        QCOMPARE(failureOf(sent), QStringLiteral("The server cannot be reached."));
        QCOMPARE(failureOf(fetched), QStringLiteral("The server cannot be reached."));
        QVERIFY(!mService->isSignedOn());
        QCOMPARE(mScript->takenCalls(), QStringList{"signOn jo pw"});

        QCOMPARE(failureOf(mService->fetch(true)), QString());
        QVERIFY(mService->isSignedOn());
        QCOMPARE(mScript->takenCalls(),
                 (QStringList{"signOn jo pw", "signOn jo pw", "fetch unread"}));
        verifyOneMailThread();
    }

    // A refused logon fails the request. The next request opens the password dialog, and the
    // password typed there ("right") is the one used for signing on.
    void refusedLogonAsksThePasswordAgain()
    {
        mScript->signOnFailures.push_back(
            std::make_exception_ptr(TMailLogonRefusedError(QStringLiteral("Logon refused."))));
        QCOMPARE(failureOf(mService->fetch(true)), QStringLiteral("Logon refused."));

        bool asked = false;
        // The dialog handler is registered before the fetch that will open the dialog.
        onNextModal<TMailPasswordDialog>(
            [](TMailPasswordDialog*) {
                typeText(QStringLiteral("right"));
                pressKey(Qt::Key_Return);
            },
            &asked);
        QCOMPARE(failureOf(mService->fetch(true)), QString());
        QVERIFY(asked);
        QCOMPARE(mScript->takenCalls(),
                 (QStringList{"signOn jo pw", "signOn jo right", "fetch unread"}));
    }

    // Without an account file, the logon opens the account dialog, and Escape cancels it. Both
    // requests queued behind it fail, and no sign-on is ever attempted.
    void cancelledLogonFailsTheWork()
    {
        QVERIFY(QFile::remove(accountPath()));
        // The logon and service are rebuilt so they see the account file as missing.
        mLogon = std::make_unique<TMailLogon>(accountPath(), *mPasswords);
        mService =
            std::make_unique<TMailService>(*mLogon, nullptr, nullptr, recordingSignOn(mScript));
        onNextModal<TMailAccountDialog>([](TMailAccountDialog*) { pressKey(Qt::Key_Escape); });
        const QFuture<QList<TMailHeader>> fetched = mService->fetch(true);
        const QFuture<void> sent = mService->send(mailTo("a@example.org"));
        QCOMPARE(failureOf(fetched),
                 QStringLiteral("The logon to the mail servers was cancelled."));
        QCOMPARE(failureOf(sent), QStringLiteral("The logon to the mail servers was cancelled."));
        QVERIFY(!mService->isSignedOn());
        QCOMPARE(mScript->takenCalls(), QStringList());
    }

    // The first "fetch unread" throws. The watcher samples isSignedOn when that failure is
    // reported and must see false, meaning the session ended first. The send and fetch queued
    // behind it then sign on anew.
    void failedOperationEndsTheSession()
    {
        mScript->failingCalls << QStringLiteral("fetch unread");
        QFutureWatcher<QList<TMailHeader>> watcher;
        std::optional<bool> signedOnAtFailure;
        connect(&watcher, &QFutureWatcherBase::finished, this,
                [&] { signedOnAtFailure = mService->isSignedOn(); });
        const QFuture<QList<TMailHeader>> failing = mService->fetch(true);
        watcher.setFuture(failing);
        const QFuture<void> sent = mService->send(mailTo("a@example.org"));
        const QFuture<QList<TMailHeader>> all = mService->fetch(false);
        QCOMPARE(failureOf(failing), QStringLiteral("failed: fetch unread"));
        QCOMPARE(failureOf(sent), QString());
        QCOMPARE(failureOf(all), QString());
        QTRY_VERIFY(signedOnAtFailure.has_value());
        QCOMPARE(*signedOnAtFailure, false);
        QVERIFY(mService->isSignedOn());
        QCOMPARE(mScript->takenCalls(),
                 (QStringList{"signOn jo pw", "fetch unread", "signOff", "signOn jo pw",
                              "send a@example.org", "fetch all"}));
        verifyOneMailThread();
    }

    // untrustedSignOns is how many sign-ons fail on the certificate, trust is the answer given to
    // the question, and fetched is whether the fetch should succeed. In the third row the retry
    // also fails, and the question must still be asked only once.
    void untrustedCertificate_data()
    {
        QTest::addColumn<int>("untrustedSignOns");
        QTest::addColumn<bool>("trust");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("trusted") << 1 << true << true;
        QTest::newRow("not trusted") << 1 << false << false;
        QTest::newRow("trusted, then refused again: asked once") << 2 << true << false;
    }
    void untrustedCertificate()
    {
        QFETCH(int, untrustedSignOns);
        QFETCH(bool, trust);
        QFETCH(bool, fetched);
        for (int i = 0; i < untrustedSignOns; ++i)
            mScript->signOnFailures.push_back(std::make_exception_ptr(TUntrustedCertificateError(
                QStringLiteral("No authority vouches for the certificate."), kSha256,
                QStringLiteral("CN=imap.example.org"))));
        // Every question is answered with Yes or No according to trust, and the texts shown are
        // kept so the test can check them.
        MessageBoxRecorder questions(trust ? QMessageBox::Yes : QMessageBox::No);
        const QString failure = failureOf(mService->fetch(true));
        QCOMPARE(failure.isEmpty(), fetched);
        if (!fetched)
            QCOMPARE(failure, QStringLiteral("No authority vouches for the certificate."));
        QCOMPARE(questions.texts().size(), 1);
        QVERIFY(questions.texts().constFirst().contains(QStringLiteral("CN=imap.example.org")));
        QVERIFY(questions.texts().constFirst().contains(formatFingerprint(kSha256)));
        QVERIFY(formatFingerprint(kSha256).startsWith(QStringLiteral("AB:01:CC:")));

        const QMutexLocker locker(&mScript->lock);
        // Trusting leads to a second sign-on carrying the fingerprint, and the fingerprint is
        // saved in the account file. Declining leaves one sign-on and an empty fingerprint.
        QCOMPARE(mScript->signOnAccounts.size(), trust ? 2 : 1);
        QVERIFY(mScript->signOnAccounts.constFirst().trustedCertificateSha256.isEmpty());
        if (trust)
            QCOMPARE(mScript->signOnAccounts.constLast().trustedCertificateSha256, kSha256);
        QCOMPARE(MailAccountFile::read(accountPath())->trustedCertificateSha256,
                 trust ? kSha256 : QString());
    }

    // signOff() is called either while the first sign-on is still pending or after the send has
    // finished on an open session.
    void signOffComesAfterTheWorkAskedBefore_data()
    {
        QTest::addColumn<bool>("signedOnFirst");
        QTest::newRow("while signing on") << false;
        QTest::newRow("while signed on") << true;
    }
    void signOffComesAfterTheWorkAskedBefore()
    {
        QFETCH(bool, signedOnFirst);
        const QFuture<void> sent = mService->send(mailTo("a@example.org"));
        if (signedOnFirst) {
            QVERIFY(waitFor(sent));
            QVERIFY(mService->isSignedOn());
        }
        // isSignedOn turns false as soon as signOff() is called. The recorded "signOff" still
        // comes after the send that was asked for before it, and the fetch after it signs on
        // again.
        mService->signOff();
        QVERIFY(!mService->isSignedOn());
        const QFuture<QList<TMailHeader>> fetched = mService->fetch(true);
        QCOMPARE(failureOf(sent), QString());
        QCOMPARE(failureOf(fetched), QString());
        QCOMPARE(mScript->takenCalls(), (QStringList{"signOn jo pw", "send a@example.org",
                                                     "signOff", "signOn jo pw", "fetch unread"}));
    }

    // Without an open session, signOff() reaches no session at all. The pause and waitForMailWork
    // give the mail thread time to show that nothing was recorded.
    void signOffWithNothingOpenDoesNothing()
    {
        mService->signOff();
        QTest::qWait(50);
        waitForMailWork();
        QCOMPARE(mScript->takenCalls(), QStringList());
    }

    // The mail thread is held inside a send. Destroying the service must return within the
    // five-second deadline even so, and the send completes afterwards, followed by a sign-off.
    void closingDoesNotWaitForTheMailThread()
    {
        mScript->holdSends = true;
        const QFuture<void> sent = mService->send(mailTo("a@example.org"));
        QVERIFY(QTest::qWaitFor([&] { return mScript->sendStarted.available() > 0; }, 10000));
        {
            const DeadlineGuard quick(std::chrono::seconds(5));
            mService.reset();
        }
        // The reset returned while the send was still blocked on the gate, so the service did not
        // wait for the mail thread.
        QVERIFY(!sent.isFinished());
        mScript->gate.release();
        QCOMPARE(failureOf(sent), QString());
        waitForMailWork();
        QCOMPARE(mScript->takenCalls(),
                 (QStringList{"signOn jo pw", "send a@example.org", "signOff"}));
    }

    // The service is destroyed from inside the account dialog's handler, before Escape. The
    // waiting fetch must fail with the closing message, and no sign-on may follow.
    void closingDuringTheLogonFailsTheWaitingWork()
    {
        QVERIFY(QFile::remove(accountPath()));
        mLogon = std::make_unique<TMailLogon>(accountPath(), *mPasswords);
        mService =
            std::make_unique<TMailService>(*mLogon, nullptr, nullptr, recordingSignOn(mScript));
        onNextModal<TMailAccountDialog>([this](TMailAccountDialog*) {
            mService.reset();
            pressKey(Qt::Key_Escape);
        });
        const QFuture<QList<TMailHeader>> fetched = mService->fetch(true);
        QCOMPARE(failureOf(fetched),
                 QStringLiteral("The mail work was given up: the e-mail window closed."));
        waitForMailWork();
        QCOMPARE(mScript->takenCalls(), QStringList());
    }
};

VVI_MAIL_TEST_MAIN(TstMailService)
#include "tst_mailservice.moc"
