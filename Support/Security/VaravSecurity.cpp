/*
 * Shares one GSSAPI wrapper among counted users: the count is kept under a lock, and the wrapper
 * is unloaded when it falls from one to zero. Credential factories get a raw pointer to that same
 * wrapper.
 */
#include "Support/Security/VaravSecurity.h"

#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/Security/VaravCredentialFactory.h"

#include <utility>

namespace Varav
{
namespace Support
{

VaravSecurity::VaravSecurity() : m_gssapi(new GSSAPIWrapper()), m_refCount(0) {}

VaravSecurity::VaravSecurity(AutoPtr<GSSAPIWrapper> in_gssapi) : m_gssapi(std::move(in_gssapi)), m_refCount(0)
{
}

VaravSecurity::~VaravSecurity() {}

void VaravSecurity::AddRefAPI()
{
    CriticalSectionGuard guard(m_lock);
    ++m_refCount;
}

void VaravSecurity::ReleaseRefAPI()
{
    // The wrapper's lock is taken inside ours: security object first, then the wrapper.
    CriticalSectionGuard guard(m_lock);
    // The test sees the count before the decrement, so 1 means this was the last reference.
    if (1 == m_refCount--)
    {
        m_gssapi->Unload();
    }
}

AutoPtr<ICredentialFactory> VaravSecurity::CreateCredentialFactory(ILogger* in_log)
{
    return AutoPtr<ICredentialFactory>(new VaravCredentialFactory(in_log, m_gssapi.Get()));
}

} // namespace Support
} // namespace Varav
