// A client that a server has authenticated through the GSS-API: it can only be named, since
// the server cannot act as the client here.
#ifndef VARAV_SUPPORT_SECURITY_VARAVAUTHENTICATEDCREDENTIALS_H
#define VARAV_SUPPORT_SECURITY_VARAVAUTHENTICATEDCREDENTIALS_H

#include "Support/Security/VaravCredentials.h"

namespace Varav
{
namespace Support
{

class VaravAuthenticatedCredentials : public VaravCredentials
{
public:
    // Takes over in_context, the established accept context.
    VaravAuthenticatedCredentials(ILogger* in_log, GSSAPIWrapper* in_gssapi, gss_ctx_id_t in_context);

    ~VaravAuthenticatedCredentials() override;

    VaravAuthenticatedCredentials(const VaravAuthenticatedCredentials&) = delete;
    VaravAuthenticatedCredentials& operator=(const VaravAuthenticatedCredentials&) = delete;

    // Not supported: each throws "InvalidOperation".
    AutoPtr<ISecurityContext> GetSecurityContext(const varav_wstring& in_targetName) override;
    AutoPtr<ISecurityContext> GetSecurityContext(const varav_wstring& in_principalName,
                                                 const varav_wstring& in_targetName) override;
    void ExecuteAs(PrivilegedAction& in_action) override;
    gss_cred_id_t GetCredentialHandle() override;
    gss_cred_id_t GetCredentialHandle(const varav_wstring& in_principalName) override;

    // The client's principal name.
    varav_wstring GetName() override;

private:
    gss_ctx_id_t m_context;
};

} // namespace Support
} // namespace Varav

#endif
