// Texts made safe for mail messages and files: header values, attachment file names, free file
// paths, and the text of HTML messages.

#include "mail/MailText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each _data slot lists inputs with the expected output, and its test slot feeds every row to one
// MailText function and compares the result.
class TestMailText : public QObject
{
    Q_OBJECT

private slots:
    void headerValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("Holiday pictures")
                               << QStringLiteral("Holiday pictures");
        // Dropping CR and LF joins the would-be field onto the value, so it can't start a header
        // line of its own.
        QTest::newRow("CR LF and a field")
            << QStringLiteral("Hi\r\nBcc: x@example.org") << QStringLiteral("HiBcc: x@example.org");
        QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringLiteral("ab");
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("ab");
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                             << QStringLiteral("ab");
        // Tabs and non-ASCII letters pass unchanged; in these rows only CR, LF and NUL are
        // removed.
        QTest::newRow("tab and letters kept")
            << QStringLiteral("Grüße\tà tous") << QStringLiteral("Grüße\tà tous");
    }

    void headerValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(MailText::headerValue(value), expected);
    }

    void attachmentFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("beach.jpg") << QStringLiteral("beach.jpg");
        // Only the last path component survives, whether the parts are separated by slashes or by
        // backslashes.
        QTest::newRow("Unix folders")
            << QStringLiteral("../../etc/passwd") << QStringLiteral("passwd");
        QTest::newRow("Windows folders")
            << QStringLiteral("C:\\Users\\me\\report.doc") << QStringLiteral("report.doc");
        // Leading dots and blanks are stripped, as are trailing blanks, so a saved attachment does
        // not start with a dot.
        QTest::newRow("leading dot") << QStringLiteral(".bashrc") << QStringLiteral("bashrc");
        QTest::newRow("leading dots and blanks")
            << QStringLiteral(" ... hidden.txt ") << QStringLiteral("hidden.txt");
        QTest::newRow("control characters") << QStringLiteral("a\x01\x1f"
                                                              "b\x7f\r\n.txt")
                                            << QStringLiteral("ab.txt");
        QTest::newRow("C1 control")
            << QStringLiteral("a") + QChar(0x85) + QStringLiteral("b") << QStringLiteral("ab");
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b.png")
                             << QStringLiteral("ab.png");
        // When nothing usable is left, the name "attachment" is used instead.
        QTest::newRow("empty") << QString() << QStringLiteral("attachment");
        QTest::newRow("only a folder")
            << QStringLiteral("pictures/") << QStringLiteral("attachment");
        QTest::newRow("only dots") << QStringLiteral("..") << QStringLiteral("attachment");
        QTest::newRow("letters beyond ASCII")
            << QStringLiteral("Zürich – été.txt") << QStringLiteral("Zürich – été.txt");
        const QString longName = QString(300, QLatin1Char('x'));
        // The name is cut but keeps its extension: 236 x's plus ".jpg" make 240 characters.
        QTest::newRow("too long") << longName + QStringLiteral(".jpg")
                                  << QString(236, QLatin1Char('x')) + QStringLiteral(".jpg");
        // The limit counts UTF-8 bytes. Each ü takes two bytes, so 118 of them make 236 bytes, and
        // ".txt" adds 4 for 240, the same total as the row above.
        QTest::newRow("too long, two-byte letters")
            << QString(200, QChar(0xFC)) + QStringLiteral(".txt")
            << QString(118, QChar(0xFC)) + QStringLiteral(".txt");
    }

    void attachmentFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(MailText::attachmentFileName(name), expected);
    }

    void freeFilePath_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList() << QStringLiteral("a.txt")
                              << QStringLiteral("a.txt");
        // A taken name gets " (n)" before the extension, counting up from 2 to the first free
        // number. For example, with a.txt and a (2).txt present, the result is a (3).txt.
        QTest::newRow("taken") << QStringList{QStringLiteral("a.txt")} << QStringLiteral("a.txt")
                               << QStringLiteral("a (2).txt");
        QTest::newRow("taken twice")
            << QStringList{QStringLiteral("a.txt"), QStringLiteral("a (2).txt")}
            << QStringLiteral("a.txt") << QStringLiteral("a (3).txt");
        QTest::newRow("no extension") << QStringList{QStringLiteral("README")}
                                      << QStringLiteral("README") << QStringLiteral("README (2)");
        // Only the last extension counts, so the number goes in before ".gz".
        QTest::newRow("two extensions")
            << QStringList{QStringLiteral("photos.tar.gz")} << QStringLiteral("photos.tar.gz")
            << QStringLiteral("photos.tar (2).gz");
    }

    void freeFilePath()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Each existing file is created empty, since these rows only need the name to be taken.
        for (const QString& file : existing) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The result is a full path inside dir, not just a file name.
        QCOMPARE(MailText::freeFilePath(dir.path(), name), dir.filePath(expected));
    }

    void textFromHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // Paragraphs are separated by a blank line, and line breaks at the very start and end are
        // dropped.
        QTest::newRow("paragraphs")
            << QStringLiteral("<html><body><p>Hello</p><p>World</p></body></html>")
            << QStringLiteral("Hello\n\nWorld");
        QTest::newRow("line break")
            << QStringLiteral("one<br>two<BR/>three") << QStringLiteral("one\ntwo\nthree");
        // The contents of script and style are dropped, even a tag that appears inside a script
        // string.
        QTest::newRow("script and style dropped")
            << QStringLiteral("<style>p { color: red }</style><script>alert('x<p>')</script>Hi")
            << QStringLiteral("Hi");
        QTest::newRow("comment") << QStringLiteral("<!-- <p>not shown</p> -->Text")
                                 << QStringLiteral("Text");
        // Named, decimal and hex character references are decoded; for example, 233 gives é and
        // 0x263A gives ☺.
        QTest::newRow("references")
            << QStringLiteral("&lt;b&gt; &amp; &#233; &#x263A; &quot;q&quot;")
            << QStringLiteral("<b> & é ☺ \"q\"");
        QTest::newRow("no-break space")
            << QStringLiteral("A&nbsp;&nbsp;B") << QStringLiteral("A  B");
        // A reference with an unknown name stays exactly as written.
        QTest::newRow("unknown reference kept")
            << QStringLiteral("a &bogus; b") << QStringLiteral("a &bogus; b");
        // A > inside a quoted attribute value does not end the tag.
        QTest::newRow("quoted >") << QStringLiteral("<a href=\"x>y\">link</a>")
                                  << QStringLiteral("link");
        QTest::newRow("blanks collapse")
            << QStringLiteral("  lots   of\n   spaces  ") << QStringLiteral("lots of spaces");
        QTest::newRow("preformatted")
            << QStringLiteral("<pre>a\n  b</pre>") << QStringLiteral("a\n  b");
        QTest::newRow("table cells")
            << QStringLiteral("<table><tr><td>1</td><td>2</td></tr></table>")
            << QStringLiteral("1 2");
        // A < or > that doesn't form a tag stays in the text.
        QTest::newRow("lone less-than")
            << QStringLiteral("5 < 6 and 7 > 3") << QStringLiteral("5 < 6 and 7 > 3");
        // Runs of empty blocks collapse into a single blank line.
        QTest::newRow("many blank lines")
            << QStringLiteral("<p>a</p><p></p><p></p><div>b</div>") << QStringLiteral("a\n\nb");
    }

    void textFromHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(MailText::textFromHtml(html), expected);
    }
};

QTEST_GUILESS_MAIN(TestMailText)
#include "tst_mailtext.moc"
