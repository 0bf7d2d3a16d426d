/*
 * Converts single data-file lines to and from integers, reals and flags; parsers return an empty
 * optional instead of guessing, and formatters write forms these parsers read back.
 */
#include "app/DataFileValues.h"

#include <cmath>

namespace
{

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<std::int32_t> parseDataInteger(const QString& line)
{
    const QString text = line.trimmed();
    qsizetype i = 0;
    // A lone sign or an empty line leaves i at the end and is rejected: "-" gives i = 1 = size.
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        ++i;
    if (i == text.size())
        return std::nullopt;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]))
            return std::nullopt;
    }
    bool ok = false;
    // The scan has already excluded anything but a sign and ASCII digits, so toInt now fails only
    // on overflow, such as "2147483648".
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> parseDataReal(const QString& line)
{
    bool ok = false;
    const double value = line.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool parseDataFlag(const QString& line)
{
    return line.toUpper() == QLatin1String("TRUE");
}

QString formatDataInteger(std::int32_t value)
{
    return QString::number(value);
}

QString formatDataReal(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    // Qt formats in the C locale whatever the user's locale, so the point stays a point; only
    // the exponent needs widening from Qt's two digits to four.
    const QString formatted = QString::number(value, 'E', 14);
    // For -0.00125 Qt gives "-1.25000000000000E-03": the mantissa is everything before E, the
    // exponent -3 becomes "-0003", and a positive value gets a leading blank where the sign would
    // be.
    const qsizetype e = formatted.indexOf(QLatin1Char('E'));
    const QString mantissa = formatted.left(e);
    const int exponent = formatted.mid(e + 1).toInt();
    return (mantissa.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral(" ")) + mantissa +
           QLatin1Char('E') + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1").arg(std::abs(exponent), 4, 10, QLatin1Char('0'));
}

QString formatDataFlag(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
