/*
 * Tests the picture adjustments in four ways. Mode names are looked up and turned back into names.
 * Each mode is applied to a small solid picture and its middle pixel and size are checked. A
 * slider position and a colour channel are mapped to three adjustment values. A smaller source is
 * cut or scaled from a picture for previewing. Each data function feeds its test row by row
 * through QFETCH.
 */
#include "pictures/AdjustModes.h"
#include "pictures/Adjustments.h"
#include "pictures/PreviewSource.h"

#include "PictureFixtures.h"

#include <QTest>

#include <optional>

// These registrations let the types serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(AdjustMode)
Q_DECLARE_METATYPE(ColorChannel)
Q_DECLARE_METATYPE(AdjustValues)
Q_DECLARE_METATYPE(PreviewScale)

namespace
{

// The picture's pixel at the middle of the picture and at its top left corner.
QColor middleOf(const QImage& image)
{
    // Integer division picks the lower-right of the two middle pixels on even sizes, (3, 2) for
    // the 6 x 4 test picture.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestAdjustments : public QObject
{
    Q_OBJECT

private slots:
    void kindsNameTheirModesExactly_data();
    void kindsNameTheirModesExactly();
    void appliedAdjustmentHasItsEffect_data();
    void appliedAdjustmentHasItsEffect();
    void valuesFollowTheChannel_data();
    void valuesFollowTheChannel();
    void previewSourceStaysWithinTheBox_data();
    void previewSourceStaysWithinTheBox();
    void actualSizeSourceIsThePicturesMiddle();
};

void TestAdjustments::kindsNameTheirModesExactly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("known");

    QTest::newRow("contrast") << "CONTRAST" << true;
    QTest::newRow("two words") << "STRETCH INTENSITY" << true;
    QTest::newRow("lower case") << "contrast" << false;
    QTest::newRow("trailing blank") << "HUE " << false;
    QTest::newRow("empty") << "" << false;
}

void TestAdjustments::kindsNameTheirModesExactly()
{
    QFETCH(QString, kind);
    QFETCH(bool, known);
    // Lookup by name is exact: case and trailing blanks both count, and an empty name finds
    // nothing.
    const std::optional<AdjustModeSettings> settings = adjustModeSettings(kind);
    QCOMPARE(settings.has_value(), known);
    if (settings) {
        QCOMPARE(QLatin1String(settings->kind), kind);
        // Going back from the mode must yield the same name, so name and mode map one to one.
        QCOMPARE(QLatin1String(adjustModeSettings(settings->mode).kind), kind);
    }
}

void TestAdjustments::appliedAdjustmentHasItsEffect_data()
{
    QTest::addColumn<AdjustMode>("mode");
    QTest::addColumn<AdjustValues>("values");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("expectedMiddle");
    QTest::addColumn<QSize>("expectedSize");
    QTest::addColumn<QColor>("expectedCorner"); // invalid: not checked

    const QColor grey100(100, 100, 100);
    const QSize size(6, 4);
    // From the expected value, the distance is measured from 128: 100 is 28 below it, and doubled
    // that gives 128 - 56 = 72.
    QTest::newRow("contrast 100 doubles the distance from grey")
        << AdjustMode::Contrast << AdjustValues{100, 0, 0} << grey100 << QColor(72, 72, 72) << size
        << QColor();
    QTest::newRow("hue 120 turns red into green")
        << AdjustMode::Hue << AdjustValues{120, 0, 0} << QColor(Qt::red) << QColor(Qt::green)
        << size << QColor();
    // 125 is the HSL lightness of (200, 50, 50), (200 + 50) / 2, which stays once saturation is
    // gone.
    QTest::newRow("saturation -100 gives grey")
        << AdjustMode::Saturation << AdjustValues{-100, 0, 0} << QColor(200, 50, 50)
        << QColor(125, 125, 125) << size << QColor();
    QTest::newRow("luminosity -100 gives black")
        << AdjustMode::Luminosity << AdjustValues{-100, 0, 0} << QColor(200, 50, 50)
        << QColor(Qt::black) << size << QColor();
    // Red untouched, green stretched up, blue stretched down: the three values reach their own
    // channels.
    QTest::newRow("intensity per channel")
        << AdjustMode::StretchIntensity << AdjustValues{0, 100, -100} << grey100
        << QColor(100, 165, 0) << size << QColor();
    // 255 * (64 / 255)^(1/2) is about 127.7, which is within the tolerance of 128.
    QTest::newRow("gamma 2 brightens mid tones")
        << AdjustMode::GammaCorrect << AdjustValues{2, 0, 0} << QColor(64, 64, 64)
        << QColor(128, 128, 128) << size << QColor();
    QTest::newRow("rotate 90 swaps the sides")
        << AdjustMode::Rotate << AdjustValues{90, 0, 0} << QColor(Qt::red) << QColor(Qt::red)
        << QSize(4, 6) << QColor(Qt::red);
    // A 6 x 4 picture turned by 45 degrees needs about (6 + 4) * 0.707 = 7.07 pixels each way,
    // hence 8 x 8. The uncovered corners take the fill colour passed to applyAdjustment.
    QTest::newRow("rotate 45 fills the corners")
        << AdjustMode::Rotate << AdjustValues{45, 0, 0} << QColor(Qt::red) << QColor(Qt::red)
        << QSize(8, 8) << QColor(Qt::blue);
}

void TestAdjustments::appliedAdjustmentHasItsEffect()
{
    QFETCH(AdjustMode, mode);
    QFETCH(AdjustValues, values);
    QFETCH(QColor, color);
    QFETCH(QColor, expectedMiddle);
    QFETCH(QSize, expectedSize);
    QFETCH(QColor, expectedCorner);

    const QImage picture = solidPicture(6, 4, color);
    // Qt::blue is the fill for area a rotation uncovers, which the 45 degree row expects at (0,
    // 0).
    const ImageResult result = applyAdjustment(picture, mode, values, Qt::blue);
    QVERIFY2(result.ok(), qPrintable(imageErrorText(result.error)));
    // The canvas of a turned picture may round up by a pixel.
    QVERIFY2(
        qAbs(result.image.width() - expectedSize.width()) <= 1 &&
            qAbs(result.image.height() - expectedSize.height()) <= 1,
        qPrintable(QStringLiteral("%1 x %2").arg(result.image.width()).arg(result.image.height())));
    // Allows two levels per channel for rounding in the colour conversions.
    QVERIFY2(closeColors(middleOf(result.image), expectedMiddle, 2),
             qPrintable(middleOf(result.image).name()));
    if (expectedCorner.isValid())
        QCOMPARE(result.image.pixelColor(0, 0), expectedCorner);
    // The input picture must come out unchanged, so the adjustment works on its own image.
    QCOMPARE(picture.pixelColor(0, 0), color);
}

void TestAdjustments::valuesFollowTheChannel_data()
{
    QTest::addColumn<AdjustMode>("mode");
    QTest::addColumn<ColorChannel>("channel");
    QTest::addColumn<int>("position");
    QTest::addColumn<AdjustValues>("expected");

    // For every mode except colour intensity, the position lands in value1 whatever channel is
    // chosen.
    QTest::newRow("rotate 360") << AdjustMode::Rotate << ColorChannel::All << 360
                                << AdjustValues{360, 0, 0};
    // The channel counts for colour intensity only.
    QTest::newRow("contrast, red chosen")
        << AdjustMode::Contrast << ColorChannel::Red << 40 << AdjustValues{40, 0, 0};
    QTest::newRow("hue, green chosen")
        << AdjustMode::Hue << ColorChannel::Green << -30 << AdjustValues{-30, 0, 0};
    QTest::newRow("gamma, blue chosen")
        << AdjustMode::GammaCorrect << ColorChannel::Blue << 5 << AdjustValues{5, 0, 0};
    // Colour intensity: the chosen channel only, the others nothing.
    QTest::newRow("intensity red")
        << AdjustMode::StretchIntensity << ColorChannel::Red << -255 << AdjustValues{-255, 0, 0};
    QTest::newRow("intensity green")
        << AdjustMode::StretchIntensity << ColorChannel::Green << 100 << AdjustValues{0, 100, 0};
    QTest::newRow("intensity blue")
        << AdjustMode::StretchIntensity << ColorChannel::Blue << 255 << AdjustValues{0, 0, 255};
    // With all channels chosen, colour intensity gets no value at all.
    QTest::newRow("intensity RBG")
        << AdjustMode::StretchIntensity << ColorChannel::All << 50 << AdjustValues{0, 0, 0};
}

void TestAdjustments::valuesFollowTheChannel()
{
    QFETCH(AdjustMode, mode);
    QFETCH(ColorChannel, channel);
    QFETCH(int, position);
    QFETCH(AdjustValues, expected);

    const AdjustValues values = previewValues(mode, position, channel);
    QCOMPARE(values.value1, expected.value1);
    QCOMPARE(values.value2, expected.value2);
    QCOMPARE(values.value3, expected.value3);
}

void TestAdjustments::previewSourceStaysWithinTheBox_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<PreviewScale>("scale");
    QTest::addColumn<bool>("turning");
    QTest::addColumn<QSize>("expected");

