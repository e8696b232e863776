// Credential factory over the GSS-API: the local user's credentials for a client, and the
// acceptor's side of the token exchange, with the server's own credential, for a server.
#ifndef VARAV_SUPPORT_SECURITY_VARAVCREDENTIALFACTORY_H
#define VARAV_SUPPORT_SECURITY_VARAVCREDENTIALFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/Security/ICredentialFactory.h"

#include <gssapi/gssapi.h>

namespace Varav
{
namespace Support
{

class GSSAPIWrapper;
class ILogger;
class VaravLocalCredentials;

class VaravCredentialFactory : public ICredentialFactory
{
public:
    VaravCredentialFactory(ILogger* in_log, GSSAPIWrapper* in_gssapi);

    // Deletes an unfinished accept context.
    ~VaravCredentialFactory() override;

    VaravCredentialFactory(const VaravCredentialFactory&) = delete;
    VaravCredentialFactory& operator=(const VaravCredentialFactory&) = delete;

    AutoPtr<ICredentials> GetLocalCredentials() override;

    AutoPtr<ICredentials> GetAuthenticatedCredentials(AutoArrayPtr<unsigned char> in_token,
                                                      AutoArrayPtr<unsigned char>& io_tokenToSend) override;

private:
    ILogger* m_log;
    GSSAPIWrapper* m_gssapi;
    AutoPtr<VaravLocalCredentials> m_serverCredentials;
    gss_ctx_id_t m_acceptContext;
};

} // namespace Support
} // namespace Varav

#endif
