// The print dialog driven as a user does: the page model follows the picture and the scroll
// bars, the title and description follow the fields, and OK prints to a PDF file, which is read
// back with Qt PDF to see where the picture and the texts landed.
#include "pictures/PicturePool.h"
#include "pictures/TPrintImg1.h"

#include "common/MessageBoxAnswer.h"
#include "common/TestChildWindowHost.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

namespace
{

constexpr double kPointsPerInch = 72.0;
// The PDF is rendered at this many pixels per point.
constexpr double kRenderScale = 2.0;
// The two halves differ by 200 in red and in blue, far beyond near()'s default tolerance of 40, so
// a probe cannot mistake one for the other.
const QColor kLeftColour(220, 20, 20);
const QColor kRightColour(20, 20, 220);

// A picture whose left half is red and right half blue, so that a mirrored or turned print shows.
QImage halvesPicture(int width, int height)
{
    // The picture is filled blue, then columns 0 to width / 2 - 1 are painted red; an odd width
    // leaves the extra column blue.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(kRightColour);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x)
            picture.setPixelColor(x, y, kLeftColour);
    }
    return picture;
}

bool near(const QColor& found, const QColor& expected, int tolerance = 40)
{
    // Each channel may be off by up to `tolerance`, allowing for rendering and compression blur;
    // alpha is not compared.
    return std::abs(found.red() - expected.red()) <= tolerance &&
           std::abs(found.green() - expected.green()) <= tolerance &&
           std::abs(found.blue() - expected.blue()) <= tolerance;
}

// A printed page read back: its size in points, its picture and its text.
struct PrintedPage {
    // Mutable because box() and contains() are const yet ask the document for selections.
    mutable QPdfDocument document;
    QSizeF points;
    QImage image;
    QString text;

    bool load(const QString& path)
    {
        // Anything other than exactly one page counts as a failed load, so a print that spilled
        // onto a second page is caught.
        if (document.load(path) != QPdfDocument::Error::None || document.pageCount() != 1)
            return false;
        points = document.pagePointSize(0);
        // The page renders transparent where nothing was drawn: paper is white.
        const QImage rendered = document.render(0, (points * kRenderScale).toSize());
        image = QImage(rendered.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, rendered);
        // The text of page 0, kept for box(), which maps its characters back to the document's
        // indices.
        text = document.getAllText(0).text();
        return !image.isNull();
    }

    // Points are scaled to rendered pixels and rounded to the nearest one, so (10.3, 20) reads
    // pixel (21, 40).
    QColor colourAt(QPointF at) const { return image.pixelColor((at * kRenderScale).toPoint()); }

    // Where the first occurrence of `what` was drawn, in points; a null rectangle when nowhere.
    // The reader puts line breaks of its own between the letters of some fonts: they are passed
    // over.
    QRectF box(const QString& what) const
    {
        // `letters` is the text without line breaks, and `at` gives for each of its characters the
        // index in `text` that getSelectionAtIndex expects.
        QString letters;
        QList<int> at;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) {
                letters += text[i];
                at << int(i);
            }
        }
        // With text "Su\nmmer" and `what` "Summer", letters is "Summer" and at is [0, 1, 3, 4, 5,
        // 6], so the boxes span text indices 0 to 6.
        const qsizetype index = letters.indexOf(what);
        // indexOf finds an empty string at 0, so the empty case has to be refused here.
        if (index < 0 || what.isEmpty())
            return {};
        const int first = at[index];
        const int last = at[index + what.size() - 1];
        QRectF drawn;
        // The boxes of the characters are united one by one; the skipped line breaks inside the
        // range give empty boxes and are left out.
        for (int i = first; i <= last; ++i) {
            const QRectF letter = document.getSelectionAtIndex(0, i, 1).boundingRectangle();
            if (!letter.isEmpty())
                drawn = drawn.isNull() ? letter : drawn.united(letter);
        }
        return drawn;
    }

    // Whether `what` was drawn anywhere on the page.
    bool contains(const QString& what) const { return !box(what).isNull(); }
};

