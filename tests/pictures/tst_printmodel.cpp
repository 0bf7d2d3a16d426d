// The print dialog's page model: where a showing puts the picture's box, how the scroll bars
// size and move it, and how it is carried to the page in inches.
#include "pictures/PrintModel.h"

#include <QTest>

// Checks the print model's free functions against worked pixel figures. initialPrintModel fits the
// 209 x 168 box to a picture. horizontalScrolled and verticalScrolled turn a bar position into a
// box side or offset, depending on TScrollMode. scrollPositionFor maps a box value back to a bar
// position. printPlacement scales the 241 x 281 pixel model to an 8.5 x 10.5 inch page. The scroll
// and placement tests build their models through modelWith instead of initialPrintModel, so each
// row fixes its own starting box. The macro lets TScrollMode be a QTest data column.
Q_DECLARE_METATYPE(TScrollMode)

namespace
{

// Builds a model without the picture-fitting step, so a test can start from any box and
// description top, including boxes off the model.
TPrintModel modelWith(QRect box, int descriptionTop = PrintModel::kDescriptionTop)
{
    TPrintModel model;
    model.box = box;
    model.descriptionTop = descriptionTop;
    return model;
}

// The box initialPrintModel gives when no side is capped: (241 - 209) / 2 = 16 centres it, and its
// bottom, 44 + 168 = 212, is the initial description top.
const QRect kStartBox(16, 44, 209, 168);

} // namespace

