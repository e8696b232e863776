/*
 * Keeps the state that statements share around an execution: cached expressions, parameter data by
 * parameter index, and the list of tables whose columns are referenced. Parameter data and the
 * table list are built on first request and reused until Reset, which drops all of this state so
 * that the next execution starts afresh. The typed casts defined here throw, as the answer for a
 * statement that is not of the type asked for.
 */
#include "SQLEngine/AETree/Statement/AEStatement.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETParameterData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AESTATEMENT_SOURCE = "AETree/Statement/AEStatement";
} // namespace

AEStatement::AEStatement() {}

// Only the node part is copied. The copy starts with no cached expressions, parameter data or
// table list and builds its own when needed.
AEStatement::AEStatement(const AEStatement& in_other) : AENode(in_other) {}

AEStatement::~AEStatement()
{
    m_referencedTables.clear();
    m_parameterDatas.clear();
    for (SharedPtr<AEValueExpr>& expr : m_cachedValueExprs)
    {
        ReleaseChild(expr);
    }
    m_cachedValueExprs.clear();
    // The boolean expressions are owned through raw pointers. Each is moved into a holder for
    // ReleaseChild, and its slot is nulled first so that the vector no longer points at an
    // expression being released.
    for (AEBooleanExpr*& expr : m_cachedBooleanExprs)
    {
        AutoPtr<AEBooleanExpr> holder(expr);
        expr = nullptr;
        ReleaseChild(holder);
    }
    m_cachedBooleanExprs.clear();
}

// Defines the const and non-const form of one cast, both of which throw with the method's own name
// in the error. A cast that a statement class does not override therefore fails loudly instead of
// returning a pointer of the wrong type.
#define AESTATEMENT_CAST(TYPE, NAME)                                                                         \
    TYPE* AEStatement::NAME()                                                                                \
    {                                                                                                        \
        SETHROW_INVALID_OPR_IN(#NAME, AESTATEMENT_SOURCE);                                                   \
    }                                                                                                        \
    const TYPE* AEStatement::NAME() const                                                                    \
    {                                                                                                        \
        SETHROW_INVALID_OPR_IN(#NAME, AESTATEMENT_SOURCE);                                                   \
    }

AESTATEMENT_CAST(AEAlterTable, GetAsAlterTable)
AESTATEMENT_CAST(AECreateIndex, GetAsCreateIndex)
AESTATEMENT_CAST(AECreateTable, GetAsCreateTable)
AESTATEMENT_CAST(AECreateView, GetAsCreateView)
AESTATEMENT_CAST(AEDropIndex, GetAsDropIndex)
AESTATEMENT_CAST(AEDropTable, GetAsDropTable)
AESTATEMENT_CAST(AEDropView, GetAsDropView)
AESTATEMENT_CAST(AEGrant, GetAsGrant)
AESTATEMENT_CAST(AEInsert, GetAsInsert)
AESTATEMENT_CAST(AEInsertDefaults, GetAsInsertDefaults)
AESTATEMENT_CAST(AEProcedure, GetAsProcedure)
AESTATEMENT_CAST(AEQuery, GetAsQuery)
AESTATEMENT_CAST(AERevoke, GetAsRevoke)
AESTATEMENT_CAST(AESearchedDelete, GetAsSearchedDelete)
AESTATEMENT_CAST(AESearchedUpdate, GetAsSearchedUpdate)
AESTATEMENT_CAST(AESetCatalog, GetAsSetCatalog)
AESTATEMENT_CAST(AESetSchema, GetAsSetSchema)

#undef AESTATEMENT_CAST

SharedPtr<ETParameterData> AEStatement::GetOrCreateParameterData(AEParameter* in_parameter)
{
    if (nullptr == in_parameter)
    {
        SETHROW_INVALID_ARG_IN(AESTATEMENT_SOURCE);
    }
    // A reference to the stored entry, so the assignment below fills the entry itself. Parameters
    // with the same index share one data object, and the input of the first one asked for is the
    // one used.
    SharedPtr<ETParameterData>& data = m_parameterDatas[in_parameter->GetIndex()];
    if (data.IsNull())
    {
        uint32_t length = 0;
        const void* input = in_parameter->GetInputData(length);
        const bool useDefault = in_parameter->UseDefaultValue();
        data = new ETParameterData(input, length, useDefault, in_parameter->GetOutputData());
    }
    return data;
}

void AEStatement::CacheBooleanExpr(AutoPtr<AEBooleanExpr> in_expr)
{
    if (in_expr.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESTATEMENT_SOURCE);
    }
    // Room is made before the pointer is detached. If push_back had to grow the vector and failed,
    // the detached expression would have no owner left.
    m_cachedBooleanExprs.reserve(m_cachedBooleanExprs.size() + 1);
    m_cachedBooleanExprs.push_back(in_expr.Detach());
}

void AEStatement::CacheValueExpr(SharedPtr<AEValueExpr> in_expr)
{
    if (in_expr.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESTATEMENT_SOURCE);
    }
    // The shared pointer keeps its reference if push_back throws, so no room needs to be reserved
    // first.
    m_cachedValueExprs.push_back(in_expr);
}

