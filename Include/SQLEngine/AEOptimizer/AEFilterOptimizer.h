// Moves every WHERE and ON condition of a query, conjunct by conjunct, as far down the relational
// tree as it can go without changing the rows the query returns: onto the table or derived table
// it reads, into the inner join or above the cross join that first brings its relations together,
// and never across a boundary that would change the result.
//
// The boundaries: a condition stays inside its own query (sub-queries and derived tables are
// optimized on their own, and relations are matched by node, never by name); a WHERE condition
// never moves below an outer join onto its null-supplying side, nor into its ON condition; an ON
// condition of an outer join that reads the preserved side stays in the ON condition; a condition
// that reads no relation of its query (constants, parameters, outer references) moves only through
// selections, inner joins and cross joins; a condition above an aggregation, projection, DISTINCT,
// top, sort or set operation stays above it. Conditions inside CASE, EXISTS and quantified
// comparisons, IN over a sub-query, and conditions over grouped values (proxy columns) stay where
// they are. NOT over a comparison is first rewritten into the complementary comparison.
//
// Nothing here recurses along the tree: long AND and OR chains and long FROM lists are walked on
// work lists. After every move the walk of the query starts again, since a move frees nodes.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEFILTEROPTIMIZER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEFILTEROPTIMIZER_H

#include "SQLEngine/AEOptimizer/AEOptimizer.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AENode;
class AENamedRelationalExpr;
class AERelationalExpr;
class AEStatement;
class DSIExtDataEngineContext;
class DSIExtPassdownInformation;

class AEFilterOptimizer : public AEOptimizer
{
public:
    // Neither argument is owned; the pass-down information may be null (every filter accepted).
    AEFilterOptimizer(DSIExtDataEngineContext* in_context, DSIExtPassdownInformation* in_passdownInfo);

    ~AEFilterOptimizer() override;

    // Places the filters of every query of the statement, then tidies the tree: an inner join left
    // with a TRUE condition becomes a cross join, a selection left with TRUE goes, and a selection
    // directly over a cross join becomes an inner join. A null statement throws
    // SEInvalidArgumentException.
    void Optimize(AEStatement* in_statement) override;

    // Marks the condition and every AND, OR and NOT below it (and their operands) as placed.
    static void SetFilterOptimized(AEBooleanExpr* in_filter);

private:
    // The path from the filter's holder down to one relation the filter reads.
    typedef std::vector<AENode*> RelationPath;

    // What the filter reads of its own query.
    enum RelationScan
    {
        // Only relations below the holder (possibly none).
        SCAN_BELOW_HOLDER,
        // A relation of its query that is not below the holder: the filter must stay.
        SCAN_ELSEWHERE
    };

    AEFilterOptimizer(const AEFilterOptimizer&) = delete;
    AEFilterOptimizer& operator=(const AEFilterOptimizer&) = delete;

    // Places every filter of one query (the statement or one sub-query node), not entering the
    // sub-queries nested in it.
    void DoOptimize(AENode* in_scopeRoot);

    // Handles one filter that is not an AND: places it, rewrites it, or marks it to stay, handing
    // IN, OR and NOT to their own functions and the other movable kinds to PushDownSimpleFilter.
    void PushDownFilter(AEBooleanExpr* in_filter);

    // An IN over a sub-query stays; an IN over values is placed as a whole.
    void PushDownInPredicate(AEBooleanExpr* in_filter, AERelationalExpr* in_holder);

    // Marks the OR and everything below it as placed, then places the OR as one filter.
    void PushDownOr(AEBooleanExpr* in_filter, AERelationalExpr* in_holder);

    // Rewrites the NOT; a NOT over a comparison is gone (its complement is placed in a later
    // round), a NOT over EXISTS, IN or a quantified comparison stays, any other is placed whole.
    void PushDownNot(AEBooleanExpr* in_filter, AERelationalExpr* in_holder);

    // Places one filter that moves as a whole (a comparison, LIKE, IS NULL, IN over values, NOT,
    // or an OR), or marks it to stay.
    void PushDownSimpleFilter(AEBooleanExpr* in_filter, AERelationalExpr* in_holder);

    // Whether a filter held by in_holder, whose relations were scanned as in_scan and in_paths,
    // may leave its holder: it reads no relation outside the holder, and it is not an outer
    // join's ON condition reading the preserved side.
    static bool CanBePushed(RelationScan in_scan, AERelationalExpr* in_holder,
                            const std::vector<RelationPath>& in_paths);

    // The relations of the filter's query that it reads, each as its path from the holder.
    RelationScan ExtractRelExprsFromExpr(AEBooleanExpr* in_filter, AERelationalExpr* in_holder,
                                         std::vector<RelationPath>& out_paths) const;

    // The deepest node below the holder that holds every relation the filter reads and that the
    // filter may reach; the holder itself when it may not move. A filter that may raise an error
    // (in_mayRaise) goes below no inner or cross join from above, nor into an inner join's
    // condition: the join may drop the rows it would raise on, which the written query never
    // reaches. It may become a cross join's condition.
    AERelationalExpr* FindTarget(AERelationalExpr* in_holder, const std::vector<RelationPath>& in_paths,
                                 bool in_mayRaise) const;

    // Moves the filter from its holder to the target (a different node), or marks it to stay.
    void DoPushDownFilter(AEBooleanExpr* in_filter, AERelationalExpr* in_holder, AERelationalExpr* in_target);

    // Whether a filter held by in_holder that reads relations of in_paths reads the preserved
    // side of the outer join in_holder (its own ON condition).
    static bool ReadsPreservedSide(AERelationalExpr* in_holder, const std::vector<RelationPath>& in_paths);

    // The tidying pass.
    void PostProcessAET(AEStatement* in_statement);

    DSIExtDataEngineContext* m_context;
    DSIExtPassdownInformation* m_passdownInfo;
    // The statement or sub-query whose filters are being placed.
    AENode* m_scopeRoot;
};

} // namespace SQLEngine
} // namespace Varav

#endif
