// The process's security object: owns the one GSS-API wrapper, unloads the GSS-API library
// when the last ODBC environment lets go of it, and makes credential factories.
#ifndef VARAV_SUPPORT_SECURITY_VARAVSECURITY_H
#define VARAV_SUPPORT_SECURITY_VARAVSECURITY_H

#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/Security/ICredentialFactory.h"

namespace Varav
{
namespace Support
{

class ILogger;

class VaravSecurity
{
public:
    VaravSecurity();

    // The wrapper to use instead of one for the MIT library's names.
    explicit VaravSecurity(AutoPtr<GSSAPIWrapper> in_gssapi);

    ~VaravSecurity();

    VaravSecurity(const VaravSecurity&) = delete;
    VaravSecurity& operator=(const VaravSecurity&) = delete;

    // One more user of the security API; loads nothing.
    void AddRefAPI();

    // One user fewer; the last one unloads the GSS-API library.
    void ReleaseRefAPI();

    // A factory that logs to in_log; the caller owns it.
    AutoPtr<ICredentialFactory> CreateCredentialFactory(ILogger* in_log);

    GSSAPIWrapper* GetGSSAPIWrapper() { return m_gssapi.Get(); }

private:
    AutoPtr<GSSAPIWrapper> m_gssapi;
    int m_refCount;
    CriticalSection m_lock;
};

} // namespace Support
} // namespace Varav

#endif
