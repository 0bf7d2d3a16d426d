#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "pictures/TChildWin2.h"
#include "pictures/TPictureView.h"

#include "common/MessageBoxAnswer.h"
#include "common/TestChildWindowHost.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TstChildWin2 : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    TestChildWindowHost mHost;
    QString mPicture;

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
    }

    void opensAndFillsTheStatusBar()
    {
        auto window = openWindow(mPicture);
        QCOMPARE(window->picture().size(), QSize(64, 48));
        QCOMPARE(window->windowTitle(), mPicture);
        QCOMPARE(mHost.lastViewed, mPicture);
        QCOMPARE(mHost.g.ResizePictureWidth, 64);
        QCOMPARE(mHost.g.ResizeHeight, 48);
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
        window->command("mnuFlipImage1")->trigger();
        QVERIFY(!window->isModified());
    }

    void zoomStepsAndNormal()
    {
        auto window = openWindow(mPicture);
        for (int i = 0; i < 3; ++i)
            window->command("mnuZoomImage1")->trigger();
        window->command("mnuNormal1")->trigger();
        QCOMPARE(window->view()->shownZoom(), 1.3);
        window->command("mnuZoomImage1")->trigger();
        QCOMPARE(window->zoomPercent(), 140);
        QCOMPARE(window->view()->shownZoom(), 1.4);
    }

    void editsMarkModifiedAndUndoReloads()
    {
        auto window = openWindow(mPicture);
        window->command("mnuFlipImage1")->trigger();
        QVERIFY(window->isModified());
        QCOMPARE(window->picture().pixel(1, 46), qRgb(0, 255, 0));
        window->command("Undo1")->trigger();
        QCOMPARE(window->picture().pixel(1, 1), qRgb(0, 255, 0));
        QVERIFY(window->isModified()); // Undo leaves Modified as it was
    }

    void selectionLimitsOperationsAndCrop()
    {
        auto window = openWindow(mPicture);
        window->selectArea(SelectionShape::Rectangle, QPoint(0, 0), QPoint(16, 8));
        QCOMPARE(window->selectionCopy().size(), QSize(16, 8));
        QCOMPARE(mHost.g.ResizeWidth, 16);
        window->command("mnuInvertColor1")->trigger();
        QCOMPARE(window->picture().pixel(2, 2), qRgb(0, 255, 255)); // inside: inverted red
        QCOMPARE(window->picture().pixel(40, 40), qRgb(0, 0, 255)); // outside: untouched
        window->command("CropImage1")->trigger();
        QCOMPARE(window->picture().size(), QSize(16, 8));
        QVERIFY(window->selectionMask().empty());
    }

    void cancelledPromptChangesNothing()
    {
        auto window = openWindow(mPicture);
        mHost.dialogsExist = true;
        mHost.onDialog = [this] {
            mHost.g.Cancelled = true;
        };
        window->command("mnuContrast1")->trigger();
        QVERIFY(!window->isModified());
        QVERIFY(QFile::exists(mDir.filePath("a.jpg"))); // the prompt's preview source
        QCOMPARE(mHost.g.AdjustKind, QStringLiteral("CONTRAST"));

        mHost.onDialog = [this] {
            mHost.g.Cancelled = false;
            mHost.g.AdjustValue1 = 120;
        };
        window->command("mnuHue1")->trigger();
        QVERIFY(window->isModified());
        const QColor turned = QColor::fromRgb(window->picture().pixel(10, 10));
        QVERIFY2(turned.green() > 200 && turned.red() < 60, qPrintable(turned.name()));
        mHost.onDialog = nullptr;
        mHost.dialogsExist = false;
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

    void closingAChangedPictureAsksToSave_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("do not save") << false;
    }

    void closingAChangedPictureAsksToSave()
    {
        QFETCH(bool, answerYes);
        auto window = openWindow(mPicture);
        window->command("mnuGrayScale1")->trigger();
        QString asked;
        answerNextMessageBox(answerYes ? QMessageBox::Yes : QMessageBox::No, &asked);
        QVERIFY(window->close());
        QCOMPARE(asked, QStringLiteral("Do You want to Save File - %1?").arg(mPicture));
    }
};

QTEST_MAIN(TstChildWin2)
#include "tst_childwin2.moc"
