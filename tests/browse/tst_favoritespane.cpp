/*
 * Drives a TFavoritesPane shown on screen with real mouse events. Double-clicking a shortcut emits
 * documentRequested with its address, double-clicking a folder enters it, and single clicks fill
 * the name label; the start, home and search buttons are checked too. Each test writes files into
 * a QTemporaryDir and points the pane at it. QFileSystemModel fills in its rows in the background,
 * so rowRect waits for a row before its position is used. TMessageBoxCloser polls for modal
 * message boxes so that a reported error cannot hold the test.
 */
#include "browse/TFavoritesPane.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace
{

void writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile closes the file when it leaves scope, so the bytes are on disk before the pane lists
    // the file.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The visible rectangle of `path`'s row once the list shows it; empty when it never does.
QRect rowRect(const TFavoritesPane& pane, const QString& path)
{
    // The list's model is taken to be a QFileSystemModel, whose index(path) maps a file path to
    // its row.
    auto* model = qobject_cast<QFileSystemModel*>(pane.list()->model());
    QRect rect;
    // A row counts as shown only when it sits directly under the list's root and has a non-empty
    // rectangle, which needs both the model load and the view layout.
    const auto shown = [&] {
        const QModelIndex index = model->index(path);
        if (!index.isValid() || index.parent() != pane.list()->rootIndex())
            return false;
        rect = pane.list()->visualRect(index);
        return !rect.isEmpty();
    };
    // qWaitFor keeps processing events and retries the lambda until it returns true or its default
    // timeout runs out.
    if (!QTest::qWaitFor(shown))
        return {};
    return rect;
}

// A double click as the window system delivers it: a click, then the double click and release.
void doubleClick(QWidget* widget, const QPoint& pos)
{
    // The leading press and release mirror the first click of a real double click, so the view
    // sees the same event order a user would give it.
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Text of the next message box, which it closes.
class TMessageBoxCloser : public QObject
{
public:
    TMessageBoxCloser()
    {
        // The timer is a child of the closer and dies with it. Every 20 ms it looks for an active
        // modal message box, records its text and accepts it, which lets the modal loop opened by
        // the double click return.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        timer->start(20);
    }
    // Stays empty until a message box has been seen, and a later box overwrites it.
    QString text;
};

} // namespace

class TestFavoritesPane : public QObject
{
    Q_OBJECT

private slots:
    void doubleClickOpensShortcut_data();
    void doubleClickOpensShortcut();
    void unreadableShortcutIsReported();
    void clickShowsName_data();
    void clickShowsName();
    void foldersAndStartButton();
    void homeAndSearchButtons();

private:
    void showPane(TFavoritesPane& pane, const QString& folder);
};

void TestFavoritesPane::showPane(TFavoritesPane& pane, const QString& folder)
{
    // The fixed size gives the list room for rows, and the folder is set before show so the first
    // exposure already lists it.
    pane.resize(320, 400);
    pane.setRootFolder(folder);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
}

void TestFavoritesPane::doubleClickOpensShortcut_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("opened");

    // The same shortcut bytes go under a .txt name as well, showing that the file name, not the
    // content, decides whether anything is opened.
    const QByteArray shortcut = "[InternetShortcut]\r\nURL=https://news.example.org/\r\n";
    QTest::newRow("shortcut") << "News.url" << shortcut
                              << QStringList{QStringLiteral("https://news.example.org/")};
    QTest::newRow("text file with an address line") << "notes.txt" << shortcut << QStringList();
    // A shortcut file without a URL= line requests nothing.
    QTest::newRow("shortcut without address")
        << "Empty.URL" << QByteArray("[InternetShortcut]\r\n") << QStringList();
}

void TestFavoritesPane::doubleClickOpensShortcut()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, opened);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    writeFile(path, contents);

    TFavoritesPane pane;
    showPane(pane, dir.path());
    // The spy is attached after showing, so it counts only requests caused by the double click.
    QSignalSpy spy(&pane, &TFavoritesPane::documentRequested);
    const QRect rect = rowRect(pane, path);
    QVERIFY(!rect.isEmpty());
    doubleClick(pane.list()->viewport(), rect.center());

    QStringList requested;
    // Collects the address argument of every emission; an empty list means nothing was requested.
    for (const QList<QVariant>& call : std::as_const(spy))
        requested << call.at(0).toString();
    QCOMPARE(requested, opened);
    // The list stays where it was.
    QCOMPARE(pane.currentFolder(), dir.path());
}

