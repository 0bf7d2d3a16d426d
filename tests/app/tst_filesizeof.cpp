/*
 * Checks that FileSizeOf returns the byte count of a regular file and 0 for an empty file, a
 * missing file, a folder, an empty path and named pipes. Every data row builds a fresh temporary
 * folder that holds all of these entries and passes in only the row's path. Each call must return
 * within five seconds.
 */
#include "base/FileSizeOf.h"

#include "common/FinishesWithin.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFileSizeOf : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
};

void TestFileSizeOf::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");

    QTest::newRow("file") << "File.bin" << qint64(12345);
    QTest::newRow("empty file") << "Empty.bin" << qint64(0);
    QTest::newRow("missing file") << "Missing.bin" << qint64(0);
    QTest::newRow("folder") << "Folder" << qint64(0);
    QTest::newRow("empty path") << "" << qint64(0);
    // The pipes have a sound suffix and a text suffix, so the size must be 0 whatever the
    // extension. Opening a FIFO for reading blocks until a writer appears, so the time limit turns
    // a hang into a failure.
    QTest::newRow("FIFO named like a sound") << "Pipe.mp3" << qint64(0);
    QTest::newRow("FIFO named like a text") << "Pipe.txt" << qint64(0);
}

void TestFileSizeOf::sizes()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(QDir(sandbox.path()).mkdir(QStringLiteral("Folder")));
    QFile file(sandbox.filePath(QStringLiteral("File.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(12345, 'x')), qint64(12345));
    file.close();
    QFile empty(sandbox.filePath(QStringLiteral("Empty.bin")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    makeTestFifo(sandbox, QStringLiteral("Pipe.mp3"));
    makeTestFifo(sandbox, QStringLiteral("Pipe.txt"));

    // The empty row passes a null QString instead of a path built from the sandbox folder.
    const QString path = name.isEmpty() ? QString() : sandbox.filePath(name);
    // The lambda captures path by value, and its result is compared with the expected size.
    QCOMPARE(finishesWithin(std::chrono::seconds(5), [path] { return FileSizeOf(path); }), size);
}

QTEST_GUILESS_MAIN(TestFileSizeOf)
#include "tst_filesizeof.moc"
