/*
 * Checks the handling of internet shortcut files. ReadShortcutUrl picks the address out of a .url
 * file and fills an optional error text when a shortcut cannot be read. favoriteLabelText turns a
 * file name into its label, and prepareFavoritesFolder makes the Favorites folder under a data
 * folder, seeding it from a shipped one. Fixtures are written into temporary folders, and reads
 * that might block run under finishesWithin.
 */
#include "browse/FavoritesFolder.h"
#include "browse/ShortcutFile.h"

#include "common/FinishesWithin.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// A failed open reports the file's own error text, and a short write fails the size comparison.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestShortcutFile : public QObject
{
    Q_OBJECT

private slots:
    void readsAddress_data();
    void readsAddress();
    void reportsUnreadableShortcut_data();
    void reportsUnreadableShortcut();
    void labelText_data();
    void labelText();
    void shippedShortcutsHoldAddresses();
    void favoritesFolderIsMadeAndSeeded();
    void favoritesFolderIsLeftAsItIs();
};

void TestShortcutFile::readsAddress_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("address");

    // The section header is not needed: several rows below have none and still give their address.
    const QByteArray section = "[InternetShortcut]\r\n";
    QTest::newRow("usual shortcut") << "News.url" << section + "URL=https://news.example.org/\r\n"
                                    << "https://news.example.org/";
    // Every address line is taken in turn, so the last one wins, even when its address is empty.
    QTest::newRow("two address lines: the second wins")
        << "a.URL" << section + "URL=https://first.example/\r\nURL=https://second.example/\r\n"
        << "https://second.example/";
    QTest::newRow("a later empty address wins too")
        << "a.url" << section + "URL=https://first.example/\r\nURL=\r\n"
        << "";
    // The key is matched with its exact case; only upper-case "URL" counts.
    QTest::newRow("lower-case key is no address line")
        << "a.url" << section + "url=https://lower.example/\r\n"
        << "";
    QTest::newRow("mixed-case key is no address line")
        << "a.url" << section + "Url=https://mixed.example/\r\n"
        << "";
    // BASEURL does not begin with "URL", so it is skipped rather than read as an address.
    QTest::newRow("BASEURL is skipped")
        << "a.url" << section + "URL=https://page.example/\r\nBASEURL=https://base.example/\r\n"
        << "https://page.example/";
    QTest::newRow("only BASEURL") << "a.url" << section + "BASEURL=https://base.example/\r\n"
                                  << "";
    // A line that begins with "URL" but has no "=" gives the whole line, key and all, with its
    // trailing blanks trimmed.
    QTest::newRow("no = takes the whole trimmed line")
        << "a.url" << section + "URLhttps://odd.example/  \r\n"
        << "URLhttps://odd.example/";
    QTest::newRow("key alone") << "a.url" << QByteArray("URL\r\n") << "URL";
    QTest::newRow("only the first = splits")
        << "a.url" << QByteArray("URL=https://q.example/?a=1&b=2\r\n")
        << "https://q.example/?a=1&b=2";
    // The trailing blank and tab are trimmed off the line, but the blank after "=" stays in the
    // address.
    QTest::newRow("line is trimmed before the split, the address is not")
        << "a.url" << QByteArray("URL= https://blank.example/ \t\r\n") << " https://blank.example/";
    // The key is looked for at the very start of the line as read, so a leading blank keeps it
    // from matching.
    QTest::newRow("leading blank hides the key")
        << "a.url" << QByteArray(" URL=https://indented.example/\r\n") << "";
    QTest::newRow("LF line ends") << "a.url"
                                  << QByteArray("[InternetShortcut]\nURL=https://lf.example/\n")
                                  << "https://lf.example/";
    QTest::newRow("no line end at the end")
        << "a.url" << QByteArray("URL=https://end.example/") << "https://end.example/";
    QTest::newRow("empty file") << "a.url" << QByteArray() << "";
    // Bytes above 127 are read as Windows-1252, so 0xE9 must come out as é rather than as broken
    // UTF-8.
    QTest::newRow("Windows-1252 text") << "a.url" << QByteArray("URL=https://caf\xe9.example/\r\n")
                                       << "https://caf\u00e9.example/";
    // The extension is compared without regard to case, a trailing blank after it is tolerated,
    // and only the text after the last dot counts.
    QTest::newRow("extension in lower case")
        << "lower.url" << QByteArray("URL=https://l.example/") << "https://l.example/";
    QTest::newRow("extension with a trailing blank")
        << "blank.url " << QByteArray("URL=https://b.example/") << "https://b.example/";
    QTest::newRow("dots before the extension")
        << "my.site.Url" << QByteArray("URL=https://d.example/") << "https://d.example/";
    // Files not ending in .url give an empty address and, as readsAddress checks, no error either.
    QTest::newRow("text file is not read")
        << "notes.txt" << QByteArray("URL=https://text.example/") << "";
    QTest::newRow("longer extension is not read")
        << "a.urls" << QByteArray("URL=https://urls.example/") << "";
    QTest::newRow("name without dot is not read")
        << "url" << QByteArray("URL=https://nodot.example/") << "";
}

void TestShortcutFile::readsAddress()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QString, address);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    writeFile(path, contents);

    // Seeded with text so that the check below shows the call clears the error on success.
    QString error = QStringLiteral("stale");
    QCOMPARE(ReadShortcutUrl(path, &error), address);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The error pointer is optional; without it the call gives the same address.
    QCOMPARE(ReadShortcutUrl(path), address);
}

