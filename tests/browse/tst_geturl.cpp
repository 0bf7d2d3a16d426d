/*
 * Exercises the fetch window, which keeps a list of internet addresses in PictList.Ini under the
 * program folder. Each test builds a TFixture that points TGlobals at a temporary folder and
 * records, through two callbacks, each address the window asks to open and each help page it asks
 * for. The tests then drive the window through child widgets found by object name. Showing the
 * window loads the file and sets FetchWindowOpen. Closing it writes the list back and clears the
 * flag, and a failed write is reported in a message box. Opening an address sets FetchingPicture
 * and CurrentFile in the shared globals and moves the window.
 */
#include "browse/TGetURL1.h"

#include "components/TShader.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{

// Two entries with CRLF line ends, which is the form the tests expect the window to write back.
// The first entry has upper-case letters, so lookups that ignore case can be checked against it.
const QByteArray kListBytes = "https://pics.example/One.jpg\r\nhttps://media.example/two.mp4\r\n";

// Returns a marker rather than an empty array when the file cannot be opened, so a failed QCOMPARE
// shows that the file was missing, not empty.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// On failure the QtTest macros return only from this helper; the failure is still recorded against
// the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A double click as the window system delivers it: a click, then the double click and release.
void doubleClick(QWidget* widget, const QPoint& pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Text of the next message box, which it closes.
class TMessageBoxCloser : public QObject
{
public:
    // close() blocks inside the message box's own event loop, so the box can only be answered from
    // a timer firing in that nested loop. The timer is parented to the closer and keeps polling
    // every 20 ms while the closer lives. Any later box is accepted too, and text then holds the
    // last one seen.
    TMessageBoxCloser()
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        timer->start(20);
    }
    // Stays empty until a modal QMessageBox has been seen; tests read it after close() returns.
    QString text;
};

// A fetch window over a sandboxed program folder, recording what it asks to open.
struct TFixture {
    // Tests change globals after construction and expect the window to see the change, so the
    // window works on this object. It is not given a copy of it. The two lambdas capture this,
    // which is valid because window is the last member declared and so the first destroyed.
    TFixture()
    {
        globals.ProgramFolder = dir.path();
        window = std::make_unique<TGetURL1>(
            globals, [this](const QString& address) { opened << address; },
            [this](const QString& page) { helpPages << page; });
    }

    // The window reads and writes this file because ProgramFolder points at the temporary folder.
    QString listPath() const { return dir.filePath(QStringLiteral("PictList.Ini")); }
    // Lookups by object name return null if no child has that name, and the tests dereference the
    // result directly.
    QLineEdit* text1() const { return window->findChild<QLineEdit*>(QStringLiteral("Text1")); }
    QListWidget* listBox1() const
    {
        return window->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    }
    QPushButton* button(const char* name) const
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QAction* action(const char* name) const
    {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Showing is also what makes the window reload the list and apply the colour settings. The
    // result lets callers QVERIFY that the window was exposed.
    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // Declared first so the temporary folder outlives the window, which writes into it on
    // destruction or close.
    QTemporaryDir dir;
    TGlobals globals;
    QStringList opened;
    QStringList helpPages;
    // Held by pointer so the window is built only after ProgramFolder has been set in the
    // constructor body.
    std::unique_ptr<TGetURL1> window;
};

} // namespace

class TestGetURL : public QObject
{
    Q_OBJECT

private slots:
    void showLoadsListAndSetsFlag_data();
    void showLoadsListAndSetsFlag();
    void deletingEveryEntryKeepsFile();
    void closeRewritesList();
    void failedWriteIsReported();
    void openingAddress_data();
    void openingAddress();
    void clickAndDoubleClickOnList();
    void activationMovesWindow();
    void containsUrlIgnoresCase();
    void copyAndPaste_data();
    void copyAndPaste();
    void helpAndCancel();
    void colours();
};

// With no file, the list shows empty and, after close, the file still does not exist. An empty
// list therefore does not create the file.
void TestGetURL::showLoadsListAndSetsFlag_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("missing file") << false << QStringList();
    QTest::newRow("two addresses") << true
                                   << QStringList{QStringLiteral("https://pics.example/One.jpg"),
                                                  QStringLiteral("https://media.example/two.mp4")};
}

