/*
 * Feeds derived set operations by merging two child bookmark sources as sorted streams. A child
 * that is not sorted is wrapped in a sorting source at construction, and both must have bookmarks
 * of one size. Open and Reset put each child on its first bookmark. From then on the two
 * has-bookmark flags say which side still stands on one, and m_lastReturned says which side the
 * derived MoveNext must advance first.
 */
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceSetOperation.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Relational/ETSortedBookmarkSource.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETBookmarkSourceSetOperationDetail
{

const char PATH[] = "ETBookmarkSourceSetOperation";

// The child itself when it delivers sorted bookmarks, else a sorting source over it.
AutoPtr<ETBookmarkSource> SortedChild(AutoPtr<ETBookmarkSource> in_child,
                                      const std::atomic<bool>& in_isCanceled)
{
    if (in_child->IsSorted())
    {
        return in_child;
    }
    return AutoPtr<ETBookmarkSource>(new ETSortedBookmarkSource(std::move(in_child), in_isCanceled));
}

} // namespace ETBookmarkSourceSetOperationDetail

ETBookmarkSourceSetOperation::ETBookmarkSourceSetOperation(AutoPtr<ETBookmarkSource> in_left,
                                                           AutoPtr<ETBookmarkSource> in_right,
                                                           const std::atomic<bool>& in_isCanceled)
    : ETBookmarkSource(GetBookmarkComparatorHelper(in_left.Get())), m_leftHasBookmark(false),
      m_rightHasBookmark(false), m_lastReturned(LBR_NONE)
{
    using namespace ETBookmarkSourceSetOperationDetail;
    if (in_left.IsNull() || in_right.IsNull())
    {
        SETHROW_INVALID_ARG_IN(PATH);
    }
    // The left child's comparator compares the bookmarks of both sides, so the widths must agree:
    // 8 bytes on the left and 4 on the right are refused.
    const uint16_t leftSize = GetBookmarkComparator()->GetBookmarkSize();
    const uint16_t rightSize = GetBookmarkComparatorHelper(in_right.Get())->GetBookmarkSize();
    if (leftSize != rightSize)
    {
        SETHROW_INVALID_ARG_IN(PATH);
    }
    m_left = SortedChild(std::move(in_left), in_isCanceled);
    m_right = SortedChild(std::move(in_right), in_isCanceled);
}

ETBookmarkSourceSetOperation::~ETBookmarkSourceSetOperation()
{
    ReleaseChild(m_right);
    ReleaseChild(m_left);
}

ETNode* ETBookmarkSourceSetOperation::GetChild(uint32_t in_index) const
{
    switch (in_index)
    {
    case 0:
        return m_left.Get();
    case 1:
        return m_right.Get();
    default:
        SETHROW_INVALID_ARG_IN(ETBookmarkSourceSetOperationDetail::PATH);
    }
}

// Leaves m_lastReturned alone. It must be LBR_NONE here, as the constructor, Close and Reset set
// it, or the first MoveNext would skip a bookmark already read.
void ETBookmarkSourceSetOperation::Open()
{
    SECheckRowStackLeft();
    m_left->Open();
    m_leftHasBookmark = m_left->MoveNext();
    m_right->Open();
    m_rightHasBookmark = m_right->MoveNext();
}

void ETBookmarkSourceSetOperation::Close()
{
    SECheckRowStackLeft();
    m_left->Close();
    m_right->Close();
    m_leftHasBookmark = false;
    m_rightHasBookmark = false;
    m_bookmark = nullptr;
    m_lastReturned = LBR_NONE;
}

bool ETBookmarkSourceSetOperation::Reset()
{
    SECheckRowStackLeft();
    const bool leftChanged = m_left->Reset();
    m_leftHasBookmark = m_left->MoveNext();
    // Reset in its own statement, not inside the final ||, so the right child goes back to its
    // start even when the left one has already reported a change.
    const bool rightChanged = m_right->Reset();
    m_rightHasBookmark = m_right->MoveNext();
    m_bookmark = nullptr;
    m_lastReturned = LBR_NONE;
    return leftChanged || rightChanged;
}

// Keeps the child's pointer, not a copy of the bytes, so the chosen child must not move until the
// caller is done with the bookmark. The side is recorded for the next MoveNext.
void ETBookmarkSourceSetOperation::SetReturnedBookmark(LastBookmarkReturned in_which)
{
    switch (in_which)
    {
    case LBR_LEFT:
        m_bookmark = m_left->GetBookmark();
        break;
    case LBR_RIGHT:
        m_bookmark = m_right->GetBookmark();
        break;
    case LBR_NONE:
        m_bookmark = nullptr;
        break;
    default:
        SETHROW_INVALID_ARG_IN(ETBookmarkSourceSetOperationDetail::PATH);
    }
    m_lastReturned = in_which;
}

// Call only while both flags are true. The comparator's result is reduced to its sign: -7 becomes
// -1 and 12 becomes 1.
int32_t ETBookmarkSourceSetOperation::CompareChildren() const
{
    // The right bookmark is read first, so a child that claims one it lacks is refused.
    const uint8_t* right = m_right->GetBookmark();
    const uint8_t* left = m_left->GetBookmark();
    const int32_t result = GetBookmarkComparator()->Compare(left, 0, right, 0);
    return (result < 0) ? -1 : ((0 < result) ? 1 : 0);
}

} // namespace SQLEngine
} // namespace Varav
