// The e-mail window's rules that need no widget: recipients, what a send sends, the log lines,
// the address book's entries and file, the mail tree's positions, the unpack folder of a zip.
#include "base/DataFileReader.h"
#include "mail/AddressBook.h"
#include "mail/EMailLog.h"
#include "mail/EMailRules.h"
#include "mail/Recipients.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Tests the rules as plain functions, with no window and no server, so every case is checked with
// exact values.
class TstEMailRules : public QObject
{
    Q_OBJECT

private slots:
    // With the address "9999", which matches no piece, FindRecipient returns the number of pieces.
    // An address that is found gives its position counting from 1, and an address that is not
    // found gives -1.
    void findRecipient_data()
    {
        QTest::addColumn<QString>("toText");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("expected");
        // Two pieces, so the count is 2.
        QTest::newRow("count") << "a@x;b@x"
                               << "9999" << 2;
        QTest::newRow("count drops an empty last piece") << "a@x;b@x;"
                                                         << "9999" << 2;
        // The empty piece between the two ";" counts as a piece, giving 3.
        QTest::newRow("count keeps inner empty pieces") << "a@x;;b@x"
                                                        << "9999" << 3;
        QTest::newRow("count of nothing") << ""
                                          << "9999" << 0;
        // The match ignores case: B@X is found as b@x, at position 2.
        QTest::newRow("found ignoring case") << "a@x;B@X"
                                             << "b@x" << 2;
        // " b@x" keeps its blank, so it does not equal "b@x".
        QTest::newRow("pieces are not trimmed") << "a@x; b@x"
                                                << "b@x" << -1;
        // An empty address gives 0, unlike an address that is not found.
        QTest::newRow("empty address") << "a@x"
                                       << "" << 0;
        QTest::newRow("not there") << "a@x"
                                   << "c@x" << -1;
        // Builds 101 pieces, p1@x to p101@x, each followed by ';'.
        QString many;
        for (int i = 1; i <= 101; ++i)
            many += QStringLiteral("p%1@x;").arg(i);
        // Only the first hundred pieces are looked at, so p101 is not found and the count stops at
        // 100.
        QTest::newRow("only the first hundred are known") << many << "p101@x" << -1;
        QTest::newRow("the hundredth is known") << many << "p100@x" << 100;
        QTest::newRow("a hundred counted at most") << many << "9999" << 100;
    }
    void findRecipient()
    {
        QFETCH(QString, toText);
        QFETCH(QString, address);
        QFETCH(int, expected);
        QCOMPARE(Recipients::FindRecipient(toText, address), expected);
    }

    // One message goes to each piece of To, in order, up to the first empty or blank piece. A
    // trailing ';' adds nothing, and the pieces keep their blanks as typed.
    void sendsOneMessagePerRecipient_data()
    {
        QTest::addColumn<QString>("toText");
        QTest::addColumn<QStringList>("recipients");
        QTest::newRow("two") << "a@x;b@x" << QStringList{"a@x", "b@x"};
        QTest::newRow("ending in ;") << "a@x;b@x;" << QStringList{"a@x", "b@x"};
        QTest::newRow(";; ends the list") << "a@x;;b@x" << QStringList{"a@x"};
        QTest::newRow("a blank piece ends it too") << "a@x; ;b@x" << QStringList{"a@x"};
        QTest::newRow("as typed") << " a@x;b@x " << QStringList{" a@x", "b@x "};
        QTest::newRow("nothing") << "" << QStringList{};
    }
    // Each message carries the same sender, subject, note and attachment list. Only the recipient
    // differs, and it also serves as the display name.
    void sendsOneMessagePerRecipient()
    {
        QFETCH(QString, toText);
        QFETCH(QStringList, recipients);
        const QStringList attachments{"/p/beach.Zip"};
        const QList<TOutgoingMail> messages = EMailRules::outgoingMessages(
            "me@x", toText, "Holiday", {"first line", "second"}, attachments);
        QCOMPARE(messages.size(), recipients.size());
        for (int i = 0; i < messages.size(); ++i) {
            QCOMPARE(messages[i].recipientAddress, recipients[i]);
            QCOMPARE(messages[i].recipientDisplayName, recipients[i]);
            QCOMPARE(messages[i].fromAddress, QStringLiteral("me@x"));
            QCOMPARE(messages[i].subject, QStringLiteral("Holiday"));
            // Each note line is followed by CRLF, the last one included.
            QCOMPARE(messages[i].noteText, QStringLiteral("first line\r\nsecond\r\n"));
            QCOMPARE(messages[i].attachmentPaths, attachments);
        }
    }

