// What one query specification has collected about aggregation and output while it is built: the
// grouping expressions followed by the aggregate functions in one list (an entry's index there is
// the column number of the proxy columns that stand for it), DISTINCT, ORDER BY, the number of
// select items and whether the query ends in a projection.
#ifndef VARAV_SQLENGINE_AEBUILDER_AEQUERYSPECINFO_H
#define VARAV_SQLENGINE_AEBUILDER_AEQUERYSPECINFO_H

#include "SQLEngine/AEBuilder/AEQSClauseType.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AEQuerySpecInfo
{
public:
    AEQuerySpecInfo();

    // Deletes the aggregate list unless it was taken.
    ~AEQuerySpecInfo();

    // The grouping expressions, then the aggregate functions; still owned here (null once taken).
    AEValueList* GetAggrList() const { return m_aggrList.Get(); }

    // Whether the front of the aggregate list holds a grouping expression.
    bool HasGroupBy() const { return 0 != m_groupingExprCount; }

    // Whether the aggregate list holds a grouping expression or an aggregate function.
    bool HasAggregation() const;

    uint16_t GetSelectItemCount() const { return m_selectItemCount; }
    void SetSelectItemCount(uint16_t in_count) { m_selectItemCount = in_count; }

    bool HasDistinct() const { return m_hasDistinct; }
    void SetHasDistinct(bool in_hasDistinct) { m_hasDistinct = in_hasDistinct; }

    bool HasOrderBy() const { return m_hasOrderBy; }
    void SetHasOrderBy(bool in_hasOrderBy) { m_hasOrderBy = in_hasOrderBy; }

    bool IsProjectionNeeded() const { return m_isProjectionNeeded; }
    // There is no way back: once needed, the projection stays.
    void SetProjectionNeeded() { m_isProjectionNeeded = true; }

    // The first listed grouping expression (or aggregate function) equivalent to the given one:
    // its index and a share of it. False when none is, and then nothing is stored.
    bool FindGroupingExpr(const AEValueExpr* in_expr, uint16_t& out_index,
                          Support::SharedPtr<AEValueExpr>& out_found) const;
    bool FindAggrFunction(const AEValueExpr* in_expr, uint16_t& out_index,
                          Support::SharedPtr<AEValueExpr>& out_found) const;

    // The search behind both, over the list indexes [in_first, in_last).
    bool FindInAggrList(const AEValueExpr* in_expr, uint32_t in_first, uint32_t in_last, uint16_t& out_index,
                        Support::SharedPtr<AEValueExpr>& out_found) const;

    // Appends a grouping expression and returns its index. After an aggregate function has been
    // registered it throws SELogicErrorException; a null expression SEInvalidArgumentException.
    // Duplicates are not looked for here.
    uint16_t AddGroupingExpr(Support::SharedPtr<AEValueExpr> in_expr);

    // The index of the listed aggregate equivalent to the given one, or of the given one after
    // appending it; out_listed shares the listed entry. Aggregates come in non-decreasing clause
    // order (HAVING, select list, ORDER BY): GROUP BY or an earlier clause throws
    // SELogicErrorException; one only in ORDER BY makes the projection needed.
    uint16_t AddAggrFunctionIfNotFound(Support::SharedPtr<AEValueExpr> in_aggregate, AEQSClauseType in_clause,
                                       Support::SharedPtr<AEValueExpr>& out_listed);

    // Hands the list over; a second take throws SEInvalidOperationException.
    Support::AutoPtr<AEValueList> TakeAggrList();

private:
    AEQuerySpecInfo(const AEQuerySpecInfo&) = delete;
    AEQuerySpecInfo& operator=(const AEQuerySpecInfo&) = delete;

    Support::AutoPtr<AEValueList> m_aggrList;
    AEQSClauseType m_lastAggrClause;
    uint16_t m_groupingExprCount;
    uint16_t m_selectItemCount;
    bool m_hasDistinct;
    bool m_hasOrderBy;
    bool m_isProjectionNeeded;
};

} // namespace SQLEngine
} // namespace Varav

#endif
