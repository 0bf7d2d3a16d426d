/*
 * Builds the path for a scanned picture from the program folder, the date as ddMMyyyy and the
 * locale's long time with its first two colons removed.
 */
#include "pictures/AcquiredFileName.h"

#include "base/LongTimeFormat.h"

QString acquiredFileName(const QString& programFolder, const QDateTime& now, const QLocale& locale)
{
    QString time = locale.toString(now.time(), longTimeFormatWithoutZone(locale));
    // Only the first two colons go, so "14:05:09" becomes "140509"; with fewer colons the loop
    // stops early.
    for (int removed = 0; removed < 2; ++removed) {
        const qsizetype colon = time.indexOf(QLatin1Char(':'));
        if (colon < 0)
            break;
        time.remove(colon, 1);
    }
    return programFolder + QStringLiteral("/Pictures/Twain") +
           now.date().toString(QStringLiteral("ddMMyyyy")) + time + QStringLiteral(".JPG");
}
