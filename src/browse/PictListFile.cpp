/*
 * Small wrappers that locate, load, save and search the fetch window's address list through the
 * program's data-file reader and writer.
 */
#include "browse/PictListFile.h"

#include "base/DataFileReader.h"
#include "base/DataFileWriter.h"

QString pictListPath(const QString& programFolder)
{
    return programFolder + QLatin1String("/PictList.Ini");
}

QStringList readPictList(const QString& path)
{
    // value_or() makes a read failure look the same as an empty file.
    return readDataLines(path).value_or(QStringList());
}

bool writePictList(const QString& path, const QStringList& urls, QString* error)
{
    return writeDataFile(path, encodeDataLines(urls), error);
}

bool listContainsUrl(const QStringList& urls, const QString& url)
{
    return urls.contains(url, Qt::CaseInsensitive);
}
