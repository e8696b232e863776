/*
 * Implements the leaf node for a table, on top of a result set that other nodes may share. Its
 * columns are wrapped in AEColumnHolder objects, one for each select column, so SetTable can
 * exchange the result set while column pointers handed out earlier stay valid. Names come from the
 * correlation name if there is one and otherwise from the result set; equality and the log text
 * are built on these names. The constructors call InitializeColumns, because the column methods
 * use m_columns without a null check.
 */
#include "SQLEngine/AETree/Relational/AETable.h"

#include "SQLEngine/AETree/AEColumnHolder.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AETABLE_SOURCE = "AETree/Relational/AETable";
}

AETable::AETable(const Support::SharedPtr<DSIExtResultSet>& in_table)
    : m_table(in_table), m_dmlTarget(DML_TARGET_NONE)
{
    InitializeColumns();
}

AETable::AETable(const Support::SharedPtr<DSIExtResultSet>& in_table, AENamedRelationalExpr* in_replaced,
                 const SESortInfo& in_sortInfo)
    : m_table(in_table), m_dmlTarget(DML_TARGET_NONE), m_sortInfo(in_sortInfo)
{
    InitializeColumns();
    OverrideCorrelationSpec(in_replaced);
}

// The copy shares the result set but builds its own holders, so a later SetTable on one node does
// not redirect the columns of the other.
AETable::AETable(const AETable& in_other)
    : AETerminalExprT<AENamedRelationalExpr>(in_other), m_table(in_other.m_table),
      m_updatedColumns(in_other.m_updatedColumns), m_dmlTarget(in_other.m_dmlTarget),
      m_sortInfo(in_other.m_sortInfo)
{
    InitializeColumns();
}

// Releasing a shared result set inlines its virtual deleting destructor, and GCC then warns
// about the speculative case of a bare counted base, which cannot occur.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
AETable::~AETable() {}
#pragma GCC diagnostic pop

void AETable::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitTable(this);
}

void AETable::InitializeColumns()
{
    if (m_table.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AETABLE_SOURCE);
    }
    // Filled as a local and moved into m_columns at the end, so an exception on the way does not
    // leave a half-built column list in the node.
    Support::AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(true));
    DSI::IColumns* selectColumns = m_table->GetSelectColumns();
    if (nullptr == selectColumns)
    {
        AETHROW_INVALID_AET_IN(AETABLE_SOURCE);
    }
    // Holders are added in select order, so an index means the same column here and in the result
    // set. SetDataNeeded depends on this when it passes its index straight on.
    for (uint16_t i = 0; i < selectColumns->GetColumnCount(); ++i)
    {
        Support::AutoPtr<AEColumnHolder> holder(new AEColumnHolder(selectColumns->GetColumn(i)));
        // holder keeps ownership until AddColumn has returned, so the object is freed if that call
        // throws. Detach then gives it up without deleting it.
        columns->AddColumn(holder.Get());
        holder.Detach();
    }
    m_columns = std::move(columns);
}

Support::varav_wstring AETable::GetLogString() const
{
    Support::varav_wstring text("AETable: ");
    Support::varav_wstring name;
    // Empty parts are left out together with their dot. Table T in schema S of catalog C is logged
    // as "AETable: C.S.T", but with correlation name x only as "AETable: x".
    GetCatalogName(name);
    if (0 != name.GetLength())
    {
        text = text + name + Support::varav_wstring(".");
    }
    GetSchemaName(name);
    if (0 != name.GetLength())
    {
        text = text + name + Support::varav_wstring(".");
    }
    GetTableName(name);
    return text + name;
}

bool AETable::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_TABLE != in_other->GetNodeType()))
    {
        return false;
    }
    return IsEqualComprehensive(static_cast<const AETable*>(in_other));
}

// Compares the names the query sees, so the same table under two different correlation names is
// not equal. IsSameDataEngineTable answers the question of whether the underlying table is the
// same.
bool AETable::IsEqualComprehensive(const AETable* in_other) const
{
    Support::varav_wstring own;
    Support::varav_wstring other;
    GetTableName(own);
    in_other->GetTableName(other);
    if (own != other)
    {
        return false;
    }
    GetSchemaName(own);
    in_other->GetSchemaName(other);
    if (own != other)
    {
        return false;
    }
    GetCatalogName(own);
    in_other->GetCatalogName(other);
    return own == other;
}

