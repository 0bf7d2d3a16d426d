#include "pictures/ColorDepth.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{

// Colours are counted in a 5-bit-per-channel histogram: small enough to sort a box's cells
// quickly, fine enough that two colours in one cell look alike.
constexpr int kCellBits = 5;
constexpr int kCells = 1 << (3 * kCellBits);

int cellOf(QRgb rgb)
{
    constexpr int shift = 8 - kCellBits;
    return ((qRed(rgb) >> shift) << (2 * kCellBits)) | ((qGreen(rgb) >> shift) << kCellBits) |
           (qBlue(rgb) >> shift);
}

int channelOf(int cell, int channel)
{
    return (cell >> ((2 - channel) * kCellBits)) & ((1 << kCellBits) - 1);
}

struct Cell {
    qint64 count = 0;
    qint64 red = 0;
    qint64 green = 0;
    qint64 blue = 0;
};

// A box of the colour space: the occupied cells it holds.
struct Box {
    std::vector<int> cells;
    qint64 count = 0;

    int widestChannel(int* range) const
    {
        int best = 0;
        *range = -1;
        for (int channel = 0; channel < 3; ++channel) {
            const auto [low, high] =
                std::minmax_element(cells.begin(), cells.end(), [channel](int a, int b) {
                    return channelOf(a, channel) < channelOf(b, channel);
                });
            const int width = channelOf(*high, channel) - channelOf(*low, channel);
            if (width > *range) {
                *range = width;
                best = channel;
            }
        }
        return best;
    }
};

// Splits the box with the widest colour range (weighted by its pixels) at the median of its
// widest channel, until there are `colours` boxes or none can be split.
std::vector<Box> medianCut(const std::vector<Cell>& histogram, int colours)
{
    Box all;
    for (int cell = 0; cell < kCells; ++cell) {
        if (histogram[cell].count > 0) {
            all.cells.push_back(cell);
            all.count += histogram[cell].count;
        }
    }
    std::vector<Box> boxes;
    if (all.cells.empty())
        return boxes;
    boxes.push_back(std::move(all));
    while (int(boxes.size()) < colours) {
        int chosen = -1;
        int channel = 0;
        double bestScore = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[i].cells.size() < 2)
                continue;
            int range = 0;
            const int widest = boxes[i].widestChannel(&range);
            const double score = double(range) * double(boxes[i].count);
            if (range > 0 && score > bestScore) {
                bestScore = score;
                chosen = i;
                channel = widest;
            }
        }
        if (chosen < 0)
            break;
        Box& box = boxes[chosen];
        std::sort(box.cells.begin(), box.cells.end(), [channel](int a, int b) {
            return channelOf(a, channel) < channelOf(b, channel);
        });
        // The first cell at which half of the box's pixels lie before it, leaving both halves
        // at least one cell.
        qint64 seen = 0;
        std::size_t split = 1;
        for (std::size_t i = 0; i + 1 < box.cells.size(); ++i) {
            seen += histogram[box.cells[i]].count;
            split = i + 1;
            if (seen * 2 >= box.count)
                break;
        }
        Box upper;
        upper.cells.assign(box.cells.begin() + std::ptrdiff_t(split), box.cells.end());
        box.cells.resize(split);
        for (const int cell : upper.cells)
            upper.count += histogram[cell].count;
        box.count -= upper.count;
        boxes.push_back(std::move(upper));
    }
    return boxes;
}

QImage paletted(const QImage& image, int bits)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const bool transparency = image.hasAlphaChannel();
    std::vector<Cell> histogram(kCells);
    bool anyClear = false;
    for (int y = 0; y < source.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if (transparency && qAlpha(row[x]) < 128) {
                anyClear = true;
                continue;
            }
            Cell& cell = histogram[cellOf(row[x])];
            ++cell.count;
            cell.red += qRed(row[x]);
            cell.green += qGreen(row[x]);
            cell.blue += qBlue(row[x]);
        }
    }
    const int colours = (1 << bits) - (anyClear ? 1 : 0);
    const std::vector<Box> boxes = medianCut(histogram, std::max(1, colours));

    QList<QRgb> table;
    std::vector<uchar> lookup(kCells, 0);
    for (const Box& box : boxes) {
        Cell sum;
        for (const int cell : box.cells) {
            sum.count += histogram[cell].count;
            sum.red += histogram[cell].red;
            sum.green += histogram[cell].green;
            sum.blue += histogram[cell].blue;
            lookup[cell] = uchar(table.size());
        }
        table << qRgb(int(sum.red / sum.count), int(sum.green / sum.count),
                      int(sum.blue / sum.count));
    }
    const int clearIndex = int(table.size());
    if (anyClear)
        table << qRgba(0, 0, 0, 0);

    QImage result(source.size(), QImage::Format_Indexed8);
    if (result.isNull())
        return {};
    result.setColorTable(table);
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* to = result.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            to[x] =
                transparency && qAlpha(from[x]) < 128 ? uchar(clearIndex) : lookup[cellOf(from[x])];
        }
    }
    return result;
}

} // namespace

QImage reduceColorDepth(const QImage& image, int bits)
{
    if (image.isNull() || bits <= 0 || bits >= 24)
        return image;
    if (bits > 8) {
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB4444_Premultiplied
                                                             : QImage::Format_RGB16);
    }
    return paletted(image, bits);
}
