// The bookmarks both of two sorted sources deliver, in comparator order.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKSOURCEINTERSECTION_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKSOURCEINTERSECTION_H

#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceSetOperation.h"

namespace Varav
{
namespace SQLEngine
{

// Adds only the merge step to the set-operation base, which owns both children and puts them on
// their first bookmarks in Open and Reset, so MoveNext relies on one of those having run.
class ETBookmarkSourceIntersection : public ETBookmarkSourceSetOperation
{
public:
    // See ETBookmarkSourceSetOperation.
    ETBookmarkSourceIntersection(Support::AutoPtr<ETBookmarkSource> in_left,
                                 Support::AutoPtr<ETBookmarkSource> in_right,
                                 const std::atomic<bool>& in_isCanceled);
    ~ETBookmarkSourceIntersection() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_BOOKMARK_SOURCE_INTERSECTION; }
    Support::varav_wstring GetLogString() const override;

    // Both children ascend, so the smaller bookmark can have no later match: 1, 3, 5 against 3, 4
    // gives only 3.
    bool MoveNext() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
