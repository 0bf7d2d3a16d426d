#pragma once

#include <QString>

// Internet shortcut files (".URL"): small text files holding a web address. The program only
// ever reads them; it never writes one.

// The address held by the internet shortcut at `path`.
//
// Returns an empty string, without opening the file, when the extension of the path (the part
// from the last dot of its name, trimmed and upper-cased) is not ".URL". Otherwise every line
// whose first three characters are exactly "URL" is an address line: the line is trimmed and the
// address is everything after its first "=" (the whole trimmed line when it has no "="). The last
// address line wins; section lines such as "[InternetShortcut]", other keys ("BASEURL=" ...) and
// lower-case "url=" lines are skipped. A file without address lines gives an empty address.
//
// A .URL file that cannot be read (missing, a folder, no permission, a read error) gives an empty
// address and, in `error` when given, a readable reason; `error` is cleared in every other case.
// Blocking file input; any thread.
QString ReadShortcutUrl(const QString& path, QString* error = nullptr);

// The text the Favorites name label shows for a clicked item of name `fileName` (name and
// extension, no folder): the name itself, less its last four characters when it contains a dot,
// so that "News.url" shows "News" and "a.b" shows nothing.
QString favoriteLabelText(const QString& fileName);
