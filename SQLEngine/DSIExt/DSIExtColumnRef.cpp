/*
 * Links column nodes of the expression tree to columns of a table. GetTableColRef fills a
 * reference with a table and a column index, and GetColumn later looks that pair up in the table's
 * select columns.
 */
#include "SQLEngine/DSIExt/DSIExtColumnRef.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::SQLEngine;
using Varav::DSI::IColumn;

IColumn* Varav::SQLEngine::GetColumn(const DSIExtColumnRef& in_ref)
{
    if (in_ref.m_table.IsNull())
    {
        SETHROW_INVALID_ARG_IN("DSIExt/DSIExtColumnRef");
    }
    return in_ref.m_table->GetSelectColumns()->GetColumn(in_ref.m_colIndex);
}

// Returns false and leaves io_ref untouched unless the node is a column whose relation is a table
// node. Both fields are written together after the last check, so a true result means the pair is
// complete.
bool Varav::SQLEngine::GetTableColRef(const AENode* in_node, DSIExtColumnRef& io_ref)
{
    if ((nullptr == in_node) || (AE_NT_COLUMN != in_node->GetNodeType()))
    {
        return false;
    }
    const AEColumn* column = in_node->GetAsValueExpr()->GetAsColumn();
    const AENamedRelationalExpr* relation = column->GetNamedRelationalExpr();
    if ((nullptr == relation) || (AE_NT_TABLE != relation->GetNodeType()))
    {
        return false;
    }
    io_ref.m_table = relation->GetAsTable()->GetTable();
    io_ref.m_colIndex = column->GetColumnNum();
    return true;
}
