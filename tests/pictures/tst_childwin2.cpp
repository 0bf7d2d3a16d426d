#include "base/DataFileReader.h"
#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "organizer/TOrganizerModel.h"
#include "organizer/TOrganizerPanel.h"
#include "pictures/PicturePool.h"
#include "pictures/SelectionMasks.h"
#include "pictures/TChildWin2.h"
#include "pictures/TImagPrmpt1.h"
#include "pictures/TPictureView.h"
#include "pictures/TReSize1.h"
#include "pictures/TTrackBar.h"

#include "HandmadePictures.h"
#include "PictureSamples.h"
#include "common/MessageBoxAnswer.h"
#include "common/TestChildWindowHost.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <Magick++.h>

namespace
{

// Answers the modal dialogs that come up while it lives, in order, each by an action that closes
// it: a message box by a button, the file dialog by a file name (empty: Cancel), the adjustment
// prompt and the resize dialog as a user fills them in. A dialog that comes when no answer is
// left, or of another kind than the next answer, is cancelled and counted as unexpected.
class TScriptedAnswers : public QObject
{
public:
    using Act = std::function<void(QDialog* dialog, TScriptedAnswers& answers)>;
    struct Answer {
        const QMetaObject* kind;
        Act act;
    };

    QStringList questions;    // texts of the message boxes, captions of the other dialogs
    QStringList captions;     // captions of the message boxes
    QStringList offeredFiles; // the file each file dialog proposed
    QList<QSize> startSizes;  // the size each resize dialog started from (width x height)
    int unexpected = 0;

    explicit TScriptedAnswers(QList<Answer> answers) : mAnswers(std::move(answers))
    {
        connect(&mTimer, &QTimer::timeout, this, &TScriptedAnswers::answer);
        mTimer.start(20);
    }
    qsizetype left() const { return mAnswers.size(); }

    static Answer button(QMessageBox::StandardButton button)
    {
        return {&QMessageBox::staticMetaObject, [button](QDialog* dialog, TScriptedAnswers& a) {
                    auto* box = static_cast<QMessageBox*>(dialog);
                    a.questions << box->text();
                    a.captions << box->windowTitle();
                    if (QAbstractButton* chosen = box->button(button))
                        chosen->click();
                }};
    }

    static Answer file(const QString& name)
    {
        return {&QFileDialog::staticMetaObject, [name](QDialog* dialog, TScriptedAnswers& a) {
                    auto* files = static_cast<QFileDialog*>(dialog);
                    a.offeredFiles << files->selectedFiles().value(0);
                    if (name.isEmpty())
                        return files->reject();
                    // The dialog selects the file it proposes once it has read the folder, which
                    // it does on a thread of its own; the name is put in once that has happened.
                    auto* field = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QTRY_VERIFY_WITH_TIMEOUT((field->clear(), field->setText(name),
                                              files->selectedFiles() == QStringList{name}),
                                             10000);
                    auto* buttons =
                        files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                    for (QAbstractButton* save : buttons->buttons()) {
                        if (buttons->buttonRole(save) == QDialogButtonBox::AcceptRole)
                            QTest::mouseClick(save, Qt::LeftButton);
                    }
                }};
    }

    // Moves the prompt's track bar `pages` pages up (down when negative) and presses OK, or
    // presses Cancel.
    static Answer prompt(int pages, bool ok)
    {
        return {&TImagPrmpt1::staticMetaObject, [pages, ok](QDialog* dialog, TScriptedAnswers& a) {
                    a.questions << dialog->windowTitle();
                    QSlider* slider = dialog->findChild<TTrackBar*>("TrackBar1")->slider();
                    for (int i = 0; i < std::abs(pages); ++i)
                        QTest::keyClick(slider, pages > 0 ? Qt::Key_PageUp : Qt::Key_PageDown);
                    QTest::mouseClick(dialog->findChild<QPushButton*>(ok ? "OKBtn1" : "CancelBtn"),
                                      Qt::LeftButton);
                }};
    }

