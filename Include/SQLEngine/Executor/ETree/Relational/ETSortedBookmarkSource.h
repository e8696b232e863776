// A cached bookmark source that also sorts the stored bookmarks into the order of the table's
// bookmark comparator (external merge sort, cancellable): it turns a source in index-key order
// into one the set operations can merge.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSORTEDBOOKMARKSOURCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSORTEDBOOKMARKSOURCE_H

#include "SQLEngine/Executor/ETree/Relational/ETCachedBookmarkSource.h"

#include <atomic>

namespace Varav
{
namespace SQLEngine
{

class ETKeySet;

class ETSortedBookmarkSource : public ETCachedBookmarkSource
{
public:
    // See ETCachedBookmarkSource (in_isReadAtEveryReset too); the cancel flag must outlive the
    // source. A set flag stops a sort with "OperationCanceled".
    ETSortedBookmarkSource(Support::AutoPtr<ETBookmarkSource> in_child,
                           const std::atomic<bool>& in_isCanceled, bool in_isReadAtEveryReset = false);
    ~ETSortedBookmarkSource() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SORTED_BOOKMARK_SOURCE; }
    Support::varav_wstring GetLogString() const override;

    // The cached Open, then the sort.
    void Open() override;
    bool IsSorted() override { return true; }

    bool IsInBookmarkComparatorOrder() override { return true; }
    bool MustRespectOrder() override { return false; }
    // The cached Reset; a refilled store is sorted again.
    bool Reset() override;

private:
    void Sort();

    const std::atomic<bool>& m_isCanceled;
    Support::AutoPtr<ETKeySet> m_keySet;
};

} // namespace SQLEngine
} // namespace Varav

#endif
