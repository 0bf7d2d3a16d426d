#pragma once

#include "mail/MailMessages.h"

#include <QByteArray>
#include <QString>

// Mail messages in their Internet form (RFC 5322 and MIME), as the servers carry them.
namespace MailMessageFormat
{

// The message as it is sent: From, To, Subject, Date and Message-ID, the text as text/plain in
// UTF-8, each file attached under its name without folders and the type its name and content
// suggest. Header values lose any CR, LF and NUL. Throws TMailError when an address is
// missing or an attached file cannot be read.
QByteArray compose(const TOutgoingMail& mail);

// The envelope of a received message from its header (or the whole message); serverId and
// unread are left for the caller. Received values lose any CR, LF and NUL.
TMailHeader header(const QByteArray& message);

// The text and attachments of a received message: see TMailContent. The attachments are saved
// into a new folder of their own under attachmentRoot (created when missing), only when the
// message has any. Throws TMailError when a folder or file cannot be written.
TMailContent content(const QByteArray& message, const QString& attachmentRoot);

} // namespace MailMessageFormat
