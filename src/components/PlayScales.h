#pragma once

#include <QByteArray>

#include <optional>

// The scales of the play control and their mapping onto the mpv engine's values.

// Volume level in hundredths of a decibel: SilentVolume is silence, FullVolume the file's own
// loudness.
inline constexpr int SilentVolume = -10000;
inline constexpr int FullVolume = 0;

// mpv's volume (0 to 100 for the file's own loudness) for a level. mpv's volume control is cubic
// (amplitude = (volume / 100)^3), so a gain of g dB is the volume 100 * 10^(g / 60). Levels
// outside SilentVolume..FullVolume are taken as the nearest end; SilentVolume gives 0, true
// silence, where the curve alone would give -100 dB.
double mpvVolumeFromLevel(int level);

// The level for mpv's volume: the inverse of mpvVolumeFromLevel, rounded to the nearest
// hundredth of a decibel and kept within SilentVolume..FullVolume (a volume above 100 reads as
// FullVolume, 0 or below as SilentVolume). Reading back a level that was set gives that level.
int levelFromMpvVolume(double volume);

// Tracking positions scale the length of a file onto 0..TrackingScale.
inline constexpr int TrackingScale = 10000;

// The tracking position of `seconds` in a file of `duration` seconds, rounded; 0 when the length
// is unknown (0, negative or not a number). Times outside the file give its ends.
int trackingPositionAt(double seconds, double duration);

// The time in seconds at a tracking position (kept within 0..TrackingScale) in a file of
// `duration` seconds; 0 when the length is unknown.
double secondsAtTrackingPosition(int position, double duration);

// mpv's "loop-file" value for a play count: 0 plays without end ("inf"), 1 once ("no"), n more
// than once n - 1 repeats. No value for a negative count.
std::optional<QByteArray> loopFileValueFor(int playCount);
