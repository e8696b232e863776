// NULLIF(e1, e2): NULL when the comparison e1 = e2 is TRUE, else e1 converted to the result type.
// The comparison's first operand reads e1 through the cache that the value reads too, cleared
// before each evaluation, so e1 is computed once per evaluation (a plain e1, read as it is, may
// stand in both places on its own instead, without a cache).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNULLIF_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNULLIF_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETCasePartT.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETCachedValueExpr;

class ETNullIf : public ETCasePartT<Support::AutoPtr<ETBooleanExpr>>
{
public:
    // Takes the comparison over and shares the value; the cache (not owned, may be null) is the
    // one both read, below the value. A null comparison or value is refused (InvalidArgument).
    ETNullIf(Support::AutoPtr<ETBooleanExpr> in_equal, Support::SharedPtr<ETValueExpr> in_value,
             ETCachedValueExpr* in_cache);

    ~ETNullIf() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CASE; }
    // Children, Open, Close, Reset and IsOpen: the comparison (0), then the value.
    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    ETCachedValueExpr* m_cache;
};

} // namespace SQLEngine
} // namespace Varav

#endif