void TestShortcutFile::reportsUnreadableShortcut_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<bool>("isFifo");
    QTest::addColumn<bool>("reported");

    // Only a file named like a shortcut that cannot be read is reported: a missing one, a folder,
    // or a FIFO.
    QTest::newRow("missing shortcut") << "gone.url" << false << false << true;
    QTest::newRow("folder named like a shortcut") << "folder.URL" << true << false << true;
    QTest::newRow("FIFO named like a shortcut") << "pipe.url" << false << true << true;
    // The extension is looked at before the file is opened.
    QTest::newRow("missing text file") << "gone.txt" << false << false << false;
}

void TestShortcutFile::reportsUnreadableShortcut()
{
    QFETCH(QString, fileName);
    QFETCH(bool, isFolder);
    QFETCH(bool, isFifo);
    QFETCH(bool, reported);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    if (isFolder)
        QVERIFY(QDir().mkdir(path));
    // Opening the FIFO for reading waits for a writer, which is why the read below runs under
    // finishesWithin.
    if (isFifo)
        makeTestFifo(dir, fileName);

    // The read runs on its own thread, and the whole test program ends with a failure if it has
    // not returned within five seconds. The address and the error come back as a pair.
    const auto [address, error] = finishesWithin(std::chrono::seconds(5), [path] {
        QString reason;
        QString read = ReadShortcutUrl(path, &reason);
        return std::pair(read, reason);
    });
    QCOMPARE(address, QString());
    QCOMPARE(!error.isEmpty(), reported);
}

void TestShortcutFile::labelText_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("label");

    QTest::newRow("shortcut") << "News.url"
                              << "News";
    QTest::newRow("upper-case extension") << "Debian Project.URL"
                                          << "Debian Project";
    QTest::newRow("no dot: shown whole") << "Bookmarks"
                                         << "Bookmarks";
    // A name with a dot loses its last four characters. "a.b" has only three, so nothing is left,
    // and ".u" likewise.
    QTest::newRow("three characters with a dot") << "a.b"
                                                 << "";
    QTest::newRow("shorter than four with a dot") << ".u"
                                                  << "";
    QTest::newRow("several dots") << "my.site.url"
                                  << "my.site";
    // Four characters go whatever the extension's length.
    QTest::newRow("long extension") << "page.html"
                                    << "page.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestShortcutFile::labelText()
{
    QFETCH(QString, fileName);
    QFETCH(QString, label);
    QCOMPARE(favoriteLabelText(fileName), label);
}

void TestShortcutFile::shippedShortcutsHoldAddresses()
{
    const QDir shipped(QStringLiteral(VVI_SHIPPED_FAVORITES_DIR));
    const QStringList names = shipped.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString& name : names) {
        QString error;
        const QString address = ReadShortcutUrl(shipped.filePath(name), &error);
        QVERIFY2(error.isEmpty(), qPrintable(name + QStringLiteral(": ") + error));
        QVERIFY2(address.startsWith(QLatin1String("https://")) && address.size() > 8,
                 qPrintable(name + QStringLiteral(": ") + address));
    }
}

void TestShortcutFile::favoritesFolderIsMadeAndSeeded()
{
    QTemporaryDir data;
    QTemporaryDir shipped;
    QVERIFY(data.isValid() && shipped.isValid());
    QVERIFY(QDir(shipped.path()).mkdir(QStringLiteral("Favorites")));
    const QByteArray shortcut = "[InternetShortcut]\r\nURL=https://shipped.example/\r\n";
    // The shipped folder gets a Favorites subfolder with one shortcut in it to copy.
    writeFile(shipped.filePath(QStringLiteral("Favorites/Shipped.url")), shortcut);

    QString error = QStringLiteral("stale");
    const QString folder = prepareFavoritesFolder(data.path(), shipped.path(), &error);
    // The folder is made as Favorites under the data folder, and the shipped shortcut is copied
    // into it with its address intact.
    QCOMPARE(folder, data.filePath(QStringLiteral("Favorites")));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(ReadShortcutUrl(folder + QStringLiteral("/Shipped.url")),
             QStringLiteral("https://shipped.example/"));

    // Where data and shipped files share one folder, the folder is simply made.
    QTemporaryDir same;
    // The folder is made here, but nothing is copied into it and no error is set.
    QVERIFY(same.isValid());
    const QString own = prepareFavoritesFolder(same.path(), same.path(), &error);
    QVERIFY(QFileInfo(own).isDir());
    QVERIFY(QDir(own).isEmpty());
    QVERIFY(error.isEmpty());
}

void TestShortcutFile::favoritesFolderIsLeftAsItIs()
{
    QTemporaryDir data;
    QTemporaryDir shipped;
    QVERIFY(data.isValid() && shipped.isValid());
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("Favorites")));
    QVERIFY(QDir(shipped.path()).mkdir(QStringLiteral("Favorites")));
    writeFile(shipped.filePath(QStringLiteral("Favorites/Shipped.url")), "URL=https://s/\r\n");

    // A user who deleted the shipped shortcuts does not get them back.
    const QString folder = prepareFavoritesFolder(data.path(), shipped.path());
    // Favorites already existed under the data folder, so it is returned as it was, with no
    // shipped shortcut copied in.
    QVERIFY(QDir(folder).isEmpty());

    // A folder that cannot be made is reported.
    writeFile(data.filePath(QStringLiteral("file")), "x");
    // A plain file is passed as the data folder, so no Favorites folder can be made under it and
    // the error must be set.
    QString error;
    prepareFavoritesFolder(data.filePath(QStringLiteral("file")), shipped.path(), &error);
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestShortcutFile)
#include "tst_shortcutfile.moc"
