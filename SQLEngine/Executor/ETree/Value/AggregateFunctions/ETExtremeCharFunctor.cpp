/*
 * Compares a new character value with the bytes currently held, through a collator when
 * SetCollator has stored one and byte by byte otherwise.
 */
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETExtremeCharFunctor.h"

#include "Support/TypedDataWrapper/SqlData.h"

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETExtremeCharFunctor::ETExtremeCharFunctor() {}

ETExtremeCharFunctor::~ETExtremeCharFunctor() {}

void ETExtremeCharFunctor::SetCollator(AutoPtr<DSI::ICollator> in_collator)
{
    m_collator = std::move(in_collator);
}

// The sign describes the new value: negative when it sorts before the current one, positive when
// it sorts after it.
int32_t ETExtremeCharFunctor::Compare(const uint8_t* in_current, uint32_t in_currentLength,
                                      SqlData* in_new) const
{
    const uint8_t* newBytes = static_cast<const uint8_t*>(in_new->GetBuffer());
    const uint32_t newLength = in_new->GetLength();
    if (!m_collator.IsNull())
    {
        return m_collator->Compare(newBytes, newLength, in_current, in_currentLength);
    }
    const uint32_t common = std::min(newLength, in_currentLength);
    const int order = (0 == common) ? 0 : std::memcmp(newBytes, in_current, common);
    if (0 != order)
    {
        return (order < 0) ? -1 : 1;
    }
    // When the common bytes are equal, the shorter value sorts first: new "ab" against current
    // "abc" ties over 2 bytes, then 2 < 3 gives -1.
    return (newLength < in_currentLength) ? -1 : ((newLength > in_currentLength) ? 1 : 0);
}

} // namespace SQLEngine
} // namespace Varav
