// The local user's Kerberos credentials (or a named principal's), acquired through the GSS-API
// only when a handle or a name is first asked for, and kept until the object goes.
#ifndef VARAV_SUPPORT_SECURITY_VARAVLOCALCREDENTIALS_H
#define VARAV_SUPPORT_SECURITY_VARAVLOCALCREDENTIALS_H

#include "Support/Security/VaravCredentials.h"

#include <map>

namespace Varav
{
namespace Support
{

class VaravLocalCredentials : public VaravCredentials
{
public:
    // in_isAcceptOnly: a server's own credential (accepting clients) rather than a client's.
    VaravLocalCredentials(ILogger* in_log, GSSAPIWrapper* in_gssapi, bool in_isAcceptOnly);

    // Releases every acquired credential.
    ~VaravLocalCredentials() override;

    AutoPtr<ISecurityContext> GetSecurityContext(const varav_wstring& in_targetName) override;
    AutoPtr<ISecurityContext> GetSecurityContext(const varav_wstring& in_principalName,
                                                 const varav_wstring& in_targetName) override;

    // The name of the default credential.
    varav_wstring GetName() override;

    // Runs the action on the calling thread: the local user already is the credentials' user.
    void ExecuteAs(PrivilegedAction& in_action) override;

    gss_cred_id_t GetCredentialHandle() override;
    gss_cred_id_t GetCredentialHandle(const varav_wstring& in_principalName) override;

    // The principal name of in_credential.
    virtual varav_wstring GetName(gss_cred_id_t in_credential);

private:
    // Acquires the credential of in_principalName, or the default one for the null string, and
    // caches it.
    gss_cred_id_t DelayAcquireCredentials(const varav_wstring& in_principalName);

    bool m_isAcceptOnly;
    gss_cred_id_t m_defaultCredential;
    std::map<varav_wstring, gss_cred_id_t, varav_wstring::CaseInsensitiveComparator> m_credentialCache;
};

} // namespace Support
} // namespace Varav

#endif
