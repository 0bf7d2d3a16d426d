#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The file a picture acquired from a scanner is saved to: `programFolder` + "/Pictures/Twain",
// the day and month (two digits each) and the four-digit year of `now`, its time in the locale's
// long time format (without a time zone) with the first two ":" taken out, and ".JPG". Any other
// characters of the time format (blanks, AM or PM) stay in the name.
QString acquiredFileName(const QString& programFolder, const QDateTime& now, const QLocale& locale);
