// A scalar sub-query used as a value: its value and its column description are those of the
// sub-query's first column, except that it may always be NULL (a sub-query that finds no row
// yields NULL).
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEVALUESUBQUERY_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEVALUESUBQUERY_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEValueSubQuery final : public AEUnaryExprT<AEValueExpr, AERelationalExpr>
{
public:
    // Takes the sub-query over (a null one throws SEInvalidArgumentException) and marks what of
    // it may be cached.
    AEValueSubQuery(Support::AutoPtr<AERelationalExpr> in_operand, bool in_isCorrelated);

    AEValueSubQuery(const AEValueSubQuery& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEValueSubQuery(*this); }
    AENodeType GetNodeType() const override { return AE_NT_VALUE_SUB_QUERY; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEValueSubQuery"); }

    bool IsCorrelated() const { return m_isCorrelated; }

    // Takes the type of the sub-query's first column again, once a parameter of the sub-query
    // took the type of its bound value; true when it changed.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

private:
    // The type and column description of the sub-query's first column.
    void TakeColumnType();

    bool m_isCorrelated;
};

} // namespace SQLEngine
} // namespace Varav

#endif
