/*
 * Builds the caption a person picks a device by from its trimmed vendor and model plus the engine
 * name, or just the name when both are blank.
 */
#include "components/ScannerEngine.h"

#include <QStringList>

QString TScanDevice::caption() const
{
    QStringList parts;
    for (const QString& part : {vendor.trimmed(), model.trimmed()}) {
        if (!part.isEmpty())
            parts << part;
    }
    if (parts.isEmpty())
        return name;
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" (") + name + QLatin1Char(')');
}
