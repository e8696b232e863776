/*
 * Compares two character cells by handing their bytes and lengths to the collator it owns. The
 * constructor takes the collator over and throws when it is null, so Compare uses it without a
 * check.
 */
#include "SQLEngine/TemporaryTable/ETCharCellComparator.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETCharCellComparator::ETCharCellComparator(Support::AutoPtr<DSI::ICollator> in_collator)
    : m_collator(std::move(in_collator))
{
    if (m_collator.IsNull())
    {
        SETHROW_INVALID_ARG_IN("TemporaryTable/ETCharCellComparator");
    }
}

int32_t ETCharCellComparator::Compare(const unsigned char* in_left, uint32_t in_leftLength,
                                      const unsigned char* in_right, uint32_t in_rightLength)
{
    return m_collator->Compare(in_left, in_leftLength, in_right, in_rightLength);
}

} // namespace SQLEngine
} // namespace Varav
