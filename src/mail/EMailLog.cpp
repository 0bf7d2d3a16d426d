/*
 * Forms the e-mail log's lines and reads and writes the log file through the data-file helpers.
 * sendLines builds one line() for each pair of attachment and recipient.
 */
#include "mail/EMailLog.h"

#include "base/DataFileReader.h"
#include "base/DataFileWriter.h"
#include "base/LongTimeFormat.h"
#include "mail/Recipients.h"

namespace EMailLog
{

QString line(const QString& attachment, const QString& recipient, const QDateTime& when,
             const QLocale& locale)
{
    return attachment + QLatin1String(" - ") + recipient + QLatin1String(" - ") +
           locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), longTimeFormatWithoutZone(locale));
}

QStringList sendLines(const QStringList& attachments, const QString& toText,
                      const std::function<QDateTime()>& now, const QLocale& locale)
{
    const QStringList recipients = Recipients::split(toText);
    QStringList lines;
    for (const QString& attachment : attachments) {
        // Attachments form the outer loop, so files a and b with recipients x and y give lines in
        // the order a-x, a-y, b-x, b-y. No attachments or no recipients give no lines.
        for (const QString& recipient : recipients)
            lines.append(line(attachment, recipient, now(), locale));
    }
    return lines;
}

std::optional<QStringList> read(const QString& path, DataFileError* error)
{
    DataFileError problem;
    std::optional<QStringList> lines = readDataLines(path, &problem);
    // Only a missing file becomes an empty log. Any other read problem leaves nullopt, and the
    // problem is copied to error in either case.
    if (!lines && problem.problem == DataFileProblem::Missing)
        lines = QStringList();
    if (error)
        *error = problem;
    return lines;
}

bool write(const QString& path, const QStringList& lines, QString* error)
{
    return writeDataFile(path, encodeDataLines(lines), error);
}

} // namespace EMailLog
