// The e-mail window and the address book as the user meets them, against real mail servers on
// loopback (Dovecot and Postfix, see MailServers): sending one message per recipient with the
// files zipped or not, the log, the mail tree and its positions, a zipped attachment unpacked
// beside it, Reply, a failed send reported, and the address book's rules.
#include "MailServers.h"
#include "common/MessageBoxAnswer.h"
#include "common/TestChildWindowHost.h"
#include "components/TUserDialogs.h"
#include "mail/AddressBook.h"
#include "mail/EMailLog.h"
#include "mail/MailAccountFile.h"
#include "mail/PasswordStore.h"
#include "mail/TEMail2.h"
#include "mail/TMailAddr1.h"
#include "mail/TMailLogon.h"
#include "mail/ZipArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace
{

// Sixty seconds, for the window's background work and for deliveries to reach the Maildir. That is
// twice the default wait of MailServers::waitForMessages, so a slow server does not fail a test
// that would pass.
constexpr int kMailTimeoutMs = 60000;

// Answers the window's and the address book's questions without showing anything. askYesNo keeps
// every question asked and gives the same answer to each one.
class ScriptedDialogs : public TUserDialogs
{
public:
    // The answer every askYesNo gets. init sets it back to true before each test function.
    bool yes = true;
    // The questions in the order they were asked, so that a test can compare their exact wording.
    // init clears it.
    QStringList asked;

    // Attachments come through the pick function given to TEMail2 in init, so this file dialog
    // returns nothing.
    QString openFileName(QWidget*, const QString&, const QString&, const QString&,
                         const QStringList&) override
    {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QStringList&,
                         const QString&) override
    {
        return {};
    }
    // Records the question before answering, so a test can check both that it was asked and what
    // it said.
    bool askYesNo(QWidget*, const QString& question) override
    {
        asked << question;
        return yes;
    }
    // Information messages are dropped; no test looks at them.
    void showInformation(QWidget*, const QString&) override {}
};

// Returns the path so that a call can go straight into addAttachment or ZipArchive::build. A short
// or failed write ends the whole run through qFatal instead of letting a test go on with a wrong
// file.
QString writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file that cannot be opened reads as an empty QByteArray, so a missing message compares as
// empty instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A message as a server stores it: from, to, subject, text and attachments (name, bytes).
QByteArray rawMessage(const QString& from, const QString& subject, const QString& text,
                      const QList<QPair<QString, QByteArray>>& attachments = {})
{
    // Header lines end in CRLF. The To and the Date are fixed, so messages differ only in sender,
    // subject, text and attachments.
    QByteArray raw = "From: " + from.toUtf8() +
                     "\r\nTo: alice@example.test\r\nSubject: " + subject.toUtf8() +
                     "\r\nDate: Wed, 05 Mar 2025 09:07:03 +0000\r\nMIME-Version: 1.0\r\n";
    // With no attachments the message is a single text/plain part.
    if (attachments.isEmpty())
        return raw + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text.toUtf8() + "\r\n";
    // With attachments the message is multipart/mixed with the boundary b0, and the text is its
    // first part.
    raw += "Content-Type: multipart/mixed; boundary=\"b0\"\r\n\r\n--b0\r\nContent-Type: "
           "text/plain; charset=utf-8\r\n\r\n" +
           text.toUtf8() + "\r\n";
    // Each attachment becomes its own part, base64 on a single line, since QByteArray::toBase64
    // inserts no line breaks.
    for (const auto& [name, bytes] : attachments) {
        raw += "--b0\r\nContent-Type: application/octet-stream\r\nContent-Disposition: "
               "attachment; filename=\"" +
               name.toUtf8() + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               bytes.toBase64() + "\r\n";
    }
    // The closing boundary ends the multipart body.
    return raw + "--b0--\r\n";
}

} // namespace

