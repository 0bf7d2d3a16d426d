#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <opencv2/core/mat.hpp>

// Masks of the picture viewer's selection shapes: CV_8UC1 of the picture's size, 255 on selected
// pixels and 0 elsewhere. Points are positions on the picture in pixels, where point (x, y) is
// the top-left corner of pixel (x, y); a pixel belongs to a shape when its centre does. Shapes
// reaching past the picture are clipped to it. A picture of no size gives an empty Mat; a shape
// of no size gives a mask with nothing selected. Callable from any thread.

enum class SelectionShape { Rectangle, Ellipse, RoundedRectangle, UserDraw };

// Width and height of the ellipse that rounds the corners of a rounded rectangle.
inline constexpr QSize kRoundedCorner(25, 25);

// Colour distance, per channel, within which the magic wand takes a pixel.
inline constexpr int kDefaultWandTolerance = 32;

// The rectangle with corners `down` and `pointer`: pixels from min to max - 1 on each axis.
cv::Mat rectangleMask(QSize picture, QPoint down, QPoint pointer);

// The ellipse centred on `centre` whose width is the horizontal and whose height is the vertical
// distance from `centre` to `pointer`.
cv::Mat ellipseMask(QSize picture, QPoint centre, QPoint pointer);

// The rectangle of rectangleMask with its corners rounded by quarters of an ellipse of size
// `corner` (each side of that ellipse at most the rectangle's side).
cv::Mat roundedRectangleMask(QSize picture, QPoint down, QPoint pointer,
                             QSize corner = kRoundedCorner);

// Magic wand: the 4-connected region of pixels whose red, green and blue each differ from the
// colour at `seed` by at most `tolerance` (clamped to 0..255); alpha is ignored. A seed outside
// the picture selects nothing.
cv::Mat magicWandMask(const QImage& picture, QPoint seed, int tolerance = kDefaultWandTolerance);

// The mask of `shape` for a drag from `down` to `pointer`; the magic wand starts at `pointer`.
cv::Mat selectionMask(SelectionShape shape, const QImage& picture, QPoint down, QPoint pointer,
                      int tolerance = kDefaultWandTolerance);

// Bounding rectangle of the selected pixels of `mask`; a null QRect when none is selected.
QRect selectionBounds(const cv::Mat& mask);
