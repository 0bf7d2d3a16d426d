#pragma once

#include <opencv2/core/mat.hpp>

// Row kernels of the per-pixel colour operations, for 3-channel (B, G, R) and 4-channel
// (B, G, R, A) 8-bit rows; alpha is copied. They are written without branches so that the
// compiler turns their loops into vector code (the flags of this file are set in
// CMakeLists.txt). `in` and `out` must not overlap. Internal to the image operations.

// Red-eye removal: a pixel whose red is at least 60 and more than 1.5 times both its green and
// its blue gets red = (green + blue + 1) / 2; other pixels are copied.
void removeRedRow(const uchar* in, uchar* out, int count, int channels);

// Hue, saturation and luminosity change in the HSL model. Saturation and luminosity move by
// s * scale + offset, which covers both directions of the adjustment without a branch per pixel.
struct HslShift {
    float hueSixths = 0; // hue turn in sixths of the circle, -3 to 3
    float saturationScale = 1;
    float saturationOffset = 0;
    float luminosityScale = 1;
    float luminosityOffset = 0;

    // From the adjustment's values: hue in degrees (-180..180), saturation and luminosity in
    // percent (-100..100); negative values move toward 0 (x * (1 + v)), positive toward 1
    // (x + (1 - x) * v).
    static HslShift fromAdjustment(int hue, int saturation, int luminosity);
};

// `scratch` holds at least 3 * count floats.
void shiftHslRow(const uchar* in, uchar* out, int count, int channels, const HslShift& shift,
                 float* scratch);
