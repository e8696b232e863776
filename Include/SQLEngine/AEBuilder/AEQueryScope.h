// The name-resolution and bookkeeping context of one query specification while its algebra is
// built: the FROM tables, the clause being built, the grouping expressions and aggregates with
// the proxy columns that stand for them, the ORDER BY, and the scope of the enclosing query. A
// name not found here is looked for outward, which makes the query correlated. Column and proxy
// nodes keep a pointer to their scope, valid only while the statement is built.
#ifndef VARAV_SQLENGINE_AEBUILDER_AEQUERYSCOPE_H
#define VARAV_SQLENGINE_AEBUILDER_AEQUERYSCOPE_H

#include "SQLEngine/AEBuilder/AEColumnIterator.h"
#include "SQLEngine/AEBuilder/AEQSClauseType.h"
#include "SQLEngine/AEBuilder/AEQuerySpecInfo.h"
#include "SQLEngine/AEBuilder/AETableSymbols.h"
#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "SQLEngine/AETree/AEQTableName.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEColumn;
class AEJoin;
class AENamedRelationalExpr;
class AEProxyColumn;
class PSParseNode;

class AEQueryScope
{
public:
    // A top-most scope over no data engine, with the engine defaults: names compare without
    // regard to case and duplicate GROUP BY expressions are coalesced. For building nodes by hand.
    AEQueryScope();

    // The top-most scope of a statement. Names compare exactly when the connection's
    // SQL_IDENTIFIER_CASE is SQL_IC_SENSITIVE (3); duplicate GROUP BY expressions are coalesced
    // when the data-engine property DSIEXT_DE_COALESCE_GROUP_BY is exactly "Y". Both are read
    // through the engine's context of the statement being prepared.
    explicit AEQueryScope(DSIExtSqlDataEngine* in_dataEngine);

    // A scope nested in the given one (which must outlive it): same data engine, case
    // sensitivity and coalescing. A null parent is a top-most scope as the default constructor's.
    explicit AEQueryScope(AEQueryScope* in_parentScope);

    // Releases the sort specification, the aggregate list if it was not taken and the records;
    // never the tables, columns or proxies, which belong to the algebra tree.
    ~AEQueryScope();

    // --- The statement and the enclosing query ------------------------------------------------

    // Null for a scope built without one.
    DSIExtSqlDataEngine* GetDataEngine() const { return m_dataEngine; }
    AEQueryScope* GetParent() const { return m_parentScope; }
    bool IsTopMost() const { return nullptr == m_parentScope; }

    // The clause the parent is building; the top-most scope throws SEInvalidOperationException.
    AEQSClauseType GetParentClause() const;

    DSIExtTableOpenType GetTableOpenType() const { return m_tableOpenType; }
    void SetTableOpenType(DSIExtTableOpenType in_openType) { m_tableOpenType = in_openType; }

    // The join whose ON condition is being built (not owned), or null. Prefer AECurrentJoinGuard,
    // which clears it on every way out.
    AEJoin* GetCurrentJoinExpr() const { return m_currentJoinExpr; }
    void SetCurrentJoinExpr(AEJoin* in_join) { m_currentJoinExpr = in_join; }

    // The clause being built; a new scope starts in FROM.
    AEQSClauseType GetCurrentClause() const { return m_currentClause; }
    void SetCurrentClause(AEQSClauseType in_clause) { m_currentClause = in_clause; }

    bool IsCaseSensitive() const { return m_tableSymbols.IsCaseSensitive(); }
    bool IsCoalescingGroupByExprs() const { return m_coalesceGroupByExprs; }

    // --- FROM tables and columns ---------------------------------------------------------------

    // Registers a FROM table under its table or correlation name, with the checks of
    // AETableSymbols::AddTable ("TableOrCorNameNotUnique", "NoColumnNameSpecified",
    // "DuplicatedColumnName", 42000).
    void AddTableSymbol(AENamedRelationalExpr* in_table);
    size_t GetTableSymbolCount() const { return m_tableSymbols.GetCount(); }
    const AETableSymbols& GetTableSymbols() const { return m_tableSymbols; }

    // Every column of every FROM table of this scope, in the order added (no table:
    // SEInvalidArgumentException).
    AEColumnIterator GetColumns() const;

    // The columns of the one FROM table of this scope the qualifier names: none gives
    // "InvalidColumnPrefix" (42000, the qualifier's text), several SELogicErrorException.
    AEColumnIterator GetColumns(const AEQTableName& in_table) const;

    // Resolves a column reference through this scope and the enclosing ones and fills io_info
    // (scope, relation, column number, outer-reference flag); every scope passed on the way out
    // is marked correlated.
    //  - While FROM is built, only the operands of the current join are searched (none without
    //    one); a name that two of them have is "NonUniqueColRef" (42000).
    //  - In any other clause, the FROM tables (AETableSymbols::FindUniqueColumn).
    //  - Not found: the parent next, unless this scope is top-most or builds GROUP BY; a parent
    //    that builds GROUP BY gives "AggrFnAndSubQueryInGroupBy" (42000).
    //  - Found nowhere: "ColumnNotFound" without a table part, else "MultiPartColNameNotBound"
    //    (42S22), with the qualified column text.
    void ResolveColumn(const AEQColumnName& in_name, AEColumnInfo& io_info);

    // The steps of ResolveColumn: the search from this scope outward, storing the scope that
    // matched in io_info; and whether a search that failed here goes on in the parent.
    bool FindColumnHelper(const AEQColumnName& in_name, AEColumnInfo& io_info);
    bool ShouldSearchParent() const;

    // Some column inside this scope was resolved in an enclosing scope. A correlated scope cannot
    // be made uncorrelated (SELogicErrorException).
    bool IsQueryCorrelated() const { return m_isQueryCorrelated; }
    void SetQueryCorrelated(bool in_isCorrelated);

