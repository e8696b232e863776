/*
 * Turns the rows of an index into a stream of table bookmarks, dropping those that fail an
 * optional predicate. MoveNext advances the index, tests the predicate and leaves the bookmark in
 * m_bookmark, which is null at the end and after Reset. Reset also tells the caller whether the
 * stream may differ from the previous pass.
 */
#include "SQLEngine/Executor/ETree/Relational/ETIndexBookmarkSource.h"

#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Boolean/ETScreeningPredicate.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndex.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// The base class is initialised first, so the comparator helper is taken from in_index before the
// pointer is moved into m_index.
ETIndexBookmarkSource::ETIndexBookmarkSource(AutoPtr<ETIndex> in_index,
                                             AutoPtr<ETScreeningPredicate> in_predicate,
                                             bool in_mustRespectOrder)
    : ETBookmarkSource(GetBookmarkComparatorHelper(in_index.Get())), m_index(std::move(in_index)),
      m_mustRespectOrder(in_mustRespectOrder), m_predicate(std::move(in_predicate))
{
    if (!m_index->GetIndex()->CanBeBookmarkSource())
    {
        SETHROW_INVALID_ARG_IN("ETIndexBookmarkSource");
    }
}

ETIndexBookmarkSource::~ETIndexBookmarkSource()
{
    m_predicate.Clear();
    ReleaseChild(m_index);
}

void ETIndexBookmarkSource::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitIndexBookmarkSource(this);
}

uint32_t ETIndexBookmarkSource::GetChildCount() const
{
    return m_predicate.IsNull() ? 1 : 2;
}

ETNode* ETIndexBookmarkSource::GetChild(uint32_t in_index) const
{
    if (0 == in_index)
    {
        return m_index.Get();
    }
    if ((1 != in_index) || m_predicate.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETIndexBookmarkSource");
    }
    // The child is the expression inside the predicate, not the ETScreeningPredicate that wraps
    // it.
    return m_predicate->GetBooleanExpr();
}

varav_wstring ETIndexBookmarkSource::GetLogString() const
{
    return varav_wstring("ETIndexBookmarkSource");
}

void ETIndexBookmarkSource::Open()
{
    SECheckRowStackLeft();
    m_index->Open(DSI::DSI_FORWARD_ONLY);
    if (!m_predicate.IsNull())
    {
        m_predicate->GetBooleanExpr()->Open();
    }
}

void ETIndexBookmarkSource::Close()
{
    SECheckRowStackLeft();
    m_index->Close();
    if (!m_predicate.IsNull())
    {
        m_predicate->GetBooleanExpr()->Close();
    }
}

// Both the metadata and the index itself must promise bookmark order, and there must be a single
// seek. Two seeks giving bookmarks 3, 8 and then 1, 5 are each sorted, but the stream is not.
bool ETIndexBookmarkSource::IsSorted()
{
    DSIExtIndex* index = m_index->GetIndex();
    return index->GetIndexMetadata()->IsBookmarkOrdered() && index->IsBookmarkOrdered() &&
           !m_index->MaySeekSeveralConditions();
}

bool ETIndexBookmarkSource::MoveNext()
{
    for (;;)
    {
        // The first call also performs the seek if none has been done.
        if (!m_index->MoveToNextRow())
        {
            m_bookmark = nullptr;
            return false;
        }
        // FALSE and UNKNOWN both drop the row.
        if (m_predicate.IsNull() || m_predicate->GetBooleanExpr()->Evaluate().IsTrue())
        {
            break;
        }
    }
    // Taken only once the predicate has accepted the row, so dropped rows never cost a bookmark
    // lookup.
    m_bookmark = m_index->GetIndex()->GetTableBookmark();
    return true;
}

bool ETIndexBookmarkSource::Reset()
{
    // Goes round ETIndex::Reset, so the table's result set is not reset here.
    const bool isNewSeek = m_index->SeekAndReset();
    bool isInvalidated = false;
    if (!m_predicate.IsNull())
    {
        m_predicate->GetBooleanExpr()->Reset();
        // Read before it is cleared: an invalidation is reported by one Reset and not repeated by
        // the next.
        isInvalidated = m_predicate->IsInvalidated();
        m_predicate->SetInvalidated(false);
    }
    m_bookmark = nullptr;
    // Either cause is enough: a new seek changes the rows found, and an invalidated predicate may
    // change which of them pass.
    return isNewSeek || isInvalidated;
}

} // namespace SQLEngine
} // namespace Varav
