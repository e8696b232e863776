// Builds the aggregation operator of an aggregation node. Without GROUP BY the aggregates read
// the input directly. With GROUP BY the algebra tree is rewritten first: a projection under the
// aggregation computes every grouping expression and every aggregate argument once (grouping
// expressions first, in GROUP BY order), the aggregation list reads them through proxy columns,
// the projection is sorted on the grouping columns, and a distinct-move operator over the sort
// tells the aggregation where each group ends. The rewrite stays in the algebra tree. No filter
// and no sort from above passes into an aggregation's input.
//
// Created on the stack for one call.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETAGGREGATEMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETAGGREGATEMATERIALIZER_H

#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEAggregate;
class AEProxyColumn;
class AEQueryScope;
class AERelationalExpr;
class AEValueExpr;
class AEValueList;
class ETDistinctMove;
class ETMaterializer;
class ETRelationalExpr;
class ETValueList;
class IPushDownContainer;

class ETAggregateMaterializer
{
public:
    // The materializer is not owned, null is refused (InvalidArgument); the container may be
    // null and only parents the input's container.
    ETAggregateMaterializer(ETMaterializer* in_materializer, IPushDownContainer* in_container);
    ~ETAggregateMaterializer();

    // The new ETAggregation (the caller owns it), recorded as the node's materialized node.
    Support::AutoPtr<ETRelationalExpr> Materialize(AEAggregate* in_node);

    // Rewrites the grouped input (see above) and returns its distinct-move operator.
    Support::AutoPtr<ETDistinctMove> MaterializeAggrInput(AEAggregate* in_node);

    // An input subtree, under a container that offers nothing.
    Support::AutoPtr<ETRelationalExpr> DoMaterialize(AERelationalExpr* in_node);

    Support::AutoPtr<ETValueList> DoMaterialize(AEValueList* in_list);

    // The projection list of a grouped aggregation: each grouping expression of the aggregation
    // list, and the argument of each aggregate function that refers to a column, moves to the
    // new list and is replaced by a proxy column reading it. COUNT(*) and arguments without
    // columns stay.
    static Support::AutoPtr<AEValueList> CreateProjListFromAggrList(AEValueList* io_aggregationList,
                                                                    AEQueryScope* in_scope);

    // Appends the expression to the projection list and returns a proxy column reading it.
    static Support::SharedPtr<AEValueExpr> CreateProxyExpr(AEValueList* io_projectionList,
                                                           Support::SharedPtr<AEValueExpr> in_expr,
                                                           AEQueryScope* in_scope);

    ETAggregateMaterializer(const ETAggregateMaterializer&) = delete;
    ETAggregateMaterializer& operator=(const ETAggregateMaterializer&) = delete;

private:
    ETMaterializer* m_materializer;
    IPushDownContainer* m_container;
};

} // namespace SQLEngine
} // namespace Varav

#endif
