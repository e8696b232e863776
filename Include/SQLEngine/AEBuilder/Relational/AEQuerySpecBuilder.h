// Builds the relational expression of one query specification (SELECT [DISTINCT] [TOP n] list
// [FROM ...] [WHERE ...] [GROUP BY ...] [HAVING ...]) in its query scope, together with the
// ORDER BY that the scope carries: the FROM operand (or a dummy table), a selection for WHERE, an
// aggregation with its HAVING selection when the query groups, the projection, DISTINCT and TOP.
#ifndef VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AEQUERYSPECBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AEQUERYSPECBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <map>

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class AEValueExpr;
class PSNonTerminalParseNode;
class PSParseNode;
struct SESortSpec;

class AEQuerySpecBuilder : public AEBuilderBaseT<AERelationalExpr, Support::AutoPtr<AERelationalExpr>>
{
public:
    // A null scope throws SEInvalidArgumentException.
    explicit AEQuerySpecBuilder(AEQueryScope* in_queryScope);

    ~AEQuerySpecBuilder() override;

    // Builds the grouping list of a GROUP BY node (PS_NT_GROUP_BY over one
    // PS_NT_GROUPBY_EXPRESSION_LIST) against the select list as written: parameter markers are
    // refused ("DynParamNotAllowed" naming GROUP BY), every grouping expression is registered
    // with the scope, and the map from grouping positions to the select items written as
    // ordinals is kept for the aggregation.
    void ProcessGroupBy(PSNonTerminalParseNode* in_groupBy, PSNonTerminalParseNode* in_selectList);

private:
    AEQuerySpecBuilder(const AEQuerySpecBuilder&) = delete;
    AEQuerySpecBuilder& operator=(const AEQuerySpecBuilder&) = delete;

    // The query specification (PS_NT_SELECT_STATEMENT with seven children, absent parts null).
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    void ProcessWhere(PSParseNode* in_where);
    void ProcessHaving(PSParseNode* in_having);
    void ProcessSelectList(PSParseNode* in_selectList);
    void ProcessOrderBy(PSParseNode* in_sortSpecList);

    // Resolves an ORDER BY expression against the select list: the first equivalent item, or a
    // hidden sort column appended to the list (refused under DISTINCT and in a set operation).
    void ResolveSortSpec(SESortSpec& io_sortSpec, const Support::SharedPtr<AEValueExpr>& in_sortKey);

    void ConstructNodesInMiddle();
    void NameUnnamedExpressions();
    void ProcessSelectLimit(PSParseNode* in_selectLimit);

    // Points every proxy column of the scope at the aggregation that produces its value.
    void UpdateProxyColumns(AERelationalExpr* in_aggregate);

    // Whether the query yields its rows from an aggregation: it groups, it has an aggregate
    // function, or it has a HAVING condition (which makes the whole input one group).
    bool IsAggregating() const;

    Support::AutoPtr<AEValueList> m_groupingList;
    std::map<unsigned int, unsigned int> m_groupingListOrdinalReferenceMap;
    Support::AutoPtr<AEBooleanExpr> m_havingCondition;
    Support::AutoPtr<AEValueList> m_selectList;
};

} // namespace SQLEngine
} // namespace Varav

#endif