// Returns the statement to its state before execution: cached expressions are released, parameter
// data is dropped, and the links to materialized expressions are cleared throughout the tree.
void AEStatement::Reset()
{
    // Taken off the statement first, so a failing release leaves nothing counted twice.
    std::vector<AEBooleanExpr*> booleans;
    booleans.swap(m_cachedBooleanExprs);
    for (AEBooleanExpr* expr : booleans)
    {
        AutoPtr<AEBooleanExpr> holder(expr);
        ReleaseChild(holder);
    }
    std::vector<SharedPtr<AEValueExpr>> values;
    values.swap(m_cachedValueExprs);
    for (SharedPtr<AEValueExpr>& expr : values)
    {
        ReleaseChild(expr);
    }
    // With the entries gone, GetOrCreateParameterData reads each parameter's input again, so
    // values set for the next execution are picked up.
    m_parameterDatas.clear();

    // Value and relational nodes still point at what the last execution materialized for them; the
    // walk cuts those links so that the next one does not find them.
    for (AETreeWalker walker(this); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (node->IsValueExpr())
        {
            node->GetAsValueExpr()->SetMaterializedExpr(nullptr);
        }
        else if (node->IsRelationalExpr())
        {
            node->GetAsRelationalExpr()->SetMaterializedExpr(nullptr);
        }
    }

    // The next execution may work on other tables (the data engine can replace a table while
    // filters are handed down), so the list is built again when next asked for.
    m_referencedTables.clear();
}

// Besides collecting the tables, the first call marks each referenced column as needing data. The
// returned reference is to the member itself, so its contents vanish on Reset.
const std::vector<AETable*>& AEStatement::GetReferencedTables()
{
    // Emptiness doubles as the sign that the list is not built yet, so a statement without
    // referenced tables is walked again on each call.
    if (!m_referencedTables.empty())
    {
        return m_referencedTables;
    }
    // Collected in a local list and swapped in at the end. If the walk throws, the member stays
    // empty and the next call starts over instead of returning a partial list.
    std::vector<AETable*> tables;
    for (AETreeWalker walker(this); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_TABLE != node->GetNodeType())
        {
            continue;
        }
        AETable* table = node->GetAsRelationalExpr()->GetAsTable();
        const std::vector<AEColumn*>& columns = table->GetReferencedColumns();
        for (AEColumn* column : columns)
        {
            column->GetNamedRelationalExpr()->SetDataNeeded(column->GetColumnNum(), true);
        }
        // A table with no referenced column is left out of the list.
        if (!columns.empty())
        {
            tables.push_back(table);
        }
    }
    m_referencedTables.swap(tables);
    return m_referencedTables;
}

} // namespace SQLEngine
} // namespace Varav
