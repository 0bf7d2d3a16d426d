/*
 * Tests shenCastanEdges on synthetic grey pictures: a dark and a light rectangle, a disk and a
 * slanted half-plane, each paired with its outline drawn one pixel wide. The edge map must be
 * 8-bit and single-channel, hold only 0 and 255, and lie within one pixel of the outline. It must
 * also cover at least nine tenths of the outline's length, have no 2 x 2 block, and form one
 * 8-connected line. Further tests cover flat pictures, the hysteresis and thinningFactor
 * parameters, and bad input, which must give an empty Mat.
 */
#include "pictures/ShenCastan.h"

#include <QTest>

#include <opencv2/imgproc.hpp>

// Lets cv::Mat be used as a QTest data column.
Q_DECLARE_METATYPE(cv::Mat)

namespace
{

// No 2 x 2 block of edge pixels: lines are one pixel wide.
bool isThin(const cv::Mat& edges)
{
    // Stops one short of the last row and column, because each test reads a 2 x 2 block.
    for (int y = 0; y + 1 < edges.rows; ++y) {
        for (int x = 0; x + 1 < edges.cols; ++x) {
            if (edges.at<uchar>(y, x) && edges.at<uchar>(y, x + 1) && edges.at<uchar>(y + 1, x) &&
                edges.at<uchar>(y + 1, x + 1)) {
                return false;
            }
        }
    }
    return true;
}

int components(const cv::Mat& edges)
{
    cv::Mat labels;
    // With 8-connectivity, diagonal steps join; label 0 is the background, hence the minus one.
    return cv::connectedComponents(edges, labels, 8) - 1; // less the background
}

// Number of edge pixels within `distance` of the set pixels of `outline`.
int nearOutline(const cv::Mat& edges, const cv::Mat& outline, int distance)
{
    cv::Mat band;
    // With the default 3 x 3 kernel, each iteration widens the outline by one pixel on each side;
    // a distance of 1 gives a band 3 pixels wide.
    cv::dilate(outline, band, cv::Mat(), cv::Point(-1, -1), distance);
    return cv::countNonZero(edges & band);
}

} // namespace

class TestShenCastan : public QObject
{
    Q_OBJECT

private slots:
    void findsTheBorderOfAShapeAndNothingElse_data()
    {
        QTest::addColumn<cv::Mat>("picture");
        QTest::addColumn<cv::Mat>("outline");
        QTest::addColumn<int>("length"); // of the outline, in pixels

        cv::Mat square(80, 80, CV_8UC1, cv::Scalar(210));
        square(cv::Rect(20, 24, 40, 30)).setTo(30);
        cv::Mat squareOutline(80, 80, CV_8UC1, cv::Scalar(0));
        cv::rectangle(squareOutline, cv::Rect(20, 24, 40, 30), cv::Scalar(255));
        // The rectangle's outline is 2 * (40 + 30) = 140 pixels long.
        QTest::newRow("dark square") << square << squareOutline << 2 * (40 + 30);

        // The same shape with the contrast inverted, so it has the same outline.
        cv::Mat light = 255 - square;
        QTest::newRow("light square") << light << squareOutline << 2 * (40 + 30);

        cv::Mat disk(90, 90, CV_8UC1, cv::Scalar(60));
        cv::circle(disk, cv::Point(45, 45), 25, cv::Scalar(180), cv::FILLED);
        cv::Mat circle(90, 90, CV_8UC1, cv::Scalar(0));
        cv::circle(circle, cv::Point(45, 45), 25, cv::Scalar(255));
        // The circumference is 2 * pi * 25, about 157; nine tenths of that truncates to 141.
        QTest::newRow("disk") << disk << circle << int(2 * 3.14159 * 25 * 0.9);

        // A slanted edge: zero crossings form staircases that must be thinned.
        cv::Mat slanted(60, 60, CV_8UC1, cv::Scalar(40));
        // The triangle fills the part of the picture above the line from (59, 0) to (0, 40).
        std::vector<cv::Point> half = {{0, 0}, {59, 0}, {0, 40}};
        cv::fillConvexPoly(slanted, half, cv::Scalar(200));
        cv::Mat diagonal(60, 60, CV_8UC1, cv::Scalar(0));
        cv::line(diagonal, cv::Point(59, 0), cv::Point(0, 40), cv::Scalar(255));
        // The line crosses 60 columns, so its length is taken as 60.
        QTest::newRow("slanted edge") << slanted << diagonal << 60;
    }

