/*
 * Checks that TScanImageBuilder turns scanner frames into one QImage, or fails with a readable
 * reason. The helpers build the expected images pixel by pixel and the raw frame bytes. build()
 * drives the builder in the order it needs: beginFrame, the frame's data in pieces through append,
 * then endFrame for each frame, and take at the end. The first false return stops the run with a
 * null image and leaves the error text set. Data-driven cases cover depths, padding, colour
 * frames, unknown heights and refusals; two further tests check the size limit on a hand scan and
 * the byte counters.
 */
#include "components/ScanImageBuilder.h"

#include <QImage>
#include <QTest>

#include <cstring>

namespace
{

using Kind = TScanFrame::Kind;

// Pairs the layout a scanner announces for a frame with the raw bytes it then sends for it.
struct FrameData {
    TScanFrame layout;
    QByteArray data;
};
using Frames = QList<FrameData>;

// Values run row by row, at index y * width + x. Writing into scanLine stores each value directly
// as the grey byte. `values` must hold at least width * height entries, or at() fails.
QImage grayImage(int width, int height, const QList<int>& values)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(values.at(y * width + x));
    }
    return image;
}

// setPixel takes a QRgb; Format_RGB888 keeps only the red, green and blue of it.
QImage rgbImage(int width, int height, const QList<QRgb>& values)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, values.at(y * width + x));
    }
    return image;
}

// Each int becomes one byte, so values 0 to 255 give exactly those bytes. The 8-bit and 1-bit rows
// use it.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (const int value : values)
        data.append(char(value));
    return data;
}

// 16-bit samples in the machine's order, as scanners send them.
QByteArray samples16(std::initializer_list<quint16> values)
{
    QByteArray data;
    // Two bytes per sample. On a little-endian machine 0x1234 is stored as 0x34 then 0x12.
    for (const quint16 value : values)
        data.append(reinterpret_cast<const char*>(&value), sizeof value);
    return data;
}

// The arguments follow TScanFrame's brace initialization in order. `last` defaults to true, so a
// single-frame row need not pass it. The hand-scan rows pass -1 for `lines`.
TScanFrame frame(Kind kind, int depth, int bytesPerLine, int pixelsPerLine, int lines,
                 bool last = true)
{
    return TScanFrame{kind, depth, bytesPerLine, pixelsPerLine, lines, last};
}

// Feeds the frames, the data of each in pieces of `piece` bytes.
QImage build(const Frames& frames, int piece, QString* error)
{
    // A fresh builder for each call, so every piece size starts from an empty state.
    TScanImageBuilder builder;
    for (const FrameData& f : frames) {
        // Any refusal ends the run with a null image; the error text stays as the builder set it.
        if (!builder.beginFrame(f.layout, error))
            return {};
        // With piece 3 and 7 bytes, the data goes in as 3, 3 and 1 bytes.
        for (qsizetype at = 0; at < f.data.size(); at += piece) {
            // The last piece is cut to what is left: at = 6 gives min(3, 1) = 1.
            const qsizetype size = std::min<qsizetype>(piece, f.data.size() - at);
            if (!builder.append(f.data.constData() + at, size, error))
                return {};
        }
        // Called even when the frame had no data, so the "no data" row reaches the builder's own
        // check.
        if (!builder.endFrame(error))
            return {};
    }
    return builder.take(error);
}

} // namespace

// Lets QTest::addColumn<Frames> and QFETCH carry the frame list through the data rows.
Q_DECLARE_METATYPE(Frames)

