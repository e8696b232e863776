// The common part of the union and the intersection of two bookmark sources: owns both
// children, puts a sorting source over a child that does not deliver its bookmarks in
// comparator order, and tracks which child's bookmark the operation stands on. Both merges
// read their children in one pass, without storing either.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKSOURCESETOPERATION_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKSOURCESETOPERATION_H

#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSource.h"
#include "Support/AutoPtr.h"

#include <atomic>

namespace Varav
{
namespace SQLEngine
{

class ETBookmarkSourceSetOperation : public ETBookmarkSource
{
public:
    enum LastBookmarkReturned
    {
        LBR_LEFT = 0,
        LBR_RIGHT = 1,
        LBR_NONE = 2
    };

    ~ETBookmarkSourceSetOperation() override;

    uint32_t GetChildCount() const override { return 2; }
    // 0: the left child; 1: the right child; anything else is refused (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override;

    // Both children opened and put on their first bookmarks, left first.
    void Open() override;
    void Close() override;
    bool IsSorted() override { return true; }

    bool IsInBookmarkComparatorOrder() override { return true; }
    bool MustRespectOrder() override { return false; }
    // Both children reset and put on their first bookmarks; true when either child's
    // bookmarks may have changed.
    bool Reset() override;

    // The operation stands on the left child's bookmark, the right child's or none; any other
    // value is refused (InvalidArgument).
    void SetReturnedBookmark(LastBookmarkReturned in_which);

protected:
    // Takes both children over, also when it throws. Refused (InvalidArgument): a null child,
    // children whose bookmarks differ in size. The cancel flag stops the sorting of an unsorted
    // child and must outlive the operation.
    ETBookmarkSourceSetOperation(Support::AutoPtr<ETBookmarkSource> in_left,
                                 Support::AutoPtr<ETBookmarkSource> in_right,
                                 const std::atomic<bool>& in_isCanceled);

    // -1, 0 or 1 as the left child's bookmark sorts before, with or after the right one's.
    int32_t CompareChildren() const;

    Support::AutoPtr<ETBookmarkSource> m_left;
    bool m_leftHasBookmark;
    Support::AutoPtr<ETBookmarkSource> m_right;
    bool m_rightHasBookmark;
    LastBookmarkReturned m_lastReturned;
};

} // namespace SQLEngine
} // namespace Varav

#endif