void TestFavoritesPane::unreadableShortcutIsReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A shortcut whose file is gone from under its link.
    const QString path = dir.filePath(QStringLiteral("Broken.url"));
    // QFile::link makes a symbolic link whose target never exists, so the entry is listed but
    // cannot be read.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.url")), path));

    TFavoritesPane pane;
    showPane(pane, dir.path());
    QSignalSpy spy(&pane, &TFavoritesPane::documentRequested);
    const QRect rect = rowRect(pane, path);
    QVERIFY(!rect.isEmpty());
    // Created just before the double click, so its timer is already running when the error box
    // opens modally.
    TMessageBoxCloser closer;
    doubleClick(pane.list()->viewport(), rect.center());

    QVERIFY2(closer.text.contains(QStringLiteral("Broken.url")), qPrintable(closer.text));
    QCOMPARE(spy.count(), 0);
}

void TestFavoritesPane::clickShowsName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("label");

    QTest::newRow("shortcut") << "News.url"
                              << "News";
    QTest::newRow("name without dot") << "Bookmarks"
                                      << "Bookmarks";
    // News.url shows News and a name without a dot is kept whole, but a three-character name with
    // a dot leaves the label empty.
    QTest::newRow("three characters with a dot") << "a.b"
                                                 << "";
}

void TestFavoritesPane::clickShowsName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, label);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    writeFile(path, "URL=https://example.org/\r\n");

    TFavoritesPane pane;
    showPane(pane, dir.path());
    // Preset text proves that the click replaces the label, even with an empty string.
    pane.nameLabel()->setText(QStringLiteral("before"));
    const QRect rect = rowRect(pane, path);
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(pane.list()->viewport(), Qt::LeftButton, {}, rect.center());

    QCOMPARE(pane.nameLabel()->text(), label);
    // Besides its text, the label is resized to kLabelHeight tall and kLabelRightGap narrower than
    // the list.
    QCOMPARE(pane.nameLabel()->height(), TFavoritesPane::kLabelHeight);
    QCOMPARE(pane.nameLabel()->width(), pane.list()->width() - TFavoritesPane::kLabelRightGap);
}

void TestFavoritesPane::foldersAndStartButton()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The starting folder is made when missing.
    const QString root = dir.filePath(QStringLiteral("Favorites"));
    // Links is made only after the pane is shown, so rowRect also checks that the list picks up a
    // folder added later.
    const QString sub = root + QStringLiteral("/Links");

    TFavoritesPane pane;
    showPane(pane, root);
    QVERIFY(QFileInfo(root).isDir());
    QCOMPARE(pane.rootFolder(), root);
    QCOMPARE(pane.currentFolder(), root);

    QVERIFY(QDir().mkdir(sub));
    writeFile(sub + QStringLiteral("/Inner.url"), "URL=https://inner.example/\r\n");
    QSignalSpy spy(&pane, &TFavoritesPane::documentRequested);
    QRect rect = rowRect(pane, sub);
    QVERIFY(!rect.isEmpty());
    // Double-clicking a folder changes currentFolder and requests no document.
    doubleClick(pane.list()->viewport(), rect.center());
    QCOMPARE(pane.currentFolder(), sub);
    QCOMPARE(spy.count(), 0);

    rect = rowRect(pane, sub + QStringLiteral("/Inner.url"));
    QVERIFY(!rect.isEmpty());
    doubleClick(pane.list()->viewport(), rect.center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("https://inner.example/"));

    // The start button is found by its object name, and clicking it takes the list back to the
    // root folder.
    auto* start = pane.findChild<QPushButton*>(QStringLiteral("TStrtFavBtn"));
    QVERIFY(start);
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(pane.currentFolder(), root);
    QCOMPARE(pane.rootFolder(), root);
}

void TestFavoritesPane::homeAndSearchButtons()
{
    TFavoritesPane pane;
    QSignalSpy home(&pane, &TFavoritesPane::homeRequested);
    QSignalSpy search(&pane, &TFavoritesPane::searchRequested);
    QSignalSpy document(&pane, &TFavoritesPane::documentRequested);

    // Buttons are looked up by object name, so renaming them in the pane breaks these lookups and
    // the tooltip checks.
    auto* homeButton = pane.findChild<QPushButton*>(QStringLiteral("THomeBtn"));
    auto* searchButton = pane.findChild<QPushButton*>(QStringLiteral("TSearchBtn"));
    QVERIFY(homeButton && searchButton);
    QCOMPARE(homeButton->toolTip(), QStringLiteral("Display Home Page"));
    QCOMPARE(searchButton->toolTip(), QStringLiteral("Search the Internet"));
    QCOMPARE(pane.findChild<QPushButton*>(QStringLiteral("TStrtFavBtn"))->toolTip(),
             QStringLiteral("Go Back to Favorites Beginning"));

    // click() emits clicked without the pane being shown, and each button raises only its own
    // signal.
    homeButton->click();
    QCOMPARE(home.count(), 1);
    QCOMPARE(search.count(), 0);
    searchButton->click();
    QCOMPARE(home.count(), 1);
    QCOMPARE(search.count(), 1);
    QCOMPARE(document.count(), 0);
}

// QTEST_MAIN builds a full application because the pane is a widget shown on screen.
QTEST_MAIN(TestFavoritesPane)
#include "tst_favoritespane.moc"