// The mail servers are started once in initTestCase and serve every test function. The window, the
// address book, the logon and the data folder are built afresh in init and torn down in cleanup,
// so no test sees another's settings, log or address book.
class TstEMail2 : public QObject
{
    Q_OBJECT

private:
    // Shared by all test functions. It stays null when initTestCase skips because the servers
    // cannot run.
    std::unique_ptr<MailServers> mServers;
    // The program folder for one test function: the account file, the e-mail log and the address
    // book file are written here.
    std::unique_ptr<QTemporaryDir> mData;
    // Holds the settings in g that the window reads, and records in `opened` the files it was
    // asked to open.
    std::unique_ptr<TestChildWindowHost> mHost;
    std::unique_ptr<TPasswordStore> mPasswords;
    // Built from the account file and the password store, and given to the window for its server
    // logons.
    std::unique_ptr<TMailLogon> mLogon;
    // Lives for the whole test case; init resets its answer and its recorded questions.
    ScriptedDialogs mDialogs;
    std::unique_ptr<TEMail2> mWindow;
    std::unique_ptr<TMailAddr1> mBook;
    // What the pick function returns at the next Open Attachment click; addAttachment sets it just
    // before clicking.
    TEMail2::PickedFile mNextPick;

    // Looks a widget up by object name in the mail window. A missing name ends the run at once
    // with its name, instead of a crash on a null pointer.
    template <typename T> T* child(const char* name) const
    {
        T* widget = mWindow->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }

    // The window sends and fetches mail in the background and reports isBusy meanwhile; the wait
    // gives that work kMailTimeoutMs to finish.
    void waitUntilIdle() { QTRY_VERIFY_WITH_TIMEOUT(!mWindow->isBusy(), kMailTimeoutMs); }

    // Opens the window as the EMail command does, in send mode, and waits for the mail tree.
    void openInSendMode()
    {
        // The mode is set before show, and the zip test sets "R" the same way.
        mHost->g.EMailMode = QStringLiteral("S");
        mWindow->show();
        // Waits for the window to be on screen first, then for the mail tree it loads on opening.
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
        waitUntilIdle();
    }

