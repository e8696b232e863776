/*
 * Collects the grouping expressions and aggregate functions of one query specification in a single
 * list, grouping expressions first, so that a list index can serve as a column number. The order
 * of calls follows from that layout: grouping expressions are added before the first aggregate,
 * and aggregates then arrive clause by clause without going back. TakeAggrList ends the collecting
 * by giving the list away.
 */
#include "SQLEngine/AEBuilder/AEQuerySpecInfo.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEQUERYSPECINFO_SOURCE = "AEBuilder/AEQuerySpecInfo";
}

AEQuerySpecInfo::AEQuerySpecInfo()
    : m_aggrList(new AEValueList()), m_lastAggrClause(AE_QS_GROUP_BY), m_groupingExprCount(0),
      m_selectItemCount(0), m_hasDistinct(false), m_hasOrderBy(false), m_isProjectionNeeded(false)
{
}

AEQuerySpecInfo::~AEQuerySpecInfo() {}

// Grouping expressions alone make this true as well. It is false again once TakeAggrList has moved
// the list out, so ask before taking it.
bool AEQuerySpecInfo::HasAggregation() const
{
    return !m_aggrList.IsNull() && (0 != m_aggrList->GetChildCount());
}

bool AEQuerySpecInfo::FindGroupingExpr(const AEValueExpr* in_expr, uint16_t& out_index,
                                       SharedPtr<AEValueExpr>& out_found) const
{
    if (0 == m_groupingExprCount)
    {
        return false;
    }
    return FindInAggrList(in_expr, 0, m_groupingExprCount, out_index, out_found);
}

bool AEQuerySpecInfo::FindAggrFunction(const AEValueExpr* in_expr, uint16_t& out_index,
                                       SharedPtr<AEValueExpr>& out_found) const
{
    if (m_aggrList.IsNull() || (m_aggrList->GetChildCount() <= m_groupingExprCount))
    {
        return false;
    }
    return FindInAggrList(in_expr, m_groupingExprCount, m_aggrList->GetChildCount(), out_index, out_found);
}

// Searches the half-open range from in_first to in_last, cut to the list's length. With two
// grouping expressions and three aggregates, grouping searches cover 0 to 1 and aggregate searches
// 2 to 4. The out parameters are written only on a match.
bool AEQuerySpecInfo::FindInAggrList(const AEValueExpr* in_expr, uint32_t in_first, uint32_t in_last,
                                     uint16_t& out_index, SharedPtr<AEValueExpr>& out_found) const
{
    if ((nullptr == in_expr) || m_aggrList.IsNull())
    {
        return false;
    }
    const uint32_t last = (in_last < m_aggrList->GetChildCount()) ? in_last : m_aggrList->GetChildCount();
    for (uint32_t i = in_first; i < last; ++i)
    {
        AEValueExpr* listed = m_aggrList->GetElement(i);
        if (listed->IsEquivalent(in_expr))
        {
            out_index = static_cast<uint16_t>(i);
            out_found = listed;
            return true;
        }
    }
    return false;
}

uint16_t AEQuerySpecInfo::AddGroupingExpr(SharedPtr<AEValueExpr> in_expr)
{
    // Once an aggregate has been accepted the last clause is no longer GROUP BY; a grouping
    // expression added now would land behind it and break the index ranges.
    if (AE_QS_GROUP_BY != m_lastAggrClause)
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEQUERYSPECINFO_SOURCE, __LINE__));
    }
    if (in_expr.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEQUERYSPECINFO_SOURCE);
    }
    if (m_aggrList.IsNull())
    {
        SETHROW_INVALID_OPR_IN("AddGroupingExpr", AEQUERYSPECINFO_SOURCE);
    }
    // Grouping expressions come first: none has been followed by an aggregate yet, so the new one
    // goes to the end of the list.
    const uint32_t index = m_aggrList->GetChildCount();
    // SE_INVALID_COLUMN_NUMBER marks the absence of a column, so it must not be handed out as an
    // index.
    if (index >= SE_INVALID_COLUMN_NUMBER)
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEQUERYSPECINFO_SOURCE, __LINE__));
    }
    m_aggrList->AddNode(in_expr);
    ++m_groupingExprCount;
    return static_cast<uint16_t>(index);
}

uint16_t AEQuerySpecInfo::AddAggrFunctionIfNotFound(SharedPtr<AEValueExpr> in_aggregate,
                                                    AEQSClauseType in_clause,
                                                    SharedPtr<AEValueExpr>& out_listed)
{
    // Relies on the order of the AEQSClauseType values: after an aggregate from ORDER BY, one from
    // a lower-valued clause is refused.
    if ((AE_QS_GROUP_BY == in_clause) || (in_clause < m_lastAggrClause))
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEQUERYSPECINFO_SOURCE, __LINE__));
    }
    if (m_aggrList.IsNull())
    {
        SETHROW_INVALID_OPR_IN("AddAggrFunctionIfNotFound", AEQUERYSPECINFO_SOURCE);
    }
    uint16_t index = 0;
    if (!FindAggrFunction(in_aggregate.Get(), index, out_listed))
    {
        if ((AE_QS_HAVING != in_clause) && (AE_QS_SELECT_LIST != in_clause) &&
            (AE_QS_ORDER_BY != in_clause))
        {
            SETHROW_INVALID_ARG_IN(AEQUERYSPECINFO_SOURCE);
        }
        if (in_aggregate.IsNull())
        {
            SETHROW_INVALID_ARG_IN(AEQUERYSPECINFO_SOURCE);
        }
        const uint32_t next = m_aggrList->GetChildCount();
        if (next >= SE_INVALID_COLUMN_NUMBER)
        {
            throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEQUERYSPECINFO_SOURCE, __LINE__));
        }
        // An aggregate already listed for HAVING or the select list does not get here, so sorting
        // on it sets no projection flag.
        if (AE_QS_ORDER_BY == in_clause)
        {
            // The aggregate becomes a column that the final projection drops.
            m_isProjectionNeeded = true;
        }
        out_listed = in_aggregate;
        m_aggrList->AddNode(in_aggregate);
        index = static_cast<uint16_t>(next);
    }
    // Advances on a match too, so the clause order holds even when nothing is added.
    m_lastAggrClause = in_clause;
    return index;
}

AutoPtr<AEValueList> AEQuerySpecInfo::TakeAggrList()
{
    if (m_aggrList.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeAggrList", AEQUERYSPECINFO_SOURCE);
    }
    return std::move(m_aggrList);
}

} // namespace SQLEngine
} // namespace Varav
