#pragma once

#include "pictures/ImageResult.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <opencv2/core/mat.hpp>

// Operations that move pixels or change the picture's size. Every function leaves `picture`
// unchanged and returns a new picture in the working format of `picture` (ImageConversion.h), or
// an error: EmptyPicture for a null or empty picture, BadMask for a mask that is not 8-bit single
// channel of the picture's size, BadSize or BadValue for parameters out of range. A `mask`
// (non-zero = selected) limits the change to the selected pixels; an empty mask means the whole
// picture. Functions without a mask change the picture's size and always act on all of it.
// Callable from any thread.

enum class FlipDirection {
    Vertical,   // upside down: the top row becomes the bottom row
    Horizontal, // mirror: the left column becomes the right column
};

// Flips the picture. With a selection, the content of the selection's bounding rectangle is
// flipped within that rectangle and taken where the mask is set.
ImageResult flipPicture(const QImage& picture, FlipDirection direction, const cv::Mat& mask = {});

// Turns the picture by `degrees` counter-clockwise (negative: clockwise; any finite value, taken
// modulo 360) about its centre, with no antialiasing: every pixel of the result is a copy of the
// nearest source pixel. The canvas grows to the bounding box of the turned picture and the area
// the picture does not cover is filled with `fill`, opaque. Quarter turns are exact (no pixel is
// lost or doubled). A grey picture stays grey when `fill` is grey, else it becomes RGB32.
ImageResult rotatePicture(const QImage& picture, double degrees, const QColor& fill);

// Sine wave distortion. With amplitude A, wavelength L (pixels) and phase P (degrees), the result
// pixel at column x, row y takes the source colour at
//     x + A * sin(2 * pi * y / L + P),   y + A * sin(2 * pi * x / L + P)
// (rows are pushed sideways by a wave running down the picture, columns up and down by a wave
// running across it), interpolated bilinearly. Positions that fall outside the picture take the
// nearest edge pixel, or when `reflective` the pixel mirrored back at the edge. The wave's position
// is tied to the picture, not to the selection.
struct WaveParameters {
    double amplitude = 10;  // pixels, 0 to 1000
    double wavelength = 10; // pixels, 1 to 100000
    double phase = 0;       // degrees, any finite value
    bool reflective = false;
};
ImageResult applyWave(const QImage& picture, const WaveParameters& wave = {},
                      const cv::Mat& mask = {});

// Largest width or height the resizing functions make.
inline constexpr int kMaxPictureSide = 32767;

// Resamples to `size` with no filter: each result pixel copies the source pixel under its centre
// (nearest neighbour), so no new colours appear. BadSize unless both sides are 1 to
// kMaxPictureSide.
ImageResult resamplePicture(const QImage& picture, QSize size);

// Changes the canvas to `size`, keeping the picture at the top left (cut off where the canvas is
// smaller) and filling the new area with `fill`, opaque. BadSize unless both sides are 1 to
// kMaxPictureSide. A grey picture stays grey when `fill` is grey, else it becomes RGB32.
ImageResult resizeCanvas(const QImage& picture, QSize size, const QColor& fill);

// The part of the picture inside `rect` (clipped to the picture). BadSize when nothing of the
// picture is inside.
ImageResult cropPicture(const QImage& picture, const QRect& rect);
