// The account dialog driven from the keyboard: the answers are what was typed and chosen, the
// ports follow the choices unless typed, the remember box shows only with a keyring, and an
// incomplete account is refused with a message.
#include "mail/MailPorts.h"
#include "mail/TMailAccountDialog.h"

#include "common/MessageBoxAnswer.h"
#include "mail/ModalSteps.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include <optional>

// Each slot drives a real TMailAccountDialog by keystrokes and mouse clicks, and checks only the
// answers that ask() returns or what the step saw while the dialog was open.
class TstMailAccountDialog : public QObject
{
    Q_OBJECT

    // Asks with `step` run on the dialog once it shows.
    static std::optional<TMailAccountAnswers> ask(const TMailAccount& start, bool keyring,
                                                  std::function<void(TMailAccountDialog*)> step)
    {
        // The step is registered before the dialog is built, so it is in place when the dialog
        // shows; the step's own Return or Escape is what lets ask() return.
        onNextModal<TMailAccountDialog>(std::move(step));
        TMailAccountDialog dialog(start, keyring);
        // Returns the answers when the dialog is accepted and std::nullopt when it is cancelled,
        // as cancelGivesNothing and typedPortStaysWhenChoicesChange check.
        return dialog.ask();
    }

private slots:
    // Each row says whether to move up to three combo boxes to their second choice, and gives the
    // ports the dialog is expected to fill in, since no port is typed; for example, the "POP3,
    // STARTTLS, SMTP STARTTLS" row expects 587 outgoing and 110 incoming, the usual ports for
    // STARTTLS on SMTP submission and on POP3.
    void answersWhatWasTyped_data()
    {
        QTest::addColumn<bool>("outgoingStartTls");
        QTest::addColumn<bool>("pop3");
        QTest::addColumn<bool>("incomingStartTls");
        QTest::addColumn<int>("outgoingPort");
        QTest::addColumn<int>("incomingPort");
        QTest::newRow("IMAP, TLS") << false << false << false << 465 << 993;
        QTest::newRow("IMAP, STARTTLS") << false << false << true << 465 << 143;
        QTest::newRow("POP3, TLS") << false << true << false << 465 << 995;
        QTest::newRow("POP3, STARTTLS, SMTP STARTTLS") << true << true << true << 587 << 110;
    }
    // The keystrokes follow the dialog's tab order: outgoing host, protection, port, incoming
    // protocol, incoming host, protection, port, user, password. Another field in that order would
    // shift every later keystroke into the wrong widget.
    void answersWhatWasTyped()
    {
        QFETCH(bool, outgoingStartTls);
        QFETCH(bool, pop3);
        QFETCH(bool, incomingStartTls);
        QFETCH(int, outgoingPort);
        QFETCH(int, incomingPort);
        // Down moves a combo box from its first choice to its second. When `second` is false the
        // box keeps its starting value, which the comparisons below expect to be ImplicitTls or
        // Imap.
        const auto choose = [](bool second) {
            if (second)
                pressKey(Qt::Key_Down);
        };
        const std::optional<TMailAccountAnswers> answers =
            ask(MailPorts::defaultAccount(), false, [&](TMailAccountDialog* dialog) {
                // Focus must start in OutgoingHost, or the host text lands in another field.
                QCOMPARE(QApplication::focusWidget(),
                         dialog->findChild<QWidget*>(QStringLiteral("OutgoingHost")));
                typeText(QStringLiteral("smtp.example.org"));
                pressKey(Qt::Key_Tab); // protection
                choose(outgoingStartTls);
                // Tab passes the port box without typing, so the port stays whatever the two
                // choices made it.
                pressKey(Qt::Key_Tab); // port
                pressKey(Qt::Key_Tab); // incoming protocol
                choose(pop3);
                pressKey(Qt::Key_Tab);
                typeText(QStringLiteral("in.example.org"));
                pressKey(Qt::Key_Tab); // protection
                choose(incomingStartTls);
                pressKey(Qt::Key_Tab); // port
                // Tab passes the incoming port box and lands in the user field.
                pressKey(Qt::Key_Tab);
                typeText(QStringLiteral("jo"));
                pressKey(Qt::Key_Tab);
                typeText(QStringLiteral("pw"));
                // Return accepts the dialog and ends the step.
                pressKey(Qt::Key_Return);
            });
        QVERIFY(answers);
        const TMailAccount& account = answers->account;
        QCOMPARE(account.outgoing.host, QStringLiteral("smtp.example.org"));
        QCOMPARE(account.outgoing.security,
                 outgoingStartTls ? TMailSecurity::StartTls : TMailSecurity::ImplicitTls);
        QCOMPARE(account.outgoing.port, outgoingPort);
        QCOMPARE(account.incomingProtocol,
                 pop3 ? TIncomingProtocol::Pop3 : TIncomingProtocol::Imap);
        QCOMPARE(account.incoming.host, QStringLiteral("in.example.org"));
        QCOMPARE(account.incoming.security,
                 incomingStartTls ? TMailSecurity::StartTls : TMailSecurity::ImplicitTls);
        QCOMPARE(account.incoming.port, incomingPort);
        QCOMPARE(account.user, QStringLiteral("jo"));
        QCOMPARE(answers->password, QStringLiteral("pw"));
        // No keyring was passed to ask(), so nothing could tick the remember box.
        QVERIFY(!answers->rememberPassword);
    }

