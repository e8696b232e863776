// The initiator's side of a Kerberos token exchange through the GSS-API, for one target and
// one credential of the local user's.
#ifndef VARAV_SUPPORT_SECURITY_VARAVSECURITYCONTEXT_H
#define VARAV_SUPPORT_SECURITY_VARAVSECURITYCONTEXT_H

#include "Support/Security/ISecurityContext.h"
#include "Support/varav_wstring.h"

#include <gssapi/gssapi.h>

namespace Varav
{
namespace Support
{

class GSSAPIWrapper;
class ILogger;

class VaravSecurityContext : public ISecurityContext
{
public:
    // Imports in_targetName at once; in_credential stays with the credentials that own it.
    VaravSecurityContext(ILogger* in_log, GSSAPIWrapper* in_gssapi, gss_cred_id_t in_credential,
                         const varav_wstring& in_targetName);

    ~VaravSecurityContext() override;

    VaravSecurityContext(const VaravSecurityContext&) = delete;
    VaravSecurityContext& operator=(const VaravSecurityContext&) = delete;

    AutoArrayPtr<unsigned char> GetToken() override;
    AutoArrayPtr<unsigned char> UpdateToken(AutoArrayPtr<unsigned char> in_token) override;

    void SetRequestMutualAuthentication(bool in_isRequested) override;
    bool GetRequestMutualAuthentication() override { return m_isMutualAuthenticationRequested; }
    void SetRequestDelegation(bool in_isRequested) override;
    bool GetRequestDelegation() override { return m_isDelegationRequested; }

private:
    // Throws "SecurityContextInProgress" once the exchange has begun.
    void CheckNotStarted();

    ILogger* m_log;
    GSSAPIWrapper* m_gssapi;
    gss_cred_id_t m_credential;
    gss_name_t m_targetName;
    gss_ctx_id_t m_context;
    bool m_isMutualAuthenticationRequested;
    bool m_isDelegationRequested;
};

} // namespace Support
} // namespace Varav

#endif
