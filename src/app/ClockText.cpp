/*
 * Concatenates the nine-blank pad, the locale's short date, one blank and the zone-less long time.
 */
#include "app/ClockText.h"

#include "base/LongTimeFormat.h"

QString clockText(const QDateTime& now, const QLocale& locale)
{
    return QString(9, QLatin1Char(' ')) + locale.toString(now.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + locale.toString(now.time(), longTimeFormatWithoutZone(locale));
}