    // 1600 x 1200 scaled by 150 / 1200 = 0.125 to fit the box gives 200 x 150. Turning makes no
    // difference when fitted.
    QTest::newRow("large, fitted")
        << QSize(1600, 1200) << QSize(400, 150) << PreviewScale::Fitted << false << QSize(200, 150);
    QTest::newRow("large, fitted, turning")
        << QSize(1600, 1200) << QSize(400, 150) << PreviewScale::Fitted << true << QSize(200, 150);
    QTest::newRow("small, fitted, not enlarged")
        << QSize(100, 50) << QSize(400, 150) << PreviewScale::Fitted << false << QSize(100, 50);
    QTest::newRow("large, 100 %") << QSize(1600, 1200) << QSize(400, 150)
                                  << PreviewScale::ActualSize << false << QSize(400, 150);
    // At actual size a turned preview needs the box's diagonal, sqrt(300² + 400²) = 500, on both
    // sides.
    QTest::newRow("large, 100 %, turning: the box's diagonal")
        << QSize(1600, 1200) << QSize(300, 400) << PreviewScale::ActualSize << true
        << QSize(500, 500);
    // The 500 x 500 square is cut down to the picture's 450 width.
    QTest::newRow("narrow, 100 %, turning: clipped to the picture")
        << QSize(450, 1000) << QSize(300, 400) << PreviewScale::ActualSize << true
        << QSize(450, 500);
    QTest::newRow("small, 100 %") << QSize(100, 50) << QSize(400, 150) << PreviewScale::ActualSize
                                  << false << QSize(100, 50);
    // An empty box still yields a 1 x 1 source rather than an empty one.
    QTest::newRow("empty box") << QSize(1600, 1200) << QSize(0, 0) << PreviewScale::Fitted << false
                               << QSize(1, 1);
}

