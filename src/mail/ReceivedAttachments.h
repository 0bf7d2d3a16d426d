#pragma once

#include <QString>
#include <QStringList>

// What the e-mail window shows of a received message's attachments.
struct TShownAttachments {
    // The Zip File box: the first attachment's saved path.
    QString zipFileBox;
    // The attachment list, full paths (the list shows their names): the saved attachments, or,
    // for a zip, the files unpacked from it.
    QStringList paths;
    // Why the list could not be made (the folder could not be made, the zip was refused); the
    // list is then empty.
    QString error;
};

// Makes the unpack folder beside the first attachment and, when that attachment is a zip,
// unpacks it there and lists the folder's files by name. Blocking file work: call it from a
// worker thread.
TShownAttachments prepareReceivedAttachments(const QStringList& savedPaths);
