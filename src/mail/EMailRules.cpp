/*
 * Rules of the e-mail window that need no widgets: turning its fields into outgoing messages,
 * naming zip paths and unpack folders, and mapping tree positions to messages.
 */
#include "mail/EMailRules.h"

#include "mail/Recipients.h"

#include <QFileInfo>

namespace EMailRules
{

QString noteText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

QList<TOutgoingMail> outgoingMessages(const QString& fromAddress, const QString& toText,
                                      const QString& subject, const QStringList& messageLines,
                                      const QStringList& attachments)
{
    QList<TOutgoingMail> messages;
    const QString text = noteText(messageLines);
    // Every recipient's message carries the same text and attachment list; the display name is the
    // address itself.
    for (const QString& recipient : Recipients::sendList(toText)) {
        TOutgoingMail mail;
        mail.fromAddress = fromAddress;
        mail.recipientAddress = recipient;
        mail.recipientDisplayName = recipient;
        mail.subject = subject;
        mail.noteText = text;
        mail.attachmentPaths = attachments;
        messages.append(mail);
    }
    return messages;
}

QString pickedZipPath(const QString& picked)
{
    if (picked.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return picked;
    // "pics.ZIP" stays as it is; "pics" becomes "pics.Zip".
    return picked + QLatin1String(".Zip");
}

QString treeEntryText(const TMailHeader& header)
{
    return header.origDisplayName + QLatin1String(" | ") + header.subject;
}

int messageAtTreePosition(int position, int messageCount)
{
    if (position < 1 || position > messageCount)
        return -1;
    // With 3 messages, positions 1 to 3 give 0 to 2. Position 0 and positions 4 and above give -1.
    return position - 1;
}

QString unpackFolderFor(const QString& zipPath)
{
    const QString path = zipPath.trimmed();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(qMax<qsizetype>(0, slash));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // "/a/b/photos.v2.zip" gives folder "/a/b", dot 6 and base "photos", so the result is
    // "/a/b/photos". A name starting with "." has dot 0, which gives the zip's own folder.
    const QString base = dot > 0 ? name.left(dot) : QString();
    return base.isEmpty() ? folder : folder + QLatin1Char('/') + base;
}

bool isZipFile(const QString& path)
{
    // suffix() is the text after the last dot, so "a.tar.zip" counts as a zip.
    return QFileInfo(path.trimmed()).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) ==
           0;
}

} // namespace EMailRules
