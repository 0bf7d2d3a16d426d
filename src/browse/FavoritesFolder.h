#pragma once

#include <QString>

// The folder the Favorites page starts in: "Favorites" in the program folder.
//
// Makes the folder when it is missing. When it had to be made and the program's shipped files
// live in another folder (an installed copy keeps its data apart), the shortcuts shipped in
// `resourceFolder`/Favorites are copied into it, so that a new user starts with them; an existing
// folder is never touched. Returns the folder's path in every case; when the folder could not be
// made, `error` (when given) receives a readable reason, and is cleared otherwise. A shortcut
// that cannot be copied is skipped. Blocking file I/O; any thread.
QString prepareFavoritesFolder(const QString& programFolder, const QString& resourceFolder,
                               QString* error = nullptr);
