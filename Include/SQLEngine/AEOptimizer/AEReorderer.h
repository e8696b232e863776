// Reorders the relations of a chain of cross joins (FROM a, b, c ...) under a selection so that
// the pairs of relations that the selection's comparisons link most often become operands of the
// same cross join, the deepest first. The condition is not changed: the filter optimizer then
// places each linking comparison directly above the cross join of its pair. Only relations of one
// chain change places; columns keep pointing at their relations, so the query's output columns
// and their order stay as they were.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEREORDERER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEREORDERER_H

#include "SQLEngine/AEOptimizer/AEOptimizer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AENamedRelationalExpr;
class AERelationalExpr;
class AESelect;
class AEStatement;
class DSIExtDataEngineContext;

class AEReorderer : public AEOptimizer
{
public:
    // Two relations, the one earlier in the chain first.
    typedef std::pair<AENamedRelationalExpr*, AENamedRelationalExpr*> RelationPair;

    // How many comparisons link the two relations of a pair.
    struct ConditionCount
    {
        RelationPair m_pair;
        uint16_t m_count;
    };

    // The context is kept, not owned.
    explicit AEReorderer(DSIExtDataEngineContext* in_context);

    ~AEReorderer() override;

    // Reorders the chain under every selection of the statement, sub-queries included. A null
    // statement throws SEInvalidArgumentException.
    void Optimize(AEStatement* in_statement) override;

    // Reorders the chain under one selection; a selection that is not over a chain of at least
    // three relations is left alone.
    void ReorderExpressions(AESelect* in_select);

    // The chain relations under the top cross join, in walk order (depth first, left first).
    static std::vector<AENamedRelationalExpr*> GetChainRelations(AERelationalExpr* in_top);

    // Counts, per unordered pair of different relations, the comparisons of the condition whose
    // first left and first right values are columns of the two. The order of the relations in
    // in_order decides the order within a pair; relations not in it come after, by their place
    // in memory.
    static void CountConditionsOnRelExpr(AEBooleanExpr* in_condition,
                                         const std::vector<AENamedRelationalExpr*>& in_order,
                                         std::vector<ConditionCount>& io_counts);

    // The pairs of chain relations to bring together, the most linked first, no relation twice.
    static void PruneConditionCounts(const std::vector<AENamedRelationalExpr*>& in_chain,
                                     const std::vector<ConditionCount>& in_counts,
                                     std::vector<RelationPair>& out_chosen);

    // Moves the chosen pairs into the operand places of the deepest cross joins, then of the
    // cross joins above them.
    static void Reorder(AERelationalExpr* in_top, const std::vector<RelationPair>& in_chosen);

    // Exchanges the places of two relations, each an operand of a cross join.
    static void Swap(AENamedRelationalExpr* in_first, AENamedRelationalExpr* in_second);

private:
    AEReorderer(const AEReorderer&) = delete;
    AEReorderer& operator=(const AEReorderer&) = delete;

    DSIExtDataEngineContext* m_context;
};

} // namespace SQLEngine
} // namespace Varav

#endif
