/*
 * Hands out handle numbers, taking the longest-freed one first and a fresh one from m_nextValue
 * only when the free list is empty, with m_lock guarding both.
 */
#include "ODBC/HandleGenerator.h"

#include "ODBC/ODBCComponent.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

HandleGenerator::HandleGenerator() : m_nextValue(1) {}

HandleGenerator::HandleGenerator(uint32_t in_firstFreshValue) : m_nextValue(in_firstFreshValue) {}

SQLHANDLE HandleGenerator::GenerateHandle()
{
    CriticalSectionGuard guard(m_lock);
    if (!m_freeValues.empty())
    {
        const uint32_t value = m_freeValues.front();
        m_freeValues.pop_front();
        return ToHandle(value);
    }
    // The counter wraps to 0 after 4,294,967,295 has been issued. As 0 would be the null handle,
    // it serves as the mark that no fresh numbers are left.
    if (0 == m_nextValue)
    {
        throw ErrorException(DIAG_HANDLE_LIMIT_EXCEEDED, ODBC_COMPONENT_ID, varav_wstring("TooManyHandles"), -1, -1);
    }
    const uint32_t value = m_nextValue;
    ++m_nextValue;
    return ToHandle(value);
}

void HandleGenerator::RemoveHandle(SQLHANDLE in_handle)
{
    const uintptr_t key = ToKey(in_handle);
    // The second test catches handles too wide for uint32_t: 0x100000001 would be cut to 1 and put
    // the number 1 on the free list.
    if ((0 == key) || (key != static_cast<uint32_t>(key)))
    {
        // Never issued by this generator.
        return;
    }
    CriticalSectionGuard guard(m_lock);
    m_freeValues.push_back(static_cast<uint32_t>(key));
}

SQLHANDLE HandleGenerator::ToHandle(uint32_t in_value)
{
    return reinterpret_cast<SQLHANDLE>(static_cast<uintptr_t>(in_value));
}

uintptr_t HandleGenerator::ToKey(SQLHANDLE in_handle)
{
    return reinterpret_cast<uintptr_t>(in_handle);
}

} // namespace ODBC
} // namespace Varav
