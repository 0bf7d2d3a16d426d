/*
 * Builds the picture viewer's selection masks. The drawn shapes share one path: each works out an
 * area clipped to the picture and a test on a point, and shapeMask sets every pixel of that area
 * whose centre passes the test. The magic wand instead flood-fills a three-channel copy of the
 * picture against a fixed colour range around the seed. selectionMask picks the builder for a
 * shape, and selectionBounds reduces any mask to the rectangle around its selected pixels.
 */
#include "pictures/SelectionMasks.h"

#include "pictures/ImageConversion.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>

namespace
{

cv::Mat blankMask(QSize picture)
{
    // Below one pixel on either side no Mat is made, so callers get an empty Mat for such a
    // picture.
    if (picture.width() < 1 || picture.height() < 1) {
        return {};
    }
    return cv::Mat(picture.height(), picture.width(), CV_8UC1, cv::Scalar(0));
}

// The pixels whose index ranges lie within [left, right) x [top, bottom) of the picture.
cv::Rect clipped(QSize picture, double left, double top, double right, double bottom)
{
    // Flooring the low edges and ceiling the high ones keeps every pixel the shape could touch,
    // and the centre test then decides each one. Example: left 2.5 and right 5.2 on a 4-wide
    // picture give columns 2 to 3, since 6 is clamped to 4.
    const int x0 = std::clamp(int(std::floor(left)), 0, picture.width());
    const int y0 = std::clamp(int(std::floor(top)), 0, picture.height());
    const int x1 = std::clamp(int(std::ceil(right)), 0, picture.width());
    const int y1 = std::clamp(int(std::ceil(bottom)), 0, picture.height());
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Sets the pixels of `area` whose centres pass `inside`.
cv::Mat shapeMask(QSize picture, const cv::Rect& area,
                  const std::function<bool(double x, double y)>& inside)
{
    cv::Mat mask = blankMask(picture);
    for (int y = area.y; y < area.y + area.height; ++y) {
        uchar* row = mask.ptr<uchar>(y);
        for (int x = area.x; x < area.x + area.width; ++x) {
            // x + 0.5 is the centre of pixel x; for a rectangle from 2 to 5 that puts pixels 2, 3
            // and 4 inside.
            if (inside(x + 0.5, y + 0.5)) {
                row[x] = 255;
            }
        }
    }
    return mask;
}

bool inEllipse(double x, double y, double centreX, double centreY, double radiusX, double radiusY)
{
    const double dx = (x - centreX) / radiusX;
    const double dy = (y - centreY) / radiusY;
    return dx * dx + dy * dy <= 1.0;
}

} // namespace

cv::Mat rectangleMask(QSize picture, QPoint down, QPoint pointer)
{
    return roundedRectangleMask(picture, down, pointer, QSize(0, 0));
}

cv::Mat ellipseMask(QSize picture, QPoint centre, QPoint pointer)
{
    // The radii are half the distances, so the shape spans centre ± distance / 2. Example: centre
    // (10, 10) and pointer (16, 14) give radii 3 and 2, covering x 7 to 13 and y 8 to 12.
    const double radiusX = std::abs(pointer.x() - centre.x()) / 2.0;
    const double radiusY = std::abs(pointer.y() - centre.y()) / 2.0;
    // A zero radius on either axis would divide by zero in inEllipse, so such an ellipse selects
    // nothing.
    if (radiusX <= 0 || radiusY <= 0) {
        return blankMask(picture);
    }
    const double cx = centre.x();
    const double cy = centre.y();
    return shapeMask(picture,
                     clipped(picture, cx - radiusX, cy - radiusY, cx + radiusX, cy + radiusY),
                     [=](double x, double y) { return inEllipse(x, y, cx, cy, radiusX, radiusY); });
}

cv::Mat roundedRectangleMask(QSize picture, QPoint down, QPoint pointer, QSize corner)
{
    const double left = std::min(down.x(), pointer.x());
    const double right = std::max(down.x(), pointer.x());
    const double top = std::min(down.y(), pointer.y());
    const double bottom = std::max(down.y(), pointer.y());
    // Each corner radius is half the corner's size but no more than half the rectangle's side, so
    // the corner ellipses meet at most at the middle; a negative corner counts as 0.
    const double radiusX = std::min(std::max(0, corner.width()) / 2.0, (right - left) / 2);
    const double radiusY = std::min(std::max(0, corner.height()) / 2.0, (bottom - top) / 2);
    return shapeMask(picture, clipped(picture, left, top, right, bottom), [=](double x, double y) {
        // With a zero radius, as rectangleMask passes it, every pixel of the clipped area is
        // selected.
        if (radiusX <= 0 || radiusY <= 0) {
            return true;
        }
        // Outside the corner squares the rectangle is whole; inside, the corner's ellipse.
        const double cx = x < left + radiusX    ? left + radiusX
                          : x > right - radiusX ? right - radiusX
                                                : x;
        const double cy = y < top + radiusY      ? top + radiusY
                          : y > bottom - radiusY ? bottom - radiusY
                                                 : y;
        return inEllipse(x, y, cx, cy, radiusX, radiusY);
    });
}

cv::Mat magicWandMask(const QImage& picture, QPoint seed, int tolerance)
{
    cv::Mat mask = blankMask(picture.size());
    if (mask.empty() || !picture.rect().contains(seed)) {
        return mask;
    }
    cv::Mat pixels = matFromImage(picture);
    if (pixels.empty()) {
        return mask;
    }
    // Four channels are reduced to three so that the fixed range compares only colour and leaves
    // alpha out.
    if (pixels.channels() == 4) {
        cv::cvtColor(pixels, pixels, cv::COLOR_BGRA2BGR);
    }
    const int reach = std::clamp(tolerance, 0, 255);
    const cv::Scalar difference(reach, reach, reach);
    // The flood fill marks a mask one pixel larger on every side.
    cv::Mat filled(pixels.rows + 2, pixels.cols + 2, CV_8UC1, cv::Scalar(0));
    // The flags ask for 4-connectivity and for marking only the mask, with 255. FIXED_RANGE
    // compares every pixel with the seed's colour rather than with the neighbour it was reached
    // from.
    cv::floodFill(pixels, filled, cv::Point(seed.x(), seed.y()), cv::Scalar(), nullptr, difference,
                  difference, 4 | cv::FLOODFILL_MASK_ONLY | cv::FLOODFILL_FIXED_RANGE | (255 << 8));
    // The inner part, offset by one on each axis, lines up with the picture's pixels.
    filled(cv::Rect(1, 1, pixels.cols, pixels.rows)).copyTo(mask);
    return mask;
}

cv::Mat selectionMask(SelectionShape shape, const QImage& picture, QPoint down, QPoint pointer,
                      int tolerance)
{
    switch (shape) {
    case SelectionShape::Rectangle:
        return rectangleMask(picture.size(), down, pointer);
    case SelectionShape::Ellipse:
        return ellipseMask(picture.size(), down, pointer);
    case SelectionShape::RoundedRectangle:
        return roundedRectangleMask(picture.size(), down, pointer);
    case SelectionShape::UserDraw:
        return magicWandMask(picture, pointer, tolerance);
    }
    // Reached only for a value outside the enum, which gets an empty Mat.
    return {};
}

QRect selectionBounds(const cv::Mat& mask)
{
    // A mask of any other type gives a null rectangle, as does a mask with nothing selected.
    if (mask.empty() || mask.type() != CV_8UC1) {
        return {};
    }
    const cv::Rect bounds = cv::boundingRect(mask);
    return bounds.empty() ? QRect() : QRect(bounds.x, bounds.y, bounds.width, bounds.height);
}
