// COUNT(*): the number of rows of a group, a signed BIGINT that is never NULL.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AECOUNTSTARAGGRFUNCTION_H
#define VARAV_SQLENGINE_AETREE_VALUE_AECOUNTSTARAGGRFUNCTION_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEAggrFunctionID.h"

namespace Varav
{
namespace SQLEngine
{

// Represents the aggregate as a leaf of the algebra tree: it holds no operand, because counting
// rows looks at no value. Code walking the tree can recognise it by visitor, by node type or by
// the GetAs cast, and the class declares no fields of its own.
class AECountStarAggrFunction final : public AETerminalExprT<AEValueExpr>
{
public:
    AECountStarAggrFunction();

    AECountStarAggrFunction(const AECountStarAggrFunction& in_other);

    ~AECountStarAggrFunction() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    // Allocates with new and keeps no pointer to the copy, so the caller must take it over.
    AENode* Clone() const override { return new AECountStarAggrFunction(*this); }
    AENodeType GetNodeType() const override { return AE_NT_COUNT_STAR_AGGR_FUNCTION; }
    Support::varav_wstring GetLogString() const override;

    // Signed SQL_BIGINT.
    Support::SqlTypeMetadata* GetMetadata() override;

    AECountStarAggrFunction* GetAsCountStarAggrFunction() override { return this; }
    const AECountStarAggrFunction* GetAsCountStarAggrFunction() const override { return this; }

    // A constant of the class, so copies agree on it without carrying any state.
    SEAggrFunctionID GetAggrFunctionID() const { return SE_AGGR_FN_COUNT_STAR; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
