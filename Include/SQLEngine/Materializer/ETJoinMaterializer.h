// Builds cross joins and joins (inner, left, right and full outer). The conjuncts of an ON
// condition are offered to the operands that can evaluate them: for an inner join, a conjunct
// that mentions the inner (right) operand goes to it and any other to the outer operand; for a
// left or right outer join only the conjuncts that mention the null-supplying operand are
// offered, to that operand, and the others stay in the join condition; a full outer join offers
// none. What the operands take over leaves the condition; an inner join with nothing left
// becomes a cross join, an outer join keeps an always-true condition. Filters from above a join
// are not offered to its operands: the node above evaluates them.
//
// When the data engine allows index joins (property 1 "Y") and the join is not a full outer
// join, a join whose inner operand is independent of the outer rows and whose condition gives
// probe values (ETIndexUtils) reads the inner operand into an indexed result and probes it per
// outer row. An outer join of a small preserved table with a large NULL-supplying one whose index
// the condition can seek (with the data engine's indexes in use) seeks that index per outer row
// instead (ETTableMaterializer::SeeksPerPreservedRow): the inner table then depends on the outer
// rows and nothing is read into an indexed result.
//
// Created on the stack for one call.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETJOINMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETJOINMATERIALIZER_H

#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/DSIExt/DSIExtSeekType.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "Support/AutoPtr.h"

#include <set>

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AECrossJoin;
class AERelationalExpr;
class ETMaterializer;
class ETPushDownContainer;
class ETRelationalExpr;
class IPushDownContainer;

class ETJoinMaterializer
{
public:
    // The materializer is not owned; null is refused (InvalidArgument).
    explicit ETJoinMaterializer(ETMaterializer* in_materializer);
    ~ETJoinMaterializer();

    // A new ETCrossJoin (the caller owns it), recorded as the node's materialized node.
    Support::AutoPtr<ETRelationalExpr> MaterializeCrossJoin(AECrossJoin* in_node, IPushDownContainer* in_container);

    // A new join node of the join's type, its SQL left operand first (the caller owns it),
    // recorded as the node's materialized node. A join type outside the four is refused
    // (InvalidAET).
    Support::AutoPtr<ETRelationalExpr> MaterializeJoin(AEJoin* in_node, IPushDownContainer* in_container);

    // Offers the conjuncts of the condition (may be null) to the operands as the join type
    // allows, materializes the outer operand, then the inner one, records the outer references
    // of the inner operand, and returns the condition without the conjuncts the operands took
    // (null when none remains).
    static Support::AutoPtr<AEBooleanExpr> MaterializeJoinOperands(
        ETMaterializer* in_materializer,
        ETPushDownContainer* in_joinContainer,
        AEJoinType in_joinType,
        AERelationalExpr* in_outer,
        const std::set<AERelationalExpr*>& in_outerRelations,
        Support::AutoPtr<ETRelationalExpr>& out_outerNode,
        AERelationalExpr* in_inner,
        const std::set<AERelationalExpr*>& in_innerRelations,
        Support::AutoPtr<ETRelationalExpr>& out_innerNode,
        std::set<AERelationalExpr*>& out_innerDependencies,
        AEBooleanExpr* in_condition);

    // Whether a column anywhere in the expression (sub-queries included) belongs to one of the
    // relations.
    static bool RefersTo(AEBooleanExpr* in_expr, const std::set<AERelationalExpr*>& in_relations);

    // Mirrors an ordering operator in place (greater becomes less, greater or equal becomes less
    // or equal, and back), for swapped operands; equal and not equal stay.
    static void FlipOperator(SEComparisonType& io_operator);

    // The seek type of a condition that compares an indexed column with a probe value;
    // in_indexedOnLeft tells whether it reads "indexed column, operator, probe". False (seek
    // type unchanged) for not equal, which cannot drive a seek; equality leaves it unchanged.
    static bool SetSeekType(SEComparisonType in_operator, bool in_indexedOnLeft, DSIExtSeekType& io_seekType);

    ETJoinMaterializer(const ETJoinMaterializer&) = delete;
    ETJoinMaterializer& operator=(const ETJoinMaterializer&) = delete;

private:
    ETMaterializer* m_materializer;
};

} // namespace SQLEngine
} // namespace Varav

#endif
