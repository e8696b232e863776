// One column of an index: a table column, not owned, with its order in the index. Every
// column question is answered by the table column.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXCOLUMN_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXCOLUMN_H

#include "DSI/Client/IColumn.h"
#include "DSI/ICollation.h"
#include "SQLEngine/DSIExt/DSIExtIndexTypes.h"

namespace Varav
{
namespace SQLEngine
{

// Lets a table column stand in an index as a DSI::IColumn of its own while adding the one thing
// kept here, the sort order. The column operations forward to the wrapped column at the moment of
// the call and nothing is cached, so a later change to the table column shows through. The pointer
// is used without a test and therefore must not be null.
class DSIExtIndexColumn : public DSI::IColumn
{
public:
    // The column must outlive the index column.
    DSIExtIndexColumn(DSI::IColumn* in_column, ColumnSortOrder in_sortOrder)
        : m_column(in_column), m_sortOrder(in_sortOrder)
    {
    }

    // Copies the pointer, not the column: both objects then refer to the same table column.
    DSIExtIndexColumn(const DSIExtIndexColumn& in_other) = default;

    // Leaves m_column alone, since the column belongs to someone else.
    ~DSIExtIndexColumn() override {}

    ColumnSortOrder GetSortOrder() const { return m_sortOrder; }

    uint32_t GetColumnSize() override { return m_column->GetColumnSize(); }
    int32_t GetSearchable() override { return m_column->GetSearchable(); }
    void GetLabel(Support::varav_wstring& out_label) override { m_column->GetLabel(out_label); }
    void GetName(Support::varav_wstring& out_name) override { m_column->GetName(out_name); }
    void GetTableName(Support::varav_wstring& out_name) override { m_column->GetTableName(out_name); }
    void GetCatalogName(Support::varav_wstring& out_name) override { m_column->GetCatalogName(out_name); }
    void GetSchemaName(Support::varav_wstring& out_name) override { m_column->GetSchemaName(out_name); }
    // Hands out the table column's own metadata object, so a change made through this pointer
    // reaches the table column as well.
    Support::SqlTypeMetadata* GetMetadata() override { return m_column->GetMetadata(); }
    DSI::DSIColumnMetadata* GetColumnMetadata() override { return m_column->GetColumnMetadata(); }
    int32_t GetUpdatable() override { return m_column->GetUpdatable(); }
    // Logs the table column only; the sort order does not appear in the output.
    void LogColumn(Support::ILogger* in_log) override { m_column->LogColumn(in_log); }
    bool IsAutoUnique() override { return m_column->IsAutoUnique(); }
    bool IsCaseSensitive() override { return m_column->IsCaseSensitive(); }
    int32_t IsNullable() override { return m_column->IsNullable(); }
    bool IsUnnamed() override { return m_column->IsUnnamed(); }
    bool IsSortable() override { return m_column->IsSortable(); }
    int32_t GetCollatingCoercibility() override { return m_column->GetCollatingCoercibility(); }
    Support::SharedPtr<DSI::ICollation> GetCollation() override { return m_column->GetCollation(); }

private:
    // Not const, because the IColumn operations called through it are non-const.
    DSI::IColumn* m_column;
    ColumnSortOrder m_sortOrder;
};

} // namespace SQLEngine
} // namespace Varav

#endif
