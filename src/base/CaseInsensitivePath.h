#pragma once

#include <QString>

// Files shipped with the program are asked for in varying letter case ("Undo.Bmp", "Undo.bmp").
// Returns folder + "/" + the entry whose name equals name without regard to case, preferring an
// exact match; when none exists, folder + "/" + name as given.
QString resolveCaseInsensitive(const QString& folder, const QString& name);
