/*
 * Maps the chosen security and incoming protocol to the usual port numbers, and builds the default
 * account with ports derived from its own default choices.
 */
#include "mail/MailPorts.h"

namespace MailPorts
{

int outgoing(TMailSecurity security)
{
    return security == TMailSecurity::ImplicitTls ? 465 : 587;
}

int incoming(TIncomingProtocol protocol, TMailSecurity security)
{
    const bool implicitTls = security == TMailSecurity::ImplicitTls;
    if (protocol == TIncomingProtocol::Imap)
        return implicitTls ? 993 : 143;
    return implicitTls ? 995 : 110;
}

TMailAccount defaultAccount()
{
    TMailAccount account;
    // Taken from the account's default security and protocol rather than fixed here, so each port
    // matches the security it is used with.
    account.outgoing.port = outgoing(account.outgoing.security);
    account.incoming.port = incoming(account.incomingProtocol, account.incoming.security);
    return account;
}

} // namespace MailPorts
