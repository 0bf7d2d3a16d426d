// The file properties window shown for real files: a picture's facts, a text file's size on
// disk, the path alone for other files.
#include "pictures/PicturePool.h"
#include "pictures/TProperties1.h"

#include "common/TestChildWindowHost.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <cmath>
#include <functional>

// Lets TPropertiesKind be a QTest data column.
Q_DECLARE_METATYPE(TPropertiesKind)

namespace
{

// The nine value labels, in the order of every expected list: bits, colours, orientation, height,
// width, bitmap size, format, x and y resolution. Index 5 also carries a text file's disk size.
const QStringList kValueLabels{"Label10", "Label11", "Label12", "Label13", "Label14",
                               "Label15", "Label16", "Label17", "Label18"};

// False if the file cannot be opened or fewer bytes are written than given.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Red everywhere, with a green column at x = 3 and a blue one at x = 6, so the width must be at
// least 7; both callers use 40 or more. Dots per inch become dots per metre, rounded because
// QImage keeps them as integers (72 dpi gives 2835).
QImage threeColours(int width, int height, int dpi)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    for (int y = 0; y < height; ++y) {
        picture.setPixelColor(3, y, QColor(30, 200, 30));
        picture.setPixelColor(6, y, QColor(30, 30, 200));
    }
    picture.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    picture.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return picture;
}

} // namespace

// Each test function builds its own window on the shared host; the files in mDir are written once
// in initTestCase and used by every test.
class TstPropertiesDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    // Each window is built on it, and test 428 reads the help pages it has recorded.
    TestChildWindowHost mHost;

    QString path(const QString& name) const { return mDir.filePath(name); }

    // What the window showed, captured before it was closed.
    struct Shown {
        QString path;
        QString sizeCaption;
        QStringList values; // the text of each value label, "-" when hidden
        QString problem;    // the reading problem shown, empty when none
        // False when the window was not both visible and idle within 10 seconds; the labels are
        // still read in that case.
        bool settled = false;
    };

    // Shows the window for the file and, once its values are in, reads what it shows and closes
    // it with `button` as a person would.
    Shown showAndRead(TProperties1& window, const QString& file, TPropertiesKind kind,
                      const char* button = "CancelBtn")
    {
        Shown shown;
        // Queued before showFile because the lambda writes into the local `shown` by reference and
        // closes the window. It must run and click before showFile returns, so that the returned
        // value holds its readings.
        QTimer::singleShot(0, &window, [&window, &shown, button] {
            // qWaitFor keeps processing events, so the background read can deliver its values
            // while this waits.
            shown.settled =
                QTest::qWaitFor([&window] { return window.isVisible() && !window.busy(); }, 10000);
            shown.path = window.findChild<QLabel*>(QStringLiteral("Label19"))->text();
            shown.sizeCaption = window.findChild<QLabel*>(QStringLiteral("Label6"))->text();
            for (const QString& name : kValueLabels) {
                const QLabel* value = window.findChild<QLabel*>(name);
                // A hidden label is recorded as "-", so a hidden row and a row with empty text
                // differ in the comparison.
                shown.values << (value->isVisible() ? value->text() : QStringLiteral("-"));
            }
            const QLabel* problem = window.findChild<QLabel*>(QStringLiteral("ReadProblem"));
            shown.problem = problem->isVisible() ? problem->text() : QString();
            // The button is found by object name, so `button` must name a QPushButton child, here
            // CancelBtn or OKBtn1.
            QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(button)),
                              Qt::LeftButton);
        });
        window.showFile(file, kind);
        return shown;
    }

