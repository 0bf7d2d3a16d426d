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

// A box of the colour space: the occupied cells it holds, and how it would be split.
struct Box {
    std::vector<int> cells;
    qint64 count = 0;
    int channel = 0;    // its widest channel
    double score = 0.0; // the width of that channel times the pixels: 0 when it cannot split

    void measure()
    {
        score = 0.0;
        if (cells.size() < 2)
            return;
        std::array<int, 3> low{255, 255, 255};
        std::array<int, 3> high{0, 0, 0};
        for (const int cell : cells) {
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], channelOf(cell, c));
                high[c] = std::max(high[c], channelOf(cell, c));
            }
        }
        int range = 0;
        for (int c = 0; c < 3; ++c) {
            if (high[c] - low[c] > range) {
                range = high[c] - low[c];
                channel = c;
            }
        }
        score = double(range) * double(count);
    }
};

// Splits the box with the widest colour range (weighted by its pixels) at the median of its
// widest channel, until there are `colours` boxes or none can be split.
std::vector<Box> medianCut(const std::vector<Cell>& histogram, std::vector<int> occupied,
                           int colours)
{
    std::vector<Box> boxes;
    if (occupied.empty())
        return boxes;
    Box all;
    all.cells = std::move(occupied);
    for (const int cell : all.cells)
        all.count += histogram[cell].count;
    all.measure();
    boxes.push_back(std::move(all));
    while (int(boxes.size()) < colours) {
        const auto chosen =
            std::max_element(boxes.begin(), boxes.end(),
                             [](const Box& a, const Box& b) { return a.score < b.score; });
        if (chosen->score <= 0.0)
            break;
        Box& box = *chosen;
        const int channel = box.channel;
        // The pixels at each level of the channel; the box is cut after the level at which half
        // of them are reached, short of its highest level so that neither half is empty.
        std::array<qint64, 1 << kCellBits> levels{};
        int highest = 0;
        for (const int cell : box.cells) {
            const int level = channelOf(cell, channel);
            levels[level] += histogram[cell].count;
            highest = std::max(highest, level);
        }
        int cut = 0;
        qint64 seen = 0;
        for (; cut < highest - 1; ++cut) {
            seen += levels[cut];
            if (seen * 2 >= box.count)
                break;
        }
        const auto upperStart =
            std::partition(box.cells.begin(), box.cells.end(),
                           [channel, cut](int cell) { return channelOf(cell, channel) <= cut; });
        Box upper;
        upper.cells.assign(upperStart, box.cells.end());
        box.cells.erase(upperStart, box.cells.end());
        for (const int cell : upper.cells)
            upper.count += histogram[cell].count;
        box.count -= upper.count;
        box.measure();
        upper.measure();
        boxes.push_back(std::move(upper));
    }
    return boxes;
}

QImage paletted(const QImage& image, int bits)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const bool transparency = image.hasAlphaChannel();
    // Kept per thread between calls: only the cells a picture uses are touched, and emptied
    // again at the end.
    thread_local std::vector<Cell> histogram(kCells);
    thread_local std::vector<uchar> lookup(kCells);
    std::vector<int> occupied;
    bool anyClear = false;
    for (int y = 0; y < source.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if (transparency && qAlpha(row[x]) < 128) {
                anyClear = true;
                continue;
            }
            const int index = cellOf(row[x]);
            Cell& cell = histogram[index];
            if (cell.count++ == 0)
                occupied.push_back(index);
            cell.red += qRed(row[x]);
            cell.green += qGreen(row[x]);
            cell.blue += qBlue(row[x]);
        }
    }
    const int colours = (1 << bits) - (anyClear ? 1 : 0);
    const std::vector<Box> boxes = medianCut(histogram, occupied, std::max(1, colours));

    QList<QRgb> table;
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
    for (const int cell : occupied)
        histogram[cell] = Cell();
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
