// The logon as the user meets it, without a keyring: the account dialog when no account is set
// up, the password asked once a run and again after a refused logon, a cancel at either dialog,
// an unreadable account file, and the account edited from the options. The password never lands
// in a file.
#include "mail/MailAccountFile.h"
#include "mail/MailPorts.h"
#include "mail/PasswordStore.h"
#include "mail/TMailAccountDialog.h"
#include "mail/TMailLogon.h"
#include "mail/TMailPasswordDialog.h"

#include "mail/MailTestMain.h"
#include "mail/ModalSteps.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace
{

// Both hosts and a user are filled in, so once written to the account file the logon goes straight
// to the password dialog.
TMailAccount completeAccount()
{
    TMailAccount account = MailPorts::defaultAccount();
    account.outgoing.host = QStringLiteral("smtp.example.org");
    account.incoming.host = QStringLiteral("imap.example.org");
    account.user = QStringLiteral("jo");
    return account;
}

// The files under `folder` whose bytes hold `text` (as UTF-8 or UTF-16).
QStringList filesHolding(const QString& folder, const QString& text)
{
    QStringList found;
    // Hidden and system files and all subfolders are searched, so a password stored anywhere under
    // the folder is found.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // Files that cannot be opened are skipped.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // The string's UTF-16 code units as raw bytes in the machine's byte order; for "ab" that
        // is four bytes.
        const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()),
                               text.size() * qsizetype(sizeof(char16_t)));
        if (bytes.contains(text.toUtf8()) || bytes.contains(utf16))
            found << path;
    }
    return found;
}

// Types `password` into the password dialog and confirms it.
void answerPassword(const QString& password, bool* reached = nullptr,
                    QString* rememberShown = nullptr)
{
    // Runs on the next password dialog; `reached`, when given, tells whether that dialog showed at
    // all.
    onNextModal<TMailPasswordDialog>(
        [password, rememberShown](TMailPasswordDialog* dialog) {
            // Focus must already be in the password field, since the typed text goes to whatever
            // has focus.
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Password"));
            if (rememberShown)
                *rememberShown = dialog->findChild<QCheckBox*>()->isVisible() ? "shown" : "hidden";
            typeText(password);
            pressKey(Qt::Key_Return);
        },
        reached);
}

} // namespace

// Each slot gets a fresh data folder, password store and logon from init(), so a password kept
// from one slot cannot answer for the next.
class TstMailLogon : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mData;
    std::unique_ptr<TPasswordStore> mPasswords;
    std::unique_ptr<TMailLogon> mLogon;

    // The account file inside this slot's temporary folder.
    QString accountPath() const { return MailAccountFile::path(mData->path()); }

    // Logs on and waits for the result.
    TMailLogonResult logOnNow()
    {
        // The context and the result live on this frame, and the wait below keeps the frame alive
        // until the callback has set the result.
        QObject context;
        std::optional<TMailLogonResult> result;
        mLogon->logOn(nullptr, &context, [&](const TMailLogonResult& r) { result = r; });
        // Waits up to 10 seconds, handling events so dialogs and steps can run. qFatal stops the
        // run, since returning would leave the callback referring to a result that no longer
        // exists.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
            qFatal("the logon did not finish");
        return *result;
    }