private slots:
    // Each file stands for one case. fax.png is a two-entry monochrome picture with unequal
    // resolutions, and photo.jpg is saved at quality 100. The text and web files have sizes with
    // and without thousands. clip.avi holds plain bytes, README has no extension, and words.jpg is
    // text under a picture's extension. gone.txt is never created.
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        QVERIFY(threeColours(40, 30, 72).save(path(QStringLiteral("three.png"))));
        QImage mono(50, 20, QImage::Format_Mono);
        // Every pixel takes index 1, the white entry, yet the expected colour count for this file
        // is 2.
        mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        mono.fill(1);
        mono.setDotsPerMeterX(int(std::lround(300 / 0.0254)));
        mono.setDotsPerMeterY(int(std::lround(150 / 0.0254)));
        QVERIFY(mono.save(path(QStringLiteral("fax.png"))));
        QVERIFY(threeColours(64, 48, 96).save(path(QStringLiteral("photo.jpg")), "jpeg", 100));
        QVERIFY(writeFile(path(QStringLiteral("notes.txt")), QByteArray(1234, 'a')));
        QVERIFY(writeFile(path(QStringLiteral("page.htm")), QByteArray(1234567, 'b')));
        QVERIFY(writeFile(path(QStringLiteral("clip.avi")), QByteArray(4000, 'c')));
        QVERIFY(writeFile(path(QStringLiteral("README")), QByteArray("read me\n")));
        QVERIFY(writeFile(path(QStringLiteral("words.jpg")), QByteArray("only words\n")));
    }

    // Waits after each test for the pool's work to finish, so no read started in one test is still
    // running when the next begins.
    void cleanup() { picturePool().waitForDone(); }

    void showsWhatTheKindTells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<TPropertiesKind>("kind");
        QTest::addColumn<QString>("sizeCaption");
        QTest::addColumn<QStringList>("values");
        const QString bitmapSize = QStringLiteral("Minimum Image Bitmap Size:");
        // Bits, colours, orientation, height, width, bitmap size, format, x and y resolution.
        // The three-colour pictures are stripes running up and down: 90 degrees.
        QTest::newRow("true colour picture")
            << "three.png" << TPropertiesKind::Picture << bitmapSize
            << QStringList{"24", "3", "90", "30", "40", "2", "PNG", "72", "72"};
        QTest::newRow("two colour picture")
            << "fax.png" << TPropertiesKind::Picture << bitmapSize
            << QStringList{"1", "2", "0", "20", "50", "2", "PNG", "300", "150"};
        // A JPEG's colours are not counted exactly here: its count is shown, not checked.
        QTest::newRow("jpeg") << "photo.jpg" << TPropertiesKind::Picture << bitmapSize
                              << QStringList{"24", "*", "90", "48", "64", "2", "JPEG", "96", "96"};
        // 1234 bytes is shown as "1234", with no thousands separator.
        QTest::newRow("text file: its size without separators")
            << "notes.txt" << TPropertiesKind::TextOrDocument
            << "File Disk Size:" << QStringList{"-", "-", "-", "-", "-", "1234", "-", "-", "-"};
        QTest::newRow("web document")
            << "page.htm" << TPropertiesKind::TextOrDocument
            << "File Disk Size:" << QStringList{"-", "-", "-", "-", "-", "1234567", "-", "-", "-"};
        // A missing text file shows a size of 0, and no reading problem (checked at 376).
        QTest::newRow("a text file that is gone")
            << "gone.txt" << TPropertiesKind::TextOrDocument
            << "File Disk Size:" << QStringList{"-", "-", "-", "-", "-", "0", "-", "-", "-"};
        // Other hides every value and keeps the bitmap caption.
        QTest::newRow("video: the path alone")
            << "clip.avi" << TPropertiesKind::Other << bitmapSize
            << QStringList{"-", "-", "-", "-", "-", "-", "-", "-", "-"};
        // Even with the Picture kind, a file without an extension shows only its path.
        QTest::newRow("no extension: the path alone")
            << "README" << TPropertiesKind::Picture << bitmapSize
            << QStringList{"-", "-", "-", "-", "-", "-", "-", "-", "-"};
    }
    // A fresh window per row, so no row sees values left over from another.
    void showsWhatTheKindTells()
    {
        QFETCH(QString, file);
        QFETCH(TPropertiesKind, kind);
        QFETCH(QString, sizeCaption);
        QFETCH(QStringList, values);
        TProperties1 window(mHost);
        const Shown shown = showAndRead(window, path(file), kind);
        QVERIFY(shown.settled);
        QCOMPARE(shown.path, path(file));
        QCOMPARE(shown.sizeCaption, sizeCaption);
        QCOMPARE(shown.problem, QString());
        QCOMPARE(shown.values.size(), values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (values[i] == QLatin1String("*"))
                QVERIFY2(shown.values[i].toLongLong() > 0, qPrintable(shown.values[i]));
            else
                QCOMPARE(shown.values[i], values[i]);
        }
        // Cancel has closed the window. Its title and fixed size are then checked while it is
        // closed.
        QVERIFY(!window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("File Properties"));
        QCOMPARE(window.size(), QSize(393, 367));
    }

    // words.jpg has a picture's extension but holds text, so the read fails. The problem label
    // names it, and all nine values stay hidden.
    void aPictureThatCannotBeReadSaysSo()
    {
        TProperties1 window(mHost);
        const Shown shown =
            showAndRead(window, path(QStringLiteral("words.jpg")), TPropertiesKind::Picture);
        QVERIFY2(shown.problem.startsWith(QStringLiteral("The picture could not be read")),
                 qPrintable(shown.problem));
        QCOMPARE(shown.values, QStringList(9, QStringLiteral("-")));
    }

    // One window shows three files in turn, so each showing must reset which rows are visible and
    // which caption applies.
    void aTextFileThenAPictureShowsThePictureRowsAgain()
    {
        TProperties1 window(mHost);
        Shown shown =
            showAndRead(window, path(QStringLiteral("notes.txt")), TPropertiesKind::TextOrDocument);
        QCOMPARE(shown.sizeCaption, QStringLiteral("File Disk Size:"));
        shown = showAndRead(window, path(QStringLiteral("three.png")), TPropertiesKind::Picture,
                            "OKBtn1");
        QCOMPARE(shown.sizeCaption, QStringLiteral("Minimum Image Bitmap Size:"));
        // Index 5 is the bitmap size row, here "2" for the 40 x 30 picture.
        QCOMPARE(shown.values.at(5), QStringLiteral("2"));
        // And a text file after the picture hides the picture's values.
        shown =
            showAndRead(window, path(QStringLiteral("notes.txt")), TPropertiesKind::TextOrDocument);
        QCOMPARE(shown.values, (QStringList{"-", "-", "-", "-", "-", "1234", "-", "-", "-"}));
    }

    // The zero timer rejects the window as soon as its event loop runs, before the picture's facts
    // can arrive. Waiting for the pool and then processing events lets any late result be
    // delivered. It must not raise factsShown, and the cursor must be back to the arrow.
    void valuesReadAfterClosingAreDropped()
    {
        TProperties1 window(mHost);
        bool shownFacts = false;
        connect(&window, &TProperties1::factsShown, this, [&shownFacts] { shownFacts = true; });
        QTimer::singleShot(0, &window, [&window] { window.reject(); });
        window.showFile(path(QStringLiteral("three.png")), TPropertiesKind::Picture);
        picturePool().waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!shownFacts);
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    }

    // Help is clicked and the window closed in one queued step; the host must have recorded
    // exactly one page name.
    void helpOpensItsPage()
    {
        TProperties1 window(mHost);
        QTimer::singleShot(0, &window, [&window] {
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("HelpBtn")),
                              Qt::LeftButton);
            window.reject();
        });
        window.showFile(path(QStringLiteral("notes.txt")), TPropertiesKind::TextOrDocument);
        QCOMPARE(mHost.helpPages, QStringList{QStringLiteral("file properties.htm")});
    }
};

// A full application, since the test shows widgets and clicks them.
QTEST_MAIN(TstPropertiesDialog)
#include "tst_propertiesdialog.moc"
