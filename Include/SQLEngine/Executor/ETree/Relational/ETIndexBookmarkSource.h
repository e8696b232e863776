// The bookmark source of one index access: steps its index node through the rows of the seek,
// drops the rows a screening condition does not accept, and delivers the table bookmark of
// each remaining row.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXBOOKMARKSOURCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXBOOKMARKSOURCE_H

#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSource.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETScreeningPredicate;

class ETIndexBookmarkSource : public ETBookmarkSource
{
public:
    // Takes the index node and the predicate (which may be null) over, also when it throws.
    // Refused (InvalidArgument): a null index node, an index that cannot be a bookmark source.
    ETIndexBookmarkSource(Support::AutoPtr<ETIndex> in_index,
                          Support::AutoPtr<ETScreeningPredicate> in_predicate, bool in_mustRespectOrder);
    ~ETIndexBookmarkSource() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INDEX_BOOKMARK_SOURCE; }
    // 2 with a predicate, 1 without.
    uint32_t GetChildCount() const override;
    // 0: the index node; 1: the predicate's condition. Anything else is refused
    // (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    void Open() override;
    void Close() override;
    // Both the index's description and the index itself keep bookmark order, and the index
    // seeks one condition at a time.
    bool IsSorted() override;

    bool IsInBookmarkComparatorOrder() override { return IsSorted(); }
    bool MoveNext() override;
    bool MustRespectOrder() override { return m_mustRespectOrder; }
    // True when the index sought anew (or its seek became empty) or the predicate's inputs
    // changed: the bookmarks may differ from the last pass.
    bool Reset() override;

    ETIndex* GetIndexNode() const { return m_index.Get(); }

private:
    Support::AutoPtr<ETIndex> m_index;
    bool m_mustRespectOrder;
    Support::AutoPtr<ETScreeningPredicate> m_predicate;
};

} // namespace SQLEngine
} // namespace Varav

#endif