bool AETable::IsSameDataEngineTable(const AETable* in_other) const
{
    if (nullptr == in_other)
    {
        return false;
    }
    // One shared result set settles the matter at once. Separate result sets can still stand for
    // the same table, so their names are compared next.
    if (m_table.Get() == in_other->m_table.Get())
    {
        return true;
    }
    Support::varav_wstring own;
    Support::varav_wstring other;
    // The result sets are asked directly, past any correlation name: T AS a and T AS b count as
    // the same table here.
    m_table->GetTableName(own);
    in_other->m_table->GetTableName(other);
    if (own != other)
    {
        return false;
    }
    m_table->GetSchemaName(own);
    in_other->m_table->GetSchemaName(other);
    if (own != other)
    {
        return false;
    }
    m_table->GetCatalogName(own);
    in_other->m_table->GetCatalogName(other);
    return own == other;
}

uint16_t AETable::GetColumnCount() const
{
    return m_columns->GetColumnCount();
}

DSI::IColumn* AETable::GetBaseColumn(uint16_t in_column) const
{
    return m_columns->GetColumn(in_column);
}

void AETable::SetDataNeeded(uint16_t in_column, bool in_isNeeded)
{
    // The mark is made on the shared result set, so it also holds for other nodes that use the
    // same one.
    m_table->SetDataNeeded(in_column, in_isNeeded);
}

IIndexMetadataList* AETable::GetIndexes() const
{
    return m_table->GetIndexes();
}

void AETable::GetCatalogName(Support::varav_wstring& out_name) const
{
    // A correlation name hides the qualified name: once C.S.T is called x, the table has no
    // catalog or schema part, and both are returned empty.
    if (0 != GetCorName().GetLength())
    {
        out_name = Support::varav_wstring("");
        return;
    }
    m_table->GetCatalogName(out_name);
}

void AETable::GetSchemaName(Support::varav_wstring& out_name) const
{
    if (0 != GetCorName().GetLength())
    {
        out_name = Support::varav_wstring("");
        return;
    }
    m_table->GetSchemaName(out_name);
}

void AETable::GetTableName(Support::varav_wstring& out_name) const
{
    if (0 != GetCorName().GetLength())
    {
        out_name = GetCorName();
        return;
    }
    m_table->GetTableName(out_name);
}

// Exchanges the result set under an existing node. The new one must have as many select columns as
// the old; names and types are not compared here.
void AETable::SetTable(const Support::SharedPtr<DSIExtResultSet>& in_table)
{
    if (in_table.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AETABLE_SOURCE);
    }
    // The checks are finished before m_table changes, so a refused result set leaves the node as
    // it was.
    DSI::IColumns* selectColumns = in_table->GetSelectColumns();
    if ((nullptr == selectColumns) || (selectColumns->GetColumnCount() != GetColumnCount()))
    {
        SETHROW_INVALID_ARG_IN(AETABLE_SOURCE);
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
    m_table = in_table;
#pragma GCC diagnostic pop
    // Each holder stays in place and is pointed at the column in the same position of the new
    // result set; without this step the holders would still refer to the old one. The cast is
    // valid because InitializeColumns puts nothing but AEColumnHolder objects into m_columns.
    for (uint16_t i = 0; i < GetColumnCount(); ++i)
    {
        static_cast<AEColumnHolder*>(m_columns->GetColumn(i))->SetHeldColumn(selectColumns->GetColumn(i));
    }
}

void AETable::SetUpdatedColumnIndexes(const std::set<uint16_t>& in_columns)
{
    // The node must already be marked as an update target; a new table node starts with
    // DML_TARGET_NONE. The given set replaces the earlier one and is not merged with it.
    if (!IsUpdate())
    {
        SETHROW_INVALID_ARG_IN(AETABLE_SOURCE);
    }
    m_updatedColumns = in_columns;
}

} // namespace SQLEngine
} // namespace Varav
