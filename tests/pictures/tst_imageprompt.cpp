#include "base/TGlobals.h"
#include "pictures/TAdjustPreview.h"
#include "pictures/TImagPrmpt1.h"
#include "pictures/TTrackBar.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <cstdlib>
#include <memory>

namespace
{

constexpr int kTimeoutMs = 10000;
const QColor kGrey(100, 100, 100);

QColor middleOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool closeTo(int a, int b)
{
    return std::abs(a - b) <= 3;
}

struct TStoredValues {
    int value1;
    int value2;
    int value3;
};

} // namespace

Q_DECLARE_METATYPE(TStoredValues)

class TstImagePrompt : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    std::unique_ptr<TGlobals> mGlobals;
    QStringList mHelpPages;
    std::unique_ptr<TImagPrmpt1> mDialog;

    QString previewFile() const { return mDir.filePath(QStringLiteral("a.jpg")); }
    TTrackBar* trackBar() const { return mDialog->findChild<TTrackBar*>("TrackBar1"); }
    QSlider* slider() const { return trackBar()->slider(); }
    TAdjustPreview* preview() const { return mDialog->findChild<TAdjustPreview*>("Image2"); }
    QGroupBox* colorGroup() const { return mDialog->findChild<QGroupBox*>("RDCOLOR"); }
    QPushButton* button(const char* name) const { return mDialog->findChild<QPushButton*>(name); }

    QRadioButton* channelItem(const QString& text) const
    {
        for (QRadioButton* item : colorGroup()->findChildren<QRadioButton*>()) {
            if (item->text() == text)
                return item;
        }
        return nullptr;
    }

    // What the picture window does: write the picture, name the mode, show the prompt.
    void writePreviewFile(const QImage& picture) const
    {
        QFile::remove(previewFile());
        QVERIFY(picture.save(previewFile(), "JPG", 100));
    }

    void showPrompt(const QString& kind)
    {
        mGlobals->AdjustKind = kind;
        mDialog->show();
        QVERIFY(mDialog->isVisible());
    }

    // Shows the prompt and waits until its preview holds the picture.
    void showPromptLoaded(const QString& kind)
    {
        showPrompt(kind);
        QTRY_VERIFY_WITH_TIMEOUT(!preview()->picture().isNull(), kTimeoutMs);
    }

    void press(Qt::Key key, int times = 1) const
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(slider(), key);
    }

    void chooseChannel(const QString& text) const
    {
        QRadioButton* item = channelItem(text);
        QVERIFY2(item, qPrintable(text));
        QVERIFY(item->isVisible());
        QTest::keyClick(item, Qt::Key_Space);
        QVERIFY(item->isChecked());
    }

