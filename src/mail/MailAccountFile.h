#pragma once

#include "base/DataFileReader.h"
#include "mail/MailAccount.h"

#include <QString>
#include <QStringList>

#include <optional>

// The mail account as the file MailAccount.Ini in the program's data folder: one "Name=Value"
// line for each setting (the servers with their ports and protection, the incoming protocol,
// the user name and the trusted certificate's fingerprint). A password is never part of it.
namespace MailAccountFile
{

QString path(const QString& programFolder);

// The account in the file. Returns nullopt when there is no file or it cannot be read; `error`
// says which. Unknown lines are passed over; a setting that is missing or does not hold a valid
// value keeps the value of MailPorts::defaultAccount(), except a port, which becomes 0 (not set).
std::optional<TMailAccount> read(const QString& path, DataFileError* error = nullptr);

// Writes the account through the program's data file writer; false with `error` on failure.
bool write(const QString& path, const TMailAccount& account, QString* error = nullptr);

// The lines of the file, and the account they describe.
QStringList lines(const TMailAccount& account);
TMailAccount parse(const QStringList& lines);

} // namespace MailAccountFile
