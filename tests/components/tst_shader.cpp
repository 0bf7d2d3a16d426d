#include "components/ColorValue.h"
#include "components/ShaderBands.h"
#include "components/TShader.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace
{

// Blue to black, the panel's default colours. Band i has blue 255 + round(i * -255 / 128):
// band 0: 255, 15: 225, 16: 223, 47: 161, 48: 159, 64: 127 (-127.5 goes to the even -128),
// 127: 2.
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Marker = qRgb(1, 2, 3);

QRgb blueBand(int blue)
{
    return qRgb(0, 0, blue);
}

QImage renderShader(TShader& shader, int width, int height)
{
    shader.resize(width, height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Marker);
    // No window background: only what the panel paints itself reaches the image.
    shader.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Colour at a distance along the gradient: rows for top to bottom, columns for left to right.
QRgb along(const QImage& image, bool direction, int position, int across)
{
    return direction ? image.pixel(position, across) : image.pixel(across, position);
}

} // namespace

class TstShader : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        TShader shader;
        QCOMPARE(shader.fromColor(), 0xFF0000);
        QCOMPARE(shader.toColor(), 0);
        QCOMPARE(shader.fromColorMirror(), kColorNone);
        QCOMPARE(shader.toColorMirror(), kColorNone);
        QCOMPARE(shader.steps(), 20);
        QCOMPARE(shader.direction(), false);
        QCOMPARE(shader.property("FromColor").toInt(), 0xFF0000);
        QCOMPARE(shader.property("Steps").toInt(), 20);
    }

    void singleGradient_data()
    {
        QTest::addColumn<bool>("direction");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("blue");
        for (const bool direction : {false, true}) {
            const char* name = direction ? "left to right" : "top to bottom";
            QTest::addRow("%s, first pixel", name) << direction << 0 << 255;
            // Band 1 starts at round(2.34) = 2 and covers the end of band 0.
            QTest::addRow("%s, band 0 end", name) << direction << 1 << 255;
            QTest::addRow("%s, band 1 start", name) << direction << 2 << 253;
            // Band 16 starts at round(37.5) = 38.
            QTest::addRow("%s, before band 16", name) << direction << 37 << 225;
            QTest::addRow("%s, band 16 start", name) << direction << 38 << 223;
            // Band 48 starts at round(112.5) = 112: halves go to the even neighbour.
            QTest::addRow("%s, band 48 start", name) << direction << 112 << 159;
            QTest::addRow("%s, before band 48", name) << direction << 111 << 161;
            QTest::addRow("%s, band 64 at the middle", name) << direction << 150 << 127;
            QTest::addRow("%s, last pixel", name) << direction << 299 << 2;
        }
    }

    void singleGradient()
    {
        QFETCH(bool, direction);
        QFETCH(int, position);
        QFETCH(int, blue);

        TShader shader;
        shader.setDirection(direction);
        const QImage image =
            direction ? renderShader(shader, 300, 20) : renderShader(shader, 20, 300);
        QCOMPARE(along(image, direction, position, 0), blueBand(blue));
        QCOMPARE(along(image, direction, position, 19), blueBand(blue));
    }

    void mirrored_data()
    {
        QTest::addColumn<bool>("direction");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRgb>("expected");
        // Red to green, then blue to white; band 127 of a part adds round(127 * 255 / 128) =
        // 253 to a rising channel and leaves 2 of a falling one.
        for (const bool direction : {false, true}) {
            const char* name = direction ? "left to right" : "top to bottom";
            QTest::addRow("%s, start", name) << direction << 300 << 0 << qRgb(255, 0, 0);
            QTest::addRow("%s, end of first half", name)
                << direction << 300 << 149 << qRgb(2, 253, 0);
            QTest::addRow("%s, start of second half", name)
                << direction << 300 << 150 << qRgb(0, 0, 255);
            QTest::addRow("%s, end", name) << direction << 300 << 299 << qRgb(253, 253, 255);
            // 301 splits into 150 and 151.
            QTest::addRow("%s, odd, end of first half", name)
                << direction << 301 << 149 << qRgb(2, 253, 0);
            QTest::addRow("%s, odd, start of second half", name)
                << direction << 301 << 150 << qRgb(0, 0, 255);
            QTest::addRow("%s, odd, end", name) << direction << 301 << 300 << qRgb(253, 253, 255);
        }
    }

    void mirrored()
    {
        QFETCH(bool, direction);
        QFETCH(int, length);
        QFETCH(int, position);
        QFETCH(QRgb, expected);

        TShader shader;
        shader.setDirection(direction);
        shader.setFromColor(colorValue(255, 0, 0));
        shader.setToColor(colorValue(0, 255, 0));
        shader.setFromColorMirror(colorValue(0, 0, 255));
        shader.setToColorMirror(colorValue(255, 255, 255));
        const QImage image =
            direction ? renderShader(shader, length, 10) : renderShader(shader, 10, length);
        QCOMPARE(along(image, direction, position, 5), expected);
    }

    void noFromColorPaintsNothing()
    {
        TShader shader;
        shader.setFromColor(kColorNone);
        shader.setFromColorMirror(colorValue(0, 255, 0));
        const QImage image = renderShader(shader, 30, 40);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), Marker);
        }
    }

    void systemColoursFollowTheApplicationPalette()
    {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Base, QColor(10, 20, 30));
        QApplication::setPalette(palette);
        TShader shader;
        shader.setFromColor(systemColorValue(5)); // the window colour
        shader.setToColor(systemColorValue(5));
        const QImage image = renderShader(shader, 10, 10);
        QApplication::setPalette(QPalette());
        QCOMPARE(image.pixel(5, 5), qRgb(10, 20, 30));
    }

    void caption_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("inLeftThird");
        QTest::addColumn<bool>("inRightThird");
        QTest::newRow("left") << int(Qt::AlignLeft) << true << false;
        QTest::newRow("right") << int(Qt::AlignRight) << false << true;
        QTest::newRow("centre") << int(Qt::AlignHCenter) << false << false;
    }

    void caption()
    {
        QFETCH(int, alignment);
        QFETCH(bool, inLeftThird);
        QFETCH(bool, inRightThird);

        TShader shader;
        shader.setFromColor(colorValue(255, 255, 255));
        shader.setToColor(colorValue(255, 255, 255));
        QPalette palette = shader.palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        shader.setPalette(palette);
        shader.setCaption(QStringLiteral("Caption MW\nsecond line"));
        shader.setAlignment(Qt::Alignment(alignment));
        const QImage image = renderShader(shader, 600, 61);

        bool left = false;
        bool middle = false;
        bool right = false;
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                (x < 200 ? left : x >= 400 ? right : middle) = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        QCOMPARE(left, inLeftThird);
        QCOMPARE(right, inRightThird);
        QVERIFY(left || middle || right);
        // One line, centred vertically: the ink stays clear of both edges by about as much.
        QVERIFY2(bottom - top < 30, qPrintable(QString::number(bottom - top)));
        QVERIFY2(std::abs((top + bottom) - (image.height() - 1)) <= 8,
                 qPrintable(QStringLiteral("%1..%2").arg(top).arg(bottom)));
    }

    // The band list itself, where single pixels would not show it.
    void bandGeometry()
    {
        const ShaderColors colors{Blue, qRgb(0, 0, 0), std::nullopt, std::nullopt};
        const QList<ShaderBand> bands = shaderBands(40, 300, colors, false);
        QCOMPARE(bands.size(), 128);
        QCOMPARE(bands.at(0), (ShaderBand{QRect(0, 0, 40, 3), QColor(Blue)}));
        QCOMPARE(bands.at(64), (ShaderBand{QRect(0, 150, 40, 3), QColor(0, 0, 127)}));
        // round(127 * 300 / 128) = 298; three pixels cut to the two left.
        QCOMPARE(bands.at(127), (ShaderBand{QRect(0, 298, 40, 2), QColor(0, 0, 2)}));
    }

    void bandsOfShortAndEmptyPanels()
    {
        const ShaderColors colors{Blue, qRgb(0, 0, 0), qRgb(0, 255, 0), std::nullopt};
        QVERIFY(shaderBands(0, 100, colors, false).isEmpty());
        QVERIFY(shaderBands(100, 0, colors, false).isEmpty());

        // One pixel high: the upper half is empty and the lower one runs from green to white,
        // the colour of a missing end. Bands from 65 on start at round(i / 128) = 1, outside
        // the pixel, so band 64 (start round(0.5) = 0) is the last.
        const QList<ShaderBand> bands = shaderBands(5, 1, colors, false);
        QCOMPARE(bands.size(), 65);
        for (const ShaderBand& band : bands)
            QCOMPARE(band.rect, QRect(0, 0, 5, 1));
        QCOMPARE(bands.first().color, QColor(0, 255, 0));
        QCOMPARE(bands.last().color, QColor(128, 255, 128));

        // Shorter than 128: one-pixel bands; each pixel ends up with the last band on it.
        const QList<ShaderBand> shortBands =
            shaderBands(5, 64, {Blue, qRgb(0, 0, 0), {}, {}}, false);
        for (const ShaderBand& band : shortBands)
            QCOMPARE(band.rect.height(), 1);
        QCOMPARE(shortBands.last().rect, QRect(0, 63, 5, 1));
    }
};

QTEST_MAIN(TstShader)
#include "tst_shader.moc"