    // --- Grouping and aggregation -------------------------------------------------------------

    AEQuerySpecInfo& GetQuerySpecInfo() { return m_querySpecInfo; }

    // Registers a GROUP BY expression and returns a new proxy column (registered here) for its
    // place in the grouping list; with coalescing on, an expression equivalent to one already
    // listed is dropped and the result is empty.
    Support::SharedPtr<AEValueExpr> AddGroupingExpr(Support::SharedPtr<AEValueExpr> in_expr);

    // A new proxy column over the listed GROUP BY expression equivalent to the given one (not
    // over the given one), or empty when there is none.
    Support::SharedPtr<AEValueExpr> ProxyGroupingExpr(AEValueExpr* in_expr);

    // Lists the aggregate unless an equivalent one is listed (in the current clause's order, see
    // AEQuerySpecInfo) and returns a new proxy column for the listed one.
    Support::SharedPtr<AEValueExpr> AddAggrFunction(Support::SharedPtr<AEValueExpr> in_aggregate);

    // The query specification has a grouping expression or an aggregate function.
    bool HasAggregation() const { return m_querySpecInfo.HasAggregation(); }
    bool HasGroupBy() const { return m_querySpecInfo.HasGroupBy(); }
    AEValueList* GetAggrList() const { return m_querySpecInfo.GetAggrList(); }
    Support::AutoPtr<AEValueList> TakeAggrList() { return m_querySpecInfo.TakeAggrList(); }

    // Every proxy column this scope made (not owned), so the aggregation node can be given to
    // them once it exists.
    void RegisterProxyColumn(AEProxyColumn* in_proxy);
    const std::vector<AEProxyColumn*>& GetProxyColumns() const { return m_proxyColumns; }

    // Columns of this scope that a sub-query inside its select list refers to (not owned).
    void RegisterSelListSubQueryColRef(AEColumn* in_column);
    const std::vector<AEColumn*>& GetSelListSubQueryColRefs() const { return m_selListSubQueryColRefs; }

    // --- Output: DISTINCT, select items, ORDER BY ----------------------------------------------

    bool HasDistinct() const { return m_querySpecInfo.HasDistinct(); }
    void SetHasDistinct(bool in_hasDistinct) { m_querySpecInfo.SetHasDistinct(in_hasDistinct); }

    bool HasOrderBy() const { return m_querySpecInfo.HasOrderBy(); }
    void SetHasOrderBy(bool in_hasOrderBy) { m_querySpecInfo.SetHasOrderBy(in_hasOrderBy); }

    // The number of select items before hidden sort columns are appended.
    uint16_t GetSelectItemCount() const { return m_querySpecInfo.GetSelectItemCount(); }
    void SetSelectItemCount(uint16_t in_count) { m_querySpecInfo.SetSelectItemCount(in_count); }

    bool IsProjectionNeeded() const { return m_querySpecInfo.IsProjectionNeeded(); }
    void SetProjectionNeeded() { m_querySpecInfo.SetProjectionNeeded(); }

    // Set on the top-most scope when a UNION or EXCEPT is built over it.
    bool HasSetOperation() const { return m_hasSetOperation; }
    void SetHasSetOperation(bool in_hasSetOperation) { m_hasSetOperation = in_hasSetOperation; }

    // The ORDER BY's sort-specification list, handed down before the query specification is
    // built (not owned); a null node throws SEInvalidArgumentException.
    PSParseNode* GetPtSortSpecList() const { return m_ptSortSpecList; }
    void SetPtSortSpecList(PSParseNode* in_sortSpecList);

    // The resolved ORDER BY: set once (empty: SEInvalidArgumentException; twice:
    // SEInvalidOperationException) and taken once (absent: SEInvalidOperationException).
    void SetSortSpec(Support::AutoPtr<std::vector<SESortSpec>> in_sortSpec);
    Support::AutoPtr<std::vector<SESortSpec>> TakeSortSpec();
    bool HasSortSpec() const { return !m_sortSpec.IsNull(); }
    // Still owned by the scope; null when there is none.
    std::vector<SESortSpec>* GetSortSpec() const { return m_sortSpec.Get(); }

    // "EXPR_1", "EXPR_2", ...: numbered per scope.
    Support::varav_wstring GetNextExprColumnName();

private:
    AEQueryScope(const AEQueryScope&) = delete;
    AEQueryScope& operator=(const AEQueryScope&) = delete;

    // The lookup in this scope alone.
    bool FindColumnHere(const AEQColumnName& in_name, AEColumnInfo& io_info);

    // A proxy column over the listed entry, registered here.
    Support::SharedPtr<AEValueExpr> MakeProxy(const Support::SharedPtr<AEValueExpr>& in_listed,
                                              uint16_t in_index);

    DSIExtSqlDataEngine* m_dataEngine;
    AEQueryScope* m_parentScope;
    DSIExtTableOpenType m_tableOpenType;
    AEJoin* m_currentJoinExpr;
    AEQSClauseType m_currentClause;
    AETableSymbols m_tableSymbols;
    AEQuerySpecInfo m_querySpecInfo;
    PSParseNode* m_ptSortSpecList;
    Support::AutoPtr<std::vector<SESortSpec>> m_sortSpec;
    bool m_hasSetOperation;
    std::vector<AEProxyColumn*> m_proxyColumns;
    std::vector<AEColumn*> m_selListSubQueryColRefs;
    uint16_t m_nextExprColumnNumber;
    bool m_isQueryCorrelated;
    bool m_coalesceGroupByExprs;
};

} // namespace SQLEngine
} // namespace Varav

#endif
