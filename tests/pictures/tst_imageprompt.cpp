/*
 * Drives the picture adjustment prompt TImagPrmpt1 through its ask method as a user would. A
 * zero-delay timer runs each test's actions while the prompt is open: keys on the slider inside
 * TTrackBar, channel radio buttons, and buttons found by object name. init gives each test fresh
 * globals, a fresh dialog, and a grey 60 x 40 JPEG as the preview file. Several tests ask the same
 * dialog twice to show what one question leaves for the next. The preview picture is read on
 * picturePool, so tests that inspect it first wait for it to arrive.
 */
#include "base/TGlobals.h"
#include "pictures/PicturePool.h"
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
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace
{

// Upper bound for waiting on the background reading of the preview picture.
constexpr int kTimeoutMs = 10000;
// The mid grey written to the preview file; JPEG may shift it slightly, hence closeTo.
const QColor kGrey(100, 100, 100);

// The centre pixel, (30, 20) on the 60 x 40 picture, stands for a uniform picture.
QColor middleOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Allows 3 levels either way for JPEG rounding: 100 and 103 match, 100 and 104 do not.
bool closeTo(int a, int b)
{
    return std::abs(a - b) <= 3;
}

} // namespace

Q_DECLARE_METATYPE(AdjustValues)
Q_DECLARE_METATYPE(AdjustMode)