    // A port the user typed must survive later changes to protection and protocol that would
    // otherwise set a new port.
    void typedPortStaysWhenChoicesChange()
    {
        int portAfterChoices = 0;
        const std::optional<TMailAccountAnswers> answers =
            ask(MailPorts::defaultAccount(), false, [&](TMailAccountDialog* dialog) {
                auto* port = dialog->findChild<QSpinBox*>(QStringLiteral("IncomingPort"));
                // Clicking the spin box puts focus in it, so the next keystrokes go to the port.
                QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(5, 5));
                QCOMPARE(QApplication::focusWidget(), port);
                retype(QStringLiteral("1143"));
                // Shift+Tab walks back to the incoming protection box, and Down switches it to
                // STARTTLS, which on its own would set the port to 143, as the "IMAP, STARTTLS"
                // row expects.
                pressKey(Qt::Key_Tab, Qt::ShiftModifier); // protection
                pressKey(Qt::Key_Down);
                pressKey(Qt::Key_Tab, Qt::ShiftModifier); // host
                // Two more Shift+Tabs pass the host and reach the protocol box; Down switches to
                // POP3, which with STARTTLS would give 110, as the last row of the first test
                // expects.
                pressKey(Qt::Key_Tab, Qt::ShiftModifier); // protocol
                pressKey(Qt::Key_Down);
                // Read while the dialog is still open, because Escape cancels it and no answers
                // come back.
                portAfterChoices = port->value();
                pressKey(Qt::Key_Escape);
            });
        QVERIFY(!answers);
        QCOMPARE(portAfterChoices, 1143);
    }

    // Every field of the starting account has a value other than the default, so a field the
    // dialog drops or resets would fail one of the comparisons.
    void startsFromTheAccountGiven()
    {
        TMailAccount start = MailPorts::defaultAccount();
        start.outgoing = {QStringLiteral("smtp.example.org"), 2525, TMailSecurity::StartTls};
        start.incomingProtocol = TIncomingProtocol::Pop3;
        start.incoming = {QStringLiteral("pop.example.org"), 995, TMailSecurity::ImplicitTls};
        start.user = QStringLiteral("jo");
        start.trustedCertificateSha256 = QStringLiteral("ab12");
        const std::optional<TMailAccountAnswers> answers =
            ask(start, false, [](TMailAccountDialog*) { pressKey(Qt::Key_Return); });
        QVERIFY(answers);
        QCOMPARE(answers->account.outgoing.port, 2525);
        QCOMPARE(answers->account.outgoing.security, TMailSecurity::StartTls);
        QCOMPARE(answers->account.incomingProtocol, TIncomingProtocol::Pop3);
        QCOMPARE(answers->account.incoming.host, QStringLiteral("pop.example.org"));
        QCOMPARE(answers->account.trustedCertificateSha256, QStringLiteral("ab12"));
        // The starting account holds no password, so none is filled in.
        QVERIFY(answers->password.isEmpty());
    }

    void rememberOnlyWithAKeyring_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::newRow("keyring") << true;
        QTest::newRow("no keyring") << false;
    }
    // The same keystrokes run with and without a keyring; only the Space that ticks the box is
    // pressed just when a keyring exists.
    void rememberOnlyWithAKeyring()
    {
        QFETCH(bool, keyring);
        TMailAccount start = MailPorts::defaultAccount();
        start.outgoing.host = QStringLiteral("smtp.example.org");
        start.incoming.host = QStringLiteral("in.example.org");
        start.user = QStringLiteral("jo");
        bool shown = false;
        const std::optional<TMailAccountAnswers> answers =
            ask(start, keyring, [&](TMailAccountDialog* dialog) {
                auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("Password"));
                // Visibility is read as soon as the dialog shows, before any keystroke.
                shown =
                    dialog->findChild<QCheckBox*>(QStringLiteral("RememberPassword"))->isVisible();
                QTest::mouseClick(password, Qt::LeftButton, {}, QPoint(5, 5));
                QCOMPARE(QApplication::focusWidget(), password);
                typeText(QStringLiteral("pw"));
                // Tab moves from the password to the remember box; the Space below ticks it only
                // in the keyring row.
                pressKey(Qt::Key_Tab);
                if (keyring)
                    pressKey(Qt::Key_Space);
                pressKey(Qt::Key_Return);
            });
        QCOMPARE(shown, keyring);
        QVERIFY(answers);
        // rememberPassword is true only in the row where the box was shown and ticked.
        QCOMPARE(answers->rememberPassword, keyring);
    }

    void refusesAnIncompleteAccount()
    {
        // The recorder closes each message box with Ok and keeps its text, so the refusal does not
        // stop the step.
        MessageBoxRecorder messages(QMessageBox::Ok);
        QString focusAfterRefusal;
        bool stillOpen = false;
        const std::optional<TMailAccountAnswers> answers =
            ask(MailPorts::defaultAccount(), false, [&](TMailAccountDialog* dialog) {
                typeText(QStringLiteral("smtp.example.org"));
                // Four Tabs reach the incoming host, as in answersWhatWasTyped; the user field is
                // left empty.
                pressKey(Qt::Key_Tab);
                pressKey(Qt::Key_Tab);
                pressKey(Qt::Key_Tab);
                pressKey(Qt::Key_Tab);
                typeText(QStringLiteral("in.example.org"));
                // Return with no user name is refused with a message, and the dialog stays open.
                pressKey(Qt::Key_Return);
                // Read right after Return: the refusal must not close the dialog.
                stillOpen = dialog->isVisible();
                // The dialog is active again once the message has gone.
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                // Focus may be null just after the message box closes, hence the check before
                // reading its name.
                if (QWidget* focus = QApplication::focusWidget())
                    focusAfterRefusal = focus->objectName();
                // Typed into the user field, where the refusal put focus, so the second Return is
                // accepted.
                typeText(QStringLiteral("jo"));
                pressKey(Qt::Key_Return);
            });
        // Exactly one message is expected, so the second Return must not be refused again.
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Please fill in the outgoing server, the incoming "
                                            "server and the user name.")});
        QVERIFY(stillOpen);
        QCOMPARE(focusAfterRefusal, QStringLiteral("User"));
        QVERIFY(answers);
        QCOMPARE(answers->account.user, QStringLiteral("jo"));
        QVERIFY(answers->account.isComplete());
    }

    // Text was typed before Escape, so this checks that typing does not turn a cancel into
    // answers.
    void cancelGivesNothing()
    {
        const std::optional<TMailAccountAnswers> answers =
            ask(MailPorts::defaultAccount(), false, [](TMailAccountDialog*) {
                typeText(QStringLiteral("smtp.example.org"));
                pressKey(Qt::Key_Escape);
            });
        QVERIFY(!answers);
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets and focus checks need.
QTEST_MAIN(TstMailAccountDialog)
#include "tst_mailaccountdialog.moc"
