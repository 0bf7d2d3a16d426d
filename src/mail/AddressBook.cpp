/*
 * Builds and splits the address book's "name | address" lines, and loads and saves the whole list
 * through the data-file reader and writer. addUnlessPresent keeps an entry out when the list
 * already holds it in any letter case.
 */
#include "mail/AddressBook.h"

#include "base/DataFileReader.h"
#include "base/DataFileWriter.h"

namespace AddressBook
{

QString entry(const QString& name, const QString& address)
{
    return name + QLatin1String(" | ") + address;
}

Parts split(const QString& entry)
{
    // Counted from 1, as the position of the "|" (0 when there is none).
    const qsizetype bar = entry.indexOf(QLatin1Char('|')) + 1;
    // For "Ann | a@x" the "|" is at index 4, so bar is 5: left(3) gives "Ann" and mid(6) gives
    // "a@x". With no "|", bar is 0: left(0) is empty and mid(1) drops the first character.
    return {entry.left(qMax<qsizetype>(0, bar - 2)), entry.mid(bar + 1)};
}

bool addUnlessPresent(QStringList& entries, const QString& entry)
{
    if (entries.contains(entry, Qt::CaseInsensitive))
        return false;
    entries.append(entry);
    return true;
}

QStringList load(const QString& path)
{
    return readDataLines(path).value_or(QStringList());
}

bool save(const QString& path, const QStringList& entries)
{
    return writeDataFile(path, encodeDataLines(entries));
}

} // namespace AddressBook
