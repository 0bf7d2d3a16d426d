#pragma once

#include <QString>

// Whether this process may show web pages. The web engine refuses to start its sandbox for the
// system administrator (root) and then ends the whole program; the program never runs it without
// the sandbox on its own, so as root web pages are not shown, unless the user has turned the
// sandbox off himself (QTWEBENGINE_DISABLE_SANDBOX).
bool webViewsCanRun();

// Says why web pages are not shown, for the windows that would have shown them.
QString webViewsUnavailableText();
