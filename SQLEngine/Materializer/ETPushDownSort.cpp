/*
 * Carries a required sort order, an optional row limit and the order that was actually taken over.
 * The required order is fixed at construction, and SetPushedDownSort may record an answer to it
 * once. WasFullyPushedDown then compares the two lists with the same prefix test that guards
 * acceptance, so a longer order that begins with the required one counts as complete.
 */
#include "SQLEngine/Materializer/ETPushDownSort.h"

#include "SQLEngine/DSIExt/SEThrow.h"

#include <limits>

namespace Varav
{
namespace SQLEngine
{

ETPushDownSort::ETPushDownSort(const std::vector<SESortSpec>& in_sortSpecs, uint64_t in_topRowCount,
                               bool in_canTakeAdvantageOfTotalSort, bool in_canPushDownSortPrefix)
    : m_sortSpecs(in_sortSpecs), m_canTakeAdvantageOfTotalSort(in_canTakeAdvantageOfTotalSort),
      m_canPushDownSortPrefix(in_canPushDownSortPrefix), m_hasTopRowCount(true), m_topRowCount(in_topRowCount)
{
    if (m_sortSpecs.empty())
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETPushDownSort");
    }
}

ETPushDownSort::ETPushDownSort(const std::vector<SESortSpec>& in_sortSpecs,
                               bool in_canTakeAdvantageOfTotalSort, bool in_canPushDownSortPrefix)
    : m_sortSpecs(in_sortSpecs), m_canTakeAdvantageOfTotalSort(in_canTakeAdvantageOfTotalSort),
      m_canPushDownSortPrefix(in_canPushDownSortPrefix), m_hasTopRowCount(false),
      m_topRowCount(std::numeric_limits<uint64_t>::max())
{
    if (m_sortSpecs.empty())
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETPushDownSort");
    }
}

ETPushDownSort::~ETPushDownSort() {}

// On false out_count is left untouched, so the caller must test the result before reading it.
bool ETPushDownSort::GetTopRowCount(uint64_t& out_count) const
{
    if (m_hasTopRowCount)
    {
        out_count = m_topRowCount;
    }
    return m_hasTopRowCount;
}

void ETPushDownSort::SetPushedDownSort(const std::vector<SESortSpec>& in_sort)
{
    if (!m_pushedDownSort.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetPushedDownSort", "Materializer/ETPushDownSort");
    }
    if (in_sort.empty())
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETPushDownSort");
    }
    // For a required (a, b), the order (a, b, c) passes here in any case, while (a) alone passes
    // only when prefixes are allowed.
    if (!m_canPushDownSortPrefix && !IsFirstPrefixOfSecond(m_sortSpecs, in_sort))
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETPushDownSort");
    }
    // Still needed when prefixes are allowed, because the test above is then skipped: for a
    // required (a, b), the order (b) is refused here. Both lists are known to be non-empty, so
    // front() is valid.
    if (!(in_sort.front() == m_sortSpecs.front()))
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETPushDownSort");
    }
    m_pushedDownSort = new std::vector<SESortSpec>(in_sort);
}

bool ETPushDownSort::WasFullyPushedDown() const
{
    return !m_pushedDownSort.IsNull() && IsFirstPrefixOfSecond(m_sortSpecs, *m_pushedDownSort);
}

bool ETPushDownSort::IsFirstPrefixOfSecond(const std::vector<SESortSpec>& in_first,
                                           const std::vector<SESortSpec>& in_second)
{
    if (in_first.size() > in_second.size())
    {
        return false;
    }
    for (size_t index = 0; index < in_first.size(); ++index)
    {
        if (!(in_first[index] == in_second[index]))
        {
            return false;
        }
    }
    return true;
}

} // namespace SQLEngine
} // namespace Varav
