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
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// The chunk sizes each reading test reads with: single bytes, a few, and all at once.
constexpr qint64 kChunkSizes[] = {1, 3, 1024 * 1024};

} // namespace

// Writes files into a temporary folder and reads them with readDocumentFile at each chunk size. It
// also checks the plain functions for readable text, its page, binary file kinds and searching.
class TestDocumentText : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so every file written lands in the one folder it removes
    // at the end.
    QTemporaryDir mDir;

    // Returns the path of the written file, which the tests hand to readDocumentFile.
    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeTestFile(mDir, name, bytes);
    }

private slots:
    // Each row gives the file bytes, the plain text expected, and whether the first character is
    // bold, which only the rich text rows give.
    void loadsFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("firstWordBold");
        // CR LF becomes a single line end.
        QTest::newRow("plain UTF-8")
            << QByteArray("caf\xc3\xa9\r\nline two") << u"café\nline two"_qs << false;
        // These bytes are not valid UTF-8, so they are read as Windows-1252: 0xE9 is é and 0x80 is
        // €.
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80 5") << u"café € 5"_qs << false;
        // The \b group makes "bold" bold, and \par becomes a line end.
        QTest::newRow("rich text") << QByteArray(R"({\rtf1\ansi{\b bold} plain\par next})")
                                   << u"bold plain\nnext"_qs << true;
        // Groups left open still give rich text with its bold word.
        QTest::newRow("rich text heading but broken")
            << QByteArray(R"({\rtf1 {\b half)") << u"half"_qs << true;
        // An empty file still gives a document, with empty text.
        QTest::newRow("empty") << QByteArray() << QString() << false;
    }
    void loadsFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, firstWordBold);
        const QString file = write(QStringLiteral("doc.txt"), bytes);
        // One-byte chunks split every multi-byte sequence, 3-byte chunks split some, and 1 MB
        // reads the file in one go. All must give the same result.
        for (const qint64 chunk : kChunkSizes) {
            const std::optional<TDocumentFile> read =
                readDocumentFile(file, TDocumentReading{.chunk = chunk});
            // Both the result and its document must be present before they are used.
            QVERIFY(read && read->document);
            QCOMPARE(read->rich, firstWordBold);
            QVERIFY(!read->partial);
            // With no limit reached, both sizes are the whole file.
            QCOMPARE(read->fileSize, bytes.size());
            QCOMPARE(read->readSize, bytes.size());
            QCOMPARE(read->document->toPlainText(), text);
            // Read for a view to lay out: nothing to undo, no layout made yet.
            QVERIFY(!read->document->isUndoRedoEnabled());
            // An empty document has no first fragment to inspect.
            if (!text.isEmpty()) {
                // The format of the first fragment of the first block, that is, of the first word.
                const QTextCharFormat first =
                    read->document->begin().begin().fragment().charFormat();
                QCOMPARE(first.fontWeight() >= QFont::Bold, firstWordBold);
            }
        }
    }

    // Each line is decoded on its own, so a line's encoding never spills over to its neighbours,
    // whatever the chunk size.
    void decodesLineByLineAcrossChunks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The byte order mark at the start is dropped; the last character is a four-byte UTF-8
        // sequence.
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xef\xbb\xbfna\xc3\xafve\nZ\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x98\x80\n")
            << u"naïve\nZürich € 😀\n"_qs;
        // Only the middle line is invalid as UTF-8, so only it is read as Windows-1252.
        QTest::newRow("a Windows-1252 line among UTF-8 lines")
            << QByteArray("caf\xc3\xa9\r\ncaf\xe9 \x80\nend \xe2\x82\xac")
            << u"café\ncafé €\nend €"_qs;
        // Only the mark that starts the file is dropped, however the file is read.
        QTest::newRow("a zero-width space starting a later line") << QByteArray("a\n\xef\xbb\xbf"
                                                                                "b\n")
                                                                  << u"a\n\ufeffb\n"_qs;
        // Even after a Windows-1252 line, the later U+FEFF is kept as a character.
        QTest::newRow("and in a file with a Windows-1252 line") << QByteArray("\xe9\n\xef\xbb\xbf"
                                                                              "b\n")
                                                                << u"é\n\ufeffb\n"_qs;
        // The rich text start appears only after "x", so the file stays plain text.
        QTest::newRow("text that looks like rich text only later")
            << QByteArray("x{\\rtf1 y}") << u"x{\\rtf1 y}"_qs;
    }
    void decodesLineByLineAcrossChunks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString file = write(QStringLiteral("lines.txt"), bytes);
        for (const qint64 chunk : kChunkSizes) {
            const std::optional<TDocumentFile> read =
                readDocumentFile(file, TDocumentReading{.chunk = chunk});
            QVERIFY(read);
            QCOMPARE(read->document->toPlainText(), text);
        }
    }

    // Each row gives the bytes, the limit in bytes, the text shown and whether the result is
    // marked partial.
    void showsTheFirstPartOfLongFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("partial");
        // Eight bytes with a limit of 8: the whole file, not partial.
        QTest::newRow("as long as the limit")
            << QByteArray("one\ntwo\n") << qint64(8) << u"one\ntwo\n"_qs << false;
        // The limit of 12 ends inside "three", so the text is cut back to just after "two\n", at
        // byte 8.
        QTest::newRow("cut after the last line end")
            << QByteArray("one\ntwo\nthree\n") << qint64(12) << u"one\ntwo\n"_qs << true;
        // The limit falls right after the second line end; more follows, so the result is partial.
        QTest::newRow("a line end just at the limit")
            << QByteArray("one\ntwo\nthree") << qint64(8) << u"one\ntwo\n"_qs << true;
        // "aé\n" takes 4 bytes and "b" byte 5; the "€" after it takes bytes 6 to 8, so a limit of
        // 7 cuts inside it and only the first line shows.
        QTest::newRow("the limit inside a UTF-8 sequence")
            << QByteArray("a\xc3\xa9\nb\xe2\x82\xac\xe2\x82\xac\n") << qint64(7) << u"aé\n"_qs
            << true;
        // CR alone also ends a line and reads as "\n"; "one\rtwo\r" is 8 bytes, within the limit
        // of 10.
        QTest::newRow("CR line ends")
            << QByteArray("one\rtwo\rthree") << qint64(10) << u"one\ntwo\n"_qs << true;
        // The first line (5 bytes) decodes as Windows-1252; the second ends at byte 11, past the
        // limit of 8.
        QTest::newRow("a Windows-1252 line before the cut")
            << QByteArray("caf\xe9\nna\xefve\n") << qint64(8) << u"café\n"_qs << true;
        // A single line is cut where the limit is, but never inside a character.
        QTest::newRow("no line end, the limit before a sequence")
            << QByteArray("ab\xe2\x82\xac\xe2\x82\xac") << qint64(5) << u"ab€"_qs << true;
        // "ab" is 2 bytes and each "€" 3. A limit of 7 cuts the second "€", so its partial bytes
        // are dropped and 5 bytes show.
        QTest::newRow("no line end, the limit inside a sequence")
            << QByteArray("ab\xe2\x82\xac\xe2\x82\xac") << qint64(7) << u"ab€"_qs << true;
        // "x" then two four-byte characters ending at bytes 5 and 9: a limit of 8 keeps only the
        // first.
        QTest::newRow("no line end, the limit inside a four-byte sequence")
            << QByteArray("x\xf0\x9f\x98\x80\xf0\x9f\x98\x80") << qint64(8) << u"x😀"_qs << true;
        // The first 37 bytes end after "two\par" and its line end; "three\par" would run to byte
        // 47. The group left open is still read as rich text.
        QTest::newRow("rich text: the formatted text of its first part")
            << QByteArray("{\\rtf1\\ansi{\\b bold} one\\par\ntwo\\par\nthree\\par\n}") << qint64(40)
            << u"bold one\ntwo\n"_qs << true;
    }
    void showsTheFirstPartOfLongFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, limit);
        QFETCH(QString, text);
        QFETCH(bool, partial);
        const QString file = write(QStringLiteral("long.txt"), bytes);
        for (const qint64 chunk : kChunkSizes) {
            const std::optional<TDocumentFile> read =
                readDocumentFile(file, TDocumentReading{.limit = limit, .chunk = chunk});
            QVERIFY(read);
            QCOMPARE(read->document->toPlainText(), text);
            QCOMPARE(read->partial, partial);
            // The file size is the whole file even when only part is read.
            QCOMPARE(read->fileSize, bytes.size());
            // The bytes read never pass the limit.
            QVERIFY(read->readSize <= limit);
        }
    }

    // The cancel callback is asked as the file is read. Once it says yes, the result is empty.
    void cancelledReadingGivesNothing()
    {
        const QString file = write(QStringLiteral("cancelled.txt"), QByteArray(4096, 'x'));
        // Counts how often the reading asks whether to stop.
        int asked = 0;
        // Given up after the first chunk: the rest is never read.
        const auto afterOneChunk = [&asked] {
            return ++asked > 1;
        };
        QVERIFY(
            !readDocumentFile(file, TDocumentReading{.chunk = 1024, .cancelled = afterOneChunk}));
        // Exactly two calls: once the callback says yes, it is not asked again.
        QCOMPARE(asked, 2);
        // A callback that never cancels, with the default chunk size: the read succeeds.
        QVERIFY(readDocumentFile(file, TDocumentReading{.cancelled = [] {
                                     return false;
                                 }}));
    }

    void refusesWhatCannotBeRead()
    {
        // A file that does not exist.
        QVERIFY(!readDocumentFile(mDir.filePath(QStringLiteral("missing.txt"))));
        // A folder rather than a file.
        QVERIFY(!readDocumentFile(mDir.path()));
        QVERIFY(!readDocumentFile(QStringLiteral("www.example.com")));
        // A named pipe with no writer, checked under finishesWithin with a five-second bound. The
        // check expects no document from it.
        const QString fifo = makeTestFifo(mDir, QStringLiteral("pipe.txt"));
        QVERIFY(!finishesWithin(std::chrono::seconds(5),
                                [fifo] { return readDocumentFile(fifo).has_value(); }));
    }

    // readableText takes raw bytes and gives the text runs found in them, one per line.
    void findsReadableText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // "Hello Word" as UTF-16 little-endian; the explicit length keeps the zero bytes.
        const QByteArray wide = QByteArray("H\0e\0l\0l\0o\0 \0W\0o\0r\0d\0", 20);
        // The length 25 keeps the embedded zero bytes. CR LF becomes "\n", and each run ends with
        // a line end.
        QTest::newRow("single bytes between binary")
            << QByteArray("\x01\x02\xff\x00"
                          "Dear Sir,\r\nthank you\x00\x03\x04",
                          25)
            << u"Dear Sir,\nthank you\n"_qs;
        // A UTF-16 run between binary bytes is found as well.
        QTest::newRow("UTF-16") << QByteArray("\x00\x01", 2) + wide + QByteArray("\x02\x00", 2)
                                << u"Hello Word\n"_qs;
        QTest::newRow("both, in file order")
            << QByteArray("first run\x00\x00", 11) + wide << u"first run\nHello Word\n"_qs;
        // Runs of two, three and one characters: all too short, so nothing is found.
        QTest::newRow("short runs left out") << QByteArray("ab\x00xyz\x00\x01k", 9) << QString();
        // 0xEF and 0xE9 read as ï and é, inside a run bounded by zero bytes.
        QTest::newRow("Windows-1252 letters")
            << QByteArray("\x00na\xefve caf\xe9\x00", 12) << u"naïve café\n"_qs;
        // No bytes give an empty string.
        QTest::newRow("nothing") << QByteArray() << QString();
    }
    void findsReadableText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(readableText(bytes), text);
    }

    // Both the title and the body are HTML-escaped, so markup in either shows as text.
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
        // Extensions are matched regardless of letter case.
        QTest::newRow("WPS") << u"/x/LETTER.WPS"_qs << true;
        QTest::newRow("wdb") << u"/x/a.wdb"_qs << true;
        QTest::newRow("htm") << u"/x/a.htm"_qs << false;
        QTest::newRow("pdf") << u"/x/a.pdf"_qs << false;
        // Only the listed binary kinds qualify; .docx does not.
        QTest::newRow("docx") << u"/x/a.docx"_qs << false;
    }
    void showsReadableTextOnlyForBinaryKinds()
    {
        QFETCH(QString, path);
        QFETCH(bool, readableOnly);
        QCOMPARE(showsReadableTextOnly(path), readableOnly);
    }

    // "alpha" in ALPHABET starts at 11, the length of "Alpha beta\n"; "HABET" starts at 14.
    void searches_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        // "Alpha beta\nALPHABET gamma"
        QTest::newRow("at the very start") << 0 << u"alpha"_qs << 0;
        // Starting at 1 skips the match at 0, so the next one, in capitals, is found at 11.
        QTest::newRow("letter case ignored, inside a word") << 1 << u"alpha"_qs << 11;
        // The text never matches across the line end.
        QTest::newRow("across no line end") << 0 << u"beta\nalpha"_qs << -1;
        // Start 12 is past the last match at 11.
        QTest::newRow("after the last") << 12 << u"alpha"_qs << -1;
        // A match inside a longer word is found: "habet" at 14.
        QTest::newRow("inside a word") << 0 << u"habet"_qs << 14;
        QTest::newRow("empty text") << 0 << QString() << -1;
        // A start past the end finds nothing, without error.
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
