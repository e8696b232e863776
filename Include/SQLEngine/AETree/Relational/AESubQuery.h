// A named relation over a relational expression it owns: a derived table of a FROM clause, or
// the sub-query of an EXISTS, IN or quantified comparison predicate.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AESUBQUERY_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AESUBQUERY_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AESubQuery final : public AEUnaryExprT<AENamedRelationalExpr, AERelationalExpr>
{
public:
    // Takes the operand over (a null one throws SEInvalidArgumentException).
    AESubQuery(Support::AutoPtr<AERelationalExpr> in_operand, const Support::varav_wstring& in_corName,
               bool in_isCorrelated, bool in_isInFromClause);

    AESubQuery(const AESubQuery& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AESubQuery(*this); }
    AENodeType GetNodeType() const override { return AE_NT_SUB_QUERY; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AESubQuery"); }

    AESubQuery* GetAsSubQuery() override { return this; }
    const AESubQuery* GetAsSubQuery() const override { return this; }

    bool IsCorrelated() const { return m_isCorrelated; }
    bool IsInFromClause() const { return m_isInFromClause; }

    // Correlated: only the base tables inside may keep their rows; otherwise the whole result.
    void EvaluateUseCaching() override;

    uint16_t GetColumnCount() const override { return GetColumnSource()->GetColumnCount(); }
    DSI::IColumn* GetBaseColumn(uint16_t in_column) const override
    {
        return GetColumnSource()->GetColumn(in_column);
    }
    void SetDataNeeded(uint16_t in_column, bool in_isNeeded) override
    {
        GetColumnSource()->SetDataNeeded(in_column, in_isNeeded);
    }

    void GetCatalogName(Support::varav_wstring& out_name) const override
    {
        out_name = Support::varav_wstring("");
    }
    void GetSchemaName(Support::varav_wstring& out_name) const override
    {
        out_name = Support::varav_wstring("");
    }
    void GetTableName(Support::varav_wstring& out_name) const override { out_name = GetCorName(); }

    // Marks every table of the subtree below in_root (in_root included) as cacheable.
    static void SetTablesCanUseCache(AENode* in_root);

private:
    // The relation whose columns this one shows: the operand, or, through derived tables over
    // derived tables that rename nothing, the first relation below them (found without
    // recursion, so that nesting as deep as the parser allows stays off the stack).
    AERelationalExpr* GetColumnSource() const;

    bool m_isCorrelated;
    bool m_isInFromClause;
};

} // namespace SQLEngine
} // namespace Varav

#endif
