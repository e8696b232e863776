/*
 * Keeps what the builders need to know about one query level: its tables, current clause, join
 * under construction, grouping and aggregate list, and sort data. A column name is looked up in
 * the scope itself and then outward through the parent scopes, and what is visible depends on the
 * current clause, so the clause must be set before its expressions are built. Scopes crossed on
 * the way to the owner are marked correlated. Grouping expressions and aggregates are stored in
 * m_querySpecInfo, while callers get proxy columns that refer to them by index.
 */
#include "SQLEngine/AEBuilder/AEQueryScope.h"

#include "DSI/DSIConnPropertyKey.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/AttributeData.h"
#include "Support/NumberConverter.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEQUERYSCOPE_SOURCE = "AEBuilder/AEQueryScope";

// The connection's SQL_IDENTIFIER_CASE is SQL_IC_SENSITIVE: names compare exactly.
bool HasCaseSensitivePropertySet(DSIExtSqlDataEngine* in_dataEngine)
{
    if (nullptr == in_dataEngine)
    {
        return false;
    }
    AttributeData* identifierCase = in_dataEngine->GetContext()->GetProperty(DSI::DSI_CONN_IDENTIFIER_CASE);
    return (nullptr != identifierCase) && (ATTR_UINT16 == identifierCase->GetType()) &&
           (SQL_IC_SENSITIVE == identifierCase->GetUInt16Value());
}

// The data engine asks for duplicate GROUP BY expressions to be dropped: exactly "Y".
bool ShouldCoalesceDuplicateGroupByExprs(DSIExtSqlDataEngine* in_dataEngine)
{
    if (nullptr == in_dataEngine)
    {
        // The engine's default.
        return true;
    }
    // With an engine present, a property that is missing or not a wide string turns coalescing
    // off, unlike the null case above.
    AttributeData* coalesce = in_dataEngine->GetContext()->GetProperty(DSIEXT_DE_COALESCE_GROUP_BY);
    return (nullptr != coalesce) && (ATTR_WSTRING == coalesce->GetType()) &&
           coalesce->GetWStringValue().IsEqual(varav_wstring(L"Y"), true);
}

void ThrowColumnSqlError(SESqlErrorType in_error, const AEQColumnName& in_name)
{
    throw SESqlErrorException(SESqlError(in_error),
                              std::vector<varav_wstring>{AEUtils::GetQColString(in_name)});
}

// The relations below a join (through nested joins and cross joins), left before right.
void CollectJoinOperands(AERelationalExpr* in_join, std::vector<AERelationalExpr*>& out_operands)
{
    std::vector<AERelationalExpr*> pending(1, in_join);
    while (!pending.empty())
    {
        AERelationalExpr* node = pending.back();
        pending.pop_back();
        const AENodeType type = node->GetNodeType();
        if ((AE_NT_JOIN == type) || (AE_NT_CROSS_JOIN == type))
        {
            AEBinaryRelationalExpr* binary = node->GetAsBinaryRelationalExpr();
            if ((nullptr == binary->GetRightOperand()) || (nullptr == binary->GetLeftOperand()))
            {
                AETHROW_INVALID_AET_IN(AEQUERYSCOPE_SOURCE);
            }
            // The right operand is pushed first so that the left is popped first. For (A JOIN B)
            // JOIN C the stack holds C and A JOIN B, then C, B, A, and the output is A, B, C. The
            // explicit stack also keeps deep join chains off the call stack.
            pending.push_back(binary->GetRightOperand());
            pending.push_back(binary->GetLeftOperand());
            continue;
        }
        out_operands.push_back(node);
    }
}

