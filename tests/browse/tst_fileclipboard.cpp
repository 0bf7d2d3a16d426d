/*
 * Checks that makeFileClipboardData and readFileClipboardData agree: paths and the cut flag
 * written by one come back from the other. The written data also carries a URL list and the text
 * form used by desktop file managers. Reading accepts data from other programs too, keeping only
 * local files and taking a cut mark from the KDE-style entry.
 */
#include "browse/FileClipboard.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <memory>

class TestFileClipboard : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("copy") << false;
        QTest::newRow("cut") << true;
    }

    // What the pane puts on the clipboard reads back the same, and file managers find their
    // own forms in it.
    void roundTrip()
    {
        QFETCH(bool, cut);
        const QStringList paths{"/tmp/a b.jpg", "/tmp/dir/#1.png"};
        // The test takes ownership of the returned QMimeData through the unique_ptr.
        const std::unique_ptr<QMimeData> data(makeFileClipboardData(paths, cut));

        const TFileClipboardContent content = readFileClipboardData(data.get());
        QCOMPARE(content.paths, paths);
        QCOMPARE(content.cut, cut);

        // The text form is the word cut or copy, then one percent-encoded file URL per line: the
        // space becomes %20 and # becomes %23.
        const QString gnome = QString::fromUtf8(data->data("x-special/gnome-copied-files"));
        QCOMPARE(gnome, QString("%1\nfile:///tmp/a%20b.jpg\nfile:///tmp/dir/%231.png")
                            .arg(cut ? "cut" : "copy"));
        QCOMPARE(data->urls(),
                 QList<QUrl>({QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])}));
    }

    void readsOtherForms_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QByteArray>("kdeCut");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("cut");

        const QUrl local = QUrl::fromLocalFile("/tmp/x.txt");
        const QUrl web(QStringLiteral("https://example.com/x.txt"));
        QTest::newRow("plain uri list")
            << QList<QUrl>{local} << QByteArray() << QStringList{"/tmp/x.txt"} << false;
        QTest::newRow("kde cut") << QList<QUrl>{local} << QByteArray("1")
                                 << QStringList{"/tmp/x.txt"} << true;
        // The web address is dropped while the local file after it is kept.
        QTest::newRow("web addresses are no files")
            << QList<QUrl>{web, local} << QByteArray() << QStringList{"/tmp/x.txt"} << false;
        QTest::newRow("nothing") << QList<QUrl>{} << QByteArray() << QStringList{} << false;
    }

    void readsOtherForms()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QByteArray, kdeCut);
        QFETCH(QStringList, paths);
        QFETCH(bool, cut);

        QMimeData data;
        data.setUrls(urls);
        // The cut mark is added only when a row supplies one, and the value 1 reads back as cut.
        if (!kdeCut.isEmpty())
            data.setData("application/x-kde-cutselection", kdeCut);
        const TFileClipboardContent content = readFileClipboardData(&data);
        QCOMPARE(content.paths, paths);
        QCOMPARE(content.cut, cut);
    }

    // A null pointer is accepted and yields no paths.
    void nullDataIsEmpty() { QVERIFY(readFileClipboardData(nullptr).paths.isEmpty()); }
};

QTEST_GUILESS_MAIN(TestFileClipboard)
#include "tst_fileclipboard.moc"
