#pragma once

// Generated pictures for the image operation tests.

#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <cmath>

#include <opencv2/core/mat.hpp>

// A picture of one colour.
inline QImage solidPicture(int width, int height, const QColor& color,
                           QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

// Grey `level` with about `fraction` of the pixels replaced by random grey values (seeded, so
// every run sees the same picture).
inline QImage noisyPicture(int width, int height, int level, double fraction, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    QImage image = solidPicture(width, height, QColor(level, level, level));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (random.generateDouble() < fraction) {
                const int value = random.bounded(256);
                image.setPixelColor(x, y, QColor(value, value, value));
            }
        }
    }
    return image;
}

// Root mean square difference of the red channel from `level` over the picture.
inline double deviationFrom(const QImage& image, int level)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int difference = image.pixelColor(x, y).red() - level;
            sum += difference * difference;
        }
    }
    return std::sqrt(sum / (double(image.width()) * image.height()));
}

// True when no channel of the two colours differs by more than `tolerance`.
inline bool closeColors(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && a.alpha() == b.alpha();
}

// True when the two pictures have the same size and the same colours outside `mask` (8-bit,
// non-zero = selected).
inline bool sameOutside(const QImage& a, const QImage& b, const cv::Mat& mask)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (mask.at<uchar>(y, x) == 0 && a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// A multi-coloured picture: a gradient in red and green, blue in stripes.
inline QImage gradientPicture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y,
                                QColor(x * 255 / std::max(1, width - 1),
                                       y * 255 / std::max(1, height - 1),
                                       (x / 3 + y / 5) % 2 ? 200 : 40));
        }
    }
    return image;
}