class TstScanImageBuilder : public QObject
{
    Q_OBJECT

private slots:
    void framesMakeOnePicture_data()
    {
        QTest::addColumn<Frames>("frames");
        QTest::addColumn<QImage>("expected");

        // Three bytes per line for two pixels, so the third byte of each row (99) is padding and
        // must not show.
        QTest::newRow("grey, 8 bits, padded rows")
            << Frames{{frame(Kind::Gray, 8, 3, 2, 2), bytes({10, 20, 99, 30, 40, 99})}}
            << grayImage(2, 2, {10, 20, 30, 40});
        // Only the high byte of each sample is kept: 0x1234 gives 0x12 and 0xFFFF gives 0xFF.
        QTest::newRow("grey, 16 bits keep the high byte")
            << Frames{{frame(Kind::Gray, 16, 4, 2, 1), samples16({0x1234, 0xFFFF})}}
            << grayImage(2, 1, {0x12, 0xFF});
        // Bits are read from the most significant one. 0b10100000 gives 1, 0, 1, that is black,
        // white, black. 0b01000000 gives white, black, white. The other five bits of each row go
        // unused.
        QTest::newRow("grey, 1 bit: a set bit is black")
            << Frames{{frame(Kind::Gray, 1, 1, 3, 2), bytes({0b10100000, 0b01000000})}}
            << grayImage(3, 2, {0, 255, 0, 255, 0, 255});
        // Six bytes of RGB in a line of 7; the trailing 99 is padding.
        QTest::newRow("colour, 8 bits, padded rows")
            << Frames{{frame(Kind::Rgb, 8, 7, 2, 1), bytes({1, 2, 3, 4, 5, 6, 99})}}
            << rgbImage(2, 1, {qRgb(1, 2, 3), qRgb(4, 5, 6)});
        // The high bytes 0xAB, 0x00 and 0x7F are kept. The low 0xFF of the green sample is
        // dropped, so green is 0.
        QTest::newRow("colour, 16 bits")
            << Frames{{frame(Kind::Rgb, 16, 6, 1, 1), samples16({0xAB00, 0x00FF, 0x7F80})}}
            << rgbImage(1, 1, {qRgb(0xAB, 0x00, 0x7F)});
        // Bits go red, green, blue per pixel. 1,0,0 gives (255,0,0); the next three bits, 0,1,1,
        // give (0,255,255); the last two bits are unused.
        QTest::newRow("colour, 1 bit: a set bit is full intensity")
            << Frames{{frame(Kind::Rgb, 1, 1, 2, 1), bytes({0b10001100})}}
            << rgbImage(2, 1, {qRgb(255, 0, 0), qRgb(0, 255, 255)});
        // Green arrives first and red second; only blue is marked last. Blue's line also carries
        // one byte of padding.
        QTest::newRow("three colour frames in any order")
            << Frames{{frame(Kind::Green, 8, 2, 2, 1, false), bytes({20, 21})},
                      {frame(Kind::Red, 8, 2, 2, 1, false), bytes({10, 11})},
                      {frame(Kind::Blue, 8, 3, 2, 1), bytes({30, 31, 99})}}
            << rgbImage(2, 1, {qRgb(10, 20, 30), qRgb(11, 21, 31)});
        // Two-byte rows from 7 bytes make three full rows; the seventh byte is an incomplete row
        // and is dropped.
        QTest::newRow("hand scanner: the height comes from the data, a partial row is dropped")
            << Frames{{frame(Kind::Gray, 8, 2, 2, -1), bytes({1, 2, 3, 4, 5, 6, 7})}}
            << grayImage(2, 3, {1, 2, 3, 4, 5, 6});
        // Two one-byte lines are announced, so the bytes 3 and 4 are ignored.
        QTest::newRow("data past the announced lines is left out")
            << Frames{{frame(Kind::Gray, 8, 1, 1, 2), bytes({1, 2, 3, 4})}}
            << grayImage(1, 2, {1, 2});
        // Five lines are announced but two arrive: the image is two rows high and no error is
        // reported.
        QTest::newRow("a scan that ended early keeps its rows")
            << Frames{{frame(Kind::Gray, 8, 1, 1, 5), bytes({7, 8})}} << grayImage(1, 2, {7, 8});
    }

    void framesMakeOnePicture()
    {
        QFETCH(Frames, frames);
        QFETCH(QImage, expected);
        // Scanners hand their data over in pieces of any size.
        for (const int piece : {1, 2, 3, 1024}) {
            // A fresh error string for each piece size, so a message from one run cannot leak into
            // the next.
            QString error;
            const QImage image = build(frames, piece, &error);
            // Checked before the pixels, so a failure prints the builder's reason.
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // The format is compared on its own, so a grey/colour mix-up is reported as such
            // rather than as differing pixels.
            QCOMPARE(image.format(), expected.format());
            QCOMPARE(image, expected);
        }
    }