private slots:
    void init()
    {
        mData = std::make_unique<QTemporaryDir>();
        mPasswords = std::make_unique<TPasswordStore>();
        mLogon = std::make_unique<TMailLogon>(accountPath(), *mPasswords);
    }
    // Teardown runs in the reverse order of init, so mLogon, which was built with *mPasswords and
    // a path in mData, goes first.
    void cleanup()
    {
        mLogon.reset();
        mPasswords.reset();
        mData.reset();
    }

    void setsUpTheAccountOnceAndKeepsThePasswordOffDisk()
    {
        bool reached = false;
        onNextModal<TMailAccountDialog>(
            [](TMailAccountDialog*) {
                typeText(QStringLiteral("smtp.example.org"));
                // Four Tabs go from the outgoing host to the incoming host, as in the dialog's tab
                // order; three more pass protection and port to reach the user field.
                for (int i = 0; i < 4; ++i)
                    pressKey(Qt::Key_Tab);
                typeText(QStringLiteral("imap.example.org"));
                for (int i = 0; i < 3; ++i)
                    pressKey(Qt::Key_Tab);
                typeText(QStringLiteral("jo"));
                pressKey(Qt::Key_Tab);
                typeText(QStringLiteral("Pa55-word!"));
                pressKey(Qt::Key_Return);
            },
            &reached);
        // No account file exists, so this logon shows the account dialog first.
        const TMailLogonResult first = logOnNow();
        QVERIFY(reached);
        QVERIFY2(first.succeeded(), qPrintable(first.error));
        QCOMPARE(first.credentials.account.outgoing.host, QStringLiteral("smtp.example.org"));
        QCOMPARE(first.credentials.account.incoming.host, QStringLiteral("imap.example.org"));
        // 993 was never typed; it is the port the dialog keeps for IMAP over TLS.
        QCOMPARE(first.credentials.account.incoming.port, 993);
        QCOMPARE(first.credentials.account.user, QStringLiteral("jo"));
        QCOMPARE(first.credentials.password, QStringLiteral("Pa55-word!"));

        const std::optional<TMailAccount> saved = MailAccountFile::read(accountPath());
        QVERIFY(saved);
        QCOMPARE(saved->incoming.host, QStringLiteral("imap.example.org"));
        QCOMPARE(saved->user, QStringLiteral("jo"));

        // The second logon must be answered from memory, with no dialog of either kind.
        ModalRecorder noDialog;
        const TMailLogonResult second = logOnNow();
        QVERIFY(noDialog.shown().isEmpty());
        QCOMPARE(second.credentials.password, QStringLiteral("Pa55-word!"));
        QCOMPARE(second.credentials.account.user, QStringLiteral("jo"));

        // The password must not be found in the data folder nor anywhere under the home folder, in
        // UTF-8 or UTF-16.
        QCOMPARE(filesHolding(mData->path(), QStringLiteral("Pa55-word!")), QStringList());
        QCOMPARE(filesHolding(QDir::homePath(), QStringLiteral("Pa55-word!")), QStringList());
    }

    void asksThePasswordOnceARunAndAgainAfterARefusal()
    {
        // With a complete account on disk, only the password dialog is expected.
        QVERIFY(MailAccountFile::write(accountPath(), completeAccount()));
        bool asked = false;
        QString remember;
        answerPassword(QStringLiteral("first"), &asked, &remember);
        const TMailLogonResult first = logOnNow();
        QVERIFY(asked);
        // No keyring is used here, so the remember box is hidden.
        QCOMPARE(remember, QStringLiteral("hidden"));
        QCOMPARE(first.credentials.password, QStringLiteral("first"));

        {
            ModalRecorder noDialog;
            QCOMPARE(logOnNow().credentials.password, QStringLiteral("first"));
            QVERIFY(noDialog.shown().isEmpty());
        }

        // Forgetting the password, as after a refused logon, makes the next logon ask again.
        mLogon->forgetPassword(first.credentials.account);
        asked = false;
        answerPassword(QStringLiteral("second"), &asked);
        QCOMPARE(logOnNow().credentials.password, QStringLiteral("second"));
        QVERIFY(asked);
        QCOMPARE(filesHolding(QDir::homePath(), QStringLiteral("second")), QStringList());
    }

    void cancelEndsTheLogon_data()
    {
        QTest::addColumn<bool>("accountSetUp");
        QTest::newRow("account dialog") << false;
        QTest::newRow("password dialog") << true;
    }
    // No step is registered, so the dialog shown is left unanswered by any step; the recorder
    // lists which dialogs appeared, and exactly one is expected before the logon ends as
    // cancelled.
    void cancelEndsTheLogon()
    {
        QFETCH(bool, accountSetUp);
        if (accountSetUp)
            QVERIFY(MailAccountFile::write(accountPath(), completeAccount()));
        ModalRecorder cancelling;
        const TMailLogonResult result = logOnNow();
        QCOMPARE(cancelling.shown(),
                 QStringList{QString::fromLatin1(accountSetUp ? "TMailPasswordDialog"
                                                              : "TMailAccountDialog")});
        QVERIFY(!result.succeeded());
        QCOMPARE(result.error, QStringLiteral("The logon to the mail servers was cancelled."));
        // Cancelling the account dialog writes no file, and an existing file is left in place.
        QCOMPARE(QFile::exists(accountPath()), accountSetUp);
    }

    void unreadableAccountFileEndsTheLogon()
    {
        // A folder at the account file's path makes the file unreadable, so the logon must fail
        // without any dialog, with an error naming the path.
        QVERIFY(QDir().mkpath(accountPath()));
        ModalRecorder noDialog;
        const TMailLogonResult result = logOnNow();
        QVERIFY(noDialog.shown().isEmpty());
        QVERIFY(!result.succeeded());
        QVERIFY2(result.error.contains(accountPath()), qPrintable(result.error));
    }

    void editChangesTheAccount()
    {
        QVERIFY(MailAccountFile::write(accountPath(), completeAccount()));
        // Counts accountChanged; exactly one is expected after the edit.
        QSignalSpy changed(mLogon.get(), &TMailLogon::accountChanged);
        QString shownHost;
        bool reached = false;
        onNextModal<TMailAccountDialog>(
            [&](TMailAccountDialog* dialog) {
                shownHost = dialog->findChild<QLineEdit*>(QStringLiteral("IncomingHost"))->text();
                auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("User"));
                QTest::mouseClick(user, Qt::LeftButton, {}, QPoint(5, 5));
                retype(QStringLiteral("sam"));
                pressKey(Qt::Key_Return);
            },
            &reached);
        // QTRY_VERIFY keeps handling events until the edit step has run.
        mLogon->edit(nullptr);
        QTRY_VERIFY(reached);
        // The dialog opened on the saved account, not on an empty one.
        QCOMPARE(shownHost, QStringLiteral("imap.example.org"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(MailAccountFile::read(accountPath())->user, QStringLiteral("sam"));

        // No logon has run in this slot, so a password dialog is expected and answered for the new
        // user.
        answerPassword(QStringLiteral("sams"));
        const TMailLogonResult result = logOnNow();
        QCOMPARE(result.credentials.account.user, QStringLiteral("sam"));
        QCOMPARE(result.credentials.password, QStringLiteral("sams"));
    }
};

VVI_MAIL_TEST_MAIN(TstMailLogon)
#include "tst_maillogon.moc"
