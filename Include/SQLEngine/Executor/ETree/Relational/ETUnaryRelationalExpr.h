// The base of the relational operators over one relational child (sort, top, sub-queries,
// caches, conversions, distinct): which columns are needed and the bookmarks are the child's.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETUNARYRELATIONALEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETUNARYRELATIONALEXPR_H

#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETUnaryRelationalExpr
    : public ETUnaryExprT<ETRelationalExpr, ETRelationalExpr, Support::AutoPtr<ETRelationalExpr>>
{
public:
    ~ETUnaryRelationalExpr() override;

    bool GetDataNeeded(uint16_t in_column) override;

    uint32_t GetBookmarkSize() override;
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

protected:
    // A null child is refused (InvalidArgument).
    explicit ETUnaryRelationalExpr(Support::AutoPtr<ETRelationalExpr> in_child);
};

} // namespace SQLEngine
} // namespace Varav

#endif
