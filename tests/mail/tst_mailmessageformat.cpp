// Mail messages written and read without servers: what compose() puts into a message, and what
// header() and content() take from received ones, hostile ones included.

#include "mail/MailMessageFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace
{

// Succeeds only if the file opens and every byte is written, so a short write fails the QVERIFY
// around the call instead of leaving a partial fixture.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives an empty array when the file cannot be opened, so a missing attachment fails the content
// comparison instead of throwing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The header lines of a message, folded lines joined to theirs.
QList<QByteArray> headerFields(const QByteArray& message)
{
    // The first blank line (CR LF CR LF) ends the header, so only text before it is split into
    // fields.
    const qsizetype end = message.indexOf("\r\n\r\n");
    QList<QByteArray> fields;
    // Splitting on LF and then dropping CR gives the same fields for CR LF and bare LF line ends.
    for (const QByteArray& line : message.left(end).split('\n')) {
        const QByteArray clean = QByteArray(line).replace('\r', "");
        if (!clean.isEmpty() && (clean.at(0) == ' ' || clean.at(0) == '\t') && !fields.isEmpty())
            fields.last() += clean;
        else
            fields.append(clean);
    }
    return fields;
}

// Gives the lower-cased field names joined by commas, for example "from,to,subject", so a test can
// look a name up regardless of its case in the message.
QByteArray fieldNames(const QByteArray& message)
{
    QList<QByteArray> names;
    for (const QByteArray& field : headerFields(message))
        names.append(field.left(field.indexOf(':')).toLower());
    return names.join(',');
}

// The boundary "XX" declared here has to match the "--XX" delimiters that attachmentPart writes
// and the closing "--XX--" that each test appends.
const QByteArray kMultipartHead = "From: sender@example.test\r\n"
                                  "To: alice@example.test\r\n"
                                  "Subject: files\r\n"
                                  "MIME-Version: 1.0\r\n"
                                  "Content-Type: multipart/mixed; boundary=\"XX\"\r\n"
                                  "\r\n";

// Builds one MIME part with the disposition inserted verbatim, so a test can supply any filename
// parameter, including malformed ones. The content is base64-encoded on a single line.
QByteArray attachmentPart(const QByteArray& disposition, const QByteArray& content)
{
    return "--XX\r\n"
           "Content-Type: application/octet-stream\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Disposition: " +
           disposition + "\r\n\r\n" + content.toBase64() + "\r\n";
}

} // namespace

class TestMailMessageFormat : public QObject
{
    Q_OBJECT

private slots:
    // A round trip: compose() writes the message, and header() and content() must read back what
    // went in, including non-ASCII names in the subject, display name and attachment.
    void composeWritesTheMessage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The attachment sits in a subfolder, so the check on the read-back name shows that only
        // the file's base name travels in the message.
        QDir(dir.path()).mkpath(QStringLiteral("sub"));
        const QString file = dir.filePath(QStringLiteral("sub/Grüße.txt"));
        QVERIFY(writeFile(file, "greetings\n"));

        TOutgoingMail mail;
        mail.fromAddress = QStringLiteral("me@example.test");
        mail.recipientAddress = QStringLiteral("you@example.test");
        mail.recipientDisplayName = QStringLiteral("Jürgen");
        mail.subject = QStringLiteral("Café – photos");
        // The note is written with CR LF line ends, and content() is expected to return it with LF
        // line ends.
        mail.noteText = QStringLiteral("Line one\r\nLine two\r\n");
        mail.attachmentPaths = {file};
        const QByteArray message = MailMessageFormat::compose(mail);