    // `reason` only has to appear inside the error text, not match it exactly.
    void unreadableScansFailWithAReason_data()
    {
        QTest::addColumn<Frames>("frames");
        QTest::addColumn<QString>("reason");

        // A depth of 4, which none of the rows that succeed use.
        QTest::newRow("4 bits per sample")
            << Frames{{frame(Kind::Gray, 4, 2, 2, 1), bytes({0, 0})}} << "bits per sample";
        // Two 8-bit RGB pixels need 6 bytes, but a line holds only 5.
        QTest::newRow("rows shorter than their pixels")
            << Frames{{frame(Kind::Rgb, 8, 5, 2, 1), bytes({0, 0, 0, 0, 0})}} << "cannot be read";
        // Zero pixels per line, even though a line has a byte.
        QTest::newRow("no pixels")
            << Frames{{frame(Kind::Gray, 8, 1, 0, 1), bytes({0})}} << "cannot be read";
        // A grey frame that is not the last, followed by another grey frame.
        QTest::newRow("two grey frames")
            << Frames{{frame(Kind::Gray, 8, 1, 1, 1, false), bytes({0})},
                      {frame(Kind::Gray, 8, 1, 1, 1), bytes({0})}}
            << "do not make one picture";
        // The same colour frame twice.
        QTest::newRow("red twice") << Frames{{frame(Kind::Red, 8, 1, 1, 1, false), bytes({0})},
                                             {frame(Kind::Red, 8, 1, 1, 1), bytes({0})}}
                                   << "do not make one picture";
        // Red is 2 pixels wide and green is 1.
        QTest::newRow("colour frames of different widths")
            << Frames{{frame(Kind::Red, 8, 2, 2, 1, false), bytes({0, 0})},
                      {frame(Kind::Green, 8, 1, 1, 1), bytes({0})}}
            << "do not make one picture";
        // Green is marked last with blue never sent.
        QTest::newRow("two colour frames of three")
            << Frames{{frame(Kind::Red, 8, 1, 1, 1, false), bytes({0})},
                      {frame(Kind::Green, 8, 1, 1, 1), bytes({0})}}
            << "only part of a colour picture";
        // Three lines announced and no bytes at all. Unlike the early-ended scan, there is not a
        // single row to keep.
        QTest::newRow("no data") << Frames{{frame(Kind::Gray, 8, 1, 1, 3), QByteArray()}}
                                 << "no picture";
        // The layout alone announces 30000 × 40000 = 1.2e9 bytes and no data is sent, so the
        // refusal comes from the announced size.
        QTest::newRow("larger than the limit")
            << Frames{{frame(Kind::Rgb, 8, 30000, 10000, 40000), QByteArray()}} << "too large";
    }

    // Run once with 1024-byte pieces; the image must be null as well as the reason present.
    void unreadableScansFailWithAReason()
    {
        QFETCH(Frames, frames);
        QFETCH(QString, reason);
        QString error;
        const QImage image = build(frames, 1024, &error);
        QVERIFY(image.isNull());
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void aHandScanStopsAtTheLimit()
    {
        // A builder limited to 1000 bytes.
        TScanImageBuilder builder(1000);
        // Without an error pointer; the tests that follow do the same where the text is not
        // checked.
        QVERIFY(builder.beginFrame(frame(Kind::Gray, 8, 100, 100, -1)));
        const QByteArray piece(100, '\0');
        QString error;
        int sent = 0;
        // 100-byte pieces go in until one is refused. Ten pieces reach exactly 1000 and are
        // accepted; the eleventh is refused.
        while (builder.append(piece.constData(), piece.size(), &error))
            sent += piece.size();
        QCOMPARE(sent, 1000);
        QVERIFY2(error.contains(QStringLiteral("too large")), qPrintable(error));
        // Once the limit is passed, nothing is left to take.
        QVERIFY(builder.take().isNull());
    }

    void countsTheBytesOfEveryFrame()
    {
        TScanImageBuilder builder;
        // -1 before any frame is begun.
        QCOMPARE(builder.expectedBytes(), -1);
        QVERIFY(builder.beginFrame(frame(Kind::Red, 8, 4, 4, 10, false)));
        // A red frame implies three colour frames of 4 × 10 = 40 bytes each, so 120 bytes are
        // expected.
        QCOMPARE(builder.expectedBytes(), 120);
        QVERIFY(builder.append(QByteArray(40, 'r').constData(), 40));
        QVERIFY(builder.endFrame());
        QVERIFY(builder.beginFrame(frame(Kind::Green, 8, 4, 4, 10, false)));
        // 45 bytes sent for a 40-byte frame.
        QVERIFY(builder.append(QByteArray(45, 'g').constData(), 45));
        // 40 from red plus 40 from green: the 5 bytes past green's size are not counted.
        QCOMPARE(builder.receivedBytes(), 80);
        // The second frame does not add to the total already announced.
        QCOMPARE(builder.expectedBytes(), 120);
    }
};

// A test main without a GUI application; QImage works with it.
QTEST_GUILESS_MAIN(TstScanImageBuilder)
#include "tst_scanimagebuilder.moc"
