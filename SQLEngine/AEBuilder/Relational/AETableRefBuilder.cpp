/*
 * Builds one entry of a FROM list. A node that is not a table reference is handed to the join
 * builder; a table reference is a table name or a derived table, optionally followed by a
 * correlation name and a column list. The entry is built first, then its columns are renamed, and
 * last of all it is registered in the query scope under its correlation name. The two kinds of
 * entry differ when no name is written: a base table registers itself, a derived table stays
 * unregistered.
 */
#include "SQLEngine/AEBuilder/Relational/AETableRefBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AEJoinedTableBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AERelationalExprBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AETableNameBuilder.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AETABLEREFBUILDER_SOURCE = "AEBuilder/Relational/AETableRefBuilder";

// Covers both ways a part can be missing: no node at all, or a node of the null type.
bool IsTableRefPartAbsent(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

[[noreturn]] void ThrowInvalidTableRef(int in_line)
{
    throw SEInvalidParseTreeException(
        SE_EK_INVALID_PT, SEPlaceParams("VisitNonTerminalParseNode", AETABLEREFBUILDER_SOURCE, in_line));
}

} // namespace

AETableRefBuilder::AETableRefBuilder(AEQueryScope* in_scope) : AEBuilderBaseT(in_scope)
{
    if (nullptr == m_queryScope)
    {
        SETHROW_INVALID_ARG_IN(AETABLEREFBUILDER_SOURCE);
    }
}

AETableRefBuilder::~AETableRefBuilder() = default;

void AETableRefBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // Derived tables and parenthesized joins nest as deep as the parser allows.
    SECheckStackLeft();

    // The join builder's result is returned as it is; no correlation name is read or registered
    // here for a join.
    if (PS_NT_TABLE_REFERENCE != in_node->GetNonTerminalType())
    {
        AEJoinedTableBuilder joinBuilder(m_queryScope);
        m_result = joinBuilder.Build(in_node);
        return;
    }
    // The children are, in order, the table or query, the correlation name and the derived column
    // list. The last two may be absent.
    if (3 != in_node->GetChildCount())
    {
        ThrowInvalidTableRef(__LINE__);
    }
    PSParseNode* primary = in_node->GetChild(0);
    PSParseNode* corrName = in_node->GetChild(1);
    PSParseNode* columnList = in_node->GetChild(2);
    const bool hasCorrName = !IsTableRefPartAbsent(corrName);
    if (hasCorrName && (PS_DT_IDENTIFIER != corrName->GetDataType()))
    {
        ThrowInvalidTableRef(__LINE__);
    }
    if (!hasCorrName && !IsTableRefPartAbsent(columnList))
    {
        // A derived column list needs a correlation name.
        ThrowInvalidTableRef(__LINE__);
    }

    AutoPtr<AERelationalExpr> built;
    if ((nullptr != primary) && (PS_DT_NONTERMINAL == primary->GetDataType()) &&
        (PS_NT_TABLE_NAME == primary->GetNonTerminalType()))
    {
        // Told about the correlation name so that it does not register the table under its own
        // name first.
        AETableNameBuilder nameBuilder(m_queryScope, hasCorrName);
        built = nameBuilder.Build(primary);
    }
    else
    {
        // True gives the derived table a scope of its own, so that its inner tables do not end up
        // in the scope of the query around it.
        AERelationalExprBuilder queryBuilder(m_queryScope, true);
        AutoPtr<AERelationalExpr> query = queryBuilder.Build(primary);
        // The correlation flag is known only after the Build above, which is why the query is
        // built in a separate step. The last argument tells whether the scope is currently working
        // on its FROM clause.
        built = new AESubQuery(std::move(query), hasCorrName ? corrName->ToString() : varav_wstring(L""),
                               queryBuilder.IsQueryCorrelated(),
                               AE_QS_FROM == m_queryScope->GetCurrentClause());
    }
    if (built.IsNull())
    {
        ThrowInvalidTableRef(__LINE__);
    }
    m_result = std::move(built);

    if (!hasCorrName)
    {
        // A base table registered itself; a derived table without a name is not registered.
        return;
    }
    if (!IsTableRefPartAbsent(columnList))
    {
        if ((PS_DT_NONTERMINAL != columnList->GetDataType()) ||
            (PS_NT_COLUMN_NAME_LIST != columnList->GetNonTerminalType()))
        {
            ThrowInvalidTableRef(__LINE__);
        }
        // The names are collected and checked in full before the expression is changed.
        std::vector<varav_wstring> names;
        for (uint32_t i = 0; i < columnList->GetChildCount(); ++i)
        {
            PSParseNode* name = columnList->GetChild(i);
            if ((nullptr == name) || (PS_DT_IDENTIFIER != name->GetDataType()))
            {
                ThrowInvalidTableRef(__LINE__);
            }
            names.push_back(name->ToString());
        }
        AERelationalExpr* result = m_result.Get();
        // Only a named expression can have its columns renamed, so this is tested before the
        // conversion below.
        if (!result->IsNamed())
        {
            ThrowInvalidTableRef(__LINE__);
        }
        // Named first, so that a column list that does not fit names the correlation name.
        AENamedRelationalExpr* named = result->GetAsNamedRelationalExpr();
        named->SetCorName(corrName->ToString());
        named->OverrideColumnNames(names, m_queryScope->IsCaseSensitive());
    }
    // Comes last, so the scope receives the entry with its final column names. It sets the
    // correlation name again when a column list was given, which changes nothing.
    AddCorrName(corrName);
}

// Gives the finished entry in m_result its correlation name and registers it in the scope, so
// m_result must be set before the call.
void AETableRefBuilder::AddCorrName(PSParseNode* in_corrName)
{
    if ((nullptr == in_corrName) || (PS_DT_IDENTIFIER != in_corrName->GetDataType()) ||
        (nullptr == m_result.Get()))
    {
        SETHROW_INVALID_ARG_IN(AETABLEREFBUILDER_SOURCE);
    }
    const varav_wstring name = in_corrName->ToString();
    if (m_result.Get()->IsNamed())
    {
        m_result.Get()->GetAsNamedRelationalExpr()->SetCorName(name);
    }
    else
    {
        // An expression that cannot carry a name itself is wrapped in a sub-query that can. The
        // clause is read first because it is an argument of the new node, which takes over the old
        // m_result.
        const bool isInFrom = (AE_QS_FROM == m_queryScope->GetCurrentClause());
        m_result = AutoPtr<AERelationalExpr>(new AESubQuery(std::move(m_result), name, false, isInFrom));
    }
    // Read from m_result again, since the wrapping above may have replaced the expression.
    m_queryScope->AddTableSymbol(m_result.Get()->GetAsNamedRelationalExpr());
}

} // namespace SQLEngine
} // namespace Varav