class TstImagePrompt : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    // Created afresh in init, so no test sees settings left by another.
    std::unique_ptr<TGlobals> mGlobals;
    // Collects every page the dialog's help callback asks for.
    QStringList mHelpPages;
    std::unique_ptr<TImagPrmpt1> mDialog;

    QString previewFile() const { return mDir.filePath(QStringLiteral("a.jpg")); }
    // Children are found by object name, giving nullptr when no child has that name.
    TTrackBar* trackBar() const { return mDialog->findChild<TTrackBar*>("TrackBar1"); }
    QSlider* slider() const { return trackBar()->slider(); }
    TAdjustPreview* preview() const { return mDialog->findChild<TAdjustPreview*>("Image2"); }
    QGroupBox* colorGroup() const { return mDialog->findChild<QGroupBox*>("RDCOLOR"); }
    QPushButton* button(const char* name) const { return mDialog->findChild<QPushButton*>(name); }

    // Finds a channel's radio button by its text, or nullptr if none has that text.
    QRadioButton* channelItem(const QString& text) const
    {
        for (QRadioButton* item : colorGroup()->findChildren<QRadioButton*>()) {
            if (item->text() == text)
                return item;
        }
        return nullptr;
    }

    // What the picture window does: write the picture, then ask.
    void writePreviewFile(const QImage& picture) const
    {
        // Removing first means a failed save cannot leave an older picture behind; quality 100
        // keeps the grey close to kGrey.
        QFile::remove(previewFile());
        QVERIFY(picture.save(previewFile(), "JPG", 100));
    }

    // Asks for `mode` about the picture at `path`; `whileShown` runs once the prompt shows and
    // closes it as the user would. A prompt it leaves open is cancelled and fails the test.
    std::optional<AdjustValues> ask(AdjustMode mode, const std::function<void()>& whileShown,
                                    const QString& path = QStringLiteral("/pictures/holiday.jpg"))
    {
        // Set inside the timer when whileShown did not close the prompt, and reported only after
        // ask has returned.
        bool leftOpen = false;
        // The zero-delay timer fires only once an event loop runs, which the callback expects to
        // be while the prompt is open; if the prompt is not visible, whileShown is skipped.
        QTimer::singleShot(0, mDialog.get(), [this, &whileShown, &leftOpen] {
            if (mDialog->isVisible())
                whileShown();
            if (mDialog->isVisible()) {
                leftOpen = true;
                // Rejecting makes ask return, so a forgotten close fails the test instead of
                // hanging it.
                mDialog->reject();
            }
        });
        const std::optional<AdjustValues> answer = mDialog->ask(mode, previewFile(), path);
        if (leftOpen)
            QTest::qFail("the prompt was left open", __FILE__, __LINE__);
        return answer;
    }

    // Waits until the preview holds the picture.
    void waitForPreview() const
    {
        // Polls until the background reading has delivered a picture, failing after kTimeoutMs.
        QTRY_VERIFY_WITH_TIMEOUT(!preview()->picture().isNull(), kTimeoutMs);
    }

    void clickButton(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    void press(Qt::Key key, int times = 1) const
    {
        // Keys go to the slider, so Page and End keys move it by its own steps.
        for (int i = 0; i < times; ++i)
            QTest::keyClick(slider(), key);
    }

    void chooseChannel(const QString& text) const
    {
        QRadioButton* item = channelItem(text);
        QVERIFY2(item, qPrintable(text));
        QVERIFY(item->isVisible());
        // Space checks the radio button as the keyboard would, so the dialog sees the same toggle
        // a user makes.
        QTest::keyClick(item, Qt::Key_Space);
        QVERIFY(item->isChecked());
    }

private slots:
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void init()
    {
        mGlobals = std::make_unique<TGlobals>();
        // ProgramFolder points at the temporary directory that also holds the preview file.
        mGlobals->ProgramFolder = mDir.path();
        mGlobals->PictureBackColor = 0xFF0000; // blue in 0x00BBGGRR
        mHelpPages.clear();
        // The help callback records each page instead of opening it.
        mDialog = std::make_unique<TImagPrmpt1>(
            *mGlobals, [this](const QString& page) { mHelpPages << page; });
        QImage grey(60, 40, QImage::Format_RGB32);
        grey.fill(kGrey);
        writePreviewFile(grey);
    }

    // Destroying the dialog after each test means every test starts from a new prompt.
    void cleanup() { mDialog.reset(); }

    void everyShowSetsTheModeUp_data()
    {
        QTest::addColumn<AdjustMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("start"); // position 0, kept within the range
        QTest::addColumn<bool>("channelsShown");

        QTest::newRow("contrast") << AdjustMode::Contrast << "Adjust Picture Contrast" << 0 << 100
                                  << 10 << 0 << false;
        QTest::newRow("hue") << AdjustMode::Hue << "Adjust Picture Hue" << -180 << 180 << 20 << 0
                             << false;
        QTest::newRow("saturation") << AdjustMode::Saturation << "Adjust Picture Saturation" << -100
                                    << 100 << 20 << 0 << false;
        QTest::newRow("luminosity") << AdjustMode::Luminosity << "Adjust Picture Luminosity" << -100
                                    << 100 << 20 << 0 << false;
        QTest::newRow("intensity")
            << AdjustMode::StretchIntensity << "Adjust Picture Color Intensites" << -255 << 255
            << 50 << 0 << true;
        // Gamma starts at 1 because position 0 lies below its minimum of 1.
        QTest::newRow("gamma") << AdjustMode::GammaCorrect << "Gamma Correct Picture" << 1 << 50
                               << 5 << 1 << false;
        QTest::newRow("rotate") << AdjustMode::Rotate << "Rotate Picture" << 0 << 360 << 25 << 0
                                << false;
    }

    // The second question starts again at the beginning, whatever the first left behind.
    void everyShowSetsTheModeUp()
    {
        QFETCH(AdjustMode, mode);
        QFETCH(QString, caption);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, tick);
        QFETCH(int, start);
        QFETCH(bool, channelsShown);

        // The first question drives the slider to its maximum and cancels, leaving state the
        // second question must discard.
        ask(mode, [&] {
            press(Qt::Key_End);
            QCOMPARE(slider()->value(), maximum);
            clickButton("CancelBtn");
        });
        const QString other = QStringLiteral("/pictures/other.jpg");
        ask(
            mode,
            [&] {
                QCOMPARE(mDialog->windowTitle(), caption);
                QCOMPARE(trackBar()->minimum(), minimum);
                QCOMPARE(trackBar()->maximum(), maximum);
                QCOMPARE(trackBar()->tickInterval(), tick);
                QCOMPARE(trackBar()->value(), start);
                QCOMPARE(colorGroup()->isVisible(), channelsShown);
                // Label1 shows the path of the current question, not the previous one.
                QCOMPARE(mDialog->findChild<QLabel*>("Label1")->text(), other);
                clickButton("CancelBtn");
            },
            other);
    }

    void channelGroupOnlyForIntensityAndItsChoiceKept()
    {
        // "RBG" is the first choice. Green picked here must survive a Contrast question in
        // between, which hides the group.
        ask(AdjustMode::StretchIntensity, [&] {
            QVERIFY(colorGroup()->isVisible());
            QVERIFY(channelItem(QStringLiteral("RBG"))->isChecked());
            chooseChannel(QStringLiteral("Green"));
            clickButton("CancelBtn");
        });
        ask(AdjustMode::Contrast, [&] {
            QVERIFY(!colorGroup()->isVisible());
            clickButton("CancelBtn");
        });
        ask(AdjustMode::StretchIntensity, [&] {
            QVERIFY(colorGroup()->isVisible());
            QVERIFY(channelItem(QStringLiteral("Green"))->isChecked());
            QCOMPARE(mDialog->channel(), ColorChannel::Green);
            clickButton("CancelBtn");
        });
    }

    // Every move starts again from the picture as loaded: after a trip to both ends, -70 shows
    // what -70 shows when reached straight from the start.
    void previewNeverAccumulates()
    {
        // Kept from the first question, to compare with the second question's preview at the same
        // slider value.
        QImage afterTrip;
        ask(AdjustMode::Luminosity, [&] {
            waitForPreview();
            const QColor loaded = middleOf(preview()->picture());
            QVERIFY2(closeTo(loaded.red(), kGrey.red()), qPrintable(loaded.name()));

            // End and Home reach 100 and -100, which turn the grey fully white and fully black.
            press(Qt::Key_End);
            QCOMPARE(slider()->value(), 100);
            QCOMPARE(middleOf(preview()->picture()), QColor(Qt::white));
            press(Qt::Key_Home);
            QCOMPARE(slider()->value(), -100);
            QCOMPARE(middleOf(preview()->picture()), QColor(Qt::black));
            // Each PageUp adds 10, so three from -100 give -70.
            press(Qt::Key_PageUp, 3);
            QCOMPARE(slider()->value(), -70);
            afterTrip = preview()->picture();
            const QColor darker = middleOf(afterTrip);
            QVERIFY2(darker.red() > 0 && darker.red() < loaded.red() - 20,
                     qPrintable(darker.name()));
            press(Qt::Key_Home);
            // Ten pages from -100 return to 0, which must show the picture exactly as loaded.
            press(Qt::Key_PageUp, 10);
            QCOMPARE(slider()->value(), 0);
            QCOMPARE(middleOf(preview()->picture()), loaded);
            clickButton("CancelBtn");
        });
        ask(AdjustMode::Luminosity, [&] {
            waitForPreview();
            // Seven PageDown presses from 0 reach -70 by the other route, and the preview must
            // match pixel for pixel.
            press(Qt::Key_PageDown, 7);
            QCOMPARE(slider()->value(), -70);
            QCOMPARE(preview()->picture(), afterTrip);
            clickButton("CancelBtn");
        });
    }

    // The preview changes the chosen channel only, follows a change of channel at once, and
    // "RBG" shows the picture as loaded.
    void intensityPreviewFollowsTheChannel()
    {
        ask(AdjustMode::StretchIntensity, [&] {
            waitForPreview();
            const QColor loaded = middleOf(preview()->picture());
            chooseChannel(QStringLiteral("Green"));
            // End puts the intensity at 255, which must lift only the green channel, by more than
            // 30.
            press(Qt::Key_End);
            QColor shown = middleOf(preview()->picture());
            QVERIFY2(closeTo(shown.red(), loaded.red()) && shown.green() > loaded.green() + 30 &&
                         closeTo(shown.blue(), loaded.blue()),
                     qPrintable(shown.name()));

            // Switching channel redraws at once without moving the slider: green is back as loaded
            // and blue is lifted.
            chooseChannel(QStringLiteral("Blue"));
            shown = middleOf(preview()->picture());
            QVERIFY2(closeTo(shown.red(), loaded.red()) && closeTo(shown.green(), loaded.green()) &&
                         shown.blue() > loaded.blue() + 30,
                     qPrintable(shown.name()));

            // "RBG" at the same slider position shows the loaded picture unchanged.
            chooseChannel(QStringLiteral("RBG"));
            QCOMPARE(middleOf(preview()->picture()), loaded);
            clickButton("CancelBtn");
        });
    }

    void okHandsTheValuesBack_data()
    {
        QTest::addColumn<AdjustMode>("mode");
        QTest::addColumn<QString>("channel"); // empty: left as it is
        QTest::addColumn<int>("key");
        QTest::addColumn<AdjustValues>("expected");

        // Rotate's End is 360, Contrast's PageUp from 0 gives 10, and Gamma's PageUp from its
        // start of 1 gives 11.
        QTest::newRow("rotate at 360")
            << AdjustMode::Rotate << QString() << int(Qt::Key_End) << AdjustValues{360, 0, 0};
        QTest::newRow("contrast") << AdjustMode::Contrast << QString() << int(Qt::Key_PageUp)
                                  << AdjustValues{10, 0, 0};
        QTest::newRow("gamma") << AdjustMode::GammaCorrect << QString() << int(Qt::Key_PageUp)
                               << AdjustValues{11, 0, 0};
        // Colour intensity: the picture gets exactly what the preview showed, the chosen channel
        // and nothing for the others.
        QTest::newRow("intensity red")
            << AdjustMode::StretchIntensity << "Red" << int(Qt::Key_End) << AdjustValues{255, 0, 0};
        // Home sends the intensity to -255, handed back in value3, the blue place. "RBG" hands
        // back zeros.
        QTest::newRow("intensity blue") << AdjustMode::StretchIntensity << "Blue"
                                        << int(Qt::Key_Home) << AdjustValues{0, 0, -255};
        QTest::newRow("intensity RBG")
            << AdjustMode::StretchIntensity << "RBG" << int(Qt::Key_End) << AdjustValues{0, 0, 0};
    }

    void okHandsTheValuesBack()
    {
        QFETCH(AdjustMode, mode);
        QFETCH(QString, channel);
        QFETCH(int, key);
        QFETCH(AdjustValues, expected);

        const std::optional<AdjustValues> answer = ask(mode, [&] {
            if (!channel.isEmpty())
                chooseChannel(channel);
            // Keys travel as ints in the table and are cast back to Qt::Key here.
            press(Qt::Key(key));
            clickButton("OKBtn1");
        });
        QVERIFY(!mDialog->isVisible());
        QVERIFY(answer.has_value());
        QCOMPARE(answer->value1, expected.value1);
        QCOMPARE(answer->value2, expected.value2);
        QCOMPARE(answer->value3, expected.value3);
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

        const std::optional<AdjustValues> answer = ask(AdjustMode::StretchIntensity, [&] {
            waitForPreview();
            chooseChannel(QStringLiteral("Red"));
            // The slider is moved first, so any answer at all would carry a value.
            press(Qt::Key_PageUp, 2);
            if (way == QLatin1String("cancel"))
                clickButton("CancelBtn");
            else if (way == QLatin1String("frame"))
                QVERIFY(mDialog->close());
            else
                QTest::keyClick(slider(), Qt::Key_Escape);
        });
        QVERIFY(!mDialog->isVisible());
        // Every route must end as Rejected, with ask returning no value.
        QCOMPARE(mDialog->result(), int(QDialog::Rejected));
        QVERIFY(!answer.has_value());
    }

    // A second question while one is open gets no answer and leaves the first one alone.
    void askingTwiceAtOnceIsRefused()
    {
        // Starts with a value, so an empty result proves the nested ask answered nothing.
        std::optional<AdjustValues> second{AdjustValues{1, 2, 3}};
        const std::optional<AdjustValues> first = ask(AdjustMode::Hue, [&] {
            second = mDialog->ask(AdjustMode::Contrast, previewFile(), QString());
            QVERIFY(mDialog->isVisible());
            QCOMPARE(mDialog->windowTitle(), QStringLiteral("Adjust Picture Hue"));
            press(Qt::Key_PageUp);
            clickButton("OKBtn1");
        });
        QVERIFY(!second.has_value());
        QVERIFY(first.has_value());
        // PageUp moves Hue from 0 to 10, so the first question kept working after the refused
        // second.
        QCOMPARE(first->value1, 10);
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

        // init wrote the file, so removing it must succeed; the missing row then leaves no file at
        // all.
        QVERIFY(QFile::remove(previewFile()));
        if (!contents.isEmpty()) {
            QFile file(previewFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        const std::optional<AdjustValues> answer = ask(AdjustMode::Contrast, [&] {
            // Let the reading finish and hand its result over.
            QVERIFY(picturePool().waitForDone(kTimeoutMs));
            QTest::qWait(50);
            // The slider still works without a picture: two pages give 20, which OK hands back.
            press(Qt::Key_PageUp, 2);
            QVERIFY(preview()->picture().isNull());
            clickButton("OKBtn1");
        });
        QVERIFY(answer.has_value());
        QCOMPARE(answer->value1, 20);
    }

    void helpShowsTheViewingPicturesPage()
    {
        ask(AdjustMode::Hue, [&] {
            clickButton("HelpBtn");
            // Help passes exactly one page and leaves the prompt open.
            QCOMPARE(mHelpPages, QStringList{QStringLiteral("viewing images and pictures.htm")});
            QVERIFY(mDialog->isVisible());
            clickButton("CancelBtn");
        });
    }

    void sizeOnShowAndLayoutOnResize()
    {
        // A size set before asking must be replaced when the prompt is shown.
        mDialog->resize(700, 600);
        ask(AdjustMode::StretchIntensity, [&] {
            QCOMPARE(mDialog->size(), QSize(425, 425));

            mDialog->resize(600, 500);
            const QRect image = preview()->geometry();
            const QRect bar = trackBar()->geometry();
            const QRect group = colorGroup()->geometry();
            // At 600 x 500 the preview gets width - 80 and height - 260, 520 x 240. The bar, the
            // channel group and the buttons follow below it with 10-pixel gaps.
            QCOMPARE(image.size(), QSize(600 - 80, 500 - 260));
            QCOMPARE(bar.width(), image.width());
            QCOMPARE(bar.left(), image.left());
            QCOMPARE(bar.top(), image.bottom() + 1 + 10);
            QCOMPARE(group.top(), bar.bottom() + 1 + 10);
            for (const char* name : {"OKBtn1", "CancelBtn", "HelpBtn"})
                QCOMPARE(button(name)->y(), group.bottom() + 1 + 10);
            // Cancel sits at half the width minus 50, 250, and Help at the width minus 125, 475.
            QCOMPARE(button("CancelBtn")->x(), 600 / 2 - 50);
            QCOMPARE(button("HelpBtn")->x(), 600 - 125);
            clickButton("CancelBtn");
        });
        ask(AdjustMode::Hue, [&] {
            // Showing again resets to 425 x 425, whatever size the last question left.
            QCOMPARE(mDialog->size(), QSize(425, 425));
            clickButton("CancelBtn");
        });
    }
};

QTEST_MAIN(TstImagePrompt)
#include "tst_imageprompt.moc"
