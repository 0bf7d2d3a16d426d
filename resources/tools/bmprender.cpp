// Build-time tool: renders one SVG drawing into a square 24-bit Windows bitmap.
//
//   bmprender <input.svg> <output.bmp> <size>
//
// Button pictures are plain bitmaps without an alpha channel. The program makes the colour of a
// bitmap's bottom-left pixel transparent when it loads one, so empty parts of the drawing are
// filled with a key colour. Edge pixels of the anti-aliased drawing are blended over a light
// neutral matte instead, which keeps edges smooth on the light button faces and leaves no
// key-coloured fringe.

#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace
{

constexpr QRgb keyColour = qRgb(0xff, 0x00, 0xff);
constexpr QRgb matteColour = qRgb(0xf0, 0xf0, 0xf0);
// Pixels covered less than this (out of 255) are treated as empty.
constexpr int minimumCover = 64;
constexpr int maximumSize = 1024;

int fail(const QString& message)
{
    std::fprintf(stderr, "bmprender: %s\n", qPrintable(message));
    return 1;
}

int blend(int over, int under, int alpha)
{
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

// Turns a drawing with an alpha channel into an opaque picture on the key colour.
QImage flatten(const QImage& drawing)
{
    const QImage source = drawing.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), QImage::Format_RGB888);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = in[x];
            const int alpha = qAlpha(pixel);
            if (alpha < minimumCover) {
                result.setPixel(x, y, keyColour);
                continue;
            }
            result.setPixel(x, y,
                            qRgb(blend(qRed(pixel), qRed(matteColour), alpha),
                                 blend(qGreen(pixel), qGreen(matteColour), alpha),
                                 blend(qBlue(pixel), qBlue(matteColour), alpha)));
        }
    }
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4)
        return fail(QStringLiteral("usage: bmprender <input.svg> <output.bmp> <size>"));

    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    bool sizeOk = false;
    const int size = QByteArray(argv[3]).toInt(&sizeOk);
    if (!sizeOk || size < 1 || size > maximumSize)
        return fail(QStringLiteral("invalid size '%1'").arg(QString::fromLocal8Bit(argv[3])));

    QSvgRenderer renderer(input);
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read the drawing %1").arg(input));

    QImage drawing(size, size, QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }

    QImageWriter writer(output, "bmp");
    if (!writer.write(flatten(drawing)))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, writer.errorString()));
    return 0;
}
