// Walks a built value and restates it in place for a scope: composite nodes (arithmetic,
// renames, functions, CASE and its WHEN clauses, COALESCE, NULLIF) are walked through and
// changed inside, leaves are kept, and any node the walk does not know is refused with
// "NonGroupingColInSelList". What a column or an aggregate becomes, which part equals a grouping
// expression and how a WHEN condition is restated is left to the subclass.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPRRESTATER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPRRESTATER_H

#include "SQLEngine/AEBuilder/Value/AEQueryScopeMemo.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryValueExpr;
class AEBooleanExpr;
class AEQueryScope;
class AEUnaryValueExpr;
class AEValueList;

class AEValueExprRestater : protected AENodeVisitor
{
public:
    ~AEValueExprRestater() override;

    // Whether the expression equals a grouping expression the subclass replaces it with; if so
    // the result is a proxy column for it.
    virtual bool CreateEquivalent(AEValueExpr* in_expr) = 0;

protected:
    // The scope is the one whose values are restated; in_source names the subclass in internal
    // errors.
    AEValueExprRestater(AEQueryScope* in_scope, const char* in_source);

    // The expression that stands for the node: the node itself (possibly changed inside) or the
    // node that replaces it.
    Support::SharedPtr<AEValueExpr> Restate(AENode* in_node);

    // Every element of the list in place, from the first; an empty (or null) list throws
    // SEInvalidArgumentException.
    void RestateList(AEValueList* in_list);

    // Restates the condition of a searched WHEN clause in place.
    virtual void RestateCondition(AEBooleanExpr* in_condition) = 0;

    // The operand of a unary node; a node without one is a tree of unexpected shape.
    AEValueExpr* OperandOf(AEUnaryValueExpr* in_node, const char* in_operation);

    // Refuses a value that cannot stand after the scope's aggregation.
    [[noreturn]] static void ThrowNonGrouping(const Support::varav_wstring& in_what);

    void VisitAdd(AEAdd* in_node) override;
    void VisitCoalesce(AECoalesce* in_node) override;
    void VisitCustomScalarFn(AECustomScalarFn* in_node) override;
    void VisitDivide(AEDivide* in_node) override;
    void VisitLiteral(AELiteral* in_node) override;
    void VisitIntervalLiteral(AEIntervalLiteral* in_node) override;
    void VisitMultiply(AEMultiply* in_node) override;
    void VisitNegate(AENegate* in_node) override;
    void VisitNull(AENull* in_node) override;
    // Both operands of the comparison of its two arguments, in place.
    void VisitNullIf(AENullIf* in_node) override;
    // A parameter, like a literal, is one value for every row and every group.
    void VisitParameter(AEParameter* in_node) override;
    void VisitRename(AERename* in_node) override;
    void VisitScalarFn(AEScalarFn* in_node) override;
    void VisitSearchedCase(AESearchedCase* in_node) override;
    void VisitSearchedWhenClause(AESearchedWhenClause* in_node) override;
    void VisitSimpleCase(AESimpleCase* in_node) override;
    void VisitSimpleWhenClause(AESimpleWhenClause* in_node) override;
    void VisitSubtract(AESubtract* in_node) override;
    void VisitValueSubQuery(AEValueSubQuery* in_node) override;
    void DefaultVisit(AENode* in_node) override;

    AEQueryScope* m_scope;
    Support::SharedPtr<AEValueExpr> m_result;
    // The scopes of the values met on the way down, asked about at every level.
    AEQueryScopeMemo m_queryScopes;

private:
    AEValueExprRestater(const AEValueExprRestater&) = delete;
    AEValueExprRestater& operator=(const AEValueExprRestater&) = delete;

    void RestateUnary(AEUnaryValueExpr* in_node);
    void RestateBinary(AEBinaryValueExpr* in_node);
    // A scalar function: its arguments in place, unless it equals a grouping expression whole.
    template <typename FunctionNode>
    void RestateFunction(FunctionNode* in_node);

    const char* m_source;
};

} // namespace SQLEngine
} // namespace Varav

#endif