        const QByteArray names = fieldNames(message);
        // Each field that compose() must write is looked up by name, and the message shows the
        // names actually found.
        for (const char* name : {"from", "to", "subject", "date", "message-id", "mime-version"})
            QVERIFY2(names.split(',').contains(name), names.constData());
        // Read back, it says what was written.
        const TMailHeader header = MailMessageFormat::header(message);
        QCOMPARE(header.origAddress, mail.fromAddress);
        QCOMPARE(header.recipientAddress, mail.recipientAddress);
        QCOMPARE(header.subject, mail.subject);
        // With no Received field in the message, dateReceived comes from the Date field. compose()
        // stamps that with the current time, so the value must fall within a minute of now.
        QVERIFY(qAbs(header.dateReceived.secsTo(QDateTime::currentDateTime())) < 60);
        QTemporaryDir root;
        // content() saves the attachment under root and returns its path, which the next lines
        // open and read.
        const TMailContent content = MailMessageFormat::content(message, root.path());
        QCOMPARE(content.noteText, QStringLiteral("Line one\nLine two\n"));
        QCOMPARE(content.attachmentPaths.size(), 1);
        QCOMPARE(QFileInfo(content.attachmentPaths.at(0)).fileName(), QStringLiteral("Grüße.txt"));
        QCOMPARE(readFile(content.attachmentPaths.at(0)), QByteArray("greetings\n"));
        // The recipient's name is in the To field.
        QByteArray to;
        for (const QByteArray& field : headerFields(message)) {
            if (field.startsWith("To:"))
                to = field;
        }
        // The non-ASCII display name must appear as an encoded word ("=?") next to the address.
        // Because headerFields unfolds lines, the check still holds when compose() folds the To
        // field.
        QVERIFY2(to.contains("you@example.test") && to.contains("=?"), to.constData());
    }

    // Each row names the field that receives the injected text in
    // composeDropsLineBreaksFromHeaders.
    void composeDropsLineBreaksFromHeaders_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("subject") << QStringLiteral("subject");
        QTest::newRow("display name") << QStringLiteral("name");
        QTest::newRow("recipient address") << QStringLiteral("recipient");
        QTest::newRow("From address") << QStringLiteral("from");
        QTest::newRow("file name") << QStringLiteral("file");
    }

    void composeDropsLineBreaksFromHeaders()
    {
        QFETCH(QString, field);
        // The injected text holds every kind of line break (CR LF, bare LF, bare CR) and a NUL.
        // Any one of them left in a header could begin a forged field line.
        const QString injected = QStringLiteral("\r\nBcc: victim@example.org\nX-Injected: yes\r") +
                                 QChar(0) + QStringLiteral("z");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TOutgoingMail mail;
        mail.fromAddress = QStringLiteral("me@example.test");
        mail.recipientAddress = QStringLiteral("you@example.test");
        mail.subject = QStringLiteral("Subject");
        mail.noteText = QStringLiteral("text");
        if (field == QLatin1String("subject"))
            mail.subject += injected;
        else if (field == QLatin1String("name"))
            mail.recipientDisplayName = QStringLiteral("You") + injected;
        else if (field == QLatin1String("recipient"))
            mail.recipientAddress += injected;
        else if (field == QLatin1String("from"))
            mail.fromAddress += injected;
        // A file name cannot hold NUL.
        QString fileName = QStringLiteral("a.txt");
        // The file-name row puts the line breaks into the attachment's name on disk. The name
        // itself then becomes a header parameter.
        if (field == QLatin1String("file"))
            fileName = QStringLiteral("a") + QString(injected).remove(QChar(0));
        const QString file = dir.filePath(fileName);
        QVERIFY(writeFile(file, "x"));
        mail.attachmentPaths = {file};

        const QByteArray message = MailMessageFormat::compose(mail);
        // A NUL must not reach the message from any field.
        QVERIFY(!message.contains('\0'));
        // Splitting on LF and testing each line's start catches a forged field whichever of CR LF,
        // LF or CR survived, because a CR-split piece still starts the next line here.
        for (const QByteArray& part : message.split('\n')) {
            QVERIFY2(!part.startsWith("Bcc:"), message.constData());
            QVERIFY2(!part.startsWith("X-Injected"), message.constData());
        }
    }

    // In each row, compose() lacks something it needs. A recipient that holds only whitespace and
    // a line break must count as no recipient, and a folder (/tmp) must be refused as an
    // attachment just like a path that does not exist.
    void composeRefuses_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("attachment");
        QTest::newRow("no recipient")
            << QStringLiteral("me@example.test") << QStringLiteral(" \r\n") << QString();
        QTest::newRow("no From address")
            << QString() << QStringLiteral("you@example.test") << QString();
        QTest::newRow("missing file")
            << QStringLiteral("me@example.test") << QStringLiteral("you@example.test")
            << QStringLiteral("/nonexistent/file.jpg");
        QTest::newRow("folder") << QStringLiteral("me@example.test")
                                << QStringLiteral("you@example.test") << QStringLiteral("/tmp");
    }

    void composeRefuses()
    {
        QFETCH(QString, from);
        QFETCH(QString, recipient);
        QFETCH(QString, attachment);
        TOutgoingMail mail{from, recipient, recipient, QStringLiteral("s"), QStringLiteral("t"),
                           {}};
        // The attachment is set only for rows that have one, so the first two rows fail on the
        // addresses alone.
        if (!attachment.isEmpty())
            mail.attachmentPaths = {attachment};
        // Refusal is signalled by a TMailError, never by a message with missing parts.
        QVERIFY_THROWS_EXCEPTION(TMailError, MailMessageFormat::compose(mail));
    }

    void headerOfReceivedMessages_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QDateTime>("received");

        // dated is 10:00 UTC, the Date field of most rows. arrived is 12:30:15 at +02:00, the time
        // in the first Received field.
        const QDateTime dated(QDate(2025, 6, 2), QTime(10, 0), QTimeZone(0));
        const QDateTime arrived(QDate(2025, 6, 2), QTime(12, 30, 15), QTimeZone(2 * 3600));
        // The display name and address are split apart. Of the two recipients in To, only the
        // first address is kept, without its display name.
        QTest::newRow("plain")
            << QByteArray("From: Bob <bob@example.test>\r\nTo: Alice <alice@example.test>, "
                          "carol@example.test\r\nSubject: Hello\r\n"
                          "Date: Mon, 2 Jun 2025 10:00:00 +0000\r\n\r\nbody\r\n")
            << QStringLiteral("Bob") << QStringLiteral("bob@example.test")
            << QStringLiteral("alice@example.test") << QStringLiteral("Hello") << dated;
        // The topmost Received field gives dateReceived (12:30:15 +0200). Both the lower Received
        // field (11:00) and the Date field (10:00 UTC) are ignored.
        QTest::newRow("received field wins over Date")
            << QByteArray("Received: from mx by mail.example.test with LMTP; Mon, 2 Jun 2025 "
                          "12:30:15 +0200\r\n"
                          "Received: from elsewhere; Mon, 2 Jun 2025 11:00:00 +0200\r\n"
                          "From: bob@example.test\r\nTo: alice@example.test\r\nSubject: s\r\n"
                          "Date: Mon, 2 Jun 2025 10:00:00 +0000\r\n\r\nbody\r\n")
            << QString() << QStringLiteral("bob@example.test")
            << QStringLiteral("alice@example.test") << QStringLiteral("s") << arrived;
        // Encoded words that decode to line breaks and NUL characters.
        QTest::newRow("encoded CR LF NUL")
            << QByteArray("From: =?UTF-8?B?") + QByteArray("Bob\r\nX-A: 1").toBase64() +
                   "?= <bob@example.test>\r\nTo: alice@example.test\r\nSubject: =?UTF-8?B?" +
                   QByteArray("Hi\r\nBcc: x\0y", 13).toBase64() +
                   "?=\r\nDate: Mon, 2 Jun 2025 10:00:00 +0000\r\n\r\nbody\r\n"
            << QStringLiteral("BobX-A: 1") << QStringLiteral("bob@example.test")
            << QStringLiteral("alice@example.test") << QStringLiteral("HiBcc: xy") << dated;
        // The Q-encoded bytes are decoded through the named ISO-8859-1 charset, which must give
        // "Grüße" rather than UTF-8 mojibake.
        QTest::newRow("Latin-1 subject")
            << QByteArray("From: bob@example.test\r\nTo: alice@example.test\r\nSubject: "
                          "=?ISO-8859-1?Q?Gr=FC=DFe?=\r\n"
                          "Date: Mon, 2 Jun 2025 10:00:00 +0000\r\n\r\nbody\r\n")
            << QString() << QStringLiteral("bob@example.test")
            << QStringLiteral("alice@example.test") << QStringLiteral("Grüße") << dated;
    }

    // In the "encoded CR LF NUL" row, the decoded CR, LF and NUL are removed without a replacement
    // character. So "Bob\r\nX-A: 1" becomes "BobX-A: 1" and stays inside the display name instead
    // of becoming a field.
    void headerOfReceivedMessages()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, recipient);
        QFETCH(QString, subject);
        QFETCH(QDateTime, received);
        const TMailHeader header = MailMessageFormat::header(message);
        QCOMPARE(header.origDisplayName, name);
        QCOMPARE(header.origAddress, address);
        QCOMPARE(header.recipientAddress, recipient);
        QCOMPARE(header.subject, subject);
        QCOMPARE(header.dateReceived, received);
    }

    void textOfReceivedMessages_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("text");
        const QByteArray head = "From: bob@example.test\r\nTo: alice@example.test\r\nSubject: "
                                "s\r\nMIME-Version: 1.0\r\n";
        // Quoted-printable Latin-1 is decoded to Unicode, and the body's closing CR LF comes back
        // as a single LF.
        QTest::newRow("Latin-1, quoted-printable")
            << head + "Content-Type: text/plain; charset=ISO-8859-1\r\nContent-Transfer-Encoding: "
                      "quoted-printable\r\n"
                      "\r\nGr=FC=DFe aus Z=FCrich\r\n"
            << QStringLiteral("Grüße aus Zürich\n");
        // Of the two alternatives, the plain part is taken. It has no trailing newline because in
        // MIME the CR LF before a boundary belongs to the delimiter, not the part.
        QTest::newRow("plain and HTML: the plain text")
            << head + "Content-Type: multipart/alternative; boundary=\"B\"\r\n\r\n"
                      "--B\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\nPlain text\r\n"
                      "--B\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n<p>HTML "
                      "text</p>\r\n--B--\r\n"
            << QStringLiteral("Plain text");
        // With no plain part, the HTML is reduced to text: tags are dropped, paragraphs are
        // separated by a blank line, and &amp; becomes &.
        QTest::newRow("HTML only: its text")
            << head + "Content-Type: text/html; charset=UTF-8\r\n\r\n"
                      "<html><body><p>Hello <b>you</b></p><p>&amp; bye</p></body></html>\r\n"
            << QStringLiteral("Hello you\n\n& bye");
        // An unknown charset still yields the body instead of failing. Here the bytes are ASCII,
        // so the fallback decoding cannot be told apart.
        QTest::newRow("unknown charset")
            << head + "Content-Type: text/plain; charset=x-unknown\r\n\r\nplain\r\n"
            << QStringLiteral("plain\n");
    }

    void textOfReceivedMessages()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, text);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // root exists but is empty, and content() receives the same root that is checked
        // afterwards.
        const TMailContent content = MailMessageFormat::content(message, root.path());
        QCOMPARE(content.noteText, text);
        QVERIFY(content.attachmentPaths.isEmpty());
        // No attachments, no folder.
        QVERIFY(QDir(root.path()).isEmpty());
    }

    // Each row gives Content-Disposition values joined by "|" (one part each), followed by the
    // file names expected on disk in the same order.
    void attachmentsOfReceivedMessages_data()
    {
        QTest::addColumn<QByteArray>("dispositions");
        QTest::addColumn<QStringList>("names");
        // Folder parts are stripped, and so is the leading dot, so the file lands inside the
        // attachment folder and is not hidden.
        QTest::newRow("folders in the name")
            << QByteArray("attachment; filename=\"../../.profile\"")
            << QStringList{QStringLiteral("profile")};
        // The C++ escapes leave "C:\\temp\\x.bat" in the header. Unquoting that gives single
        // backslashes, which must also count as folder separators.
        QTest::newRow("Windows folders")
            << QByteArray("attachment; filename=\"C:\\\\temp\\\\x.bat\"")
            << QStringList{QStringLiteral("x.bat")};
        // A part with no file name is saved under the name "attachment".
        QTest::newRow("no name") << QByteArray("attachment")
                                 << QStringList{QStringLiteral("attachment")};
        // An RFC 2231 extended parameter is percent-decoded, after which CR, LF and NUL are
        // dropped, so "a%0D%0Ab%00c.txt" becomes "abc.txt".
        QTest::newRow("encoded line break")
            << QByteArray("attachment; filename*=UTF-8''a%0D%0Ab%00c.txt")
            << QStringList{QStringLiteral("abc.txt")};
        // The second part with the same name gets " (2)" before the extension, so neither file
        // overwrites the other.
        QTest::newRow("same name twice")
            << QByteArray("attachment; filename=\"same.txt\"|attachment; filename=\"same.txt\"")
            << QStringList{QStringLiteral("same.txt"), QStringLiteral("same (2).txt")};
        // The RFC 2231 UTF-8 name decodes to a non-ASCII file name.
        QTest::newRow("UTF-8 name") << QByteArray("attachment; filename*=UTF-8''Z%C3%BCrich.jpg")
                                    << QStringList{QStringLiteral("Zürich.jpg")};
    }

    void attachmentsOfReceivedMessages()
    {
        QFETCH(QByteArray, dispositions);
        QFETCH(QStringList, names);
        // A plain text part comes first, then one part per disposition. The contents "content 1",
        // "content 2" and so on show which file came from which part.
        QByteArray message =
            kMultipartHead + "--XX\r\nContent-Type: text/plain\r\n\r\nSee files.\r\n";
        int number = 0;
        for (const QByteArray& disposition : dispositions.split('|'))
            message += attachmentPart(disposition, "content " + QByteArray::number(++number));
        message += "--XX--\r\n";

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The root does not exist yet, so content() has to create the whole path before saving.
        const QString root = dir.filePath(QStringLiteral("not/yet/there"));
        const TMailContent first = MailMessageFormat::content(message, root);
        QCOMPARE(first.noteText, QStringLiteral("See files."));
        QCOMPARE(first.attachmentPaths.size(), names.size());
        // All attachments of one message share a single folder, and that folder is a direct child
        // of root.
        const QString folder = QFileInfo(first.attachmentPaths.at(0)).absolutePath();
        QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(root).absoluteFilePath());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(QFileInfo(first.attachmentPaths.at(i)).fileName(), names.at(i));
            QCOMPARE(QFileInfo(first.attachmentPaths.at(i)).absolutePath(), folder);
            // The numbering starts at 1, matching the ++number used when the parts were built.
            QCOMPARE(readFile(first.attachmentPaths.at(i)), "content " + QByteArray::number(i + 1));
        }
        // A second reading: a fresh folder beside the first, which is left as it was.
        const TMailContent second = MailMessageFormat::content(message, root);
        QVERIFY(QFileInfo(second.attachmentPaths.at(0)).absolutePath() != folder);
        // The first folder still holds exactly the expected files. Hidden is included so that a
        // dot-file created by accident would be counted too.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    }

    // A regular file stands where a folder of the root path would have to be created, so saving
    // the attachment must fail with a TMailError instead of dropping the attachment silently.
    void unwritableAttachmentRoot()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString blocker = dir.filePath(QStringLiteral("file"));
        QVERIFY(writeFile(blocker, "x"));
        const QByteArray message =
            kMultipartHead + attachmentPart("attachment; filename=\"a.txt\"", "a") + "--XX--\r\n";
        QVERIFY_THROWS_EXCEPTION(
            TMailError, MailMessageFormat::content(message, blocker + QStringLiteral("/sub")));
    }
};

// The tests show no windows, so a GUI-less test main suffices.
QTEST_GUILESS_MAIN(TestMailMessageFormat)
#include "tst_mailmessageformat.moc"