    // A path that ends in .zip, in any case, is kept as it is. Any other path gets ".Zip" appended
    // to the whole name, so "old.jpg" becomes "old.jpg.Zip".
    void pickedZipPath_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zip kept") << "/a/old.zip"
                                  << "/a/old.zip";
        QTest::newRow("any case") << "/a/old.ZiP"
                                  << "/a/old.ZiP";
        QTest::newRow("other extension") << "/a/old.jpg"
                                         << "/a/old.jpg.Zip";
        QTest::newRow("none") << "/a/old"
                              << "/a/old.Zip";
    }
    void pickedZipPath()
    {
        QFETCH(QString, picked);
        QFETCH(QString, shown);
        QCOMPARE(EMailRules::pickedZipPath(picked), shown);
    }

    // The clock moves on one second at each call, so each line has its own time: the first call
    // gives 09:07:04. The UK English locale writes the date as 05/03/2025.
    void logLinesForEachFileAndRecipient()
    {
        const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
        QDateTime clock(QDate(2025, 3, 5), QTime(9, 7, 3));
        const auto now = [&clock] {
            clock = clock.addSecs(1);
            return clock;
        };
        // Two files × two recipients gives 4 lines; the trailing ';' adds no recipient.
        const QStringList lines =
            EMailLog::sendLines({"/p/a.jpg", "/p/b.jpg"}, "x@y;z@y;", now, locale);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith("/p/a.jpg - x@y - 05/03/2025 09:07:04"), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith("/p/a.jpg - z@y - 05/03/2025 09:07:05"), qPrintable(lines[1]));
        // The lines run file by file, each file once for every recipient, so the fourth line is
        // b.jpg for z@y.
        QVERIFY(lines[3].startsWith("/p/b.jpg - z@y - "));
    }

    // A missing log file reads as an empty list, not as a failure.
    void logFileRoundTripAndMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(EMailLog::kFileName);
        std::optional<QStringList> lines = EMailLog::read(path, nullptr);
        QVERIFY(lines && lines->isEmpty());
        QVERIFY(EMailLog::write(path, {"one", "two"}, nullptr));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every line is written with CRLF after it, the last one included.
        QCOMPARE(file.readAll(), QByteArray("one\r\ntwo\r\n"));
        QCOMPARE(EMailLog::read(path, nullptr), std::optional<QStringList>({"one", "two"}));
        // Something there that is no file cannot be read, and says so.
        QVERIFY(QFile::remove(path));
        // A folder at the log's path makes the read fail and report Unreadable through the error
        // it is given.
        QVERIFY(QDir().mkdir(path));
        DataFileError error;
        QVERIFY(!EMailLog::read(path, &error));
        QCOMPARE(error.problem, DataFileProblem::Unreadable);
    }

    // The name and the address are split at the first '|'. A row such as "A|B | b@x" splits in the
    // middle of the name, and blanks other than those around the bar are kept.
    void addressBookSplit_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "Ann Lee | ann@x"
                               << "Ann Lee"
                               << "ann@x";
        QTest::newRow("empty fields") << " | "
                                      << ""
                                      << "";
        QTest::newRow("no bar") << "ann@x"
                                << ""
                                << "nn@x";
        QTest::newRow("bar in the name splits there") << "A|B | b@x"
                                                      << ""
                                                      << " | b@x";
        QTest::newRow("not trimmed") << "Ann  |  ann@x "
                                     << "Ann "
                                     << " ann@x ";
    }
    void addressBookSplit()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, address);
        const AddressBook::Parts parts = AddressBook::split(entry);
        QCOMPARE(parts.name, name);
        QCOMPARE(parts.address, address);
    }

    // An empty name and address still make an entry, " | ". addUnlessPresent returns false, and
    // changes nothing, when an entry equal to the new one ignoring case is already there.
    void addressBookKeepsOneEntryWhateverTheCase()
    {
        QStringList entries;
        QVERIFY(AddressBook::addUnlessPresent(entries, AddressBook::entry("", "")));
        QCOMPARE(entries, QStringList{" | "});
        QVERIFY(AddressBook::addUnlessPresent(entries, AddressBook::entry("Ann", "ann@x")));
        QVERIFY(!AddressBook::addUnlessPresent(entries, AddressBook::entry("ANN", "Ann@X")));
        QCOMPARE(entries, (QStringList{" | ", "Ann | ann@x"}));

        QTemporaryDir dir;
        const QString path = dir.filePath(AddressBook::kFileName);
        // A missing address book file loads as empty, and a save followed by a load gives back the
        // same entries in the same order.
        QVERIFY(AddressBook::load(path).isEmpty());
        QVERIFY(AddressBook::save(path, entries));
        QCOMPARE(AddressBook::load(path), entries);
    }

    void treePositions_data()
    {
        // Three messages, one unread: InBox 0, its messages 1 to 3, UnRead 4, its message 5,
        // Sent Messages 6.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("message");
        QTest::newRow("InBox") << 0 << -1;
        QTest::newRow("first") << 1 << 0;
        QTest::newRow("second") << 2 << 1;
        QTest::newRow("third") << 3 << 2;
        QTest::newRow("UnRead") << 4 << -1;
        QTest::newRow("unread entry") << 5 << -1;
        QTest::newRow("Sent Messages") << 6 << -1;
    }
    // With 3 messages, positions 1 to 3 give message indexes 0 to 2. The headings and the unread
    // entry give -1.
    void treePositions()
    {
        QFETCH(int, position);
        QFETCH(int, message);
        QCOMPARE(EMailRules::messageAtTreePosition(position, 3), message);
    }

    // The folder keeps the zip's path and is named after its file name up to the file name's first
    // dot; dots in the folders above do not count. A name that is only ".zip" gives the containing
    // folder itself, and blanks around the path are trimmed.
    void unpackFolder_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("folder");
        QTest::newRow("beside it") << "/tmp/m1/beach.zip"
                                   << "/tmp/m1/beach";
        QTest::newRow("first dot") << "/tmp/m1/beach.2025.zip"
                                   << "/tmp/m1/beach";
        QTest::newRow("dotted folder") << "/tmp/m.1/beach.zip"
                                       << "/tmp/m.1/beach";
        QTest::newRow("leading dot") << "/tmp/m1/.zip"
                                     << "/tmp/m1";
        QTest::newRow("blanks trimmed") << " /tmp/m1/a.zip "
                                        << "/tmp/m1/a";
    }
    void unpackFolder()
    {
        QFETCH(QString, zip);
        QFETCH(QString, folder);
        QCOMPARE(EMailRules::unpackFolderFor(zip), folder);
        // Every row's path also counts as a zip file.
        QVERIFY(EMailRules::isZipFile(zip));
    }
};

// No QApplication is made, since these rules need no widgets.
QTEST_GUILESS_MAIN(TstEMailRules)
#include "tst_emailrules.moc"
