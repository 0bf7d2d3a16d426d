// Reading files for the document windows, their readable text and the search in them.
#include "common/FinishesWithin.h"
#include "common/TestFiles.h"
#include "documents/DocumentSearch.h"
#include "documents/DocumentText.h"
#include "documents/RtfReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

class TestDocumentText : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeTestFile(mDir, name, bytes);
    }

private slots:
    void loadsFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("firstWordBold");
        QTest::newRow("plain UTF-8")
            << QByteArray("caf\xc3\xa9\r\nline two") << u"café\nline two"_qs << false;
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80 5") << u"café € 5"_qs << false;
        QTest::newRow("rich text") << QByteArray(R"({\rtf1\ansi{\b bold} plain\par next})")
                                   << u"bold plain\nnext"_qs << true;
        QTest::newRow("rich text heading but broken")
            << QByteArray(R"({\rtf1 {\b half)") << u"half"_qs << true;
        QTest::newRow("empty") << QByteArray() << QString() << false;
    }
    void loadsFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, firstWordBold);
        const std::optional<TDocumentFile> read =
            readDocumentFile(write(QStringLiteral("doc.txt"), bytes));
        QVERIFY(read);
        QCOMPARE(read->rich, firstWordBold);
        QTextDocument document;
        if (read->rich)
            QVERIFY(readRtf(read->richText, document));
        else
            document.setPlainText(read->plainText);
        QCOMPARE(document.toPlainText(), text);
        if (!text.isEmpty()) {
            const QTextCharFormat first = document.begin().begin().fragment().charFormat();
            QCOMPARE(first.fontWeight() >= QFont::Bold, firstWordBold);
        }
    }

    void refusesWhatCannotBeRead()
    {
        QVERIFY(!readDocumentFile(mDir.filePath(QStringLiteral("missing.txt"))));
        QVERIFY(!readDocumentFile(mDir.path()));
        QVERIFY(!readDocumentFile(QStringLiteral("www.example.com")));
        const QString fifo = makeTestFifo(mDir, QStringLiteral("pipe.txt"));
        QVERIFY(!finishesWithin(std::chrono::seconds(5),
                                [fifo] { return readDocumentFile(fifo).has_value(); }));
    }

    void findsReadableText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QByteArray wide = QByteArray("H\0e\0l\0l\0o\0 \0W\0o\0r\0d\0", 20);
        QTest::newRow("single bytes between binary")
            << QByteArray("\x01\x02\xff\x00"
                          "Dear Sir,\r\nthank you\x00\x03\x04",
                          25)
            << u"Dear Sir,\nthank you\n"_qs;
        QTest::newRow("UTF-16") << QByteArray("\x00\x01", 2) + wide + QByteArray("\x02\x00", 2)
                                << u"Hello Word\n"_qs;
        QTest::newRow("both, in file order")
            << QByteArray("first run\x00\x00", 11) + wide << u"first run\nHello Word\n"_qs;
        QTest::newRow("short runs left out") << QByteArray("ab\x00xyz\x00\x01k", 9) << QString();
        QTest::newRow("Windows-1252 letters")
            << QByteArray("\x00na\xefve caf\xe9\x00", 12) << u"naïve café\n"_qs;
        QTest::newRow("nothing") << QByteArray() << QString();
    }
    void findsReadableText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(readableText(bytes), text);
    }

    void readableTextPageEscapes()
    {
        const QString page = readableTextPage(QStringLiteral("a<b>.doc"),
                                              QStringLiteral("<script>x</script> & more"));
        QVERIFY(!page.contains(QLatin1String("<script>")));
        QVERIFY(page.contains(QLatin1String("&lt;script&gt;x&lt;/script&gt; &amp; more")));
        QVERIFY(page.contains(QLatin1String("<title>a&lt;b&gt;.doc</title>")));
    }

    void showsReadableTextOnlyForBinaryKinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("readableOnly");
        QTest::newRow("doc") << u"/x/letter.doc"_qs << true;
        QTest::newRow("WPS") << u"/x/LETTER.WPS"_qs << true;
        QTest::newRow("wdb") << u"/x/a.wdb"_qs << true;
        QTest::newRow("htm") << u"/x/a.htm"_qs << false;
        QTest::newRow("pdf") << u"/x/a.pdf"_qs << false;
        QTest::newRow("docx") << u"/x/a.docx"_qs << false;
    }
    void showsReadableTextOnlyForBinaryKinds()
    {
        QFETCH(QString, path);
        QFETCH(bool, readableOnly);
        QCOMPARE(showsReadableTextOnly(path), readableOnly);
    }

    void searches_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        // "Alpha beta\nALPHABET gamma"
        QTest::newRow("at the very start") << 0 << u"alpha"_qs << 0;
        QTest::newRow("letter case ignored, inside a word") << 1 << u"alpha"_qs << 11;
        QTest::newRow("across no line end") << 0 << u"beta\nalpha"_qs << -1;
        QTest::newRow("after the last") << 12 << u"alpha"_qs << -1;
        QTest::newRow("inside a word") << 0 << u"habet"_qs << 14;
        QTest::newRow("empty text") << 0 << QString() << -1;
        QTest::newRow("start past the end") << 500 << u"a"_qs << -1;
    }
    void searches()
    {
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(int, found);
        QTextDocument document;
        document.setPlainText(QStringLiteral("Alpha beta\nALPHABET gamma"));
        QCOMPARE(findInDocument(document, start, text), found);
    }
};

QTEST_GUILESS_MAIN(TestDocumentText)
#include "tst_documenttext.moc"
