#pragma once

#include <QString>

// The file start-up reopens: a stored name that is exactly "Welcome.htm" (in any folder) means
// the program's own welcome page, which may have moved with the program.
QString resolveLastViewedFile(const QString& lastViewedFile, const QString& resourceFolder);
