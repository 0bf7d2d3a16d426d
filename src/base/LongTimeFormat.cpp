/*
 * Removes unquoted 't' zone letters from the locale's long time format.
 */
#include "base/LongTimeFormat.h"

QString longTimeFormatWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    // Trimming drops the blank the zone left: "HH:mm:ss t" becomes "HH:mm:ss".
    return result.trimmed();
}
