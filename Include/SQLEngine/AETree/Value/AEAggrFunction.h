// A set function over one value (AVG, COUNT, MAX, MIN, SUM, ...), with ALL or DISTINCT.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEAGGRFUNCTION_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEAGGRFUNCTION_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEAggrFunction final
    : public AEUnaryExprT<AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>>
{
public:
    // Shares the argument (a null one throws SEInvalidArgumentException).
    AEAggrFunction(SEAggrFunctionID in_functionId, SESetQuantifier in_setQuantifier,
                   Support::SharedPtr<AEValueExpr> in_operand);

    AEAggrFunction(const AEAggrFunction& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEAggrFunction(*this); }
    AENodeType GetNodeType() const override { return AE_NT_AGGR_FUNCTION; }
    Support::varav_wstring GetLogString() const override;

    // The same function and quantifier.
    bool IsEqual(const AENode* in_other) const override;

    AEAggrFunction* GetAsAggrFunction() override { return this; }
    const AEAggrFunction* GetAsAggrFunction() const override { return this; }

    SEAggrFunctionID GetFunctionID() const { return m_functionId; }
    SESetQuantifier GetSetQuantifier() const { return m_setQuantifier; }

private:
    SEAggrFunctionID m_functionId;
    SESetQuantifier m_setQuantifier;
};

} // namespace SQLEngine
} // namespace Varav

#endif
