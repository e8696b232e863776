/*
 * Orders two character cells by handing their bytes and lengths unchanged to the collator it took
 * over at construction; a null collator is refused there, which is why Compare can use it without
 * a check of its own.
 */
#include "SQLEngine/TemporaryTable/ETTrimCharCellComparator.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETTrimCharCellComparator::ETTrimCharCellComparator(Support::AutoPtr<DSI::ICollator> in_collator,
                                                   Support::EncodingType)
    : m_collator(std::move(in_collator))
{
    if (m_collator.IsNull())
    {
        SETHROW_INVALID_ARG_IN("TemporaryTable/ETTrimCharCellComparator");
    }
}

int32_t ETTrimCharCellComparator::Compare(const unsigned char* in_left, uint32_t in_leftLength,
                                          const unsigned char* in_right, uint32_t in_rightLength)
{
    return m_collator->Compare(in_left, in_leftLength, in_right, in_rightLength);
}

} // namespace SQLEngine
} // namespace Varav
