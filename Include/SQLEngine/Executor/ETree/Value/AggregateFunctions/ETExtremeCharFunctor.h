// The comparison of MAX and MIN over character and binary strings: character strings through a
// collator of the aggregate's collation, binary strings (no collator) byte by byte, a shorter
// string below a longer one it begins.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETEXTREMECHARFUNCTOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETEXTREMECHARFUNCTOR_H

#include "DSI/ICollator.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
}
namespace SQLEngine
{

class ETExtremeCharFunctor
{
public:
    ETExtremeCharFunctor();
    ~ETExtremeCharFunctor();

    // Takes the collator (the argument is left empty).
    void SetCollator(Support::AutoPtr<DSI::ICollator> in_collator);

protected:
    // Below 0, 0 or above 0 as the new value is below, equal to or above the current one.
    int32_t Compare(const uint8_t* in_current, uint32_t in_currentLength, Support::SqlData* in_new) const;

private:
    Support::AutoPtr<DSI::ICollator> m_collator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
