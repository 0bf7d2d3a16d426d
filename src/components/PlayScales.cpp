/*
 * Converts between the play control's integer scales and mpv's values. Volume levels in hundredths
 * of a decibel map to mpv's cubic volume and back, playback times map to tracking positions and
 * back, and play counts map to the loop-file option. Inputs outside a scale are clamped rather
 * than refused.
 */
#include "components/PlayScales.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace
{

// Decibels per decade of mpv's volume: 20 dB per decade of amplitude, cubed.
constexpr double DecibelsPerVolumeDecade = 60.0;
constexpr double MpvFullVolume = 100.0;

bool isKnownLength(double duration)
{
    return std::isfinite(duration) && duration > 0.0;
}

} // namespace

double mpvVolumeFromLevel(int level)
{
    const int clamped = std::clamp(level, SilentVolume, FullVolume);
    if (clamped == SilentVolume)
        return 0.0;
    // Example: level -600 is -6 dB, giving 100 * 10^(-6 / 60), about 79.4.
    const double decibels = clamped / 100.0;
    return MpvFullVolume * std::pow(10.0, decibels / DecibelsPerVolumeDecade);
}

int levelFromMpvVolume(double volume)
{
    // Written as a negation so that NaN also gives silence.
    if (!(volume > 0.0))
        return SilentVolume;
    const double decibels = DecibelsPerVolumeDecade * std::log10(volume / MpvFullVolume);
    // Example: volume 50 is 60 * log10(0.5), about -18.06 dB, which gives level -1806.
    const double level = std::round(decibels * 100.0);
    return static_cast<int>(std::clamp(level, double(SilentVolume), double(FullVolume)));
}

int trackingPositionAt(double seconds, double duration)
{
    if (!isKnownLength(duration) || !std::isfinite(seconds))
        return 0;
    // Example: 30 s of a 120 s file is a share of 0.25, which gives position 2500.
    const double share = std::clamp(seconds / duration, 0.0, 1.0);
    return qRound(share * TrackingScale);
}

double secondsAtTrackingPosition(int position, double duration)
{
    if (!isKnownLength(duration))
        return 0.0;
    return std::clamp(position, 0, TrackingScale) * duration / TrackingScale;
}

std::optional<QByteArray> loopFileValueFor(int playCount)
{
    if (playCount < 0)
        return std::nullopt;
    if (playCount == 0)
        return QByteArray("inf");
    if (playCount == 1)
        return QByteArray("no");
    // Example: a count of 3 gives "2", meaning two repeats after the first play.
    return QByteArray::number(playCount - 1);
}