// The column among the operands of the join whose ON condition is built. Every operand is
// asked, so a name that two of them have is ambiguous, as it is anywhere else in the query.
bool FindColumnInJoin(AEJoin* in_join, const AEQColumnName& in_name, bool in_isCaseSensitive,
                      AEColumnInfo& io_info)
{
    const bool hasTable = (0 != in_name.m_qTableName.m_table.GetLength());
    if (!hasTable && ((0 != in_name.m_qTableName.m_catalog.GetLength()) ||
                      (0 != in_name.m_qTableName.m_schema.GetLength())))
    {
        ThrowColumnSqlError(SE_ERR_MULTI_PART_COL_NAME_NOT_BOUND, in_name);
    }
    std::vector<AERelationalExpr*> operands;
    CollectJoinOperands(in_join, operands);
    size_t matches = 0;
    for (AERelationalExpr* operand : operands)
    {
        if (!operand->IsNamed())
        {
            // A local info object takes the lookup's output, so io_info changes only on a hit.
            AEColumnInfo info;
            if (operand->FindQColumn(in_name, in_isCaseSensitive, info))
            {
                ++matches;
                io_info.m_namedRelationalExpr = info.m_namedRelationalExpr;
                io_info.m_columnNum = info.m_columnNum;
            }
            continue;
        }
        AENamedRelationalExpr* named = operand->GetAsNamedRelationalExpr();
        if (hasTable && !named->MatchName(in_name.m_qTableName, in_isCaseSensitive))
        {
            continue;
        }
        uint16_t column = 0;
        if (named->FindColumn(in_name.m_column, column, in_isCaseSensitive))
        {
            ++matches;
            io_info.m_namedRelationalExpr = named;
            io_info.m_columnNum = column;
        }
        else if (hasTable)
        {
            // The qualifier picked this operand, so a missing column is an error at once; an
            // unqualified name may still be found in a later operand.
            ThrowColumnSqlError(SE_ERR_MULTI_PART_COL_NAME_NOT_BOUND, in_name);
        }
    }
    // With A(id) and B(id), ON id = 1 counts two matches and is refused, while A.id skips B and
    // counts one.
    if (matches > 1)
    {
        ThrowColumnSqlError(SE_ERR_NON_UNIQUE_COL_REF, in_name);
    }
    return 1 == matches;
}
} // namespace

// The cast picks the parent-scope overload, since a bare nullptr would fit the data engine
// overload as well.
AEQueryScope::AEQueryScope() : AEQueryScope(static_cast<AEQueryScope*>(nullptr)) {}

AEQueryScope::AEQueryScope(DSIExtSqlDataEngine* in_dataEngine)
    : m_dataEngine(in_dataEngine), m_parentScope(nullptr), m_tableOpenType(TABLE_OPEN_READ_ONLY),
      m_currentJoinExpr(nullptr), m_currentClause(AE_QS_FROM),
      m_tableSymbols(HasCaseSensitivePropertySet(in_dataEngine)), m_ptSortSpecList(nullptr),
      m_hasSetOperation(false), m_nextExprColumnNumber(1), m_isQueryCorrelated(false),
      m_coalesceGroupByExprs(ShouldCoalesceDuplicateGroupByExprs(in_dataEngine))
{
}

// A child copies the engine, case rule and coalescing setting from its parent, but starts in FROM
// with its own tables, counter and correlation flag. A null parent is allowed and gives a root
// scope with no engine, case-insensitive names and coalescing on.
AEQueryScope::AEQueryScope(AEQueryScope* in_parentScope)
    : m_dataEngine((nullptr == in_parentScope) ? nullptr : in_parentScope->m_dataEngine),
      m_parentScope(in_parentScope), m_tableOpenType(TABLE_OPEN_READ_ONLY), m_currentJoinExpr(nullptr),
      m_currentClause(AE_QS_FROM),
      m_tableSymbols((nullptr == in_parentScope) ? false : in_parentScope->IsCaseSensitive()),
      m_ptSortSpecList(nullptr), m_hasSetOperation(false), m_nextExprColumnNumber(1),
      m_isQueryCorrelated(false),
      m_coalesceGroupByExprs((nullptr == in_parentScope) ? true : in_parentScope->m_coalesceGroupByExprs)
{
}

AEQueryScope::~AEQueryScope() {}

AEQSClauseType AEQueryScope::GetParentClause() const
{
    if (nullptr == m_parentScope)
    {
        SETHROW_INVALID_OPR_IN("GetParentClause", AEQUERYSCOPE_SOURCE);
    }
    return m_parentScope->GetCurrentClause();
}

void AEQueryScope::AddTableSymbol(AENamedRelationalExpr* in_table)
{
    m_tableSymbols.AddTable(in_table);
}

AEColumnIterator AEQueryScope::GetColumns() const
{
    const std::vector<AENamedRelationalExpr*>& tables = m_tableSymbols.GetTables();
    return AEColumnIterator(tables.begin(), tables.end());
}

