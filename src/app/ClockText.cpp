#include "app/ClockText.h"

namespace
{

// Qt's long time format carries the zone ("t"), which a status bar clock does not show.
QString timeFormatWithoutZone(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.trimmed();
}

} // namespace

QString clockText(const QDateTime& now, const QLocale& locale)
{
    return QString(9, QLatin1Char(' ')) + locale.toString(now.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + locale.toString(now.time(), timeFormatWithoutZone(locale));
}
