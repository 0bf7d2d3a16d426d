/*
 * Tests readDataLines on real files in a temporary folder. It covers how bytes become lines, how
 * paths that cannot be read are classified, and that reading returns exactly what writeDataFile
 * wrote from encodeDataLines. The rows fix the decoding rules. CR LF, LF and a missing final
 * ending all split alike, and empty and blank-padded lines are kept. A UTF-8 byte order mark is
 * dropped. Each line is decoded on its own, as UTF-8 when valid and as Windows-1252 otherwise.
 */
#include "base/DataFileReader.h"
#include "base/DataFileWriter.h"

#include "common/WithoutFileAccessOverride.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace
{

QString sandboxFile(const QTemporaryDir& sandbox, const QByteArray& bytes)
{
    const QString path = sandbox.filePath(QStringLiteral("Data.Ini"));
    QFile file(path);
    // Returns an empty path when the file cannot be fully written, which the caller checks before
    // reading.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace

class TestDataFileReader : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data();
    void readsLines();
    void unreadablePaths_data();
    void unreadablePaths();
    void readsWhatTheWriterWrote();
};

void TestDataFileReader::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("mixed endings") << QByteArray("a\nb\r\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("no final ending") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // A lone ending yields one empty line, while a final ending after text adds none.
    QTest::newRow("only a line ending") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("empty lines kept") << QByteArray("\r\na\r\n\r\n") << QStringList{"", "a", ""};
    QTest::newRow("blanks kept") << QByteArray("  x \r\n") << QStringList{"  x "};
    QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9 \xe2\x82\xac\r\n")
                           << QStringList{QStringLiteral("Café €")};
    QTest::newRow("UTF-8 byte order mark dropped") << QByteArray("\xef\xbb\xbf"
                                                                 "a\r\n")
                                                   << QStringList{"a"};
    QTest::newRow("Windows-1252 Latin-1 range")
        << QByteArray("Caf\xe9 \xa0\xff\r\n") << QStringList{QStringLiteral("Café \u00a0ÿ")};
    // Bytes with no Windows-1252 character, such as 0x81, come back as the code point of the same
    // number.
    QTest::newRow("Windows-1252 0x80 to 0x9F")
        << QByteArray("\x80\x8a\x99\x9f\r\n\x81\x8d\x8f\x90\x9d\r\n")
        << QStringList{QStringLiteral("€Š™Ÿ"), QStringLiteral("\u0081\u008d\u008f\u0090\u009d")};
    // Only the middle line is invalid UTF-8, and only it is read as Windows-1252.
    QTest::newRow("a Windows-1252 line leaves the UTF-8 lines alone")
        << QByteArray("caf\xc3\xa9\r\ncaf\xe9\r\n\xe2\x82\xac\r\n")
        << QStringList{QStringLiteral("café"), QStringLiteral("café"), QStringLiteral("€")};
    // A lead byte with nothing after it is invalid UTF-8, so that line falls back to Windows-1252.
    QTest::newRow("UTF-8 sequence cut at the end")
        << QByteArray("a\r\n\xc3") << QStringList{"a", QStringLiteral("Ã")};
}

void TestDataFileReader::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandboxFile(sandbox, bytes);
    QVERIFY(!path.isEmpty());

    const std::optional<QStringList> read = readDataLines(path);
    QVERIFY(read.has_value());
    QCOMPARE(*read, lines);
}

void TestDataFileReader::unreadablePaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<DataFileProblem>("problem");

    QTest::newRow("missing file") << "Missing.Ini" << DataFileProblem::Missing;
    QTest::newRow("missing folder") << "Missing/Data.Ini" << DataFileProblem::Missing;
    // Plain is a regular file, so a path below it is expected to count as missing, not unreadable.
    QTest::newRow("below a plain file") << "Plain/Data.Ini" << DataFileProblem::Missing;
    QTest::newRow("empty path") << "" << DataFileProblem::Missing;
    QTest::newRow("dangling link") << "Dangling" << DataFileProblem::Missing;
    QTest::newRow("folder") << "Folder" << DataFileProblem::Unreadable;
    QTest::newRow("fifo") << "Fifo" << DataFileProblem::Unreadable;
    QTest::newRow("no read permission") << "Locked" << DataFileProblem::Unreadable;
}

void TestDataFileReader::unreadablePaths()
{
    QFETCH(QString, name);
    QFETCH(DataFileProblem, problem);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    // Every row builds all the fixtures in a fresh folder; only the path the row names is read.
    QVERIFY(QDir(sandbox.path()).mkdir(QStringLiteral("Folder")));
    QVERIFY(::mkfifo(QFile::encodeName(sandbox.filePath(QStringLiteral("Fifo"))).constData(),
                     0600) == 0);
    QVERIFY(QFile::link(sandbox.filePath(QStringLiteral("Nothing")),
                        sandbox.filePath(QStringLiteral("Dangling"))));
    for (const QString& file : {QStringLiteral("Plain"), QStringLiteral("Locked")}) {
        QFile plain(sandbox.filePath(file));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QCOMPARE(plain.write("line\r\n"), 6);
    }
    // Empty permissions leave even the owner unable to read Locked.
    QVERIFY(QFile::setPermissions(sandbox.filePath(QStringLiteral("Locked")), {}));
    const WithoutFileAccessOverride asOwner;
    if (name == QLatin1String("Locked") && !asOwner.active())
        QSKIP("Cannot take away root's power to read any file");

    // Pre-filled with values readDataLines must overwrite, so neither a stale reason nor None can
    // pass.
    DataFileError error{DataFileProblem::None, QStringLiteral("stale")};
    QVERIFY(
        !readDataLines(name.isEmpty() ? QString() : sandbox.filePath(name), &error).has_value());
    QCOMPARE(error.problem, problem);
    // A reason is expected exactly when the problem is Unreadable.
    QCOMPARE(error.reason.isEmpty(), problem == DataFileProblem::Missing);
}

void TestDataFileReader::readsWhatTheWriterWrote()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(QStringLiteral("Data.Ini"));
    // Empty first and last lines, a leading blank and characters outside the Basic Multilingual
    // Plane must all survive the round trip.
    const QStringList lines{"", " 2.20000000000000E+0000", QStringLiteral("zoë/日本/😀"), ""};

    QVERIFY(writeDataFile(path, encodeDataLines(lines)));
    // Starts out as a failure, so success must reset both fields.
    DataFileError error{DataFileProblem::Unreadable, QStringLiteral("stale")};
    QCOMPARE(readDataLines(path, &error).value_or(QStringList{"<none>"}), lines);
    QCOMPARE(error.problem, DataFileProblem::None);
    QVERIFY(error.reason.isEmpty());
}

QTEST_GUILESS_MAIN(TestDataFileReader)
#include "tst_datafilereader.moc"
