// Restates, in a value built inside a sub-query, the parts that refer to an enclosing query:
// where the enclosing query aggregates (building HAVING, or its select list with aggregation)
// they become proxy columns of its grouping or aggregate list; where it builds its select list
// without aggregation the column is recorded with that scope. Composite nodes are changed in
// place; only a node replaced whole is swapped in its parent by the caller.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPROUTERREFPROCESSOR_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPROUTERREFPROCESSOR_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryValueExpr;
class AEQueryScope;
class AEUnaryValueExpr;
class AEValueList;

class AEValueExprOuterRefProcessor : private AENodeVisitor
{
public:
    // The scope is the inner one, whose values are processed.
    explicit AEValueExprOuterRefProcessor(AEQueryScope* in_scope);
    ~AEValueExprOuterRefProcessor() override;

    // The expression that stands for the node: the node itself (possibly changed inside) or a
    // proxy column of an enclosing query that replaces it.
    Support::SharedPtr<AEValueExpr> Process(AENode* in_node);

    // The same for one expression; the caller puts the result where it stood.
    static Support::SharedPtr<AEValueExpr> Process(AEValueExpr* in_expr, AEQueryScope* in_scope);

    // Every element of the list in place, from the first; an empty (or null) list throws
    // SEInvalidArgumentException.
    static void Process(AEValueList* in_list, AEQueryScope* in_scope);

    // Whether the expression belongs wholly to one enclosing scope that is aggregating and
    // equals one of its GROUP BY expressions; if so the result is a proxy column for it.
    bool CreateEquivalent(AEValueExpr* in_expr);

private:
    AEValueExprOuterRefProcessor(const AEValueExprOuterRefProcessor&) = delete;
    AEValueExprOuterRefProcessor& operator=(const AEValueExprOuterRefProcessor&) = delete;

    void VisitAdd(AEAdd* in_node) override;
    void VisitAggrFunction(AEAggrFunction* in_node) override;
    void VisitColumn(AEColumn* in_node) override;
    void VisitCountStarAggrFunction(AECountStarAggrFunction* in_node) override;
    void VisitCustomAggregateFn(AECustomAggregateFn* in_node) override;
    void VisitCustomScalarFn(AECustomScalarFn* in_node) override;
    void VisitDivide(AEDivide* in_node) override;
    void VisitLiteral(AELiteral* in_node) override;
    void VisitIntervalLiteral(AEIntervalLiteral* in_node) override;
    void VisitMultiply(AEMultiply* in_node) override;
    void VisitNegate(AENegate* in_node) override;
    void VisitNull(AENull* in_node) override;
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

    void ProcessUnary(AEUnaryValueExpr* in_node);
    void ProcessBinary(AEBinaryValueExpr* in_node);

    // An aggregate whose argument belongs to an enclosing scope moves to that scope's list.
    void ProcessAggregate(AEValueExpr* in_aggregate, AEValueExpr* in_argument);

    AEQueryScope* m_scope;
    Support::SharedPtr<AEValueExpr> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
