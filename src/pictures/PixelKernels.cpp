#include "pictures/PixelKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

// 1 or 0 as a float, so that choices become arithmetic.
inline float flag(bool value)
{
    return value ? 1.0F : 0.0F;
}

template <int Channels>
void removeRedBytes(const uchar* __restrict in, uchar* __restrict out, int count)
{
    for (int x = 0; x < count; ++x) {
        const uchar* pixel = in + x * Channels;
        uchar* result = out + x * Channels;
        const int blue = pixel[0];
        const int green = pixel[1];
        const int red = pixel[2];
        const int reddish = int(red >= 60) & int(2 * red > 3 * std::max(green, blue));
        result[0] = pixel[0];
        result[1] = pixel[1];
        result[2] = uchar(reddish * ((green + blue + 1) >> 1) + (1 - reddish) * red);
        if constexpr (Channels == 4) {
            result[3] = pixel[3];
        }
    }
}

// The same on whole 32-bit pixels (0xAARRGGBB), which vectorises far better than bytes.
void removeRedWords(const std::uint32_t* __restrict in, std::uint32_t* __restrict out, int count)
{
    for (int x = 0; x < count; ++x) {
        const std::uint32_t pixel = in[x];
        const int blue = int(pixel & 0xFFu);
        const int green = int((pixel >> 8) & 0xFFu);
        const int red = int((pixel >> 16) & 0xFFu);
        const bool reddish = (red >= 60) & (2 * red > 3 * std::max(green, blue));
        const auto newRed = std::uint32_t((green + blue + 1) >> 1);
        out[x] = reddish ? (pixel & 0xFF00FFFFu) | (newRed << 16) : pixel;
    }
}

// HSL change of one row held as planes of 0..1 floats, in place; results in 0..255.5 (rounded
// by truncation after the added half).
void shiftHslPlanes(float* __restrict reds, float* __restrict greens, float* __restrict blues,
                    int count, const HslShift& shift)
{
    for (int x = 0; x < count; ++x) {
        const float r = reds[x];
        const float g = greens[x];
        const float b = blues[x];
        const float high = std::max(r, std::max(g, b));
        const float low = std::min(r, std::min(g, b));
        const float chroma = high - low;
        float lightness = (high + low) * 0.5F;
        float saturation = chroma / std::max(1 - std::abs(2 * lightness - 1), 1e-6F);
        const float inverse = 1 / std::max(chroma, 1e-6F);
        // Hue in sixths: from the channel that is highest (red first, then green).
        const float isRed = flag(high == r);
        const float isGreen = (1 - isRed) * flag(high == g);
        const float isBlue = 1 - isRed - isGreen;
        float hue = isRed * ((g - b) * inverse) + isGreen * ((b - r) * inverse + 2) +
                    isBlue * ((r - g) * inverse + 4);
        hue += shift.hueSixths + 6; // now 0 to 15
        hue -= 6 * float(int(hue * (1 / 6.0F)));
        saturation =
            std::clamp(saturation * shift.saturationScale + shift.saturationOffset, 0.0F, 1.0F);
        lightness =
            std::clamp(lightness * shift.luminosityScale + shift.luminosityOffset, 0.0F, 1.0F);
        // Back to R, G, B: with the hue in twelfths of the circle, channel n (R 0, G 8, B 4) is
        // L - a * clamp(min(k - 3, 9 - k), -1, 1), k = (n + hue) mod 12.
        const float reach = saturation * std::min(lightness, 1 - lightness);
        const auto level = [&](float n) {
            float k = hue * 2 + n;
            k -= 12 * flag(k >= 12);
            const float side = std::clamp(std::min(k - 3, 9 - k), -1.0F, 1.0F);
            return (lightness - reach * side) * 255 + 0.5F;
        };
        reds[x] = level(0);
        greens[x] = level(8);
        blues[x] = level(4);
    }
}

template <int Channels>
void shiftHslPixels(const uchar* __restrict in, uchar* __restrict out, int count,
                    const HslShift& shift, float* scratch)
{
    float* reds = scratch;
    float* greens = scratch + count;
    float* blues = scratch + 2 * count;
    for (int x = 0; x < count; ++x) {
        blues[x] = in[x * Channels] * (1 / 255.0F);
        greens[x] = in[x * Channels + 1] * (1 / 255.0F);
        reds[x] = in[x * Channels + 2] * (1 / 255.0F);
    }
    shiftHslPlanes(reds, greens, blues, count, shift);
    for (int x = 0; x < count; ++x) {
        out[x * Channels] = uchar(int(blues[x]));
        out[x * Channels + 1] = uchar(int(greens[x]));
        out[x * Channels + 2] = uchar(int(reds[x]));
        if constexpr (Channels == 4) {
            out[x * Channels + 3] = in[x * Channels + 3];
        }
    }
}

} // namespace

void removeRedRow(const uchar* in, uchar* out, int count, int channels)
{
    if (channels == 4) {
        // Rows of 4-byte pixels start 4-byte aligned in QImage and cv::Mat buffers; the bytes
        // are the fallback should that ever not hold.
        if (reinterpret_cast<std::uintptr_t>(in) % 4 == 0 &&
            reinterpret_cast<std::uintptr_t>(out) % 4 == 0) {
            removeRedWords(reinterpret_cast<const std::uint32_t*>(in),
                           reinterpret_cast<std::uint32_t*>(out), count);
        } else {
            removeRedBytes<4>(in, out, count);
        }
    } else {
        removeRedBytes<3>(in, out, count);
    }
}

HslShift HslShift::fromAdjustment(int hue, int saturation, int luminosity)
{
    const auto toward = [](int percent, float& scale, float& offset) {
        const float v = percent / 100.0F;
        scale = v < 0 ? 1 + v : 1 - v;
        offset = v < 0 ? 0 : v;
    };
    HslShift shift;
    shift.hueSixths = hue / 60.0F;
    toward(saturation, shift.saturationScale, shift.saturationOffset);
    toward(luminosity, shift.luminosityScale, shift.luminosityOffset);
    return shift;
}

void shiftHslRow(const uchar* in, uchar* out, int count, int channels, const HslShift& shift,
                 float* scratch)
{
    if (channels == 4) {
        shiftHslPixels<4>(in, out, count, shift, scratch);
    } else {
        shiftHslPixels<3>(in, out, count, shift, scratch);
    }
}
