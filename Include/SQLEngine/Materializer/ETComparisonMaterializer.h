// Builds the condition nodes of comparisons, quantified comparisons (ANY, SOME, ALL) and IN
// predicates: both sides are converted to the predicate's common type, sub-queries are built
// by a materializer of their own, and an IN list becomes either one list node over the data
// engine's equality functor or equalities joined by OR.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETCOMPARISONMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETCOMPARISONMATERIALIZER_H

#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEComparison;
class AEInPredicate;
class AEQuantifiedComparison;
class AERelationalExpr;
class AEValueExpr;
class ETBooleanExpr;
class ETMaterializer;
class ETRelationalExpr;
class ETValueExpr;

class ETComparisonMaterializer
{
public:
    // The materializer is not owned; a null one is refused (InvalidArgument).
    explicit ETComparisonMaterializer(ETMaterializer* in_materializer);

    // A row value on either side (more than one element) is refused with the SQL error
    // "RowConstructorNotSupported" before any operand is materialized.
    Support::AutoPtr<ETBooleanExpr> Materialize(AEComparison* in_node);

    // The same over a left operand materialized already (the node that reads the first
    // argument of a NULLIF again); a null one is refused (InvalidArgument).
    Support::AutoPtr<ETBooleanExpr> Materialize(AEComparison* in_node,
                                                Support::SharedPtr<ETValueExpr> in_left);
    Support::AutoPtr<ETBooleanExpr> Materialize(AEQuantifiedComparison* in_node);
    Support::AutoPtr<ETBooleanExpr> Materialize(AEInPredicate* in_node);

    // A value through the materializer; a new node without holder.
    ETValueExpr* DoMaterialize(AEValueExpr* in_node);

    // A sub-query through a new materializer of the query executor, which is gone when this
    // returns; the sub-query sees none of the outer query's filters.
    Support::AutoPtr<ETRelationalExpr> DoMaterialize(AERelationalExpr* in_node);

    ETComparisonMaterializer(const ETComparisonMaterializer&) = delete;
    ETComparisonMaterializer& operator=(const ETComparisonMaterializer&) = delete;

private:
    ETMaterializer* m_materializer;
};

} // namespace SQLEngine
} // namespace Varav

#endif
