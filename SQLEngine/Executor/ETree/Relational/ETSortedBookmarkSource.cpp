/*
 * Delivers the bookmarks of a child source in sorted order. The base class reads them into its
 * store, and this class sorts that store after each Open and after each Reset for which the base
 * answers true. The key set made at construction serves all these sorts.
 */
#include "SQLEngine/Executor/ETree/Relational/ETSortedBookmarkSource.h"

#include "DSI/SwapManager.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETMergeSort.h"
#include "SQLEngine/TemporaryTable/ETRowComparator.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETSortedBookmarkSourceDetail
{

const uint32_t MERGE_FAN_IN = 256;

} // namespace ETSortedBookmarkSourceDetail

ETSortedBookmarkSource::ETSortedBookmarkSource(AutoPtr<ETBookmarkSource> in_child,
                                               const std::atomic<bool>& in_isCanceled,
                                               bool in_isReadAtEveryReset)
    : ETCachedBookmarkSource(std::move(in_child), in_isReadAtEveryReset), m_isCanceled(in_isCanceled),
      m_keySet(new ETKeySet(GetBookmarkComparator(), GetColumnOffset()))
{
}

ETSortedBookmarkSource::~ETSortedBookmarkSource()
{
    // The key set was built on the comparator of the base class, so it goes while the base is
    // still whole.
    m_keySet.Clear();
}

void ETSortedBookmarkSource::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSortedBookmarkSource(this);
}

varav_wstring ETSortedBookmarkSource::GetLogString() const
{
    return varav_wstring("ETSortedBookmarkSource");
}

void ETSortedBookmarkSource::Open()
{
    ETCachedBookmarkSource::Open();
    Sort();
}

bool ETSortedBookmarkSource::Reset()
{
    // On false the store is not sorted again and keeps the order it has.
    if (ETCachedBookmarkSource::Reset())
    {
        Sort();
        return true;
    }
    return false;
}

void ETSortedBookmarkSource::Sort()
{
    // The comparator works on the shared key set and, like the merge sort, lives for this one sort
    // only.
    ETRowComparator comparator(*m_keySet);
    ETMergeSort sort(ETSortedBookmarkSourceDetail::MERGE_FAN_IN, comparator);
    sort.Sort(GetStore(), m_isCanceled);
}

} // namespace SQLEngine
} // namespace Varav
