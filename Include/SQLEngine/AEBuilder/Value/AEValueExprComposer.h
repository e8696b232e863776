// Restates the values of an aggregating query specification over its aggregation: a part equal
// to a GROUP BY expression becomes a proxy column of the grouping list, an aggregate of the
// scope becomes a proxy column of the scope's aggregate list, and any other reference to the
// scope's rows is refused with "NonGroupingColInSelList". Composite nodes are changed in place;
// only a node replaced whole is swapped in its parent by the caller.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPRCOMPOSER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPRCOMPOSER_H

#include "SQLEngine/AEBuilder/Value/AEValueExprRestater.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class AEValueList;

class AEValueExprComposer : public AEValueExprRestater
{
public:
    explicit AEValueExprComposer(AEQueryScope* in_scope);
    ~AEValueExprComposer() override;

    // The expression that stands for the node after the aggregation: the node itself (possibly
    // changed inside) or a proxy column that replaces it.
    Support::SharedPtr<AEValueExpr> Compose(AENode* in_node);

    // The same for one expression of the scope; the caller puts the result where it stood.
    static Support::SharedPtr<AEValueExpr> Compose(AEValueExpr* in_expr, AEQueryScope* in_scope);

    // Every element of the list in place, from the first; an empty (or null) list throws
    // SEInvalidArgumentException.
    static void Compose(AEValueList* in_list, AEQueryScope* in_scope);

    // Whether the expression, all of whose references belong to this scope, equals one of the
    // scope's GROUP BY expressions; if so the result is a proxy column for it.
    bool CreateEquivalent(AEValueExpr* in_expr) override;

private:
    AEValueExprComposer(const AEValueExprComposer&) = delete;
    AEValueExprComposer& operator=(const AEValueExprComposer&) = delete;

    void RestateCondition(AEBooleanExpr* in_condition) override;

    void VisitAggrFunction(AEAggrFunction* in_node) override;
    void VisitColumn(AEColumn* in_node) override;
    void VisitCountStarAggrFunction(AECountStarAggrFunction* in_node) override;
    void VisitCustomAggregateFn(AECustomAggregateFn* in_node) override;
    void VisitProxyColumn(AEProxyColumn* in_node) override;

    // An aggregate of this scope (or of no scope) becomes a proxy column of its aggregate list.
    void ComposeAggregate(AEValueExpr* in_aggregate);
};

} // namespace SQLEngine
} // namespace Varav

#endif
