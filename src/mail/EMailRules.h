#pragma once

#include "mail/MailMessages.h"

#include <QList>
#include <QString>
#include <QStringList>

// The e-mail window's rules that need no widget: what a send sends, what the mail tree shows,
// where a received zip is unpacked.
namespace EMailRules
{

// The text of a message: each line followed by CR LF.
QString noteText(const QStringList& lines);

// What the window sends for its fields: one message per recipient of the To text (up to the
// first empty or blank piece), each with the same subject, text and attachments.
QList<TOutgoingMail> outgoingMessages(const QString& fromAddress, const QString& toText,
                                      const QString& subject, const QStringList& messageLines,
                                      const QStringList& attachments);

// The zip file a user picked, as the Zip File box shows it: ".Zip" appended unless the name
// already ends in ".zip" in any case.
QString pickedZipPath(const QString& picked);

// The mail tree: three top entries, then each message's entry.
inline const QString kInBox = QStringLiteral("InBox");
inline const QString kUnRead = QStringLiteral("UnRead");
inline const QString kSentMessages = QStringLiteral("Sent Messages");
// A message's entry: sender's display name, " | ", subject.
QString treeEntryText(const TMailHeader& header);
// The message a click at an absolute tree position shows (counted from 0 over all entries,
// top entries included: the InBox entries come first, at 1 to messageCount), or -1 when the
// click leaves the message shown as it is.
int messageAtTreePosition(int position, int messageCount);

// Where a received zip attachment is unpacked: beside it, in a folder named after the part of
// its name before the first "." (the zip's own folder when that part is empty).
QString unpackFolderFor(const QString& zipPath);
// Whether a received attachment is a zip to unpack.
bool isZipFile(const QString& path);

} // namespace EMailRules
