// The bookmarks either of two sorted sources delivers, in comparator order; a bookmark both
// deliver comes once.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKSOURCEUNION_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKSOURCEUNION_H

#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceSetOperation.h"

namespace Varav
{
namespace SQLEngine
{

class ETBookmarkSourceUnion : public ETBookmarkSourceSetOperation
{
public:
    // See ETBookmarkSourceSetOperation.
    ETBookmarkSourceUnion(Support::AutoPtr<ETBookmarkSource> in_left,
                          Support::AutoPtr<ETBookmarkSource> in_right,
                          const std::atomic<bool>& in_isCanceled);
    ~ETBookmarkSourceUnion() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_BOOKMARK_SOURCE_UNION; }
    Support::varav_wstring GetLogString() const override;

    bool MoveNext() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
