/*
 * Delivers the union of two sorted bookmark streams in order, returning a bookmark found on both
 * sides once. Each MoveNext first advances the side delivered last, then compares the two current
 * bookmarks and hands out the smaller. With 1, 3 on the left and 1, 2 on the right it yields 1, 2,
 * 3.
 */
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceUnion.h"

#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETBookmarkSourceUnion::ETBookmarkSourceUnion(AutoPtr<ETBookmarkSource> in_left,
                                             AutoPtr<ETBookmarkSource> in_right,
                                             const std::atomic<bool>& in_isCanceled)
    : ETBookmarkSourceSetOperation(std::move(in_left), std::move(in_right), in_isCanceled)
{
}

ETBookmarkSourceUnion::~ETBookmarkSourceUnion() {}

void ETBookmarkSourceUnion::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitBookmarkSourceUnion(this);
}

varav_wstring ETBookmarkSourceUnion::GetLogString() const
{
    return varav_wstring("ETBookmarkSourceUnion");
}

bool ETBookmarkSourceUnion::MoveNext()
{
    // Only the child whose bookmark went out last moves on; the other still stands on one not
    // yet delivered.
    if (LBR_LEFT == m_lastReturned)
    {
        m_leftHasBookmark = m_left->MoveNext();
    }
    else if (LBR_RIGHT == m_lastReturned)
    {
        m_rightHasBookmark = m_right->MoveNext();
    }

    if (m_leftHasBookmark)
    {
        if (!m_rightHasBookmark)
        {
            SetReturnedBookmark(LBR_LEFT);
            return true;
        }
        // Only equal bookmarks from opposite sides are merged; a value repeated within one child
        // comes out again.
        const int32_t order = CompareChildren();
        if (0 < order)
        {
            SetReturnedBookmark(LBR_RIGHT);
            return true;
        }
        // The right child may move at once because its bookmark is not the one handed out. The
        // left one has to wait for the next call, since m_bookmark will point at its bookmark.
        if (0 == order)
        {
            // Both hold it: deliver it once.
            m_rightHasBookmark = m_right->MoveNext();
        }
        SetReturnedBookmark(LBR_LEFT);
        return true;
    }
    if (m_rightHasBookmark)
    {
        SetReturnedBookmark(LBR_RIGHT);
        return true;
    }
    // With LBR_NONE recorded, further calls move neither child and keep returning false.
    SetReturnedBookmark(LBR_NONE);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
