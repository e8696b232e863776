// Issues the values of every ODBC handle the driver gives out (environment, connection,
// statement, descriptor): small integers from 1 carried in the pointer-sized handle, never 0 and
// never an object address. One generator serves all kinds, so no two live objects share a value.
// Values given back are issued again before fresh ones, oldest first. Thread-safe.
#ifndef VARAV_ODBC_HANDLEGENERATOR_H
#define VARAV_ODBC_HANDLEGENERATOR_H

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <cstdint>
#include <deque>

namespace Varav
{
namespace ODBC
{

class HandleGenerator
{
public:
    HandleGenerator();

    // Starts issuing fresh values at in_firstFreshValue (tests reach the end of the range).
    explicit HandleGenerator(uint32_t in_firstFreshValue);

    HandleGenerator(const HandleGenerator&) = delete;
    HandleGenerator& operator=(const HandleGenerator&) = delete;

    // The oldest value given back, else the next fresh one. Throws ErrorException HY014
    // "TooManyHandles" when every value up to 4294967295 is issued and none was given back.
    SQLHANDLE GenerateHandle();

    // Gives a value back for reuse; only for a value this generator issued and that no map
    // holds any more.
    void RemoveHandle(SQLHANDLE in_handle);

    static SQLHANDLE ToHandle(uint32_t in_value);
    static uintptr_t ToKey(SQLHANDLE in_handle);

private:
    Support::CriticalSection m_lock;
    std::deque<uint32_t> m_freeValues;
    // 0 once the counter has passed 4294967295.
    uint32_t m_nextValue;
};

} // namespace ODBC
} // namespace Varav

#endif