AEColumnIterator AEQueryScope::GetColumns(const AEQTableName& in_table) const
{
    const std::vector<AENamedRelationalExpr*>& tables = m_tableSymbols.GetTables();
    AEColumnIterator::Position found = tables.end();
    for (AEColumnIterator::Position it = tables.begin(); it != tables.end(); ++it)
    {
        if ((*it)->MatchName(in_table, IsCaseSensitive()))
        {
            // Two tables answering to one name is an internal error, whereas no match at all is
            // reported as an invalid column prefix in the SQL.
            if (found != tables.end())
            {
                throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEQUERYSCOPE_SOURCE, __LINE__));
            }
            found = it;
        }
    }
    if (found == tables.end())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_COLUMN_PREFIX),
                                  std::vector<varav_wstring>{AEUtils::GetQualifier(in_table)});
    }
    return AEColumnIterator(found, found + 1);
}

void AEQueryScope::ResolveColumn(const AEQColumnName& in_name, AEColumnInfo& io_info)
{
    if (!FindColumnHelper(in_name, io_info))
    {
        const bool hasTable = (0 != in_name.m_qTableName.m_table.GetLength());
        ThrowColumnSqlError(hasTable ? SE_ERR_MULTI_PART_COL_NAME_NOT_BOUND : SE_ERR_COLUMN_NOT_FOUND,
                            in_name);
    }
    // Marks the scopes from this one up to, but not including, the owner. A column found two
    // levels up marks this scope and its parent; one found here marks none.
    for (AEQueryScope* scope = this; (nullptr != scope) && (scope != io_info.m_queryScope);
         scope = scope->m_parentScope)
    {
        scope->SetQueryCorrelated(true);
    }
    io_info.m_isOuterReference = (io_info.m_queryScope != this);
}

bool AEQueryScope::FindColumnHelper(const AEQColumnName& in_name, AEColumnInfo& io_info)
{
    // A loop rather than a recursion: a chain of scopes is as deep as the statement nests.
    for (AEQueryScope* scope = this;; scope = scope->m_parentScope)
    {
        if (scope->FindColumnHere(in_name, io_info))
        {
            io_info.m_queryScope = scope;
            return true;
        }
        // This test also guarantees a non-null parent for the loop's next step.
        if (!scope->ShouldSearchParent())
        {
            return false;
        }
    }
}

bool AEQueryScope::FindColumnHere(const AEQColumnName& in_name, AEColumnInfo& io_info)
{
    if (AE_QS_FROM == m_currentClause)
    {
        // While FROM is built its tables are visible only to the ON condition of the join built.
        if (nullptr == m_currentJoinExpr)
        {
            // False here is not final: FindColumnHelper may go on to the parent, so the FROM
            // tables stay hidden while outer columns can still match.
            return false;
        }
        return FindColumnInJoin(m_currentJoinExpr, in_name, IsCaseSensitive(), io_info);
    }
    return m_tableSymbols.FindUniqueColumn(in_name, io_info);
}

// A GROUP BY of this scope cannot refer to outer columns, so the search ends there. If the parent
// is in its GROUP BY, this scope belongs to a subquery inside it, which is refused with its own
// error rather than as an unknown column. That error arises only when a name is not found in this
// scope.
bool AEQueryScope::ShouldSearchParent() const
{
    if ((nullptr == m_parentScope) || (AE_QS_GROUP_BY == m_currentClause))
    {
        return false;
    }
    if (AE_QS_GROUP_BY == GetParentClause())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_AGGR_FN_AND_SUB_QUERY_IN_GROUP_BY));
    }
    return true;
}

// One-way flag: setting true again is harmless, but clearing it would lose a correlation already
// found and throws.
void AEQueryScope::SetQueryCorrelated(bool in_isCorrelated)
{
    if (m_isQueryCorrelated && !in_isCorrelated)
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(AEQUERYSCOPE_SOURCE, __LINE__));
    }
    m_isQueryCorrelated = in_isCorrelated;
}

