/*
 * Guesses from brightness profiles whether a picture's lines run across or up and down.
 * estimateOrientation shrinks the picture to a grey copy, averages each row and each column, and
 * compares the spread of the two profiles with variance(). Only a larger column spread gives 90.
 */
#include "pictures/OrientationEstimate.h"

#include <algorithm>
#include <vector>

namespace
{

// The grey copy is at most this many pixels on its longer side: enough for text lines, quick
// for any picture.
constexpr int kReducedSide = 512;

// Population variance, dividing by the count: values 1 and 3 give mean 2 and (1 + 1) / 2 = 1.
// Fewer than two values give 0.
double variance(const std::vector<double>& values)
{
    if (values.size() < 2)
        return 0.0;
    double mean = 0.0;
    for (const double value : values)
        mean += value;
    mean /= double(values.size());
    double sum = 0.0;
    for (const double value : values)
        sum += (value - mean) * (value - mean);
    return sum / double(values.size());
}

} // namespace

int estimateOrientation(const QImage& picture)
{
    if (picture.isNull())
        return 0;
    QImage grey = picture;
    // A 1000 x 500 picture becomes 512 x 256; smaller pictures keep their size.
    if (std::max(grey.width(), grey.height()) > kReducedSide)
        grey =
            grey.scaled(kReducedSide, kReducedSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    grey = grey.convertToFormat(QImage::Format_Grayscale8);
    // A failed conversion is treated like a null picture.
    if (grey.isNull())
        return 0;
    std::vector<double> rows(std::size_t(grey.height()), 0.0);
    std::vector<double> columns(std::size_t(grey.width()), 0.0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            rows[std::size_t(y)] += line[x];
            columns[std::size_t(x)] += line[x];
        }
    }
    // Averages rather than sums, so the two profiles compare whatever the aspect ratio.
    for (double& row : rows)
        row /= grey.width();
    for (double& column : columns)
        column /= grey.height();
    // Equal spreads, including those of a flat picture, give 0.
    return variance(columns) > variance(rows) ? 90 : 0;
}
