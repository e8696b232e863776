// Holds a CriticalSection for the guard's scope, so that an exception leaving the scope
// releases the lock.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_CRITICALSECTIONGUARD_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_CRITICALSECTIONGUARD_H

#include "Support/PlatformAbstraction/CriticalSection.h"

namespace Varav
{
namespace Support
{

class CriticalSectionGuard
{
public:
    explicit CriticalSectionGuard(CriticalSection& in_section) : m_section(in_section) { m_section.Lock(); }
    ~CriticalSectionGuard() { m_section.Unlock(); }

    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CriticalSection& m_section;
};

} // namespace Support
} // namespace Varav

#endif