void TestGetURL::showLoadsListAndSetsFlag()
{
    QFETCH(bool, fileExists);
    QFETCH(QStringList, entries);

    TFixture f;
    if (fileExists)
        writeBytes(f.listPath(), kListBytes);
    // Entries from an earlier showing are replaced by the file's.
    f.window->appendUrl(QStringLiteral("https://stale.example/"));
    // The flag is set by showing, not by construction.
    QVERIFY(!f.globals.FetchWindowOpen);
    QVERIFY(f.show());
    QCOMPARE(f.window->urls(), entries);
    QVERIFY(f.globals.FetchWindowOpen);
    QCOMPARE(f.window->windowTitle(),
             QStringLiteral("Get Pictures and Multimedia Files on the Internet"));

    f.window->close();
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.globals.FetchWindowOpen);
    // With the file, closing rewrites it in place; without it, nothing is created.
    QCOMPARE(QFileInfo::exists(f.listPath()), fileExists);
}

// Emptying the list does not wipe the file: the bytes stay as they were, and the next showing
// loads both entries again.
void TestGetURL::deletingEveryEntryKeepsFile()
{
    TFixture f;
    writeBytes(f.listPath(), kListBytes);
    QVERIFY(f.show());
    QListWidget* list = f.listBox1();
    list->setFocus();
    // Delete with nothing selected removes nothing.
    list->clearSelection();
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(list->count(), 2);
    // Delete removes only the current row, so row 0 is selected again before each key press.
    while (list->count() > 0) {
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Delete);
    }
    f.window->close();
    QCOMPARE(readBytes(f.listPath()), kListBytes);

    // The entries come back the next time.
    QVERIFY(f.show());
    QCOMPARE(f.listBox1()->count(), 2);
}

// After deleting row 0 and appending, the file holds the remaining entry, then the new one, in
// list order and with CRLF ends.
void TestGetURL::closeRewritesList()
{
    TFixture f;
    writeBytes(f.listPath(), kListBytes);
    QVERIFY(f.show());
    QListWidget* list = f.listBox1();
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    f.window->appendUrl(QStringLiteral("https://new.example/three.gif"));
    // Escape closes the window as Cancel does.
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.globals.FetchWindowOpen);
    QCOMPARE(readBytes(f.listPath()),
             QByteArray("https://media.example/two.mp4\r\nhttps://new.example/three.gif\r\n"));
}

void TestGetURL::failedWriteIsReported()
{
    TFixture f;
    // Set after construction to a subfolder that does not exist, so the write on close fails.
    f.globals.ProgramFolder = f.dir.filePath(QStringLiteral("missing"));
    QVERIFY(f.show());
    f.window->appendUrl(QStringLiteral("https://x.example/a.png"));
    // Must exist before close(), which blocks in the error box until the closer accepts it.
    TMessageBoxCloser closer;
    f.window->close();
    QVERIFY2(closer.text.contains(QStringLiteral("PictList.Ini")), qPrintable(closer.text));
    // A failed write still closes the window and clears the flag.
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.globals.FetchWindowOpen);
}

// Blanks and tabs are trimmed from both ends. An entry that is blank after trimming opens nothing,
// whether sent with Enter or OK.
void TestGetURL::openingAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("address");

    QTest::newRow("Enter, trimmed") << "  https://pics.example/a.jpg \t"
                                    << "enter"
                                    << "https://pics.example/a.jpg";
    QTest::newRow("OK") << "https://media.example/b.mp4"
                        << "ok"
                        << "https://media.example/b.mp4";
    QTest::newRow("blanks with OK") << "   "
                                    << "ok"
                                    << "";
    QTest::newRow("blanks with Enter") << " \t "
                                       << "enter"
                                       << "";
    QTest::newRow("empty with OK") << ""
                                   << "ok"
                                   << "";
}

