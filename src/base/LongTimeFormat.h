#pragma once

#include <QLocale>
#include <QString>

// The locale's long time format without its time-zone part: Qt's long format carries the zone
// ("t"), which neither the clock nor a file name made from the time shows.
QString longTimeFormatWithoutZone(const QLocale& locale);
