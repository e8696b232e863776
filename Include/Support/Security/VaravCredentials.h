// Credentials backed by the GSS-API: what both the local user's and an authenticated client's
// credentials share, and the credential handles they own.
#ifndef VARAV_SUPPORT_SECURITY_VARAVCREDENTIALS_H
#define VARAV_SUPPORT_SECURITY_VARAVCREDENTIALS_H

#include "Support/Security/ICredentials.h"

#include <gssapi/gssapi.h>

namespace Varav
{
namespace Support
{

class GSSAPIWrapper;
class ILogger;

class VaravCredentials : public ICredentials
{
public:
    VaravCredentials(ILogger* in_log, GSSAPIWrapper* in_gssapi) : m_log(in_log), m_gssapi(in_gssapi) {}

    // The default credential; the credentials keep owning it.
    virtual gss_cred_id_t GetCredentialHandle() = 0;

    // The credential of in_principalName; the credentials keep owning it.
    virtual gss_cred_id_t GetCredentialHandle(const varav_wstring& in_principalName) = 0;

protected:
    ILogger* m_log;
    GSSAPIWrapper* m_gssapi;
};

} // namespace Support
} // namespace Varav

#endif
