#pragma once

#include "mail/MailMessages.h"

#include <vmime/header.hpp>
#include <vmime/message.hpp>

// The VMime side of MailMessageFormat, for the session with the servers.
namespace VmimeMessageFormat
{

// Sets VMime's platform (POSIX) up once per process; every other function here calls it.
void initialise();
// See MailMessageFormat::compose().
vmime::shared_ptr<vmime::message> compose(const TOutgoingMail& mail);
// See MailMessageFormat::header().
TMailHeader header(const vmime::header& header);
// See MailMessageFormat::content().
TMailContent content(const vmime::shared_ptr<const vmime::message>& message,
                     const QString& attachmentRoot);

} // namespace VmimeMessageFormat