    // Types `height` into the resize dialog's height field (the width follows or not by the
    // dialog's aspect rule) and presses OK, or presses Cancel when `height` is 0.
    static Answer resize(int height)
    {
        return {&TReSize1::staticMetaObject, [height](QDialog* dialog, TScriptedAnswers& a) {
                    a.questions << dialog->windowTitle();
                    auto* heightField = dialog->findChild<QSpinBox*>("SpinHeight1");
                    auto* widthField = dialog->findChild<QSpinBox*>("SpinWidth1");
                    a.startSizes << QSize(widthField->value(), heightField->value());
                    if (height == 0)
                        return QTest::mouseClick(dialog->findChild<QPushButton*>("CancelBtn"),
                                                 Qt::LeftButton);
                    QTest::keyClick(heightField, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(heightField, QString::number(height));
                    QTest::keyClick(heightField, Qt::Key_Return);
                }};
    }

private:
    void answer()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (mAnswering || !dialog || !dialog->isVisible())
            return;
        const QScopedValueRollback answering(mAnswering, true);
        if (mAnswers.isEmpty() || !mAnswers.first().kind->cast(dialog)) {
            refuse(dialog);
            return;
        }
        const Answer next = mAnswers.takeFirst();
        next.act(dialog, *this);
        // An answer that did not close its dialog must not leave the test waiting.
        if (dialog->isVisible())
            refuse(dialog);
    }

    void refuse(QDialog* dialog)
    {
        ++unexpected;
        const auto* box = qobject_cast<QMessageBox*>(dialog);
        qWarning("unexpected %s: %s", dialog->metaObject()->className(),
                 qPrintable(box ? box->text() : dialog->windowTitle()));
        dialog->reject();
    }

    QList<Answer> mAnswers;
    QTimer mTimer;
    bool mAnswering = false;
};

// What the main window does when the program closes: every child window is asked first, and
// only when all agree is Closing set and every window closed.
bool closeProgram(QMdiArea& area, TGlobals& g)
{
    for (QMdiSubWindow* window : area.subWindowList()) {
        auto* child = dynamic_cast<TMdiChild*>(window->widget());
        if (child && !child->closeQuery())
            return false;
    }
    g.Closing = true;
    area.closeAllSubWindows();
    return true;
}

// Started as `tst_childwin2 --make-photo-cd <file>`, the test writes the sample picture as a Photo
// CD file with the picture library's own setup: the program's policy lets the library write only
// what the picture writer needs.
int writePhotoCd(const QString& file)
{
    Magick::InitializeMagick(nullptr);
    const QImage rgb = samples::picture().convertToFormat(QImage::Format_RGB888);
    try {
        Magick::Image picture(size_t(rgb.width()), size_t(rgb.height()), "RGB", Magick::CharPixel,
                              rgb.constBits());
        Magick::Blob blob;
        picture.write(&blob, "PCD");
        const QByteArray bytes(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
        return samples::writeBytes(file, bytes) ? 0 : 1;
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// "1,234,567 Bytes".
QString sizeText(qint64 bytes)
{
    QString digits = QString::number(bytes);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits + QStringLiteral(" Bytes");
}

} // namespace

class TstChildWin2 : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    TestChildWindowHost mHost;
    QString mPicture;
    std::unique_ptr<TImagPrmpt1> mPrompt;
    std::unique_ptr<TReSize1> mResize;

    // A 6000 x 4000 photo, red above and blue below, written once.
    QString bigPicture()
    {
        const QString file = mDir.filePath(QStringLiteral("big.jpg"));
        if (!QFileInfo::exists(file)) {
            QImage big(6000, 4000, QImage::Format_RGB32);
            big.fill(Qt::blue);
            for (int y = 0; y < 2000; ++y)
                std::fill_n(reinterpret_cast<QRgb*>(big.scanLine(y)), big.width(), qRgb(255, 0, 0));
            if (!big.save(file, "JPG", 100))
                qWarning("big picture not written");
        }
        return file;
    }

    // Triggers a command and waits until the work it started is done.
    static void runCommand(TChildWin2& window, const char* name)
    {
        QAction* command = window.command(QLatin1String(name));
        QVERIFY2(command, name);
        command->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 30000);
    }

    std::unique_ptr<TChildWin2> openWindow(const QString& file)
    {
        auto window = std::make_unique<TChildWin2>(mHost, TChildWindowRequest{.file = file});
        QSignalSpy loaded(window.get(), &TChildWin2::pictureLoaded);
        window->resize(600, 400);
        window->show();
        if (!loaded.wait(10000))
            qWarning("picture not loaded in time");
        return window;
    }

private slots:
    void initTestCase()
    {
        // A 64 x 48 picture, red on the left half, blue on the right, one green pixel at (1, 1).
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        image.setPixel(1, 1, qRgb(0, 255, 0));
        mPicture = mDir.filePath("picture.png");
        QVERIFY(image.save(mPicture));
        mHost.g.ProgramFolder = mDir.path();
        mHost.g.PictureBackColor = 0xFF0000; // blue in 0x00BBGGRR
        // The dialogs the main window makes once at start.
        mPrompt = std::make_unique<TImagPrmpt1>(mHost.g, TImagPrmpt1::HelpFunction());
        mResize = std::make_unique<TReSize1>(mHost.g, TReSize1::HelpFunction());
        mHost.dialogs[DialogId::PictureAdjust] = mPrompt.get();
        mHost.dialogs[DialogId::Resize] = mResize.get();
    }

    void cleanupTestCase()
    {
        mHost.dialogs.clear();
        mPrompt.reset();
        mResize.reset();
    }

    void kindsOnlyThePictureLibraryReadsOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: a Photo CD file the library writes
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("frame"); // where the sample is in the picture
        QTest::addColumn<int>("tolerance");

        const QRect whole(0, 0, samples::kWidth, samples::kHeight);
        QTest::newRow("Palm, 16-bit colour")
            << "colour.palm" << handmade::palmDirectColour() << whole.size() << whole << 8;
        QTest::newRow("Palm, colour table")
            << "table.palm" << handmade::palmIndexedColour() << whole.size() << whole << 0;
        // Photo CD keeps its fixed size with the sample in the middle; its colour conversion
        // saturates.
        QTest::newRow("Kodak Photo CD")
            << "photo.pcd" << QByteArray() << QSize(768, 512) << QRect(364, 241, 40, 30) << 60;
    }

    void kindsOnlyThePictureLibraryReadsOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QRect, frame);
        QFETCH(int, tolerance);

        QTemporaryDir sandbox;
        const QString file = sandbox.filePath(name);
        if (bytes.isEmpty()) {
            QProcess maker;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("MAGICK_CONFIGURE_PATH"));
            environment.remove(QStringLiteral("MAGICK_TEMPORARY_PATH"));
            maker.setProcessEnvironment(environment);
            maker.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--make-photo-cd"), file});
            QVERIFY(maker.waitForFinished(60000));
            QVERIFY2(maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0,
                     maker.readAllStandardError().constData());
        } else {
            QVERIFY(samples::writeBytes(file, bytes));
        }
        auto window = openWindow(file);
        QCOMPARE(window->picture().size(), size);
        const QString mismatch =
            samples::samplesMismatch(window->picture(), samples::Colours::Exact, tolerance, frame);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void opensAndFillsTheStatusBar()
    {
        auto window = openWindow(mPicture);
        QCOMPARE(window->picture().size(), QSize(64, 48));
        QCOMPARE(window->windowTitle(), mPicture);
        QCOMPARE(mHost.lastViewed, mPicture);
        window->activated();
        QCOMPARE(mHost.widths, QList<int>({200, 100, 100, 200, 125}));
        QCOMPARE(mHost.panels.value(0), QStringLiteral("picture.png"));
        QVERIFY(mHost.panels.value(2).endsWith(QStringLiteral(" Bytes")));
        QVERIFY(!window->isModified());
    }

    void unreadableFileLeavesTheWindowEmpty()
    {
        QFile broken(mDir.filePath("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\xFF\xD8\xFF\xE0 not really a jpeg");
        broken.close();
        mHost.panels.clear();
        auto window = openWindow(broken.fileName());
        QVERIFY(window->picture().isNull());
        runCommand(*window, "mnuFlipImage1");
        QVERIFY(!window->isModified());
    }

    void viewThumbNailsShowsThePicturesFolder()
    {
        mHost.thumbnailFolders.clear();
        auto window = openWindow(mPicture);
        window->command(QStringLiteral("mnuViewThumbNails1"))->trigger();
        QCOMPARE(mHost.thumbnailFolders, QStringList({QFileInfo(mPicture).absolutePath()}));
    }

    void zoomStepsAndNormal()
    {
        auto window = openWindow(mPicture);
        for (int i = 0; i < 3; ++i)
            window->command("mnuZoomImage1")->trigger();
        window->command("mnuNormal1")->trigger();
        QCOMPARE(window->view()->shownZoom(), 1.0);
        QCOMPARE(window->zoomPercent(), 130);
        window->command("mnuZoomImage1")->trigger();
        QCOMPARE(window->zoomPercent(), 140);
        QCOMPARE(window->view()->shownZoom(), 1.4);
    }

    void editsMarkModifiedAndUndoReloads()
    {
        auto window = openWindow(mPicture);
        runCommand(*window, "mnuFlipImage1");
        QVERIFY(window->isModified());
        QCOMPARE(window->picture().pixel(1, 46), qRgb(0, 255, 0));
        runCommand(*window, "Undo1");
        QCOMPARE(window->picture().pixel(1, 1), qRgb(0, 255, 0));
        QVERIFY(window->isModified()); // Undo leaves Modified as it was
    }

    void selectionLimitsOperationsAndCrop()
    {
        auto window = openWindow(mPicture);
        window->selectArea(SelectionShape::Rectangle, QPoint(0, 0), QPoint(16, 8));
        QCOMPARE(window->selectionCopy().size(), QSize(16, 8));
        runCommand(*window, "mnuInvertColor1");
        QCOMPARE(window->picture().pixel(2, 2), qRgb(0, 255, 255)); // inside: inverted red
        QCOMPARE(window->picture().pixel(40, 40), qRgb(0, 0, 255)); // outside: untouched
        runCommand(*window, "CropImage1");
        QCOMPARE(window->picture().size(), QSize(16, 8));
        QVERIFY(window->selectionMask().empty());
    }

    // The prompt shows the picture written for it and the window's file; Cancel changes nothing,
    // OK applies the value chosen.
    void promptedAdjustments()
    {
        auto window = openWindow(mPicture);
        const QString preview = mDir.filePath("a.jpg");
        QFile::remove(preview);
        {
            TScriptedAnswers answers({TScriptedAnswers::prompt(5, false)});
            runCommand(*window, "mnuContrast1");
            QTRY_COMPARE(answers.left(), 0);
            QCOMPARE(answers.questions, QStringList{QStringLiteral("Adjust Picture Contrast")});
            QCOMPARE(answers.unexpected, 0);
        }
        QVERIFY(!window->isModified());
        QCOMPARE(window->picture().pixel(10, 10), qRgb(255, 0, 0));
        QCOMPARE(QImage(preview).size(), QSize(64, 48));
        QCOMPARE(mPrompt->findChild<QLabel*>("Label1")->text(), mPicture);

        {
            TScriptedAnswers answers({TScriptedAnswers::prompt(12, true)});
            runCommand(*window, "mnuHue1");
            QTRY_VERIFY(window->isModified());
            QVERIFY(!window->isBusy());
            QCOMPARE(answers.unexpected, 0);
        }
        const QColor turned = QColor::fromRgb(window->picture().pixel(10, 10));
        QVERIFY2(turned.green() > 200 && turned.red() < 60, qPrintable(turned.name()));
    }

    // The resize dialog starts from the picture's size, or the last selection's; Cancel changes
    // nothing.
    void resizeThroughTheDialog()
    {
        auto window = openWindow(mPicture);
        {
            TScriptedAnswers answers({TScriptedAnswers::resize(0)});
            runCommand(*window, "mnuResizeImage1");
            QCOMPARE(answers.startSizes, QList<QSize>{QSize(64, 48)});
            QCOMPARE(answers.unexpected, 0);
        }
        QVERIFY(!window->isModified());

        window->selectArea(SelectionShape::Rectangle, QPoint(0, 0), QPoint(20, 10));
        {
            // A new height keeps the proportions of the picture as opened: 24 x 18.
            TScriptedAnswers answers({TScriptedAnswers::resize(18)});
            runCommand(*window, "mnuResizeImage1");
            QTRY_VERIFY(window->isModified());
            QCOMPARE(answers.startSizes, QList<QSize>{QSize(20, 10)});
            QCOMPARE(answers.unexpected, 0);
        }
        QTRY_VERIFY(!window->isBusy());
        QCOMPARE(window->picture().size(), QSize(24, 18));
    }

    // A 24-megapixel photo: blurring it takes long enough to watch the window while it works.
    // The command returns at once; while the work runs the window shows the busy cursor and
    // refuses further changes; the result arrives by signal.
    void workRunsOffTheInterfaceThread()
    {
        auto window = openWindow(bigPicture());
        QCOMPARE(window->picture().size(), QSize(6000, 4000));
        const qint64 before = window->picture().cacheKey();
        QSignalSpy finished(window.get(), &TChildWin2::workFinished);

        window->command("mnuBlur1")->trigger();
        QVERIFY(window->isBusy());
        QCOMPARE(window->picture().cacheKey(), before);
        QVERIFY(picturePool().activeThreadCount() >= 1);
        QCOMPARE(picturePool().objectName(), QStringLiteral("pictures"));
        QCOMPARE(window->cursor().shape(), Qt::BusyCursor);
        QCOMPARE(window->view()->cursor().shape(), Qt::BusyCursor);
        for (const char* name : {"mnuFlipImage1", "TFlipBtn", "Undo1", "mnuContrast1"})
            QVERIFY2(!window->command(QLatin1String(name))->isEnabled(), name);
        for (const char* name : {"mnuZoomImage1", "Copy1", "SelectAreaRectangle1"})
            QVERIFY2(window->command(QLatin1String(name))->isEnabled(), name);
        // Refused while the blur runs: the top stays red rather than turning blue.
        window->command("mnuFlipImage1")->trigger();
        window->command("mnuZoomImage1")->trigger();
        QCOMPARE(window->zoomPercent(), 110);

        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!window->isBusy());
        QVERIFY(window->isModified());
        QVERIFY(window->picture().cacheKey() != before);
        const QColor top = window->picture().pixelColor(3000, 100);
        const QColor bottom = window->picture().pixelColor(3000, 3900);
        QVERIFY2(top.red() > 240 && top.blue() < 16, qPrintable(top.name()));
        QVERIFY2(bottom.blue() > 240 && bottom.red() < 16, qPrintable(bottom.name()));
        QVERIFY(window->command("mnuFlipImage1")->isEnabled());
        QVERIFY(window->command("TFlipBtn")->isEnabled());
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    }

    void resultAfterCloseIsDropped_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("deleted"); // the window is deleted, not only closed
        QTest::newRow("blur, deleted") << QByteArray("mnuBlur1") << true;
        QTest::newRow("blur, closed") << QByteArray("mnuBlur1") << false;
        QTest::newRow("undo, deleted") << QByteArray("Undo1") << true;
        QTest::newRow("undo, closed") << QByteArray("Undo1") << false;
    }

    void resultAfterCloseIsDropped()
    {
        QFETCH(QByteArray, command);
        QFETCH(bool, deleted);

        auto window = openWindow(bigPicture());
        const qint64 before = window->picture().cacheKey();
        QSignalSpy finished(window.get(), &TChildWin2::workFinished);
        window->command(QLatin1String(command))->trigger();
        QVERIFY(window->isBusy());
        QVERIFY(window->close());
        if (deleted)
            window.reset();
        QVERIFY(picturePool().waitForDone(60000));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!deleted) {
            QCOMPARE(finished.size(), 0);
            QCOMPARE(window->picture().cacheKey(), before);
        }
    }

    // The picture scrolled inside the window: a selection dragged with the mouse covers the pixels
    // that were under the pointer.
    void selectingInAScrolledPicture()
    {
        // Every pixel's colour names its place: red and green the low bits of x and y, blue the
        // high ones.
        QImage coded(1200, 900, QImage::Format_RGB32);
        for (int y = 0; y < coded.height(); ++y)
            for (int x = 0; x < coded.width(); ++x)
                coded.setPixel(x, y, qRgb(x & 255, y & 255, (x >> 8) | ((y >> 8) << 4)));
        QTemporaryDir sandbox;
        const QString file = sandbox.filePath(QStringLiteral("coded.png"));
        QVERIFY(coded.save(file));
        const auto placeOf = [](QRgb c) {
            return QPoint(qRed(c) | ((qBlue(c) & 15) << 8), qGreen(c) | ((qBlue(c) >> 4) << 8));
        };

        auto window = openWindow(file);
        auto* view = qobject_cast<QAbstractScrollArea*>(static_cast<QWidget*>(window->view()));
        QVERIFY2(view, "the picture view has no scroll bars");
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        view->horizontalScrollBar()->setValue(500);
        view->verticalScrollBar()->setValue(400);
        QCoreApplication::processEvents();

        window->command("SelectAreaRectangle1")->trigger();
        QWidget* viewport = view->viewport();
        const QPoint from(40, 30);
        const QPoint to(140, 90);
        const QImage shown = viewport->grab().toImage();
        const QPoint pictureFrom = placeOf(shown.pixel(from));
        const QPoint pictureTo = placeOf(shown.pixel(to));
        QVERIFY2(pictureFrom.x() >= 500 && pictureFrom.y() >= 400,
                 qPrintable(QStringLiteral("%1, %2").arg(pictureFrom.x()).arg(pictureFrom.y())));
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);

        const QRect bounds = selectionBounds(window->selectionMask());
        QCOMPARE(bounds.topLeft(), pictureFrom);
        QCOMPARE(bounds.bottomRight(), pictureTo - QPoint(1, 1));
        QCOMPARE(window->selectionCopy().pixel(0, 0), coded.pixel(pictureFrom));
        // Selecting does not move the picture.
        QCOMPARE(view->horizontalScrollBar()->value(), 500);
        QCOMPARE(view->verticalScrollBar()->value(), 400);
    }

    void saveAsAddsTheExtensionAndAsksBeforeReplacing()
    {
        auto window = openWindow(mPicture);
        const QString chosen = mDir.filePath("holiday");
        const QString written = chosen + QLatin1String(".jpg");
        QVERIFY(window->saveTo(chosen, 0)); // 0: the JPEG row
        QImageReader reader(written);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(64, 48));

        const QDateTime firstWrite = QFileInfo(written).lastModified();
        QString asked;
        answerNextMessageBox(QMessageBox::No, &asked);
        QVERIFY(!window->saveTo(chosen, 0));
        QCOMPARE(asked, QStringLiteral("Do You want to Replace File - %1?").arg(written));
        QCOMPARE(QFileInfo(written).lastModified(), firstWrite);

        answerNextMessageBox(QMessageBox::Yes, &asked);
        QVERIFY(window->saveTo(chosen, 0));
    }

    // After Save File As the window is the new file's: a later close has nothing to offer.
    void saveAsShowsTheNewFile()
    {
        auto window = openWindow(mPicture);
        window->command("mnuGrayScale1")->trigger();
        QTRY_VERIFY(window->isModified());
        const QString saved = mDir.filePath(QStringLiteral("saved as.png"));
        {
            TScriptedAnswers answers({TScriptedAnswers::file(saved)});
            QVERIFY(window->saveAs());
            QCOMPARE(answers.offeredFiles, QStringList{mPicture});
            QCOMPARE(answers.unexpected, 0);
        }
        QCOMPARE(window->windowTitle(), saved);
        QCOMPARE(mHost.lastViewed, saved);
        QVERIFY(!window->isModified());
        QCOMPARE(window->fileSize(), QFileInfo(saved).size());
        window->activated();
        QCOMPARE(mHost.panels.value(0), QStringLiteral("saved as.png"));
        QCOMPARE(mHost.panels.value(2), sizeText(QFileInfo(saved).size()));

        TScriptedAnswers none({});
        QVERIFY(window->close());
        QCOMPARE(none.unexpected, 0);
    }

    void closingAChangedPictureAsksToSave_data()
    {
        QTest::addColumn<int>("answer");        // to "Do You want to Save File - ...?"
        QTest::addColumn<QString>("savedName"); // chosen in the save dialog; empty: Cancel
        QTest::addColumn<bool>("active");       // the changed window is the active one
        QTest::addColumn<bool>("programClose"); // the program closes, not the window alone
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");

        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        const int cancel = QMessageBox::Cancel;
        const QString name = QStringLiteral("saved.png");
        for (const bool active : {true, false}) {
            for (const bool program : {false, true}) {
                const QByteArray where = QByteArray(active ? "active" : "inactive") +
                                         (program ? ", program closes" : ", window closes");
                QTest::newRow(("yes, " + where).constData())
                    << yes << name << active << program << true << true;
                QTest::newRow(("yes, save cancelled, " + where).constData())
                    << yes << QString() << active << program << false << false;
                QTest::newRow(("no, " + where).constData())
                    << no << QString() << active << program << true << false;
                QTest::newRow(("cancel, " + where).constData())
                    << cancel << QString() << active << program << false << false;
            }
        }
    }

    // Two windows in an MDI area: the changed picture and another one, either of them active.
    // The question is asked once, for the changed window, and only that window is saved.
    void closingAChangedPictureAsksToSave()
    {
        QFETCH(int, answer);
        QFETCH(QString, savedName);
        QFETCH(bool, active);
        QFETCH(bool, programClose);
        QFETCH(bool, closes);
        QFETCH(bool, written);

        QTemporaryDir sandbox;
        const QString changedFile = sandbox.filePath(QStringLiteral("changed.png"));
        QVERIFY(QFile::copy(mPicture, changedFile));
        const QString otherFile = sandbox.filePath(QStringLiteral("other.png"));
        QImage green(32, 32, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(otherFile));
        const QString saved = savedName.isEmpty() ? QString() : sandbox.filePath(savedName);

        mHost.g.Closing = false;
        mHost.g.ProgramTitle = QStringLiteral("Picture Program");
        QMdiArea area;
        const auto disconnectArea = qScopeGuard([&area] { area.disconnect(); });
        area.resize(800, 600);
        area.show();
        const auto addWindow = [&](const QString& file) {
            auto* window = new TChildWin2(mHost, TChildWindowRequest{.file = file});
            window->setAttribute(Qt::WA_DeleteOnClose);
            QSignalSpy loaded(window, &TChildWin2::pictureLoaded);
            QMdiSubWindow* frame = area.addSubWindow(window);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->show();
            if (!loaded.wait(10000))
                qWarning("picture not loaded in time");
            return std::pair{QPointer<TChildWin2>(window), QPointer<QMdiSubWindow>(frame)};
        };
        auto [changed, changedFrame] = addWindow(changedFile);
        auto [other, otherFrame] = addWindow(otherFile);
        changed->command("mnuGrayScale1")->trigger();
        QTRY_VERIFY(changed->isModified());
        area.setActiveSubWindow(active ? changedFrame : otherFrame);
        QCOMPARE(area.activeSubWindow() == changedFrame, active);

        QList<TScriptedAnswers::Answer> script{
            TScriptedAnswers::button(QMessageBox::StandardButton(answer))};
        if (answer == QMessageBox::Yes)
            script << TScriptedAnswers::file(saved);
        TScriptedAnswers answers(script);
        bool closed = false;
        if (programClose)
            closed = closeProgram(area, mHost.g);
        else
            closed = changedFrame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(answers.questions,
                 QStringList{QStringLiteral("Do You want to Save File - %1?").arg(changedFile)});
        QCOMPARE(answers.captions, QStringList{QStringLiteral("Picture Program")});
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.left(), 0);
        if (answer == QMessageBox::Yes)
            QCOMPARE(answers.offeredFiles, QStringList{changedFile});
        QCOMPARE(closed, closes);
        QCOMPARE(changed.isNull(), closes);
        QCOMPARE(other.isNull(), closes && programClose);
        QCOMPARE(mHost.g.Closing, closes && programClose);
        QCOMPARE(QFileInfo::exists(saved), written);
        if (written) {
            // The changed picture, grey, and not the other window's.
            const QImage stored(saved);
            QCOMPARE(stored.size(), QSize(64, 48));
            const QRgb pixel = stored.pixel(40, 10);
            QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
        }
        QCOMPARE(QImage(changedFile).pixel(40, 10), qRgb(0, 0, 255)); // the original as it was
        if (changed)
            QCOMPARE(changed->isModified(), true);
        mHost.g.Closing = false;
    }

    void activationFillsTheStatusBar_data()
    {
        QTest::addColumn<QByteArray>("contents"); // null: no file at all
        QTest::addColumn<bool>("sized");
        QTest::newRow("picture") << QByteArray("picture") << true;
        QTest::newRow("empty file") << QByteArray("") << false;
        QTest::newRow("missing file") << QByteArray() << false;
    }

    // The size is known at the first activation, which comes as the MDI area shows the window. A
    // file without a size empties panel 2 rather than leaving another file's size there, and
    // panel 3 (a media window's last message) is emptied.
    void activationFillsTheStatusBar()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, sized);

        QTemporaryDir sandbox;
        const QString file = sandbox.filePath(QStringLiteral("shown.png"));
        if (sized)
            QVERIFY(QFile::copy(mPicture, file));
        else if (!contents.isNull()) {
            QFile empty(file);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        mHost.widths.clear();
        mHost.panels = {{0, QStringLiteral("earlier.avi")},
                        {2, QStringLiteral("9,999 Bytes")},
                        {3, QStringLiteral("AVI File Saved")}};
        mHost.lastViewed.clear();

        QMdiArea area;
        const auto disconnectArea = qScopeGuard([&area] { area.disconnect(); });
        area.resize(800, 600);
        area.show();
        QList<QString> panel2AtActivation;
        connect(&area, &QMdiArea::subWindowActivated, &area, [&](QMdiSubWindow* frame) {
            if (auto* child = frame ? dynamic_cast<TMdiChild*>(frame->widget()) : nullptr) {
                child->activated();
                panel2AtActivation << mHost.panels.value(2);
            }
        });
        auto* window = new TChildWin2(mHost, TChildWindowRequest{.file = file});
        QMdiSubWindow* frame = area.addSubWindow(window);
        frame->show();
        QVERIFY(!panel2AtActivation.isEmpty());

        QCOMPARE(mHost.widths, QList<int>({200, 100, 100, 200, 125}));
        QCOMPARE(mHost.panels.value(0), QStringLiteral("shown.png"));
        const QString expectedSize = sized ? sizeText(QFileInfo(file).size()) : QString();
        QCOMPARE(panel2AtActivation.first(), expectedSize);
        QCOMPARE(mHost.panels.value(2), expectedSize);
        QCOMPARE(mHost.panels.value(3), QString());
        QCOMPARE(mHost.lastViewed, file);
    }

    void albumPanelAddsThisPictureAndFollowsTheStore()
    {
        QTemporaryDir sandbox;
        mHost.g.ProgramFolder = sandbox.path();
        const auto restore = qScopeGuard([this] { mHost.g.ProgramFolder = mDir.path(); });
        QFile lists(sandbox.filePath(QStringLiteral("Organizer2.Ini")));
        QVERIFY(lists.open(QIODevice::WriteOnly));
        lists.write("Holiday|@| |@|Summer|@|A\r\n");
        lists.close();

        mHost.g.ShowPhotoAlbums = false;
        auto first = openWindow(mPicture);
        TOrganizerPanel* panel = first->albumPanel();
        QVERIFY(!panel->isVisible());
        QTRY_COMPARE(panel->model()->tree().categories[0].lists.size(), 1);

        // Add shows the panel and puts this picture into the current album.
        first->command(QStringLiteral("TAddBtn"))->trigger();
        QVERIFY(panel->isVisible());
        const TOrganizerList& album = panel->model()->tree().categories[0].lists[0];
        QCOMPARE(album.items.size(), 1);
        QCOMPARE(album.items[0].record.Path, mPicture);

        // Another window takes over: the first says so and saves; the second reads the save.
        mHost.g.ShowPhotoAlbums = true;
        auto second = openWindow(mPicture);
        QVERIFY(second->albumPanel()->isVisible());
        MessageBoxRecorder boxes(QMessageBox::Ok);
        QSignalSpy saved(panel, &TOrganizerPanel::saved);
        first->deactivated();
        QVERIFY(saved.wait(5000));
        QCOMPARE(boxes.texts().size(), 1);
        QSignalSpy loaded(second->albumPanel(), &TOrganizerPanel::loaded);
        second->activated();
        QVERIFY(loaded.wait(5000));
        QCOMPARE(second->albumPanel()->model()->tree().categories[0].lists[0].items.size(), 1);

        // Closing a window with unsaved albums saves them.
        QVERIFY(second->albumPanel()->addFile(mPicture));
        QSignalSpy closingSave(second->albumPanel(), &TOrganizerPanel::saved);
        second->close();
        QVERIFY(closingSave.wait(5000));
        const auto items = readDataLines(sandbox.filePath(QStringLiteral("Organizer2D.Ini")));
        QVERIFY(items);
        QCOMPARE(items->size(), 2);
        mHost.g.ShowPhotoAlbums = false;
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--make-photo-cd") == 0)
        return writePhotoCd(QFile::decodeName(argv[2]));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstChildWin2 test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_childwin2.moc"