SharedPtr<AEValueExpr> AEQueryScope::MakeProxy(const SharedPtr<AEValueExpr>& in_listed, uint16_t in_index)
{
    AEProxyColumn* proxy = new AEProxyColumn(in_listed, this, nullptr, in_index);
    SharedPtr<AEValueExpr> result(proxy);
    RegisterProxyColumn(proxy);
    return result;
}

// A null result is not a failure: it says the expression duplicates an earlier one and was
// dropped. With coalescing on, GROUP BY a, b, a gives proxies for indexes 0 and 1 and then null;
// with it off the second a is added at index 2.
SharedPtr<AEValueExpr> AEQueryScope::AddGroupingExpr(SharedPtr<AEValueExpr> in_expr)
{
    if (in_expr.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEQUERYSCOPE_SOURCE);
    }
    uint16_t index = 0;
    SharedPtr<AEValueExpr> listed;
    if (m_coalesceGroupByExprs && m_querySpecInfo.FindGroupingExpr(in_expr.Get(), index, listed))
    {
        return SharedPtr<AEValueExpr>();
    }
    index = m_querySpecInfo.AddGroupingExpr(in_expr);
    return MakeProxy(in_expr, index);
}

// Returns null for a null or non-grouping expression, so callers must test the result. The proxy
// refers to the listed expression, not to the equivalent one passed in.
SharedPtr<AEValueExpr> AEQueryScope::ProxyGroupingExpr(AEValueExpr* in_expr)
{
    uint16_t index = 0;
    SharedPtr<AEValueExpr> listed;
    if ((nullptr == in_expr) || !m_querySpecInfo.FindGroupingExpr(in_expr, index, listed))
    {
        return SharedPtr<AEValueExpr>();
    }
    return MakeProxy(listed, index);
}

// An equivalent aggregate already listed is reused: the same SUM(x) in HAVING and in the select
// list gets two proxies with one index. The current clause is passed on because aggregates have to
// arrive in clause order.
SharedPtr<AEValueExpr> AEQueryScope::AddAggrFunction(SharedPtr<AEValueExpr> in_aggregate)
{
    SharedPtr<AEValueExpr> listed;
    const uint16_t index = m_querySpecInfo.AddAggrFunctionIfNotFound(in_aggregate, m_currentClause, listed);
    return MakeProxy(listed, index);
}

void AEQueryScope::RegisterProxyColumn(AEProxyColumn* in_proxy)
{
    if (nullptr == in_proxy)
    {
        SETHROW_INVALID_ARG_IN(AEQUERYSCOPE_SOURCE);
    }
    m_proxyColumns.push_back(in_proxy);
}

void AEQueryScope::RegisterSelListSubQueryColRef(AEColumn* in_column)
{
    if (nullptr == in_column)
    {
        SETHROW_INVALID_ARG_IN(AEQUERYSCOPE_SOURCE);
    }
    m_selListSubQueryColRefs.push_back(in_column);
}

void AEQueryScope::SetPtSortSpecList(PSParseNode* in_sortSpecList)
{
    if (nullptr == in_sortSpecList)
    {
        SETHROW_INVALID_ARG_IN(AEQUERYSCOPE_SOURCE);
    }
    m_ptSortSpecList = in_sortSpecList;
}

// Holds at most one specification: a second one is refused until TakeSortSpec has moved the first
// out.
void AEQueryScope::SetSortSpec(AutoPtr<std::vector<SESortSpec>> in_sortSpec)
{
    if (in_sortSpec.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEQUERYSCOPE_SOURCE);
    }
    if (!m_sortSpec.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetSortSpec", AEQUERYSCOPE_SOURCE);
    }
    m_sortSpec = std::move(in_sortSpec);
}

AutoPtr<std::vector<SESortSpec>> AEQueryScope::TakeSortSpec()
{
    if (m_sortSpec.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeSortSpec", AEQUERYSCOPE_SOURCE);
    }
    return std::move(m_sortSpec);
}

// Yields EXPR_1, EXPR_2 and so on. The counter belongs to the scope, so a nested query starts
// again at EXPR_1.
varav_wstring AEQueryScope::GetNextExprColumnName()
{
    varav_wstring name(L"EXPR_");
    name += NumberConverter::ConvertUInt16ToWString(m_nextExprColumnNumber);
    ++m_nextExprColumnNumber;
    return name;
}

} // namespace SQLEngine
} // namespace Varav
