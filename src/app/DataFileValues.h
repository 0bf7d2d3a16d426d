#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The value forms of the program's line-based data files (one value per line). Readers take a
// whole line and accept blanks around a number, but nothing else beside it: "12 abc" is no number.

// Decimal digits with an optional sign, within 32 bits.
std::optional<std::int32_t> parseDataInteger(const QString& line);
// Any finite decimal or scientific number: "2.5", "3e0", " 2.20000000000000E+0000", ".5".
std::optional<double> parseDataReal(const QString& line);
// True only for "TRUE" in any letter case; everything else, blanks included, is false.
bool parseDataFlag(const QString& line);

// Decimal, "-" before a negative value, no padding.
QString formatDataInteger(std::int32_t value);
// 23 characters: a blank or "-", one digit, ".", 14 digits, "E", the exponent's sign and 4
// exponent digits (2.2 gives " 2.20000000000000E+0000"). A value that is not finite is written
// as 0, so that the file stays readable.
QString formatDataReal(double value);
// "TRUE" or "FALSE".
QString formatDataFlag(bool value);
