// Reorders the operands of a chain of cross joins (FROM a, b, c ...) under a selection into a
// left-deep chain in a connected join order: each operand after the first is one that a conjunct
// of the selection's condition links to the operands before it, whenever there is one, so that
// the filter optimizer can place every linking conjunct on the cross join that adds the operand
// and no cross product is built while a condition could join the next operand. The condition is
// not changed. A chain of two tables joined by an equality gets the smaller table (by the row
// counts their data engine knows) on the right, the operand the join reads into an index, and so
// does an explicit inner join of two tables on such an equality. Only operands of one chain or of
// one inner join change places; columns keep pointing at their relations, so the query's output
// columns and their order stay as they were.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEREORDERER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEREORDERER_H

#include "SQLEngine/AEOptimizer/AEOptimizer.h"

#include <cstddef>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AECrossJoin;
class AEJoin;
class AENamedRelationalExpr;
class AERelationalExpr;
class AESelect;
class AEStatement;
class DSIExtDataEngineContext;

class AEReorderer : public AEOptimizer
{
public:
    // The context is kept, not owned.
    explicit AEReorderer(DSIExtDataEngineContext* in_context);

    ~AEReorderer() override;

    // Reorders the chain under every selection of the statement, sub-queries included, then the
    // operands of its inner joins of two tables. A null statement throws
    // SEInvalidArgumentException.
    void Optimize(AEStatement* in_statement) override;

    // Reorders the chain under one selection; a selection that is not over a chain is left
    // alone, and so is a chain of two operands unless they are tables of known sizes joined by an
    // equality with the larger on the right.
    void ReorderExpressions(AESelect* in_select);

    // Exchanges the operands of an inner join of two tables of known sizes whose condition holds
    // an equality of a value of each, when the right one (the one the join indexes) is larger.
    void ReorderJoin(AEJoin* in_join);

    // The chain relations under the top cross join, in walk order (depth first, left first).
    static std::vector<AENamedRelationalExpr*> GetChainRelations(AERelationalExpr* in_top);

    // The operands of the chain under the top cross join (named relations, explicit joins and
    // anything else that is not a cross join), in walk order.
    static std::vector<AERelationalExpr*> GetChainOperands(AERelationalExpr* in_top);

    // The order in which the operands (as GetChainOperands gives them) are joined: positions into
    // in_operands. It starts at the linked operand with the strongest filter of its own (an
    // equality with a constant first) and then takes, step by step, an operand that a conjunct of
    // the condition links to those already taken, equality links first, then the one that makes
    // the most conjuncts whole. When none is linked to those taken, the next one is a linked
    // operand again, so operands that no conjunct links are crossed last. An operand that reads
    // another one (a correlated derived table) comes after it. Ties keep the written order. The
    // cost is polynomial: operands squared times the conjuncts that read each.
    static std::vector<size_t> ChooseJoinOrder(const std::vector<AERelationalExpr*>& in_operands,
                                               AEBooleanExpr* in_condition);

    // Rebuilds the chain under the top cross join as a left-deep chain joining the operands in
    // the given order (positions into GetChainOperands); the cross join nodes are reused and
    // the top one stays in its place.
    static void Rebuild(AECrossJoin* in_top, const std::vector<size_t>& in_order);

    // Exchanges the places of two relations, each an operand of a cross join.
    static void Swap(AENamedRelationalExpr* in_first, AENamedRelationalExpr* in_second);

private:
    AEReorderer(const AEReorderer&) = delete;
    AEReorderer& operator=(const AEReorderer&) = delete;

    [[maybe_unused]] DSIExtDataEngineContext* m_context;
};

} // namespace SQLEngine
} // namespace Varav

#endif