    // Focus must have arrived before keys are sent. For a combo box the focus goes to its line
    // edit, hence the isAncestorOf check. Ctrl+A selects what the field holds, so the typed text
    // replaces it.
    void typeInto(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTRY_VERIFY(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    // The pick function given to TEMail2 in init returns mNextPick, so clicking Open Attachment
    // attaches this path.
    void addAttachment(const QString& path)
    {
        mNextPick = {path, 3};
        QTest::mouseClick(child<QToolButton>("OpenAttBtn"), Qt::LeftButton);
    }

    // Returns only once the send has finished, so the caller can look at the Maildir and the log
    // straight away.
    void clickSend()
    {
        QTest::mouseClick(child<QToolButton>("SendBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!mWindow->isBusy(), kMailTimeoutMs);
    }

    // The raw messages delivered to the user's Maildir, waiting for `count` of them.
    QList<QByteArray> delivered(int count)
    {
        // On a time-out the list is empty, and the caller's size comparison then fails. Otherwise
        // every file in the Maildir is returned, which can be more than `count`.
        if (!mServers->waitForMessages(count, kMailTimeoutMs))
            return {};
        QList<QByteArray> messages;
        for (const QString& file : mServers->messageFiles())
            messages << readAll(file);
        return messages;
    }

    // Removes the files in new/ and cur/. init calls it so that messages from an earlier test
    // function are not counted, and the Reply check calls it so that only the reply is counted.
    void clearMailbox()
    {
        for (const QString& file : mServers->messageFiles())
            QFile::remove(file);
    }

private slots:
    // The servers are started once for the whole test case. When they cannot run, every test is
    // skipped with the reason given by unavailableReason.
    void initTestCase()
    {
        // As VVI_MAIL_TEST_MAIN does, the session bus points at a path that does not exist, so the
        // password store gets no keyring answers.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vvi-test-bus");
        const QString missing = MailServers::unavailableReason();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        mServers = std::make_unique<MailServers>();
        QVERIFY2(mServers->start(), qPrintable(mServers->error()));
    }

    // The objects are built in the order they depend on one another: host, account file, stored
    // password, logon, window, and then the address book tied to the window.
    void init()
    {
        clearMailbox();
        mData = std::make_unique<QTemporaryDir>();
        mHost = std::make_unique<TestChildWindowHost>();
        mHost->g.ProgramFolder = mData->path();
        mHost->g.ProgramTitle = QStringLiteral("Vantorell Virar Izezar");
        mHost->g.FromAddress = QStringLiteral("me@example.test");
        // IMAP with implicit TLS. The certificate is trusted by default, so no certificate
        // question comes up.
        const TMailAccount account =
            mServers->account(TIncomingProtocol::Imap, TMailSecurity::ImplicitTls);
        const QString accountFile = MailAccountFile::path(mData->path());
        QVERIFY(MailAccountFile::write(accountFile, account));
        mPasswords = std::make_unique<TPasswordStore>(QStringLiteral("vvi test"));
        // The password is stored under the key of this account, so the logon finds it without
        // asking.
        mPasswords->store(TPasswordStore::keyFor(account), mServers->password(), false);
        mLogon = std::make_unique<TMailLogon>(accountFile, *mPasswords);
        // The pick function ignores the dialog's arguments and hands back whatever the test put in
        // mNextPick.
        mWindow = std::make_unique<TEMail2>(
            *mHost, *mLogon, mDialogs,
            [this](QWidget*, const QString&, const QStringList&, int) { return mNextPick; });
        mBook = std::make_unique<TMailAddr1>(*mHost, *mWindow, mDialogs);
        mWindow->setAddressBook(mBook.get());
        mDialogs.asked.clear();
        mDialogs.yes = true;
    }

    // The book goes before the window and the window before the logon, password store and host,
    // because each holds references to the ones reset after it.
    void cleanup()
    {
        if (mWindow && mWindow->isVisible())
            mWindow->close();
        mBook.reset();
        mWindow.reset();
        waitForMailWork();
        mLogon.reset();
        mPasswords.reset();
        mHost.reset();
        mData.reset();
    }

    // Each row gives what is typed into To, whether the zip is skipped, how many files are
    // attached, who must get a message, the attachment names each message carries, and how many
    // log lines the send leaves.
    void sendsOneMessagePerRecipient_data()
    {
        QTest::addColumn<QString>("toText");
        QTest::addColumn<bool>("omitZip");
        QTest::addColumn<int>("files");
        QTest::addColumn<QStringList>("recipients");
        QTest::addColumn<QStringList>("attachedNames");
        // One line per file and per recipient as FindRecipient counts them (";;" counts the
        // empty piece between).
        QTest::addColumn<int>("logLines");
        // 2 files × 2 recipients gives 4 log lines. Both files travel in one zip, so each message
        // has one attachment.
        QTest::newRow("two recipients, two files zipped")
            << "bob@example.test;carol@example.test" << false << 2
            << QStringList{"bob@example.test", "carol@example.test"} << QStringList{"beach.Zip"}
            << 4;
        // The trailing empty piece is not counted, so 1 file × 1 recipient gives 1 log line.
        QTest::newRow("ending in ;")
            << "bob@example.test;" << false << 1 << QStringList{"bob@example.test"}
            << QStringList{"beach.Zip"} << 1;
        // FindRecipient counts 3 pieces here (bob, the empty one, carol), so 1 file gives 3 log
        // lines. The messages stop at the empty piece, however, so only bob gets one.
        QTest::newRow(";; sends to the first only")
            << "bob@example.test;;carol@example.test" << false << 1
            << QStringList{"bob@example.test"} << QStringList{"beach.Zip"} << 3;
        // Checking Omit Zip attaches the 3 files separately: 3 log lines for one recipient.
        QTest::newRow("Omit Zip File attaches each")
            << "bob@example.test" << true << 3 << QStringList{"bob@example.test"}
            << QStringList{"beach.jpg", "notes.txt", "sea.png"} << 3;
    }
    void sendsOneMessagePerRecipient()
    {
        QFETCH(QString, toText);
        QFETCH(bool, omitZip);
        QFETCH(int, files);
        QFETCH(QStringList, recipients);
        QFETCH(QStringList, attachedNames);
        QFETCH(int, logLines);
        openInSendMode();
        QTemporaryDir pictures;
        const QStringList names{"beach.jpg", "notes.txt", "sea.png"};
        // Each file differs in size and content: 5000, 5001 and 5002 bytes of 'a', 'b' and 'c'.
        for (int i = 0; i < files; ++i)
            addAttachment(
                writeFile(pictures.filePath(names[i]), QByteArray(5000 + i, char('a' + i))));
        QCOMPARE(mWindow->attachmentPaths().size(), files);
        typeInto(child<QComboBox>("CMBTOADR"), toText);
        typeInto(child<QLineEdit>("Text3"), QStringLiteral("Holiday"));
        typeInto(child<QTextEdit>("Text4"), QStringLiteral("Look at these"));
        // The click toggles the box, which is unchecked when the window opens.
        if (omitZip)
            QTest::mouseClick(child<QCheckBox>("CHKOMITZIP"), Qt::LeftButton);
        clickSend();
        // Waits for as many messages as there are recipients.
        const QList<QByteArray> messages = delivered(int(recipients.size()));
        QCOMPARE(messages.size(), recipients.size());
        QStringList to;
        for (const QByteArray& message : messages) {
            const QString text = QString::fromUtf8(message);
            QVERIFY2(text.contains("Subject: Holiday"), qPrintable(text.left(2000)));
            // The sender may appear bare or in angle brackets, depending on how the From header is
            // written.
            QVERIFY(text.contains("From: me@example.test") || text.contains("<me@example.test>"));
            // A zipped send carries exactly one attachment part, while Omit Zip carries one part
            // per file.
            QCOMPARE(int(text.count(QStringLiteral("Content-Disposition: attachment"))),
                     int(attachedNames.size()));
            for (const QString& name : attachedNames)
                QVERIFY2(text.contains("filename=\"" + name + "\"") ||
                             text.contains("filename=" + name),
                         qPrintable(name));
            // Messages can arrive in any order, hence the sort below. A recipient named in more
            // than one message would be counted twice and fail the comparison.
            for (const QString& recipient : recipients) {
                if (text.contains("To: " + recipient) || text.contains("<" + recipient + ">"))
                    to << recipient;
            }
        }
        to.sort();
        QCOMPARE(to, recipients);
        // The zip is made beside the picked files, in their folder.
        if (!omitZip)
            QVERIFY(QFile::exists(pictures.filePath("beach.Zip")));

        // The log lines are kept at closing.
        QCOMPARE(int(mWindow->logLines().size()), logLines);
        // Closing writes the log file, and what is read back must match the lines held in memory.
        mWindow->close();
        const std::optional<QStringList> saved =
            EMailLog::read(mData->filePath(EMailLog::kFileName), nullptr);
        QVERIFY(saved);
        QCOMPARE(*saved, mWindow->logLines());
    }

    // The file is removed after it is picked. Sent alone, the message names a recipient; zipped,
    // it says the zip could not be made.
    void aFailedSendIsReported_data()
    {
        QTest::addColumn<bool>("omitZip");
        QTest::addColumn<QString>("told");
        QTest::newRow("the file sent alone") << true << "bob@example.test";
        QTest::newRow("the file zipped") << false << "zip file could not be made";
    }
    // Both recipients are typed, yet exactly one message box must come up, and it must name the
    // file and carol.
    void aFailedSendIsReported()
    {
        QFETCH(bool, omitZip);
        QFETCH(QString, told);
        openInSendMode();
        // The file goes away between choosing it and sending.
        QTemporaryDir pictures;
        addAttachment(writeFile(pictures.filePath("beach.jpg"), "picture"));
        QVERIFY(QFile::remove(pictures.filePath("beach.jpg")));
        typeInto(child<QComboBox>("CMBTOADR"),
                 QStringLiteral("bob@example.test;carol@example.test"));
        if (omitZip)
            QTest::mouseClick(child<QCheckBox>("CHKOMITZIP"), Qt::LeftButton);
        // Records the text of each message box and closes it with OK, so the send can finish.
        MessageBoxRecorder boxes(QMessageBox::Ok);
        clickSend();
        QTRY_COMPARE(boxes.texts().size(), 1);
        const QString text = boxes.texts().constFirst();
        QVERIFY2(text.contains(told) && text.contains("beach.jpg") &&
                     text.contains("carol@example.test"),
                 qPrintable(text));
        // A failed send leaves no log line, and no message reaches the server for either
        // recipient.
        QVERIFY(mWindow->logLines().isEmpty());
        QVERIFY(mServers->messageFiles().isEmpty());
    }

    void theTreeListsMessagesAtTheirPositions()
    {
        // Three messages, the last one unread.
        QVERIFY(mServers->deliver({rawMessage("Ann <ann@example.test>", "first", "one"),
                                   rawMessage("Ben <ben@example.test>", "second", "two"),
                                   rawMessage("Cy <cy@example.test>", "third", "three")}));
        // MailServers::deliver puts messages into new/.
        QDir newMail(mServers->maildir() + "/new");
        const QStringList fresh = newMail.entryList(QDir::Files, QDir::Name);
        QCOMPARE(fresh.size(), 3);
        // Read: moved to cur/ with the seen flag, as a mail program leaves them.
        for (const QString& name : fresh) {
            QFile file(newMail.filePath(name));
            if (!readAll(file.fileName()).contains("Subject: third"))
                QVERIFY(file.rename(mServers->maildir() + "/cur/" + name + ":2,S"));
        }
        // Opening the window loads the tree from the IMAP server.
        openInSendMode();
        auto* tree = child<QTreeWidget>("TreeView1");
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("InBox"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("UnRead"));
        QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("Sent Messages"));
        // All three messages are under InBox, and only the unread one is under UnRead.
        QCOMPARE(tree->topLevelItem(0)->childCount(), 3);
        QCOMPARE(tree->topLevelItem(1)->childCount(), 1);
        // An entry reads as the sender's name, a bar, and the subject, in delivery order.
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("Ben | second"));
        QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Cy | third"));
        // The last message is the one shown.
        auto* subject = child<QLineEdit>("Text3");
        QCOMPARE(subject->text(), QStringLiteral("third"));
        QTRY_COMPARE(child<QTextEdit>("Text4")->toPlainText().trimmed(), QStringLiteral("three"));

        // Position 2 (InBox's second entry) shows message 1; the unread entry (position 5)
        // leaves it shown.
        const auto click = [&](QTreeWidgetItem* item) {
            const QRect place = tree->visualItemRect(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.center());
            waitUntilIdle();
        };
        // Tree position 2 is InBox's second entry, which maps to message index 1 (see
        // EMailRules::messageAtTreePosition).
        click(tree->topLevelItem(0)->child(1));
        QCOMPARE(subject->text(), QStringLiteral("second"));
        QCOMPARE(child<QLineEdit>("Text2")->text(), QStringLiteral("ben@example.test"));
        QTRY_COMPARE(child<QTextEdit>("Text4")->toPlainText().trimmed(), QStringLiteral("two"));
        // UnRead's child only has a place on screen once its parent is expanded.
        tree->topLevelItem(1)->setExpanded(true);
        // Position 5 maps to no message, so "second" stays shown.
        click(tree->topLevelItem(1)->child(0));
        QCOMPARE(subject->text(), QStringLiteral("second"));

        // Reply sends the first line of the message box to the sender shown.
        auto* message = child<QTextEdit>("Text4");
        message->setPlainText(QStringLiteral("thanks\nsecond line"));
        // Emptied so that the reply is the only message counted.
        clearMailbox();
        QTest::mouseClick(child<QToolButton>("ReplyBtn"), Qt::LeftButton);
        waitUntilIdle();
        const QList<QByteArray> replies = delivered(1);
        QCOMPARE(replies.size(), 1);
        QVERIFY(replies.constFirst().contains("ben@example.test"));
        QVERIFY(replies.constFirst().contains("thanks"));
        QVERIFY(!replies.constFirst().contains("second line"));

        // Delete on an entry asks, then the message goes from the server and the tree.
        tree->setFocus();
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        waitUntilIdle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        waitUntilIdle();
        // The question joins the sender's address and the subject with nothing between them.
        QCOMPARE(mDialogs.asked.constLast(),
                 QStringLiteral("Do You want to Delete the Message - ann@example.testfirst?"));
        // After the yes answer, the message is gone from the tree and from the window's list
        // alike.
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(mWindow->messages().size(), 2);
    }

    // Builds a zip of two small files and delivers it as an attachment, so the window has
    // something to unpack.
    void aZippedAttachmentUnpacksBesideIt()
    {
        QTemporaryDir source;
        const QString zip = source.filePath("beach.zip");
        ZipArchive::build({writeFile(source.filePath("a.jpg"), "aaaa"),
                           writeFile(source.filePath("b.jpg"), "bbbb")},
                          zip);
        QVERIFY(mServers->deliver({rawMessage("Ann <ann@example.test>", "photos", "see",
                                              {{"beach.zip", readAll(zip)}})}));
        // In mode "R" the window shows the received message with its attachment; Text5 holds the
        // path where the zip was saved.
        mHost->g.EMailMode = QStringLiteral("R");
        mWindow->show();
        waitUntilIdle();
        const QString shownZip = child<QLineEdit>("Text5")->text();
        QVERIFY2(shownZip.endsWith("/beach.zip"), qPrintable(shownZip));
        // The unpack folder sits beside the saved zip and is named after it without its extension
        // (see EMailRules::unpackFolderFor).
        const QString folder = QFileInfo(shownZip).absolutePath() + "/beach";
        const QStringList paths = mWindow->attachmentPaths();
        // The attachment paths are the unpacked files, not the zip itself.
        QCOMPARE(paths, (QStringList{folder + "/a.jpg", folder + "/b.jpg"}));
        auto* list = child<QListWidget>("ListBox1");
        QCOMPARE(list->item(0)->text(), QStringLiteral("a.jpg"));
        QCOMPARE(readAll(paths.constFirst()), QByteArray("aaaa"));
        // A double click opens the unpacked file by its full path.
        const QRect place = list->visualItemRect(list->item(1));
        // A single click selects the entry, then the double click opens it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(mHost->opened, QStringList{folder + "/b.jpg"});
        // The folder holding the saved zip and its unpacked files is removed, since it lies
        // outside mData.
        QDir(QFileInfo(shownZip).absolutePath()).removeRecursively();
    }

    // Slots 0 and 3 hold addresses, and the other slots keep their default values.
    void reopeningKeepsOneOfEachDefaultAddress()
    {
        mHost->g.DefaultToAddresses[0] = QStringLiteral("bob@example.test");
        mHost->g.DefaultToAddresses[3] = QStringLiteral("carol@example.test");
        openInSendMode();
        mWindow->close();
        openInSendMode();
        auto* to = child<QComboBox>("CMBTOADR");
        // Opening twice leaves two entries, so the second opening adds no copies of the default
        // addresses.
        QCOMPARE(to->count(), 2);
        // Add All puts each known address once into the To text.
        typeInto(to, QStringLiteral("BOB@example.test"));
        QTest::mouseClick(child<QToolButton>("AddAllBtn"), Qt::LeftButton);
        QCOMPARE(to->currentText(), QStringLiteral("BOB@example.test;carol@example.test"));
    }

    // The log file is written before opening, so the window starts with two lines.
    void aLogLineRemovedIsGoneAfterEscape()
    {
        const QString logFile = mData->filePath(EMailLog::kFileName);
        QVERIFY(EMailLog::write(logFile, {"/p/a.jpg - bob - 1", "/p/b.jpg - bob - 2"}, nullptr));
        openInSendMode();
        auto* log = child<QListWidget>("ListBox2");
        QVERIFY(!log->isVisible());
        // The log button shows the log list in place of the attachment list ListBox1.
        QTest::mouseClick(child<QToolButton>("EMLogBtn"), Qt::LeftButton);
        QVERIFY(log->isVisible());
        QVERIFY(!child<QListWidget>("ListBox1")->isVisible());
        // The window is activated so that setFocus takes effect.
        mWindow->activateWindow();
        log->setFocus();
        QTRY_VERIFY(log->hasFocus());
        log->setCurrentRow(0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(mDialogs.asked,
                 QStringList{"Do You want to Delete the EMail Log - /p/a.jpg - bob - 1?"});
        // Escape closes the window; the log file then holds only the remaining line, so the
        // removal was saved at closing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!mWindow->isVisible());
        QCOMPARE(EMailLog::read(logFile, nullptr),
                 std::optional<QStringList>(QStringList{"/p/b.jpg - bob - 2"}));
    }

    // Two OKs add the same entry in a different case, and only the first entry stays. The saved
    // file matches what the book holds.
    void theAddressBookHandsAddressesToTheToBox()
    {
        openInSendMode();
        mBook->show();
        auto* name = mBook->findChild<QLineEdit*>("Text1");
        auto* address = mBook->findChild<QLineEdit*>("Text2");
        auto* ok = mBook->findChild<QPushButton*>("OKBtn1");
        name->setText("Bob");
        address->setText("bob@example.test");
        QTest::mouseClick(ok, Qt::LeftButton);
        name->setText("BOB");
        address->setText("Bob@Example.test");
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(mBook->entries(), QStringList{"Bob | bob@example.test"});
        QCOMPARE(AddressBook::load(mData->filePath(AddressBook::kFileName)), mBook->entries());

        // Select adds an address once, whatever its case; a double click always appends.
        auto* to = child<QComboBox>("CMBTOADR");
        // The address is already in To in another case, so Select leaves To unchanged.
        to->setEditText("BOB@EXAMPLE.TEST");
        address->setText("bob@example.test");
        QTest::mouseClick(mBook->findChild<QPushButton*>("SelectBtn"), Qt::LeftButton);
        QCOMPARE(to->currentText(), QStringLiteral("BOB@EXAMPLE.TEST"));
        auto* list = mBook->findChild<QListWidget*>("ListBox1");
        const QRect place = list->visualItemRect(list->item(0));
        // A single click selects the entry, then the double click appends it even though it is
        // already present.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(to->currentText(), QStringLiteral("BOB@EXAMPLE.TEST;bob@example.test"));
        // With To empty, Select puts the address in without a leading ';', and the window then
        // knows it.
        to->setEditText(QString());
        address->setText("dan@example.test");
        QTest::mouseClick(mBook->findChild<QPushButton*>("SelectBtn"), Qt::LeftButton);
        QCOMPARE(to->currentText(), QStringLiteral("dan@example.test"));
        QVERIFY(mWindow->knowsAddress("dan@example.test"));

        // Delete asks, then removes the entry; the file follows at the next OK.
        mBook->activateWindow();
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        list->setCurrentRow(0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        // Exactly one question, since init cleared the list and nothing was asked before the
        // Delete.
        QCOMPARE(mDialogs.asked.size(), 1);
        QCOMPARE(
            mDialogs.asked.constLast(),
            QStringLiteral("Do You want to Delete the EMail Address - Bob | bob@example.test?"));
        QVERIFY(mBook->entries().isEmpty());
    }
};

// QTEST_MAIN is used here rather than VVI_MAIL_TEST_MAIN, so HOME and the XDG folders are left as
// they are; the session bus is cut off in initTestCase instead.
QTEST_MAIN(TstEMail2)
#include "tst_email2.moc"