private slots:
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void init()
    {
        mGlobals = std::make_unique<TGlobals>();
        mGlobals->ProgramFolder = mDir.path();
        mGlobals->CurrentFile = QStringLiteral("/pictures/holiday.jpg");
        mGlobals->PictureBackColor = 0xFF0000; // blue in 0x00BBGGRR
        mGlobals->AdjustValue1 = 7;
        mGlobals->AdjustValue2 = 8;
        mGlobals->AdjustValue3 = 9;
        mHelpPages.clear();
        mDialog = std::make_unique<TImagPrmpt1>(
            *mGlobals, [this](const QString& page) { mHelpPages << page; });
        QImage grey(60, 40, QImage::Format_RGB32);
        grey.fill(kGrey);
        writePreviewFile(grey);
    }

    void cleanup() { mDialog.reset(); }

    void everyShowSetsTheModeUp_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("start"); // position 0, kept within the range
        QTest::addColumn<bool>("channelsShown");

        QTest::newRow("contrast") << "CONTRAST"
                                  << "Adjust Picture Contrast" << 0 << 100 << 10 << 0 << false;
        QTest::newRow("hue") << "HUE"
                             << "Adjust Picture Hue" << -180 << 180 << 20 << 0 << false;
        QTest::newRow("saturation")
            << "SATURATION"
            << "Adjust Picture Saturation" << -100 << 100 << 20 << 0 << false;
        QTest::newRow("luminosity")
            << "LUMINOSITY"
            << "Adjust Picture Luminosity" << -100 << 100 << 20 << 0 << false;
        QTest::newRow("intensity")
            << "STRETCH INTENSITY"
            << "Adjust Picture Color Intensites" << -255 << 255 << 50 << 0 << true;
        QTest::newRow("gamma") << "GAMMA CORRECT"
                               << "Gamma Correct Picture" << 1 << 50 << 5 << 1 << false;
        QTest::newRow("rotate") << "ROTATE"
                                << "Rotate Picture" << 0 << 360 << 25 << 0 << false;
    }

    // The second show starts again at the beginning, whatever the first left behind.
    void everyShowSetsTheModeUp()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, tick);
        QFETCH(int, start);
        QFETCH(bool, channelsShown);

        showPrompt(kind);
        press(Qt::Key_End);
        QCOMPARE(slider()->value(), maximum);
        mDialog->hide();
        mGlobals->CurrentFile = QStringLiteral("/pictures/other.jpg");
        showPrompt(kind);

        QCOMPARE(mDialog->windowTitle(), caption);
        QCOMPARE(trackBar()->minimum(), minimum);
        QCOMPARE(trackBar()->maximum(), maximum);
        QCOMPARE(trackBar()->tickInterval(), tick);
        QCOMPARE(trackBar()->value(), start);
        QCOMPARE(colorGroup()->isVisible(), channelsShown);
        QCOMPARE(mDialog->findChild<QLabel*>("Label1")->text(), mGlobals->CurrentFile);
    }

    void channelGroupOnlyForIntensityAndItsChoiceKept()
    {
        showPrompt(QStringLiteral("STRETCH INTENSITY"));
        QVERIFY(colorGroup()->isVisible());
        QVERIFY(channelItem(QStringLiteral("RBG"))->isChecked());
        chooseChannel(QStringLiteral("Green"));
        mDialog->hide();

        showPrompt(QStringLiteral("CONTRAST"));
        QVERIFY(!colorGroup()->isVisible());
        mDialog->hide();

        showPrompt(QStringLiteral("STRETCH INTENSITY"));
        QVERIFY(colorGroup()->isVisible());
        QVERIFY(channelItem(QStringLiteral("Green"))->isChecked());
        QCOMPARE(mDialog->channel(), ColorChannel::Green);
    }

    // A text naming no mode keeps the caption and range of the previous show and adjusts nothing;
    // OK still hands the position over.
    void unknownKindKeepsThePreviousSettings()
    {
        showPrompt(QStringLiteral("STRETCH INTENSITY"));
        mDialog->hide();
        showPrompt(QStringLiteral("HUE"));
        press(Qt::Key_End);
        mDialog->hide();

        showPromptLoaded(QStringLiteral("BRIGHTNESS"));
        QCOMPARE(mDialog->windowTitle(), QStringLiteral("Adjust Picture Hue"));
        QCOMPARE(trackBar()->minimum(), -180);
        QCOMPARE(trackBar()->maximum(), 180);
        QCOMPARE(trackBar()->tickInterval(), 20);
        QCOMPARE(trackBar()->value(), 0);
        QVERIFY(!colorGroup()->isVisible());

        const QColor loaded = middleOf(preview()->picture());
        press(Qt::Key_PageUp, 3);
        QCOMPARE(slider()->value(), 30);
        QCOMPARE(middleOf(preview()->picture()), loaded);

        button("OKBtn1")->click();
        QVERIFY(!mDialog->isVisible());
        QCOMPARE(mGlobals->AdjustValue1, 30);
        QVERIFY(!mGlobals->Cancelled);
    }

    // Every move starts again from the picture as loaded: after a trip to both ends, -70 shows
    // what -70 shows when reached straight from the start.
    void previewNeverAccumulates()
    {
        showPromptLoaded(QStringLiteral("LUMINOSITY"));
        const QColor loaded = middleOf(preview()->picture());
        QVERIFY2(closeTo(loaded.red(), kGrey.red()), qPrintable(loaded.name()));

        press(Qt::Key_End);
        QCOMPARE(slider()->value(), 100);
        QCOMPARE(middleOf(preview()->picture()), QColor(Qt::white));
        press(Qt::Key_Home);
        QCOMPARE(slider()->value(), -100);
        QCOMPARE(middleOf(preview()->picture()), QColor(Qt::black));
        press(Qt::Key_PageUp, 3);
        QCOMPARE(slider()->value(), -70);
        const QImage afterTrip = preview()->picture();
        const QColor darker = middleOf(afterTrip);
        QVERIFY2(darker.red() > 0 && darker.red() < loaded.red() - 20, qPrintable(darker.name()));
        press(Qt::Key_Home);
        press(Qt::Key_PageUp, 10);
        QCOMPARE(slider()->value(), 0);
        QCOMPARE(middleOf(preview()->picture()), loaded);
        mDialog->hide();

        showPromptLoaded(QStringLiteral("LUMINOSITY"));
        press(Qt::Key_PageDown, 7);
        QCOMPARE(slider()->value(), -70);
        QCOMPARE(preview()->picture(), afterTrip);
    }

    // The preview changes the chosen channel only, follows a change of channel at once, and
    // "RBG" shows the picture as loaded.
    void intensityPreviewFollowsTheChannel()
    {
        showPromptLoaded(QStringLiteral("STRETCH INTENSITY"));
        const QColor loaded = middleOf(preview()->picture());
        chooseChannel(QStringLiteral("Green"));
        press(Qt::Key_End);
        QColor shown = middleOf(preview()->picture());
        QVERIFY2(closeTo(shown.red(), loaded.red()) && shown.green() > loaded.green() + 30 &&
                     closeTo(shown.blue(), loaded.blue()),
                 qPrintable(shown.name()));

        chooseChannel(QStringLiteral("Blue"));
        shown = middleOf(preview()->picture());
        QVERIFY2(closeTo(shown.red(), loaded.red()) && closeTo(shown.green(), loaded.green()) &&
                     shown.blue() > loaded.blue() + 30,
                 qPrintable(shown.name()));

        chooseChannel(QStringLiteral("RBG"));
        QCOMPARE(middleOf(preview()->picture()), loaded);
    }

    void okHandsTheValuesOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("channel"); // empty: left as it is
        QTest::addColumn<int>("key");
        QTest::addColumn<TStoredValues>("expected");

        // Stored before: 7, 8, 9.
        QTest::newRow("rotate at 360")
            << "ROTATE" << QString() << int(Qt::Key_End) << TStoredValues{360, 8, 9};
        QTest::newRow("contrast") << "CONTRAST" << QString() << int(Qt::Key_PageUp)
                                  << TStoredValues{10, 8, 9};
        QTest::newRow("gamma") << "GAMMA CORRECT" << QString() << int(Qt::Key_PageUp)
                               << TStoredValues{11, 8, 9};
        // Colour intensity: the picture gets exactly what the preview showed, the chosen channel
        // and nothing for the others.
        QTest::newRow("intensity red") << "STRETCH INTENSITY"
                                       << "Red" << int(Qt::Key_End) << TStoredValues{255, 0, 0};
        QTest::newRow("intensity blue") << "STRETCH INTENSITY"
                                        << "Blue" << int(Qt::Key_Home) << TStoredValues{0, 0, -255};
        QTest::newRow("intensity RBG") << "STRETCH INTENSITY"
                                       << "RBG" << int(Qt::Key_End) << TStoredValues{0, 0, 0};
    }

    void okHandsTheValuesOver()
    {
        QFETCH(QString, kind);
        QFETCH(QString, channel);
        QFETCH(int, key);
        QFETCH(TStoredValues, expected);

        showPrompt(kind);
        if (!channel.isEmpty())
            chooseChannel(channel);
        press(Qt::Key(key));
        mGlobals->Cancelled = true;
        button("OKBtn1")->click();

        QVERIFY(!mDialog->isVisible());
        QCOMPARE(mDialog->result(), int(QDialog::Accepted));
        QVERIFY(!mGlobals->Cancelled);
        QCOMPARE(mGlobals->AdjustValue1, expected.value1);
        QCOMPARE(mGlobals->AdjustValue2, expected.value2);
        QCOMPARE(mGlobals->AdjustValue3, expected.value3);
    }

    void everyOtherWayOutCancels_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel button") << "cancel";
        QTest::newRow("window frame") << "frame";
        QTest::newRow("Escape key") << "escape";
    }

    void everyOtherWayOutCancels()
    {
        QFETCH(QString, way);

        showPromptLoaded(QStringLiteral("STRETCH INTENSITY"));
        chooseChannel(QStringLiteral("Red"));
        press(Qt::Key_PageUp, 2);
        if (way == QLatin1String("cancel"))
            QTest::mouseClick(button("CancelBtn"), Qt::LeftButton);
        else if (way == QLatin1String("frame"))
            QVERIFY(mDialog->close());
        else
            QTest::keyClick(slider(), Qt::Key_Escape);

        QVERIFY(!mDialog->isVisible());
        QCOMPARE(mDialog->result(), int(QDialog::Rejected));
        QVERIFY(mGlobals->Cancelled);
        QCOMPARE(mGlobals->AdjustValue1, 7);
        QCOMPARE(mGlobals->AdjustValue2, 8);
        QCOMPARE(mGlobals->AdjustValue3, 9);
    }

    void unusablePictureLeavesThePreviewEmpty_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("unreadable") << QByteArray("\xFF\xD8\xFF\xE0 not really a JPEG");
    }

    void unusablePictureLeavesThePreviewEmpty()
    {
        QFETCH(QByteArray, contents);

        QVERIFY(QFile::remove(previewFile()));
        if (!contents.isEmpty()) {
            QFile file(previewFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        showPrompt(QStringLiteral("CONTRAST"));
        // Let the reading finish and hand its result over.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeoutMs));
        QTest::qWait(50);
        press(Qt::Key_PageUp, 2);
        QVERIFY(preview()->picture().isNull());

        button("OKBtn1")->click();
        QVERIFY(!mGlobals->Cancelled);
        QCOMPARE(mGlobals->AdjustValue1, 20);
    }

    void helpShowsTheViewingPicturesPage()
    {
        showPrompt(QStringLiteral("HUE"));
        QTest::mouseClick(button("HelpBtn"), Qt::LeftButton);
        QCOMPARE(mHelpPages, QStringList{QStringLiteral("viewing images and pictures.htm")});
        QVERIFY(mDialog->isVisible());
    }

    void sizeOnShowAndLayoutOnResize()
    {
        mDialog->resize(700, 600);
        showPrompt(QStringLiteral("STRETCH INTENSITY"));
        QCOMPARE(mDialog->size(), QSize(425, 425));

        mDialog->resize(600, 500);
        const QRect image = preview()->geometry();
        const QRect bar = trackBar()->geometry();
        const QRect group = colorGroup()->geometry();
        QCOMPARE(image.size(), QSize(600 - 80, 500 - 260));
        QCOMPARE(bar.width(), image.width());
        QCOMPARE(bar.left(), image.left());
        QCOMPARE(bar.top(), image.bottom() + 1 + 10);
        QCOMPARE(group.top(), bar.bottom() + 1 + 10);
        for (const char* name : {"OKBtn1", "CancelBtn", "HelpBtn"})
            QCOMPARE(button(name)->y(), group.bottom() + 1 + 10);
        QCOMPARE(button("CancelBtn")->x(), 600 / 2 - 50);
        QCOMPARE(button("HelpBtn")->x(), 600 - 125);
        mDialog->hide();

        showPrompt(QStringLiteral("HUE"));
        QCOMPARE(mDialog->size(), QSize(425, 425));
    }
};

QTEST_MAIN(TstImagePrompt)
#include "tst_imageprompt.moc"