void TestGetURL::openingAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, address);

    TFixture f;
    QVERIFY(f.show());
    // A known position lets the test tell whether opening moved the window. The x stays the same,
    // and y becomes kOpenedTop only when an address is opened.
    f.window->move(30, 222);
    f.globals.CurrentFile = QStringLiteral("/before.jpg");
    f.text1()->setFocus();
    f.text1()->setText(typed);
    if (how == QLatin1String("enter"))
        QTest::keyClick(f.text1(), Qt::Key_Return);
    else
        QTest::mouseClick(f.button("OKBtn"), Qt::LeftButton);

    // An empty address leaves the globals, the window position and the callback untouched.
    if (address.isEmpty()) {
        QVERIFY(f.opened.isEmpty());
        QVERIFY(!f.globals.FetchingPicture);
        QCOMPARE(f.globals.CurrentFile, QStringLiteral("/before.jpg"));
        QCOMPARE(f.window->pos(), QPoint(30, 222));
    } else {
        QCOMPARE(f.opened, QStringList{address});
        QVERIFY(f.globals.FetchingPicture);
        QCOMPARE(f.globals.CurrentFile, address);
        QCOMPARE(f.window->pos(), QPoint(30, TGetURL1::kOpenedTop));
    }
    // Opening never closes the window nor adds to the list.
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.window->urls(), QStringList());
}

void TestGetURL::clickAndDoubleClickOnList()
{
    TFixture f;
    writeBytes(f.listPath(), kListBytes);
    QVERIFY(f.show());
    QListWidget* list = f.listBox1();
    // visualItemRect is in viewport coordinates, so the clicks go to the viewport and not to the
    // list widget itself.
    const QRect second = list->visualItemRect(list->item(1));

    // A single click copies the item text into Text1 without opening it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(f.text1()->text(), QStringLiteral("https://media.example/two.mp4"));
    QVERIFY(f.opened.isEmpty());

    const QRect first = list->visualItemRect(list->item(0));
    // A double click on the first row opens its text as stored, with upper-case letters kept.
    doubleClick(list->viewport(), first.center());
    QCOMPARE(f.opened, QStringList{QStringLiteral("https://pics.example/One.jpg")});
    QCOMPARE(f.globals.CurrentFile, QStringLiteral("https://pics.example/One.jpg"));
    QVERIFY(f.globals.FetchingPicture);
}

void TestGetURL::activationMovesWindow()
{
    TFixture f;
    QVERIFY(f.show());
    // Another window takes the focus, then the user comes back.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.window->move(40, 500);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // Polled, because the move happens when the activation event is handled, which may be after
    // activateWindow returns. The x given by move() is kept; only y changes.
    QTRY_COMPARE(f.window->pos(), QPoint(40, TGetURL1::kActivatedTop));
}

void TestGetURL::containsUrlIgnoresCase()
{
    TFixture f;
    writeBytes(f.listPath(), kListBytes);
    QVERIFY(f.show());
    // The match ignores case over the whole address; a different path with the same host does not
    // match.
    QVERIFY(f.window->ContainsUrl(QStringLiteral("HTTPS://PICS.EXAMPLE/one.JPG")));
    QVERIFY(!f.window->ContainsUrl(QStringLiteral("https://pics.example/three.jpg")));

    // What the document window does once it has shown the typed address.
    f.text1()->setText(QStringLiteral("https://Media.Example/TWO.mp4"));
    // The mixed-case form of the existing second entry counts as present, so nothing is appended
    // and the count stays 2.
    if (!f.window->ContainsUrl(f.window->enteredAddress()))
        f.window->appendUrl(f.window->enteredAddress());
    QCOMPARE(f.window->urls().size(), 2);
    f.text1()->setText(QStringLiteral("https://new.example/x.png"));
    if (!f.window->ContainsUrl(f.window->enteredAddress()))
        f.window->appendUrl(f.window->enteredAddress());
    QCOMPARE(f.window->urls().last(), QStringLiteral("https://new.example/x.png"));
}

void TestGetURL::copyAndPaste_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("copied");

    const QString text = QStringLiteral("https://pics.example/a.jpg");
    QTest::newRow("menu, nothing selected") << false << -1 << 0 << text;
    QTest::newRow("menu, part selected") << false << 8 << 4 << "pics";
    QTest::newRow("keys, nothing selected") << true << -1 << 0 << text;
    QTest::newRow("keys, part selected") << true << 0 << 5 << "https";
}

