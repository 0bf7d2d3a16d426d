#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct DataFileError;

// EMail.Log: one line for each file sent and each recipient it went to, oldest first.
namespace EMailLog
{

inline const QString kFileName = QStringLiteral("EMail.Log");

// One log line: the attachment path as listed, " - ", the recipient as typed, " - ", the date
// in the locale's short date format, a blank and the time in its long time format.
QString line(const QString& attachment, const QString& recipient, const QDateTime& when,
             const QLocale& locale);

// The lines a send with attachments adds: for each attachment in order, one per recipient of
// the To text (as FindRecipient counts them). `now` is asked anew for every line.
QStringList sendLines(const QStringList& attachments, const QString& toText,
                      const std::function<QDateTime()>& now, const QLocale& locale);

// The log's lines; empty when the file does not exist; nullopt with `error` set when something
// is there that cannot be read.
std::optional<QStringList> read(const QString& path, DataFileError* error);
// Replaces the file with the lines. False with a reason in `error` when it could not be written;
// the previous file then stays.
bool write(const QString& path, const QStringList& lines, QString* error);

} // namespace EMailLog
