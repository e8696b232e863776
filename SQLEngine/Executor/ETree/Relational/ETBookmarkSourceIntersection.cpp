/*
 * Delivers the bookmarks that two sources have in common by merging them in step. This depends on
 * both children delivering in the ascending order that CompareChildren uses. With 2, 5, 9 on the
 * left and 5, 7, 9 on the right, 2 is skipped, 5 is returned, 7 is skipped and 9 is returned.
 */
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceIntersection.h"

#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETBookmarkSourceIntersection::ETBookmarkSourceIntersection(AutoPtr<ETBookmarkSource> in_left,
                                                           AutoPtr<ETBookmarkSource> in_right,
                                                           const std::atomic<bool>& in_isCanceled)
    : ETBookmarkSourceSetOperation(std::move(in_left), std::move(in_right), in_isCanceled)
{
}

ETBookmarkSourceIntersection::~ETBookmarkSourceIntersection() {}

void ETBookmarkSourceIntersection::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitBookmarkSourceIntersection(this);
}

varav_wstring ETBookmarkSourceIntersection::GetLogString() const
{
    return varav_wstring("ETBookmarkSourceIntersection");
}

bool ETBookmarkSourceIntersection::MoveNext()
{
    // After a match both sides step past it; otherwise the children stay where they are.
    if (LBR_NONE != m_lastReturned)
    {
        // The bookmark delivered last stood in both children.
        m_leftHasBookmark = m_left->MoveNext();
        m_rightHasBookmark = m_right->MoveNext();
    }
    while (m_leftHasBookmark && m_rightHasBookmark)
    {
        const int32_t order = CompareChildren();
        if (order < 0)
        {
            // The right side is already beyond this bookmark, so it cannot match later.
            m_leftHasBookmark = m_left->MoveNext();
        }
        else if (0 < order)
        {
            m_rightHasBookmark = m_right->MoveNext();
        }
        else
        {
            // Both children hold an equal bookmark here, so the left one stands for the pair.
            SetReturnedBookmark(LBR_LEFT);
            return true;
        }
    }
    SetReturnedBookmark(LBR_NONE);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