void TestGetURL::copyAndPaste()
{
    QFETCH(bool, byKey);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, copied);

    TFixture f;
    QVERIFY(f.show());
    QLineEdit* field = f.text1();
    const QString text = QStringLiteral("https://pics.example/a.jpg");
    field->setFocus();
    field->setText(text);
    if (selectionStart >= 0)
        field->setSelection(selectionStart, selectionLength);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("old clipboard"));

    if (byKey)
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    else
        f.action("Copy1")->trigger();
    QCOMPARE(clipboard->text(), copied);
    // Copying changes neither the text nor the selection.
    QCOMPARE(field->text(), text);
    QCOMPARE(field->selectedText(), selectionStart >= 0 ? copied : QString());

    // Paste puts the clipboard text in place of the selection, or at the cursor.
    clipboard->setText(QStringLiteral("X"));
    field->setSelection(0, 5);
    if (byKey)
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    else
        f.action("Paste1")->trigger();
    QCOMPARE(field->text(), QStringLiteral("X://pics.example/a.jpg"));

    // The captions carry & mnemonics, and the shortcuts are the standard copy and paste keys.
    QCOMPARE(f.action("Copy1")->text(), QStringLiteral("&Copy"));
    QCOMPARE(f.action("Copy1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    QCOMPARE(f.action("Paste1")->text(), QStringLiteral("&Paste"));
    QCOMPARE(f.action("Paste1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
}

void TestGetURL::helpAndCancel()
{
    TFixture f;
    QVERIFY(f.show());
    // Help passes a fixed page name to the help callback and leaves the window open.
    QTest::mouseClick(f.button("HelpBtn"), Qt::LeftButton);
    QCOMPARE(f.helpPages,
             QStringList{QStringLiteral("viewing pictures and multimedia on the internet.htm")});
    QVERIFY(f.window->isVisible());

    f.window->appendUrl(QStringLiteral("https://kept.example/"));
    QTest::mouseClick(f.button("CancelBtn"), Qt::LeftButton);
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.globals.FetchWindowOpen);
    // The list file did not exist before this test, so Cancel creates it with the one entry
    // appended.
    QCOMPARE(readBytes(f.listPath()), QByteArray("https://kept.example/\r\n"));
    QVERIFY(f.opened.isEmpty());
}

void TestGetURL::colours()
{
    TFixture f;
    f.globals.SelectionBackColor = 0x0000FF; // red, as 0x00BBGGRR
    f.globals.SelectionBackColorTo = 0x00FF00;
    // In 0x00BBGGRR order, 0xFF0000 has blue FF, giving QColor(0, 0, 255). Likewise 0x00FFFF below
    // has red and green FF, giving QColor(255, 255, 0).
    f.globals.EntryBackColor = 0xFF0000;
    f.globals.ListBackColor = 0x00FFFF;
    QVERIFY(f.show());

    auto* panel = f.window->findChild<TShader*>();
    QVERIFY(panel);
    // The shader receives the raw 0x00BBGGRR values, unconverted.
    QCOMPARE(panel->fromColor(), 0x0000FF);
    QCOMPARE(panel->toColor(), 0x00FF00);
    QCOMPARE(f.text1()->palette().color(QPalette::Base), QColor(0, 0, 255));
    QCOMPARE(f.listBox1()->palette().color(QPalette::Base), QColor(255, 255, 0));
    auto* heading = f.window->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(heading);
    QCOMPARE(heading->text(),
             QStringLiteral("File to Display on the Internet - Double Click on List to Select"));
    QVERIFY(!heading->styleSheet().isEmpty());

    // Each showing applies the settings anew.
    f.window->close();
    // 0x00FF00 is green in either byte order, so the check shows only that the new value is
    // applied on the next showing.
    f.globals.EntryBackColor = 0x00FF00;
    QVERIFY(f.show());
    QCOMPARE(f.text1()->palette().color(QPalette::Base), QColor(0, 255, 0));
}

QTEST_MAIN(TestGetURL)
#include "tst_geturl.moc"
