#pragma once

#include "base/TGlobals.h"

#include <QString>

#include <array>
#include <cstdint>

struct DataFileError;

// Colors.Ini: the 29 colour settings of the program, one decimal integer per line in a fixed
// order and without keys. Values are 0x00BBGGRR or a system colour index (high byte 0xFF, so
// negative), kept exactly as they are.

// System colour indexes as stored in the colour settings.
inline constexpr std::int32_t kSystemWindowColor = -16777211;
inline constexpr std::int32_t kSystemWindowTextColor = -16777208;
inline constexpr std::int32_t kSystem3DLightColor = -16777194;
inline constexpr std::int32_t kSystem3DDarkShadowColor = -16777195;

struct ColorSetting {
    std::int32_t TGlobals::*field;
    std::int32_t defaultValue;
};

// The settings in the order of the file, with their defaults. Note that the toolbar row is
// stored as start, text, end while the other three-colour rows are start, end, text.
inline constexpr std::array<ColorSetting, 29> kColorSettings = {{
    {&TGlobals::MainBackColor, kSystemWindowColor},
    {&TGlobals::MainBackColorTo, 8421504},
    {&TGlobals::MainTextColor, kSystemWindowTextColor},
    {&TGlobals::ToolbarBackColor, kSystem3DLightColor},
    {&TGlobals::ToolbarTextColor, kSystemWindowTextColor},
    {&TGlobals::ToolbarBackColorTo, kSystem3DDarkShadowColor},
    {&TGlobals::ListBackColor, 12632256},
    {&TGlobals::ListTextColor, 0},
    {&TGlobals::EntryBackColor, 16777215},
    {&TGlobals::EntryTextColor, 0},
    {&TGlobals::DisplayBackColor, 16777215},
    {&TGlobals::DisplayTextColor, 0},
    {&TGlobals::ThumbBackColor, 16776960},
    {&TGlobals::ThumbTextColor, 0},
    {&TGlobals::ThumbSelectedColor, 16711680},
    {&TGlobals::ThumbSelectedTextColor, 16777215},
    {&TGlobals::SelectionBackColor, kSystemWindowColor},
    {&TGlobals::SelectionBackColorTo, 8421504},
    {&TGlobals::SelectionTextColor, kSystemWindowTextColor},
    {&TGlobals::TipsBackColor, 32896},
    {&TGlobals::TipsBackColorTo, 8421504},
    {&TGlobals::TipsTextColor, 8388608},
    {&TGlobals::PictureBackColor, 16711680},
    {&TGlobals::ButtonBackColor, 32896},
    {&TGlobals::ButtonBackColorTo, 8421504},
    {&TGlobals::ButtonTextColor, 8388608},
    {&TGlobals::HotBackColor, 65535},
    {&TGlobals::HotBackColorTo, 255},
    {&TGlobals::HotTextColor, 8388608},
}};

// Puts the default colours into `globals`.
void SetDefaultColors(TGlobals& globals);

// Reads the colour file at `path` into `globals`. Returns true when all 29 settings were read.
// A missing file, a missing line or a line that is no integer ends the reading: the settings
// read so far stay and the rest keep what they had. Never reports anything itself; `error` (when
// given) says whether the file was missing or could not be read, as readDataLines() does.
bool LoadColors(const QString& path, TGlobals& globals, DataFileError* error = nullptr);

// Writes the 29 settings to `path` through the crash-safe data file writer. Returns false when
// the file could not be written (the previous file then stays); callers ignore it.
bool SaveColors(const QString& path, const TGlobals& globals);
