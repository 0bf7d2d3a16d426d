/*
 * Checks the integer arithmetic behind resizing. scaleSide multiplies by a ratio and rounds halves
 * to even, and gives no result for a zero denominator or a result beyond int. The two aspect
 * functions give a width for a height and a height for a width from a ResizeSizes. Both tests are
 * table-driven, with -1 standing for an empty optional.
 */
#include "pictures/ResizeArithmetic.h"

#include <QTest>

#include <limits>
#include <optional>

Q_DECLARE_METATYPE(ResizeSizes)

class TestResizeArithmetic : public QObject
{
    Q_OBJECT

private slots:
    void scaleSide_data();
    void scaleSide();
    void aspectRule_data();
    void aspectRule();
};

void TestResizeArithmetic::scaleSide_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected"); // -1: no result

    constexpr int kIntMax = std::numeric_limits<int>::max();
    QTest::newRow("exact") << 300 << 800 << 600 << 400;
    QTest::newRow("below half") << 4 << 3 << 7 << 2;         // 1.71
    QTest::newRow("above half") << 2 << 7 << 3 << 5;         // 4.67
    QTest::newRow("half to even, down") << 5 << 1 << 2 << 2; // 2.5
    QTest::newRow("half to even, up") << 7 << 1 << 2 << 4;   // 3.5
    QTest::newRow("half to zero") << 1 << 1 << 2 << 0;       // 0.5
    // -5 / 2 = -2.5 goes to the even -2.
    QTest::newRow("negative half to even") << -5 << 1 << 2 << -2;
    // 7 / -2 = -3.5 goes to the even -4; the sign may come from the denominator.
    QTest::newRow("negative denominator") << 7 << 1 << -2 << -4;
    QTest::newRow("zero value") << 0 << 800 << 600 << 0;
    QTest::newRow("zero denominator") << 300 << 800 << 0 << -1;
    // INT_MAX x INT_MAX does not fit an int, yet the exact quotient, INT_MAX, is returned.
    QTest::newRow("no overflow on the way") << kIntMax << kIntMax << kIntMax << kIntMax;
    // 2 x INT_MAX fits no int, so no result.
    QTest::newRow("result too large") << kIntMax << 2 << 1 << -1;
}

void TestResizeArithmetic::scaleSide()
{
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    const std::optional<int> result = ::scaleSide(value, numerator, denominator);
    QCOMPARE(result.value_or(-1), expected);
}

void TestResizeArithmetic::aspectRule_data()
{
    QTest::addColumn<ResizeSizes>("sizes");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expectedWidth"); // for `height`; -1: none
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedHeight"); // for `width`; -1: none

    // Widths go by the picture as opened, heights by the current size.
    QTest::newRow("picture as opened")
        << ResizeSizes{800, 600, 800, 600} << 300 << 400 << 400 << 300;
    // Height 300 gives width 300 x 800 / 600 = 400 from the first pair; width 300 gives height 300
    // x 100 / 200 = 150 from the second.
    QTest::newRow("after a selection of 200 x 100")
        << ResizeSizes{800, 600, 200, 100} << 300 << 400 << 300 << 150;
    QTest::newRow("empty picture") << ResizeSizes{0, 0, 0, 0} << 300 << -1 << 300 << -1;
    // A zero first height leaves no width for any height, while the height for a width still comes
    // from 800 x 600: 400 x 600 / 800 = 300.
    QTest::newRow("opened without height")
        << ResizeSizes{800, 0, 800, 600} << 300 << -1 << 400 << 300;
}

void TestResizeArithmetic::aspectRule()
{
    QFETCH(ResizeSizes, sizes);
    QFETCH(int, height);
    QFETCH(int, expectedWidth);
    QFETCH(int, width);
    QFETCH(int, expectedHeight);
    QCOMPARE(widthKeepingAspect(height, sizes).value_or(-1), expectedWidth);
    QCOMPARE(heightKeepingAspect(width, sizes).value_or(-1), expectedHeight);
}

QTEST_GUILESS_MAIN(TestResizeArithmetic)
#include "tst_resizearithmetic.moc"
