#pragma once

#include "base/TGlobals.h"

#include <QString>

struct DataFileError;

// Options.INI: the main window's place and size, the folder and file last shown, the selected
// filter and the program options, as a plain text file of 36 lines, one value per line in a fixed
// order and without keys. Read once when the main window is shown, written once when it closes.

// Page opened by the Internet tool button while no other start address is set.
inline constexpr char kHomePageAddress[] = "https://www.google.com/";

// Puts the default program options into `globals` (thumbnail size and colour depth, help window
// geometry, JPEG quality, start address, mail addresses and the eight flags). The media volume is
// left alone; the file-kind tables set it.
void SetDefaultOptions(TGlobals& globals);

// Reads the options file at `path` into `globals` and `window`. Returns `path` when the file was
// read to its end and an empty string otherwise. A line missing at the end of the file reads as
// 0, an empty string or false. The first line that does not hold its kind of value stops the
// reading: the values before it stay, the rest keep what they had, and the file counts as not
// read. Afterwards, whether or not anything was read, a blank start address becomes
// kHomePageAddress. Never reports anything itself; `error` (when given) says whether the file was
// missing or could not be read, as readDataLines() does.
QString LoadOptions(const QString& path, TGlobals& globals, TMainWindowState& window,
                    DataFileError* error = nullptr);

// Writes all 36 lines to `path` through the crash-safe data file writer. Returns false when the
// file could not be written; the previous file then stays as it was.
bool SaveOptions(const QString& path, const TGlobals& globals, const TMainWindowState& window,
                 QString* error = nullptr);
