/*
 * Base for executor nodes that deliver bookmarks, tied to the comparator that orders them. The two
 * helpers obtain that comparator from an index or from another bookmark source, so that a source
 * built on either can use the same ordering, and both throw on null before following the pointer.
 */
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSource.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndex.h"

namespace Varav
{
namespace SQLEngine
{

ETBookmarkSource::ETBookmarkSource(IBookmarkComparator* in_comparator) : DSIExtBookmarkSource(in_comparator)
{
}

ETBookmarkSource::~ETBookmarkSource() {}

IBookmarkComparator* ETBookmarkSource::GetBookmarkComparatorHelper(ETIndex* in_index)
{
    if (nullptr == in_index)
    {
        SETHROW_INVALID_ARG_IN("ETBookmarkSource");
    }
    return in_index->GetIndex()->GetBookmarkComparator();
}

IBookmarkComparator* ETBookmarkSource::GetBookmarkComparatorHelper(ETBookmarkSource* in_source)
{
    if (nullptr == in_source)
    {
        SETHROW_INVALID_ARG_IN("ETBookmarkSource");
    }
    return in_source->GetBookmarkComparator();
}

} // namespace SQLEngine
} // namespace Varav
