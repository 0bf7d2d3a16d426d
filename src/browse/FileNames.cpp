/*
 * Splits slash-separated paths and web addresses into parts and formats byte counts.
 */
#include "browse/FileNames.h"

#include <QLocale>

namespace
{

bool isWebAddress(const QString& text)
{
    return text.contains(QLatin1String("://"));
}

} // namespace

QString fileNamePart(const QString& path)
{
    // With no slash, lastIndexOf gives -1, so mid(0) returns everything.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString fileExtension(const QString& pathOrAddress)
{
    QString text = pathOrAddress;
    if (isWebAddress(text)) {
        while (text.endsWith(QLatin1Char('/')))
            text.chop(1);
    }
    const QString name = fileNamePart(text);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString fileSizeText(qint64 bytes)
{
    // The English locale fixes comma separators: 1234567 gives "1,234,567 Bytes".
    return QLocale(QLocale::English).toString(bytes) + QStringLiteral(" Bytes");
}
