/*
 * Ranks candidate indexes so that the better one sorts first, testing one criterion at a time and
 * moving on only when both sides tie.
 */
#include "SQLEngine/Materializer/ProspectiveIndexUsageInfo.h"

#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"

namespace Varav
{
namespace SQLEngine
{

bool ProspectiveIndexUsageInfo::CanProduceTableBookmarks() const
{
    return m_index->SupportsTableLookup();
}

bool ProspectiveIndexUsageInfo::operator<(const ProspectiveIndexUsageInfo& in_other) const
{
    // An index never precedes itself, as a strict ordering requires.
    if (m_index == in_other.m_index)
    {
        return false;
    }
    const bool preferred = m_index->IsPreferredIndex();
    if (preferred != in_other.m_index->IsPreferredIndex())
    {
        return preferred;
    }
    if (m_seekColumnCount != in_other.m_seekColumnCount)
    {
        // More seek columns sort first: 3 comes before 2.
        return m_seekColumnCount > in_other.m_seekColumnCount;
    }
    const bool bookmarks = CanProduceTableBookmarks();
    if (bookmarks != in_other.CanProduceTableBookmarks())
    {
        return bookmarks;
    }
    if (m_isCovering != in_other.m_isCovering)
    {
        return m_isCovering;
    }
    // Last criterion; equal counts leave both candidates equivalent.
    return m_screeningExprs.size() > in_other.m_screeningExprs.size();
}

} // namespace SQLEngine
} // namespace Varav