void TestAdjustments::previewSourceStaysWithinTheBox()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, box);
    QFETCH(PreviewScale, scale);
    QFETCH(bool, turning);
    QFETCH(QSize, expected);

    const QImage picture = solidPicture(pictureSize.width(), pictureSize.height(), Qt::darkCyan);
    const QImage source = previewSource(picture, box, scale, turning);
    QCOMPARE(source.size(), expected);
    QCOMPARE(middleOf(source), QColor(Qt::darkCyan));
    // A null picture always gives a null source, whatever the box, scale or turning.
    QVERIFY(previewSource(QImage(), box, scale, turning).isNull());
}

// Each gradient pixel's colour differs with its position, so matching corners shows exactly where
// the cut was taken.
void TestAdjustments::actualSizeSourceIsThePicturesMiddle()
{
    const QImage picture = gradientPicture(1600, 1200);
    const QImage source = previewSource(picture, QSize(400, 150), PreviewScale::ActualSize);
    QCOMPARE(source.size(), QSize(400, 150));
    // The cut is centred: (1600 - 400) / 2 = 600 and (1200 - 150) / 2 = 525.
    QCOMPARE(source.pixelColor(0, 0), picture.pixelColor(600, 525));
    // The last pixel is 600 + 399 = 999 and 525 + 149 = 674.
    QCOMPARE(source.pixelColor(399, 149), picture.pixelColor(999, 674));
}

QTEST_GUILESS_MAIN(TestAdjustments)
#include "tst_adjustments.moc"