class TstPrintModel : public QObject
{
    Q_OBJECT

private slots:
    void showingFitsTheBoxToThePicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("box");
        // 209 x 168 at top 44, centred across the 241 pixels of the model.
        QTest::newRow("no picture") << QSize() << kStartBox;
        QTest::newRow("large picture") << QSize(4000, 3000) << kStartBox;
        QTest::newRow("exactly the box") << QSize(209, 168) << kStartBox;
        // Each side is capped on its own at the start box's side, not scaled to the picture's
        // shape: 3000 x 100 keeps the full 209 width and takes 100 high. The left is recentred and
        // the top stays 44.
        QTest::newRow("less high") << QSize(3000, 100) << QRect(16, 44, 209, 100);
        QTest::newRow("less wide") << QSize(101, 2000) << QRect(70, 44, 101, 168);
        QTest::newRow("both less") << QSize(41, 30) << QRect(100, 44, 41, 30);
        // (241 - 100) / 2 = 70.5 and (241 - 200) / 2 = 20.5: halves round to even.
        QTest::newRow("half rounds down to even") << QSize(100, 50) << QRect(70, 44, 100, 50);
        // (241 - 198) / 2 = 21.5 goes to the even 22.
        QTest::newRow("half rounds up to even") << QSize(198, 50) << QRect(22, 44, 198, 50);
        // (241 - 1) / 2 = 120 exactly.
        QTest::newRow("one pixel") << QSize(1, 1) << QRect(120, 44, 1, 1);
    }
    void showingFitsTheBoxToThePicture()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, box);
        const TPrintModel model = initialPrintModel(picture);
        QCOMPARE(model.box, box);
        // Fitting never moves the description from 212, even when a short box ends well above it.
        QCOMPARE(model.descriptionTop, 212);
    }

    void horizontalScrollBar_data()
    {
        QTest::addColumn<TScrollMode>("mode");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("length");
        QTest::addColumn<QRect>("box");
        // v = floor(length x position / 100) - 42.
        QTest::newRow("size 100") << TScrollMode::Size << 100 << 243 << QRect(16, 44, 201, 168);
        // floor(243 x 50 / 100) = 121, less 42, is a width of 79; Size mode changes only the width
        // and keeps the left at 16.
        QTest::newRow("size 50") << TScrollMode::Size << 50 << 243 << QRect(16, 44, 79, 168);
        QTest::newRow("size 33") << TScrollMode::Size << 33 << 243 << QRect(16, 44, 38, 168);
        // floor(300 x 50 / 100) = 150, less 42, is 108: the bar's length enters the formula.
        QTest::newRow("size at a longer bar")
            << TScrollMode::Size << 50 << 300 << QRect(16, 44, 108, 168);
        // 17 x 2.43 = 41.31: the box would be no width at all, 0 below it; it stays 1 wide.
        QTest::newRow("size 17") << TScrollMode::Size << 17 << 243 << QRect(16, 44, 1, 168);
        QTest::newRow("size 0") << TScrollMode::Size << 0 << 243 << QRect(16, 44, 1, 168);
        // Position mode puts the same value into the left edge and keeps the width, so 0 places
        // the box 42 pixels off the model's left.
        QTest::newRow("position 0")
            << TScrollMode::Position << 0 << 243 << QRect(-42, 44, 209, 168);
        QTest::newRow("position 50")
            << TScrollMode::Position << 50 << 243 << QRect(79, 44, 209, 168);
        QTest::newRow("position 100")
            << TScrollMode::Position << 100 << 243 << QRect(201, 44, 209, 168);
    }
    void horizontalScrollBar()
    {
        QFETCH(TScrollMode, mode);
        QFETCH(int, position);
        QFETCH(int, length);
        QFETCH(QRect, box);
        // Every row starts from the same box, so each expected rectangle differs from it only in
        // the one side the mode sets.
        TPrintModel model = modelWith(kStartBox);
        horizontalScrolled(model, position, length, mode);
        QCOMPARE(model.box, box);
        // The horizontal bar leaves the description where it is.
        QCOMPARE(model.descriptionTop, 212);
    }

    void verticalScrollBar_data()
    {
        QTest::addColumn<TScrollMode>("mode");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRect>("before");
        QTest::addColumn<int>("descriptionBefore");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("description");
        // v = floor(303 x position / 100) - 35.
        QTest::newRow("size 100: the description goes under the box")
            << TScrollMode::Size << 100 << kStartBox << 212 << QRect(16, 44, 209, 268) << 314;
        // Past 212 the description sits two pixels under the box's bottom (44 + 268 + 2 = 314 in
        // the row above); otherwise it returns to 212. Here floor(151.5) - 35 = 116 ends the box
        // at 160.
        QTest::newRow("size 50: the box ends above the description")
            << TScrollMode::Size << 50 << kStartBox << 212 << QRect(16, 44, 209, 116) << 212;
        QTest::newRow("size 50: a description moved down comes back")
            << TScrollMode::Size << 50 << kStartBox << 314 << QRect(16, 44, 209, 116) << 212;
        // A box ending exactly at the description's top does not push it; one pixel more does.
        QTest::newRow("size 67: the box ends at the description")
            << TScrollMode::Size << 67 << kStartBox << 212 << QRect(16, 44, 209, 168) << 212;
        // floor(209.07) - 35 = 174, bottom 218, description 220.
        QTest::newRow("size 69: the box reaches past the description")
            << TScrollMode::Size << 69 << kStartBox << 212 << QRect(16, 44, 209, 174) << 220;
        QTest::newRow("size 0: one pixel high")
            << TScrollMode::Size << 0 << kStartBox << 212 << QRect(16, 44, 209, 1) << 212;
        // Position mode moves the top and keeps the height: 151 - 35 = 116, bottom 284,
        // description 286.
        QTest::newRow("position 50")
            << TScrollMode::Position << 50 << kStartBox << 212 << QRect(16, 116, 209, 168) << 286;
        // floor(39.39) - 35 = 4 is not above the 3 offset, so it stands; the bottom at 172 leaves
        // the description at 212.
        QTest::newRow("position 13: top at 4")
            << TScrollMode::Position << 13 << kStartBox << 212 << QRect(16, 4, 209, 168) << 212;
        // Above the model's own top offset (3) or below its height (281): back to 44.
        QTest::newRow("position 12: top at 1 goes back to 44")
            << TScrollMode::Position << 12 << kStartBox << 212 << QRect(16, 44, 209, 168) << 212;
        QTest::newRow("position 0: top at -35 goes back to 44")
            << TScrollMode::Position << 0 << kStartBox << 212 << QRect(16, 44, 209, 168) << 212;
        // 268 is within the 281 height, so it is kept though the box runs past the model's bottom;
        // the description follows to 268 + 168 + 2 = 438.
        QTest::newRow("position 100: top at 268 stays")
            << TScrollMode::Position << 100 << kStartBox << 212 << QRect(16, 268, 209, 168) << 438;
        // A vertical move in either mode also puts a left edge outside 3 to 241 back at 20; the
        // height here is the 116 of size 50.
        QTest::newRow("a box left of the model goes to 20")
            << TScrollMode::Size << 50 << QRect(-42, 44, 209, 168) << 212 << QRect(20, 44, 209, 116)
            << 212;
        QTest::newRow("a box left of 3 goes to 20")
            << TScrollMode::Size << 50 << QRect(2, 44, 209, 168) << 212 << QRect(20, 44, 209, 116)
            << 212;
        QTest::newRow("a box at 3 stays") << TScrollMode::Size << 50 << QRect(3, 44, 209, 168)
                                          << 212 << QRect(3, 44, 209, 116) << 212;
        QTest::newRow("a box beyond the model's width goes to 20")
            << TScrollMode::Size << 50 << QRect(242, 44, 209, 168) << 212 << QRect(20, 44, 209, 116)
            << 212;
        QTest::newRow("a box at the model's width stays")
            << TScrollMode::Size << 50 << QRect(241, 44, 209, 168) << 212
            << QRect(241, 44, 209, 116) << 212;
    }
    void verticalScrollBar()
    {
        QFETCH(TScrollMode, mode);
        QFETCH(int, position);
        QFETCH(QRect, before);
        QFETCH(int, descriptionBefore);
        QFETCH(QRect, box);
        QFETCH(int, description);
        TPrintModel model = modelWith(before, descriptionBefore);
        // The real vertical bar length is the 303 the data formula takes.
        verticalScrolled(model, position, PrintModel::kVerticalBarLength, mode);
        QCOMPARE(model.box, box);
        QCOMPARE(model.descriptionTop, description);
    }

    // Horizontal moves may leave the box off the model; it returns only on the next vertical move,
    // at left 20.
    void aBoxMovedOffTheModelComesBackWithTheNextVerticalMove()
    {
        TPrintModel model = initialPrintModel(QSize(4000, 3000));
        horizontalScrolled(model, 0, PrintModel::kHorizontalBarLength, TScrollMode::Position);
        QCOMPARE(model.box.left(), -42);
        verticalScrolled(model, 50, PrintModel::kVerticalBarLength, TScrollMode::Position);
        QCOMPARE(model.box.left(), 20);
    }

    // scrollPositionFor runs the bar formula backwards: (value + less) x 100 / length, rounded to
    // nearest and held within 0 to 100.
    void scrollPositionStandsForTheBox_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("less");
        QTest::addColumn<int>("position");
        QTest::newRow("largest width") << 201 << 243 << 42 << 100;
        // 251 x 100 / 243 = 103.3, held at 100.
        QTest::newRow("wider than the bar reaches") << 209 << 243 << 42 << 100;
        // 121 x 100 / 243 = 49.8, rounded up to 50.
        QTest::newRow("width 79") << 79 << 243 << 42 << 50;
        QTest::newRow("left 16: 58 x 100 / 243 = 23.9") << 16 << 243 << 42 << 24;
        QTest::newRow("left -42") << -42 << 243 << 42 << 0;
        QTest::newRow("height 168: 203 x 100 / 303 = 67.0") << 168 << 303 << 35 << 67;
        // (-100 + 35) is negative, held at 0.
        QTest::newRow("below the bar's reach") << -100 << 303 << 35 << 0;
    }
    void scrollPositionStandsForTheBox()
    {
        QFETCH(int, value);
        QFETCH(int, length);
        QFETCH(int, less);
        QFETCH(int, position);
        QCOMPARE(scrollPositionFor(value, length, less), position);
    }

    // Each axis has its own ratio, 8.5 / 241 across and 10.5 / 281 down; the description top
    // scales with the heights.
    void placementInInches_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("descriptionTop");
        QTest::addColumn<QList<double>>("inches"); // x, y, width, height, description top
        QTest::newRow("the whole model is the whole page")
            << QRect(0, 0, 241, 281) << 281 << QList<double>{0, 0, 8.5, 10.5, 10.5};
        // 8.5 x 16 / 241, 10.5 x 44 / 281, 8.5 x 209 / 241, 10.5 x 168 / 281, 10.5 x 212 / 281.
        QTest::newRow("the box as shown")
            << kStartBox << 212
            << QList<double>{0.5643154, 1.6441281, 7.3713693, 6.2775801, 7.9217082};
        QTest::newRow("half the model")
            << QRect(0, 0, 120, 140) << 0 << QList<double>{0, 0, 4.2323651, 5.2313167, 0};
        // A negative left carries through as a negative inch offset: -42 x 8.5 / 241.
        QTest::newRow("off the model to the left")
            << QRect(-42, 44, 209, 168) << 212
            << QList<double>{-1.4813278, 1.6441281, 7.3713693, 6.2775801, 7.9217082};
    }
    void placementInInches()
    {
        QFETCH(QRect, box);
        QFETCH(int, descriptionTop);
        QFETCH(QList<double>, inches);
        const TPrintPlacement placement = printPlacement(modelWith(box, descriptionTop));
        const QList<double> got{placement.x, placement.y, placement.width, placement.height,
                                placement.descriptionTop};
        // Checks each of the five values to within 1e-5 inch; a mismatch reports the index and
        // both values to seven places.
        for (qsizetype i = 0; i < inches.size(); ++i)
            QVERIFY2(std::abs(got[i] - inches[i]) < 1e-5,
                     qPrintable(QStringLiteral("value %1: %2, not %3")
                                    .arg(i)
                                    .arg(got[i], 0, 'f', 7)
                                    .arg(inches[i], 0, 'f', 7)));
    }
};

// Nothing here needs widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TstPrintModel)
#include "tst_printmodel.moc"
