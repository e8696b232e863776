// Entry point to the security classes: the local user's credentials for a client, and the
// acceptor's side of the token exchange for a server.
#ifndef VARAV_SUPPORT_SECURITY_ICREDENTIALFACTORY_H
#define VARAV_SUPPORT_SECURITY_ICREDENTIALFACTORY_H

#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"
#include "Support/Security/ICredentials.h"

namespace Varav
{
namespace Support
{

class ICredentialFactory
{
public:
    virtual ~ICredentialFactory() {}

    virtual AutoPtr<ICredentials> GetLocalCredentials() = 0;

    // One step of accepting a client: in_token is the client's token, io_tokenToSend receives
    // the answer for it. Null while the client must send another token; the client's
    // credentials once the exchange is complete.
    virtual AutoPtr<ICredentials>
    GetAuthenticatedCredentials(AutoArrayPtr<unsigned char> in_token,
                                AutoArrayPtr<unsigned char>& io_tokenToSend) = 0;
};

} // namespace Support
} // namespace Varav

#endif
