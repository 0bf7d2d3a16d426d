#pragma once

#include <QString>

// Path rules of the folder pane. Paths use "/" and are absolute and clean (no "." or ".."
// parts, no trailing "/" except for the root folder).

// `path` made absolute (relative to the working folder) and clean; empty stays empty.
QString cleanFolderPath(const QString& path);

// The folder that holds `folder`; empty for the root folder or an empty path.
QString parentFolder(const QString& folder);

// A folder typed by the user: blanks around it are ignored, "~" at its start stands for the home
// folder and a relative path is taken from `currentFolder`. Empty when the text is blank.
QString resolveTypedFolder(const QString& text, const QString& currentFolder);

// A name for a new item in `folder` that no entry there has yet: `name` itself, else
// "name (2)", "name (3)" and so on; for a file name with an extension the number goes before
// the extension ("a (2).jpg"). Empty when no free name is found among the first ten thousand.
QString freeChildName(const QString& folder, const QString& name);