    void findsTheBorderOfAShapeAndNothingElse()
    {
        QFETCH(cv::Mat, picture);
        QFETCH(cv::Mat, outline);
        QFETCH(int, length);
        const cv::Mat edges = shenCastanEdges(picture);
        QCOMPARE(edges.type(), CV_8UC1);
        QCOMPARE(edges.size(), picture.size());
        // No pixel may hold a value other than 0 or 255.
        QCOMPARE(cv::countNonZero((edges != 0) & (edges != 255)), 0);

        const int all = cv::countNonZero(edges);
        // Every edge pixel lies in the band, so none was found away from the border.
        QCOMPARE(nearOutline(edges, outline, 1), all); // nothing away from the border
        // For the rectangle, 140 * 9 / 10 = 126 pixels at least.
        QVERIFY2(all >= length * 9 / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(all).arg(length)));
        QVERIFY(isThin(edges));
        QCOMPARE(components(edges), 1); // one unbroken line
    }

    void flatPicturesHaveNoEdges_data()
    {
        QTest::addColumn<cv::Mat>("picture");
        QTest::newRow("flat") << cv::Mat(40, 50, CV_8UC1, cv::Scalar(128));
        QTest::newRow("black") << cv::Mat(40, 50, CV_8UC1, cv::Scalar(0));
        QTest::newRow("one pixel") << cv::Mat(1, 1, CV_8UC1, cv::Scalar(9));
    }

    void flatPicturesHaveNoEdges()
    {
        QFETCH(cv::Mat, picture);
        const cv::Mat edges = shenCastanEdges(picture);
        QCOMPARE(edges.size(), picture.size());
        QCOMPARE(cv::countNonZero(edges), 0);
    }

    void hysteresisFollowsWeakerEdgesFromStrongOnes()
    {
        // A bar whose left part stands out strongly from the background and whose right part
        // only weakly; the weak outline connects to the strong one.
        cv::Mat picture(100, 140, CV_8UC1, cv::Scalar(200));
        // The left part is dark against the background (40 on 200). The right part, 100, differs
        // less from the background.
        picture(cv::Rect(20, 30, 50, 40)).setTo(40);
        picture(cv::Rect(70, 30, 50, 40)).setTo(100);
        cv::Mat weakOutline(picture.size(), CV_8UC1, cv::Scalar(0));
        // Marks the right part's top and bottom between x = 80 and 109, away from both of its
        // ends; 60 pixels in all.
        weakOutline(cv::Rect(80, 30, 30, 1)).setTo(255);
        weakOutline(cv::Rect(80, 69, 30, 1)).setTo(255);

        ShenCastanParameters parameters;
        // parameters is passed as built, so hysteresis holds whatever the default is; it is false
        // only for the second run.
        const int withHysteresis =
            nearOutline(shenCastanEdges(picture, parameters), weakOutline, 1);
        parameters.hysteresis = false;
        const int without = nearOutline(shenCastanEdges(picture, parameters), weakOutline, 1);
        // With hysteresis, at least 55 of the 60 marked places must carry edges; without it, at
        // most 5.
        QVERIFY2(
            withHysteresis >= 55 && without <= 5,
            qPrintable(QStringLiteral("%1 with, %2 without").arg(withHysteresis).arg(without)));
    }

    void thinningFactorLimitsThePasses()
    {
        cv::Mat slanted(60, 60, CV_8UC1, cv::Scalar(40));
        std::vector<cv::Point> half = {{0, 0}, {59, 0}, {0, 40}};
        cv::fillConvexPoly(slanted, half, cv::Scalar(200));
        ShenCastanParameters parameters;
        const int thinned = cv::countNonZero(shenCastanEdges(slanted, parameters));
        // With thinningFactor 1 the edge map may only keep as many pixels as before, or more.
        parameters.thinningFactor = 1;
        const int onePass = cv::countNonZero(shenCastanEdges(slanted, parameters));
        QVERIFY(onePass >= thinned);
        QVERIFY(thinned < 75); // a staircase of 60 columns and 40 rows has 100 pixels
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<cv::Mat>("picture");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("smoothing");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("thinning");
        const cv::Mat grey(10, 10, CV_8UC1, cv::Scalar(0));
        // Each row changes one value away from 0.99, 0.9, 7 and 0.
        QTest::newRow("empty") << cv::Mat() << 0.99 << 0.9 << 7 << 0;
        QTest::newRow("colour") << cv::Mat(10, 10, CV_8UC3) << 0.99 << 0.9 << 7 << 0;
        QTest::newRow("ratio 0") << grey << 0.0 << 0.9 << 7 << 0;
        QTest::newRow("ratio 1") << grey << 1.0 << 0.9 << 7 << 0;
        QTest::newRow("smoothing 1") << grey << 0.99 << 1.0 << 7 << 0;
        QTest::newRow("smoothing 0") << grey << 0.99 << 0.0 << 7 << 0;
        QTest::newRow("even window") << grey << 0.99 << 0.9 << 8 << 0;
        QTest::newRow("window 1") << grey << 0.99 << 0.9 << 1 << 0;
        QTest::newRow("negative thinning") << grey << 0.99 << 0.9 << 7 << -1;
    }

    void refusesBadInput()
    {
        QFETCH(cv::Mat, picture);
        QFETCH(double, ratio);
        QFETCH(double, smoothing);
        QFETCH(int, window);
        QFETCH(int, thinning);
        // The fields are given in order: ratio, smoothing, window, thinning, then true.
        QVERIFY(shenCastanEdges(picture, {ratio, smoothing, window, thinning, true}).empty());
    }
};

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(TestShenCastan)
#include "tst_shencastan.moc"
