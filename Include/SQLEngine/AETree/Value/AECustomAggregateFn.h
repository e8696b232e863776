// A call of an aggregate function that the data engine supplies, over one operand. Its name,
// quantifier and result type are the function object's; its column description is the
// operand's.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AECUSTOMAGGREGATEFN_H
#define VARAV_SQLENGINE_AETREE_VALUE_AECUSTOMAGGREGATEFN_H

#include "SQLEngine/AETree/Value/AEUnaryValueExpr.h"
#include "SQLEngine/DSIExt/DSIExtAggregateFunction.h"
#include "SQLEngine/DSIExt/SESetQuantifier.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AECustomAggregateFn final : public AEUnaryValueExpr
{
public:
    // Shares the function and the operand; a null operand throws SEInvalidArgumentException, a
    // null function SEInvalidArgumentException as well.
    AECustomAggregateFn(Support::SharedPtr<DSIExtAggregateFunction> in_function,
                        Support::SharedPtr<AEValueExpr> in_operand);

    // Clones the operand and shares the same function object.
    AECustomAggregateFn(const AECustomAggregateFn& in_other);

    ~AECustomAggregateFn() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AECustomAggregateFn(*this); }
    AENodeType GetNodeType() const override { return AE_NT_CUSTOM_AGGREGATE_FN; }

    // "AECustomAggregateFn: " with the function's name and ALL or DISTINCT.
    Support::varav_wstring GetLogString() const override;

    // The same name (case included) and the same quantifier.
    bool IsEqual(const AENode* in_other) const override;

    AECustomAggregateFn* GetAsCustomAggregateFn() override { return this; }
    const AECustomAggregateFn* GetAsCustomAggregateFn() const override { return this; }

    // The function's result type, owned by the function; SEInvalidOperationException while the
    // function has none.
    Support::SqlTypeMetadata* GetMetadata() override;

    // The size of the function's result type, not the operand's; the column description and
    // the other column queries are the operand's.
    uint32_t GetColumnSize() override;

    // Hands the function the operand's current type; true when the function's result type
    // changed. The context is not used.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

    const Support::varav_wstring& GetAggrFnName() const { return m_functionName; }

    // The function object's quantifier.
    SESetQuantifier GetSetQuantifier() const;

    // The data engine's function, still shared by the node.
    const Support::SharedPtr<DSIExtAggregateFunction>& GetFunction() const { return m_function; }

private:
    Support::varav_wstring m_functionName;
    Support::SharedPtr<DSIExtAggregateFunction> m_function;
    // The function's result type, owned by the function.
    Support::SqlTypeMetadata* m_outputMetadata;
};

} // namespace SQLEngine
} // namespace Varav

#endif
