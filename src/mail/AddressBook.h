#pragma once

#include <QString>
#include <QStringList>

// MailAddr.MLS: the address book's entries, one "name | address" per line, in the order they
// were added. Nothing is escaped; entries are kept exactly as typed.
namespace AddressBook
{

inline const QString kFileName = QStringLiteral("MailAddr.MLS");

// The entry for a name and an address: name + " | " + address.
QString entry(const QString& name, const QString& address);

struct Parts {
    QString name;
    QString address;
};
// Cuts an entry at its first "|": the name is what stands before the blank before it, the
// address what follows the blank after it. An entry without "|" gives an empty name and the
// entry without its first character.
Parts split(const QString& entry);

// Appends the entry unless one equal to it without regard to case is there. True when added.
bool addUnlessPresent(QStringList& entries, const QString& entry);

// The entries of the file; empty when it is missing or cannot be read.
QStringList load(const QString& path);
// Replaces the file with the entries. A failed write keeps the previous file.
bool save(const QString& path, const QStringList& entries);

} // namespace AddressBook
