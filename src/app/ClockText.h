#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Text of the main window's clock panel: nine blanks, then the date in the locale's short date
// format and the time in its long time format (without a time-zone name).
QString clockText(const QDateTime& now, const QLocale& locale);
