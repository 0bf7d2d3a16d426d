/*
 * Copies Colors.Ini values into and out of TGlobals by walking kColorSettings, whose
 * pointer-to-member fields tie each file line to one setting; loading and saving walk the same
 * order, so line i always maps to table entry i.
 */
#include "app/ColorsFile.h"

#include "app/DataFileValues.h"
#include "base/DataFileReader.h"
#include "base/DataFileWriter.h"

void SetDefaultColors(TGlobals& globals)
{
    for (const ColorSetting& setting : kColorSettings)
        globals.*setting.field = setting.defaultValue;
}

bool LoadColors(const QString& path, TGlobals& globals, DataFileError* error)
{
    const std::optional<QStringList> lines = readDataLines(path, error);
    if (!lines)
        return false;
    // The loop runs over the table, not the file, so lines after the table's length are never
    // read.
    for (std::size_t i = 0; i < kColorSettings.size(); ++i) {
        if (qsizetype(i) >= lines->size())
            return false;
        const std::optional<std::int32_t> value = parseDataInteger(lines->at(qsizetype(i)));
        if (!value)
            return false;
        globals.*kColorSettings[i].field = *value;
    }
    return true;
}

bool SaveColors(const QString& path, const TGlobals& globals)
{
    QStringList lines;
    lines.reserve(qsizetype(kColorSettings.size()));
    for (const ColorSetting& setting : kColorSettings)
        lines.append(formatDataInteger(globals.*setting.field));
    return writeDataFile(path, encodeDataLines(lines));
}
