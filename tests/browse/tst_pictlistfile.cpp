/*
 * Checks the picture-list helpers against real files in throwaway folders. pictListPath names the
 * file inside a folder, readPictList turns the file into its lines, and writePictList writes lines
 * back and reports failure through an error text. listContainsUrl looks an address up in a list.
 */
#include "browse/PictListFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPictListFile : public QObject
{
    Q_OBJECT

private slots:
    void missingFileIsEmptyList();
    void readsLinesInOrder();
    void writesCrLfLines();
    void failedWriteIsReported();
    void containsIgnoresCase_data();
    void containsIgnoresCase();
};

void TestPictListFile::missingFileIsEmptyList()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Nothing has been written into the new folder, so the file is absent, and reading it must
    // give an empty list rather than fail.
    QVERIFY(readPictList(pictListPath(dir.path())).isEmpty());
    QCOMPARE(pictListPath(dir.path()), dir.path() + QStringLiteral("/PictList.Ini"));
}

void TestPictListFile::readsLinesInOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = pictListPath(dir.path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The line ends are mixed (CRLF, then a bare LF) and the last line has none. Every kind ends a
    // line, the blank line between the two CRLFs survives as an empty entry, and the unterminated
    // "last" is still read.
    file.write("https://b.example/pic.jpg\r\n\r\nhttps://a.example/clip.mp4\nlast");
    file.close();

    const QStringList expected{QStringLiteral("https://b.example/pic.jpg"), QString(),
                               QStringLiteral("https://a.example/clip.mp4"),
                               QStringLiteral("last")};
    QCOMPARE(readPictList(path), expected);
}

void TestPictListFile::writesCrLfLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = pictListPath(dir.path());
    const QStringList urls{QStringLiteral("https://one.example/"),
                           QStringLiteral("https://two.example/a b.png")};
    QString error;
    QVERIFY2(writePictList(path, urls, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every address, the last one too, is followed by CRLF, and the blank inside the second
    // address is written as it stands.
    QCOMPARE(file.readAll(), QByteArray("https://one.example/\r\nhttps://two.example/a b.png\r\n"));
    // Reading the written file back gives the same list, so the final CRLF adds no empty entry at
    // the end.
    QCOMPARE(readPictList(path), urls);
}

void TestPictListFile::failedWriteIsReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    // The folder "missing" is never made, so the file cannot be opened; the call must return false
    // and fill the error text.
    QVERIFY(!writePictList(dir.filePath(QStringLiteral("missing/PictList.Ini")),
                           {QStringLiteral("https://x.example/")}, &error));
    QVERIFY(!error.isEmpty());
}

void TestPictListFile::containsIgnoresCase_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("contained");

    QTest::newRow("same") << "https://Pics.example/A.jpg" << true;
    QTest::newRow("other case") << "HTTPS://PICS.EXAMPLE/a.JPG" << true;
    // Only letter case is ignored and nothing is trimmed, so a trailing blank makes the address
    // differ.
    QTest::newRow("trailing blank differs") << "https://pics.example/a.jpg " << false;
    QTest::newRow("other address") << "https://pics.example/b.jpg" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPictListFile::containsIgnoresCase()
{
    QFETCH(QString, url);
    QFETCH(bool, contained);
    const QStringList urls{QStringLiteral("https://other.example/"),
                           QStringLiteral("https://Pics.example/A.jpg")};
    QCOMPARE(listContainsUrl(urls, url), contained);
}

QTEST_GUILESS_MAIN(TestPictListFile)
#include "tst_pictlistfile.moc"
