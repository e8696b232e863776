// Restates, in a value built inside a sub-query, the parts that refer to an enclosing query:
// where the enclosing query aggregates (building HAVING, or its select list with aggregation)
// they become proxy columns of its grouping or aggregate list; where it builds its select list
// without aggregation the column is recorded with that scope. Composite nodes are changed in
// place; only a node replaced whole is swapped in its parent by the caller.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPROUTERREFPROCESSOR_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPROUTERREFPROCESSOR_H

#include "SQLEngine/AEBuilder/Value/AEValueExprRestater.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class AEValueList;

class AEValueExprOuterRefProcessor : public AEValueExprRestater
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
    bool CreateEquivalent(AEValueExpr* in_expr) override;

private:
    AEValueExprOuterRefProcessor(const AEValueExprOuterRefProcessor&) = delete;
    AEValueExprOuterRefProcessor& operator=(const AEValueExprOuterRefProcessor&) = delete;

    void RestateCondition(AEBooleanExpr* in_condition) override;

    void VisitAggrFunction(AEAggrFunction* in_node) override;
    void VisitColumn(AEColumn* in_node) override;
    void VisitCountStarAggrFunction(AECountStarAggrFunction* in_node) override;
    void VisitCustomAggregateFn(AECustomAggregateFn* in_node) override;

    // An aggregate whose argument belongs to an enclosing scope moves to that scope's list.
    void ProcessAggregate(AEValueExpr* in_aggregate, AEValueExpr* in_argument);
};

} // namespace SQLEngine
} // namespace Varav

#endif