// Points on a page of `page` points for a place on the 241 x 281 pixel model.
QRectF modelToPoints(const QRect& box, QSizeF page)
{
    // The model is 241 by 281 pixels and stands for the whole paper, so each side scales on its
    // own: box (16, 44, 209, 168) on 612 x 756 points becomes about (40.6, 118.4, 530.7, 452.0).
    return QRectF(box.left() / 241.0 * page.width(), box.top() / 281.0 * page.height(),
                  box.width() / 241.0 * page.width(), box.height() / 281.0 * page.height());
}

// Inches on the 8.5 x 10.5 inch page model, as points on the page printed.
QPointF inchesToPoints(double x, double y, QSizeF page)
{
    // Each axis scales on its own, so places move with the paper: 0.3 inches across is 21.6 points
    // on the model paper and about 21.0 on A4.
    return QPointF(x / 8.5 * page.width(), y / 10.5 * page.height());
}

// Runs `step` on the next modal dialog of type Dialog that comes up.
template <typename Dialog> void onNextDialog(std::function<void(Dialog*)> step)
{
    // A modal dialog's exec() keeps the click that opens it from returning, so the step runs from
    // a timer polling every 20 ms inside the dialog's own event loop; call this before the click.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer has no parent and deletes itself once the dialog is found, so the step runs
        // once.
        timer->deleteLater();
        step(dialog);
    });
    timer->start(20);
}

} // namespace

class TstPrintDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    // The host the dialog is built with: its `g` holds the tip settings, and tipTopics and
    // helpPages record what it was asked to show.
    TestChildWindowHost mHost;
    // Recreated by usePaper and fetched by the dialog through the lambda given in init, so
    // replacing or resetting it later in a test still reaches the dialog at print time.
    std::unique_ptr<QPrinter> mPrinter;
    // A new dialog per test, from init; cleanup destroys it before waiting for the picture pool.
    std::unique_ptr<TPrintImg1> mDialog;

    QString path(const char* name) const { return mDir.filePath(QLatin1String(name)); }
    QString pdfPath() const { return path("page.pdf"); }

    template <typename T> T* child(const char* name) const
    {
        return mDialog->findChild<T*>(QLatin1String(name));
    }

    void usePaper(const QPageSize& paper)
    {
        // A fresh printer each time, so settings made for an earlier paper do not carry over.
        mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        mPrinter->setOutputFormat(QPrinter::PdfFormat);
        mPrinter->setOutputFileName(pdfPath());
        mPrinter->setPageSize(paper);
        // No margins, so the page model maps onto the whole sheet and modelToPoints and
        // inchesToPoints can scale by the paper size alone.
        mPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
        // Fixes the resolution at 300 dots per inch in place of the one the high-resolution mode
        // picks.
        mPrinter->setResolution(300);
    }

    // Shows the dialog for `file` and waits until its picture was read.
    bool showAndWait(const QString& file)
    {
        // The spy exists before showFile so the signal is caught while waiting; false after ten
        // seconds without it or when the dialog never becomes the active window.
        QSignalSpy shown(mDialog.get(), &TPrintImg1::pictureShown);
        mDialog->showFile(file);
        return shown.wait(10000) && QTest::qWaitForWindowActive(mDialog.get());
    }

    // Clicks a field and types into it, as a person does.
    void typeInto(QWidget* field, const QString& text)
    {
        // The click at (5, 5) gives the field focus as a user's would; keys then go to whatever
        // has focus, which the next check makes sure is the field.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    // Clicks OK and waits for the print job; the error it ended with. `busyMeanwhile`: whether
    // the dialog showed the busy cursor, with OK disabled, while the job ran.
    QString clickOk(bool* busyMeanwhile = nullptr)
    {
        // Made before the click, since a job that fails at once may signal before the click
        // returns.
        QSignalSpy finished(mDialog.get(), &TPrintImg1::printFinished);
        auto* ok = child<QPushButton>("OKBtn1");
        QTest::mouseClick(ok, Qt::LeftButton);
        // Sampled as soon as the click returns, while a background job would still be running.
        if (busyMeanwhile)
            *busyMeanwhile =
                mDialog->busy() && mDialog->cursor().shape() == Qt::BusyCursor && !ok->isEnabled();
        // A signal already caught during the click needs no wait; otherwise the job gets up to 20
        // seconds.
        if (finished.isEmpty() && !finished.wait(20000))
            return QStringLiteral("the print job did not end");
        // The signal's first argument is the job's error text; empty means the page was printed.
        return finished.first().first().toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        // 400 x 300 is larger than the model box and 100 x 60 smaller, so the two cover the scaled
        // and the unscaled showing.
        QVERIFY(halvesPicture(400, 300).save(path("halves.png")));
        QVERIFY(halvesPicture(100, 60).save(path("small.png")));
        // A text file named like a picture, for a picture that cannot be read.
        QFile text(path("notes.png"));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a picture\n") > 0);
    }

    void init()
    {
        // Removed so that a PDF found later comes only from this test's print.
        QFile::remove(pdfPath());
        // The default paper is the model's own 8.5 by 10.5 inches; a test may switch with
        // usePaper.
        usePaper(QPageSize(QSizeF(8.5, 10.5), QPageSize::Inch, QStringLiteral("model")));
        // Tips off and the records cleared, so each test starts with no tip or help page recorded
        // and only tipsHelpAndCancel turns tips on.
        mHost.g.ShowStartUpTips = false;
        mHost.g.TipTopic = 0;
        mHost.tipTopics.clear();
        mHost.helpPages.clear();
        // The lambda returns whatever printer is current when the dialog asks, not the one at
        // construction.
        mDialog = std::make_unique<TPrintImg1>(mHost, [this] { return mPrinter.get(); });
    }

    void cleanup()
    {
        // The dialog goes first, then the pool is drained so no picture read from this test is
        // still running when the next one begins.
        mDialog.reset();
        picturePool().waitForDone();
    }

    void showingFitsTheBoxToThePicture_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QRect>("box");
        // The large picture gets the default 209 x 168 box at 16, 44.
        QTest::newRow("large picture") << "halves.png" << QRect(16, 44, 209, 168);
        // The small picture keeps its 100 x 60 size and is centred on the same middle: 70 + 50 =
        // 120, about 16 + 209 / 2.
        QTest::newRow("small picture") << "small.png" << QRect(70, 44, 100, 60);
        // Nothing to show: the box as the showing starts it, empty.
        QTest::newRow("not a picture") << "notes.png" << QRect(16, 44, 209, 168);
    }
    void showingFitsTheBoxToThePicture()
    {
        QFETCH(QString, file);
        QFETCH(QRect, box);
        mDialog->showFile(mDir.filePath(file));
        // The picture is read on the picture pool, with the busy cursor meanwhile.
        QVERIFY(mDialog->busy());
        QCOMPARE(mDialog->cursor().shape(), Qt::BusyCursor);
        QSignalSpy shown(mDialog.get(), &TPrintImg1::pictureShown);
        QVERIFY(shown.wait(10000));
        QVERIFY(!mDialog->busy());
        QCOMPARE(mDialog->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(child<QWidget>("Image1")->geometry(), box);
        // The description label starts where the box ends: 44 + 168 = 212.
        QCOMPARE(child<QLabel>("Label2")->geometry().top(), 212);
        QCOMPARE(mDialog->windowTitle(), QStringLiteral("Print Pictures and Images"));
        QCOMPARE(mDialog->size(), QSize(538, 362));
    }

    void scrollBarsSizeOrMoveTheBox()
    {
        QVERIFY(showAndWait(path("halves.png")));
        auto* image = child<QWidget>("Image1");
        auto* horizontal = child<QScrollBar>("HScrollBar");
        auto* vertical = child<QScrollBar>("VScrollBar");
        QCOMPARE(horizontal->width(), 243);
        QCOMPARE(vertical->height(), 303);
        // The bars stand where the box is: the next move starts from there.
        QCOMPARE(horizontal->value(), 100);
        QCOMPARE(vertical->value(), 67);

        // In size mode the bars change width and height and keep the corner at 16, 44: 209 x 168
        // becomes 79 x 268.
        horizontal->setValue(50);
        vertical->setValue(100);
        QCOMPARE(image->geometry(), QRect(16, 44, 79, 268));
        QCOMPARE(child<QLabel>("Label2")->geometry().top(), 314);

        // The second radio button is the position mode; it is clicked at x 4, on its indicator, as
        // a user would.
        auto* position = mDialog->findChildren<QRadioButton*>().at(1);
        QTest::mouseClick(position, Qt::LeftButton, {}, QPoint(4, position->height() / 2));
        QVERIFY(position->isChecked());
        QCOMPARE(mDialog->scrollMode(), TScrollMode::Position);
        // In position mode the size stays 79 x 268 and the box moves instead; it may leave the
        // model, here to x -42.
        horizontal->setValue(0);
        QCOMPARE(image->geometry().left(), -42);
        vertical->setValue(50);
        QCOMPARE(image->geometry(), QRect(20, 116, 79, 268));

        // A new showing resets the box and the mode.
        QVERIFY(showAndWait(path("halves.png")));
        QCOMPARE(image->geometry(), QRect(16, 44, 209, 168));
        QCOMPARE(mDialog->scrollMode(), TScrollMode::Size);
    }

    void fieldsShowOnTheModel()
    {
        QVERIFY(showAndWait(path("halves.png")));
        auto* label1 = child<QLabel>("Label1");
        auto* label2 = child<QLabel>("Label2");
        QCOMPARE(label1->text(), QStringLiteral("Title"));
        typeInto(child<QLineEdit>("Text1"), QStringLiteral("Summer"));
        QCOMPARE(label1->text(), QStringLiteral("Summer"));
        QCOMPARE(label1->width(), 214);
        typeInto(child<QPlainTextEdit>("Memo1"), QStringLiteral("By the lake"));
        // Return in the memo starts a new line, which the description label shows as "\n".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("at noon"));
        QCOMPARE(label2->text(), QStringLiteral("By the lake\nat noon"));
        QCOMPARE(label2->size(), QSize(214, 61));
        // What is printed: the label's lines, each followed by a line feed and a carriage return.
        QCOMPARE(mDialog->pageSpec(QDateTime::currentDateTime()).texts.description,
                 QStringLiteral("By the lake\n\rat noon\n\r"));

        // The fields keep at most 250 and 300 characters.
        QCOMPARE(child<QLineEdit>("Text1")->maxLength(), 250);
        // Even text set directly, not typed, is cut from 310 characters to 300.
        child<QPlainTextEdit>("Memo1")->setPlainText(QString(310, QLatin1Char('x')));
        QCOMPARE(child<QPlainTextEdit>("Memo1")->toPlainText().size(), 300);

        // They stay from one showing to the next.
        QVERIFY(showAndWait(path("small.png")));
        // The title survives a new showing, both on the model and in its field.
        QCOMPARE(label1->text(), QStringLiteral("Summer"));
        QCOMPARE(child<QLineEdit>("Text1")->text(), QStringLiteral("Summer"));
    }

    void popupMenuEditsTheFocusedField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("fieldAfter");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::newRow("copy from the title") << "Text1"
                                             << "Copy1"
                                             << "Lake"
                                             << "Lake";
        QTest::newRow("cut from the title") << "Text1"
                                            << "Cut1"
                                            << ""
                                            << "Lake";
        QTest::newRow("paste into the title") << "Text1"
                                              << "Paste1"
                                              << "board"
                                              << "board";
        QTest::newRow("copy from the description") << "Memo1"
                                                   << "Copy1"
                                                   << "Lake"
                                                   << "Lake";
        QTest::newRow("cut from the description") << "Memo1"
                                                  << "Cut1"
                                                  << ""
                                                  << "Lake";
        QTest::newRow("paste into the description") << "Memo1"
                                                    << "Paste1"
                                                    << "board"
                                                    << "board";
    }
    void popupMenuEditsTheFocusedField()
    {
        QFETCH(QString, field);
        QFETCH(QString, action);
        QFETCH(QString, fieldAfter);
        QFETCH(QString, clipboardAfter);
        QVERIFY(showAndWait(path("halves.png")));
        // The clipboard gets a known text so that Paste shows where the field's text came from.
        QApplication::clipboard()->setText(QStringLiteral("board"));
        auto* widget = mDialog->findChild<QWidget*>(field);
        typeInto(widget, QStringLiteral("Lake"));
        // Ctrl+A selects the whole field, so Copy and Cut take all of "Lake" and Paste replaces
        // it, turning "Lake" into "board".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);

        // The field's context menu is the dialog's pop-up menu.
        auto* menu = child<QMenu>("PopupMenu1");
        // A right click lands on what lies under the mouse: a memo's viewport.
        QWidget* under = widget->childAt(QPoint(5, 5));
        // With no child at that point the field itself gets the event.
        QWidget* clicked = under ? under : widget;
        // A context-menu event sent straight to the widget plays the right click, with its global
        // position taken from that widget.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  clicked->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(clicked, &request);
        // QTRY_VERIFY waits for the menu, which may show only after the event returns.
        QTRY_VERIFY(menu->isVisible());
        const QStringList items{menu->actions().at(0)->text(), menu->actions().at(1)->text(),
                                menu->actions().at(2)->text()};
        QCOMPARE(items, (QStringList{"Copy", "Cut", "Paste"}));
        QCOMPARE(menu->actions().at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(menu->actions().at(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(menu->actions().at(2)->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        // The action is found by object name and triggered directly; the menu is then hidden by
        // hand since nothing in it was clicked.
        menu->findChild<QAction*>(action)->trigger();
        menu->hide();

        const QString text = field == QLatin1String("Text1")
                                 ? child<QLineEdit>("Text1")->text()
                                 : child<QPlainTextEdit>("Memo1")->toPlainText();
        QCOMPARE(text, fieldAfter);
        QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
    }

    void printsThePageWhereTheModelShowsIt_data()
    {
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<int>("horizontal"); // size mode; -1: left as shown
        QTest::addColumn<int>("vertical");
        QTest::addColumn<QRect>("box");
        QTest::newRow("the model's own page")
            << QPageSize(QSizeF(8.5, 10.5), QPageSize::Inch, QStringLiteral("model")) << -1 << -1
            << QRect(16, 44, 209, 168);
        // Bars at 50 and 50 shrink the box to 79 x 116.
        QTest::newRow("a smaller box")
            << QPageSize(QSizeF(8.5, 10.5), QPageSize::Inch, QStringLiteral("model")) << 50 << 50
            << QRect(16, 44, 79, 116);
        // The model stands for the whole paper: every place scales with it.
        QTest::newRow("A4 paper") << QPageSize(QPageSize::A4) << -1 << -1
                                  << QRect(16, 44, 209, 168);
        // Another paper and bar setting: 90 and 60 give a 176 x 146 box.
        QTest::newRow("letter paper, another box")
            << QPageSize(QPageSize::Letter) << 90 << 60 << QRect(16, 44, 176, 146);
    }
    void printsThePageWhereTheModelShowsIt()
    {
        QFETCH(QPageSize, paper);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(QRect, box);
        // Replaces the printer made in init; the dialog picks it up when it prints.
        usePaper(paper);
        QVERIFY(showAndWait(path("halves.png")));
        if (horizontal >= 0) {
            child<QScrollBar>("HScrollBar")->setValue(horizontal);
            child<QScrollBar>("VScrollBar")->setValue(vertical);
        }
        QCOMPARE(child<QWidget>("Image1")->geometry(), box);
        // Leading blanks check that the printed title is trimmed.
        typeInto(child<QLineEdit>("Text1"), QStringLiteral("   Summer by the Lake"));
        typeInto(child<QPlainTextEdit>("Memo1"), QStringLiteral("First line"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("second line"));
        // Kept for the description's place on the page, checked at the end.
        const int descriptionTop = child<QLabel>("Label2")->geometry().top();

        // `before` and `after` bracket the print, so the date and time on the page lie between
        // them.
        const QDateTime before = QDateTime::currentDateTime();
        bool busyMeanwhile = false;
        // An empty error means the print succeeded.
        QCOMPARE(clickOk(&busyMeanwhile), QString());
        const QDateTime after = QDateTime::currentDateTime();
        // Printed in the background; the dialog is ready for the next print at once after.
        QVERIFY(busyMeanwhile);
        QVERIFY(!mDialog->busy());
        QVERIFY(child<QPushButton>("OKBtn1")->isEnabled());
        QCOMPARE(mDialog->cursor().shape(), Qt::ArrowCursor);
        // The dialog stays open for the next print.
        QVERIFY(mDialog->isVisible());

        PrintedPage page;
        QVERIFY(page.load(pdfPath()));
        // Within one point of the paper's own size, so the print used the whole chosen sheet.
        const QSizeF paperPoints = paper.size(QPageSize::Point);
        QVERIFY(std::abs(page.points.width() - paperPoints.width()) < 1);
        QVERIFY(std::abs(page.points.height() - paperPoints.height()) < 1);

        // The picture fills its box, stretched, the right way round; white around it.
        const QRectF picture = modelToPoints(box, page.points);
        const double midY = picture.center().y();
        const auto probe = [&page](QPointF at, const QColor& expected, const char* where) {
            const QColor found = page.colourAt(at);
            QVERIFY2(near(found, expected), qPrintable(QStringLiteral("%1 at (%2, %3) is %4")
                                                           .arg(QLatin1String(where))
                                                           .arg(at.x())
                                                           .arg(at.y())
                                                           .arg(found.name())));
        };
        // Probes stay 3 points inside each edge, clear of the blur at the border, and 3 points
        // outside it for the white paper around.
        probe(QPointF(picture.left() + 3, midY), kLeftColour, "left edge");
        // Red at a quarter and blue at three quarters across shows the picture is neither mirrored
        // nor turned.
        probe(QPointF(picture.left() + picture.width() * 0.25, midY), kLeftColour, "left half");
        probe(QPointF(picture.left() + picture.width() * 0.75, midY), kRightColour, "right half");
        probe(QPointF(picture.right() - 3, midY), kRightColour, "right edge");
        probe(QPointF(picture.left() + picture.width() * 0.25, picture.top() + 3), kLeftColour,
              "top edge");
        probe(QPointF(picture.left() + picture.width() * 0.75, picture.bottom() - 3), kRightColour,
              "bottom edge");
        probe(QPointF(picture.left() - 3, midY), Qt::white, "left of the picture");
        probe(QPointF(picture.right() + 3, midY), Qt::white, "right of the picture");
        probe(QPointF(picture.left() + 3, picture.top() - 3), Qt::white, "above the picture");
        probe(QPointF(picture.left() + 3, picture.bottom() + 3), Qt::white, "below the picture");

        // The header: labels at 0.3 inches, values at 0.9; the date 0.2 and the time 0.3 inches
        // down, in 8 points. The positions are the top left corners of the lines of text.
        const QLocale locale = QLocale::system();
        // The date may change during the print, so the date after it is tried when the one before
        // is not on the page.
        QString date = locale.toString(before.date(), QLocale::ShortFormat);
        if (!page.contains(date))
            date = locale.toString(after.date(), QLocale::ShortFormat);
        QString time;
        // Every second from one before the print to one after it is tried, and the last one found
        // on the page is kept.
        for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1)) {
            if (page.contains(locale.toString(t.time(), QLocale::LongFormat)))
                time = locale.toString(t.time(), QLocale::LongFormat);
        }
        QVERIFY2(!time.isEmpty(), qPrintable(page.text));
        // Checks that `what` starts within 1.5 points of the line's left and lies between half a
        // point above the line's top and 1.4 times the font size below it.
        const auto atLine = [&page](const QString& what, QPointF corner, double size) {
            const QRectF drawn = page.box(what);
            QVERIFY2(!drawn.isNull(), qPrintable(what + QStringLiteral(" not in ") + page.text));
            QVERIFY2(std::abs(drawn.left() - corner.x()) < 1.5,
                     qPrintable(QStringLiteral("%1 starts at %2, not %3")
                                    .arg(what)
                                    .arg(drawn.left())
                                    .arg(corner.x())));
            // The glyphs sit within the line, below its top.
            QVERIFY2(drawn.top() >= corner.y() - 0.5 && drawn.bottom() <= corner.y() + size * 1.4,
                     qPrintable(QStringLiteral("%1 spans %2 to %3, its line starts at %4")
                                    .arg(what)
                                    .arg(drawn.top())
                                    .arg(drawn.bottom())
                                    .arg(corner.y())));
        };
        // 0.2 inches down on the model paper is 0.2 / 10.5 x 756 = 14.4 points.
        atLine(QStringLiteral("Date:"), inchesToPoints(0.3, 0.2, page.points), 8);
        atLine(date, inchesToPoints(0.9, 0.2, page.points), 8);
        atLine(QStringLiteral("Time:"), inchesToPoints(0.3, 0.3, page.points), 8);
        atLine(time, inchesToPoints(0.9, 0.3, page.points), 8);

        // The title, trimmed (its leading blanks would move it right), centred across the page
        // 0.25 inches down.
        const QRectF title = page.box(QStringLiteral("Summer by the Lake"));
        QVERIFY2(!title.isNull(), qPrintable(page.text));
        // The title's centre must be within 2 points of the page's middle.
        QVERIFY(std::abs(title.center().x() - page.points.width() / 2) < 2);
        // The field's font size bounds the title's line: its glyphs may reach 1.4 times that size
        // below the line's top.
        const double titleSize = child<QLineEdit>("Text1")->font().pointSizeF();
        QVERIFY(title.top() >= inchesToPoints(0, 0.25, page.points).y() - 0.5);
        QVERIFY(title.bottom() <= inchesToPoints(0, 0.25, page.points).y() + titleSize * 1.4);

        // The description on one line, centred, a quarter inch below the label's place.
        const QRectF description = page.box(QStringLiteral("First line second line"));
        QVERIFY2(!description.isNull(), qPrintable(page.text));
        QVERIFY(std::abs(description.center().x() - page.points.width() / 2) < 2);
        // The label's top in model pixels becomes inches (10.5 / 281 per pixel), a quarter inch is
        // added and the sum is scaled to points: a top of 212 on the model paper gives (7.92 +
        // 0.25) / 10.5 x 756, about 588.4.
        const double descriptionY =
            (10.5 * descriptionTop / 281.0 + 0.25) / 10.5 * page.points.height();
        QVERIFY2(description.top() >= descriptionY - 0.5 &&
                     description.bottom() <= descriptionY + titleSize * 1.4,
                 qPrintable(QStringLiteral("description at %1, its line at %2")
                                .arg(description.top())
                                .arg(descriptionY)));
    }

    void fontsAndColoursReachThePage()
    {
        QVERIFY(showAndWait(path("halves.png")));
        typeInto(child<QLineEdit>("Text1"), QStringLiteral("Green"));
        // The label's point size before the font change, to show that the change keeps it.
        const qreal labelSize = child<QLabel>("Label1")->font().pointSizeF();
        const QFont chosen(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
        // Scheduled before the click, which does not return until the font dialog closes.
        onNextDialog<QFontDialog>([chosen](QFontDialog* dialog) {
            dialog->setCurrentFont(chosen);
            dialog->accept();
        });
        QTest::mouseClick(child<QPushButton>("TFontBtn"), Qt::LeftButton);
        // The field takes the whole font, the label its name and style but not its size.
        QCOMPARE(child<QLineEdit>("Text1")->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(child<QLineEdit>("Text1")->font().pointSize(), 30);
        QCOMPARE(child<QLabel>("Label1")->font().family(), QStringLiteral("DejaVu Sans"));
        QVERIFY(child<QLineEdit>("Text1")->font().bold());
        QVERIFY(child<QLabel>("Label1")->font().bold());
        QCOMPARE(child<QLabel>("Label1")->font().pointSizeF(), labelSize);

        const QColor green(0, 160, 0);
        // Like the font dialog, scheduled before the button is clicked.
        onNextDialog<QColorDialog>([green](QColorDialog* dialog) {
            dialog->setCurrentColor(green);
            dialog->accept();
        });
        QTest::mouseClick(child<QPushButton>("TextClrBtn"), Qt::LeftButton);
        // The field's text colour and the label's window text colour both take the chosen green.
        QCOMPARE(child<QLineEdit>("Text1")->palette().color(QPalette::Text), green);
        QCOMPARE(child<QLabel>("Label1")->palette().color(QPalette::WindowText), green);

        QCOMPARE(clickOk(), QString());
        PrintedPage page;
        QVERIFY(page.load(pdfPath()));
        const QRectF title = page.box(QStringLiteral("Green"));
        QVERIFY2(!title.isNull(), qPrintable(page.text));
        // 30 points: capitals about 20 points high.
        QVERIFY2(title.height() > 15, qPrintable(QString::number(title.height())));
        // The title's box is sampled every half point, one rendered pixel each at two pixels per
        // point; more than 20 green ones show the colour reached the page.
        int greenPixels = 0;
        for (double x = title.left(); x < title.right(); x += 0.5) {
            for (double y = title.top(); y < title.bottom(); y += 0.5)
                greenPixels += near(page.colourAt(QPointF(x, y)), green, 30) ? 1 : 0;
        }
        QVERIFY2(greenPixels > 20, qPrintable(QString::number(greenPixels)));
        // The header keeps its 8 points in the title's font.
        QVERIFY(page.box(QStringLiteral("Date:")).height() < 10);
    }

    void nothingIsPrintedWhenItCannotBe_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("printer"); // 0: the PDF file, 1: no file to print to, 2: none
        QTest::addColumn<QString>("message");
        QTest::newRow("not a picture")
            << "notes.png" << 0 << "Nothing was printed: the picture %1 could not be read.";
        QTest::newRow("a missing file")
            << "gone.png" << 0 << "Nothing was printed: the picture %1 could not be read.";
        // An empty path: the dialog shows no file and printing is refused with its own message.
        QTest::newRow("no file chosen") << "" << 0 << "no picture file is chosen";
        QTest::newRow("no file to print to") << "halves.png" << 1 << "no printer is set up";
        QTest::newRow("no printer") << "halves.png" << 2 << "no printer is set up";
    }
    void nothingIsPrintedWhenItCannotBe()
    {
        QFETCH(QString, file);
        QFETCH(int, printer);
        QFETCH(QString, message);
        // Printer 1 keeps the printer but clears its output file; 2 removes it, so the dialog's
        // lambda returns null.
        if (printer == 1)
            mPrinter->setOutputFileName(QString());
        if (printer == 2)
            mPrinter.reset();
        const QString shown = file.isEmpty() ? QString() : mDir.filePath(file);
        // Even a missing or unreadable file, or an empty path, must still bring pictureShown.
        QVERIFY(showAndWait(shown));
        QString told;
        // Set up before the click so the message box that printing brings up is answered with OK
        // and its text saved in `told`.
        answerNextMessageBox(QMessageBox::Ok, &told);
        QVERIFY(!clickOk().isEmpty());
        // A message with %1 is completed with the full path shown; the others are matched as they
        // stand.
        QVERIFY2(
            told.contains(message.contains(QLatin1String("%1")) ? message.arg(shown) : message),
            qPrintable(told));
        // No PDF was written and the dialog stays open for another try.
        QVERIFY(!QFile::exists(pdfPath()));
        QVERIFY(mDialog->isVisible());
    }

    void aPictureReadAfterClosingIsDropped()
    {
        QSignalSpy shown(mDialog.get(), &TPrintImg1::pictureShown);
        mDialog->showFile(path("halves.png"));
        // Closed before the pool has finished reading.
        mDialog->close();
        // The pool is drained and pending events delivered, so a result on its way would have
        // arrived by now.
        picturePool().waitForDone();
        QCoreApplication::processEvents();
        // The late result is dropped: no pictureShown, and the busy cursor is gone.
        QCOMPARE(shown.count(), 0);
        QCOMPARE(mDialog->cursor().shape(), Qt::ArrowCursor);
    }

    void tipsHelpAndCancel()
    {
        // With tips on, showing the dialog records topic 82 both in the settings and in the host's
        // list.
        mHost.g.ShowStartUpTips = true;
        QVERIFY(showAndWait(path("halves.png")));
        QCOMPARE(mHost.g.TipTopic, 82);
        QCOMPARE(mHost.tipTopics, QList<int>{82});
        // Help asks the host for the picture-printing help page by name.
        QTest::mouseClick(child<QPushButton>("HelpBtn"), Qt::LeftButton);
        QCOMPARE(mHost.helpPages, QStringList{QStringLiteral("printing picture files.htm")});
        // Cancel hides the dialog without destroying it, so it can be shown again.
        QTest::mouseClick(child<QPushButton>("CancelBtn"), Qt::LeftButton);
        QVERIFY(!mDialog->isVisible());

        mHost.g.ShowStartUpTips = false;
        QVERIFY(showAndWait(path("halves.png")));
        // With tips off the second showing adds no topic, so the list keeps its one entry.
        QCOMPARE(mHost.tipTopics.size(), 1);
    }
};

// QTEST_MAIN builds a QApplication, which the dialog's widgets need.
QTEST_MAIN(TstPrintDialog)
#include "tst_printdialog.moc"
