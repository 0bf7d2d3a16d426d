#pragma once

#include "mail/MailAccount.h"

// The usual port of each kind of mail server.
namespace MailPorts
{

// SMTP: 465 with implicit TLS, 587 with STARTTLS.
int outgoing(TMailSecurity security);
// IMAP: 993 or 143; POP3: 995 or 110 (implicit TLS or STARTTLS).
int incoming(TIncomingProtocol protocol, TMailSecurity security);

// An account with nothing filled in but the usual choices: SMTP and IMAP over implicit TLS on
// their usual ports.
TMailAccount defaultAccount();

} // namespace MailPorts
