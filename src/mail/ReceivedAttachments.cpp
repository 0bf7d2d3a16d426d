/*
 * Turns a received message's saved attachment paths into what the e-mail window shows: it makes an
 * unpack folder for the first attachment, and when that attachment is a zip it unpacks it there
 * and lists the folder.
 */
#include "mail/ReceivedAttachments.h"

#include "mail/EMailRules.h"
#include "mail/MailMessages.h"
#include "mail/ZipArchive.h"

#include <QDir>
#include <QObject>

TShownAttachments prepareReceivedAttachments(const QStringList& savedPaths)
{
    TShownAttachments shown;
    if (savedPaths.isEmpty())
        return shown;
    shown.zipFileBox = savedPaths.constFirst();
    // The box keeps the path as saved, while the trimmed path is used for the folder, the zip test
    // and unpacking.
    const QString first = shown.zipFileBox.trimmed();
    const QString folder = EMailRules::unpackFolderFor(first);
    if (!QDir().mkpath(folder)) {
        shown.error = QObject::tr("The folder %1 could not be made.").arg(folder);
        return shown;
    }
    if (!EMailRules::isZipFile(first)) {
        shown.paths = savedPaths;
        return shown;
    }
    try {
        ZipArchive::unpack(first, folder);
    } catch (const TMailError& error) {
        shown.error = error.message();
        return shown;
    }
    const QDir unpacked(folder);
    // Every file in the folder is listed by name, hidden ones included.
    for (const QString& name : unpacked.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        shown.paths.append(unpacked.filePath(name));
    return shown;
}
