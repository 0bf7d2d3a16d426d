#pragma once

// The sample picture of the picture reading and writing tests, and how a decoded copy of it is
// checked: a light blue picture with a dark red square in its top left corner, probed inside
// the square and in the background. Probes sit at fractions of the size, so that a kind that
// stores the picture at another size (Photo CD) is probed at the same places.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdlib>

namespace samples
{

inline constexpr int kWidth = 40;
inline constexpr int kHeight = 30;
inline constexpr int kSquare = 10; // side of the red square at the top left
inline const QColor kSquareColor(176, 16, 16);
inline const QColor kBackgroundColor(176, 208, 240);

// How a kind keeps colours, and so what its probes must show.
enum class Colours {
    Exact,      // the colours themselves
    Grey,       // their grey levels
    BlackWhite, // the dark square black, the light background white
};

inline QImage picture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kBackgroundColor);
    for (int y = 0; y < kSquare; ++y) {
        for (int x = 0; x < kSquare; ++x)
            image.setPixelColor(x, y, kSquareColor);
    }
    return image;
}

inline int grey(const QColor& colour)
{
    return qGray(colour.rgb());
}

inline QColor expected(const QColor& colour, Colours colours)
{
    switch (colours) {
    case Colours::Exact:
        return colour;
    case Colours::Grey:
        return QColor(grey(colour), grey(colour), grey(colour));
    case Colours::BlackWhite:
        return grey(colour) < 128 ? QColor(Qt::black) : QColor(Qt::white);
    }
    return colour;
}

// Empty when the pixel at (fx * width, fy * height) is within `tolerance` of `colour` on every
// channel; otherwise what was found.
inline QString probeMismatch(const QImage& image, double fx, double fy, const QColor& colour,
                             int tolerance)
{
    const int x = int(fx * image.width());
    const int y = int(fy * image.height());
    const QColor found = image.pixelColor(x, y);
    if (std::abs(found.red() - colour.red()) <= tolerance &&
        std::abs(found.green() - colour.green()) <= tolerance &&
        std::abs(found.blue() - colour.blue()) <= tolerance)
        return QString();
    return QStringLiteral("pixel (%1, %2) is %3, expected %4 (tolerance %5)")
        .arg(x)
        .arg(y)
        .arg(found.name(), colour.name())
        .arg(tolerance);
}

// Empty when both probes of a decoded sample show what `colours` promises. `frame` is where the
// sample sits in the decoded picture; a null frame stands for the whole picture.
inline QString samplesMismatch(const QImage& image, Colours colours, int tolerance,
                               QRect frame = QRect())
{
    if (frame.isNull())
        frame = image.rect();
    const QImage framed = image.copy(frame);
    const QString square =
        probeMismatch(framed, 0.05, 0.07, expected(kSquareColor, colours), tolerance);
    if (!square.isEmpty())
        return QStringLiteral("square: ") + square;
    const QString background =
        probeMismatch(framed, 0.75, 0.67, expected(kBackgroundColor, colours), tolerance);
    return background.isEmpty() ? QString() : QStringLiteral("background: ") + background;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace samples
