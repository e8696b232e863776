// A column of a result-set column list that stands for one output column of an algebra tree:
// every question goes to the held column, which the tree owns.
#ifndef VARAV_SQLENGINE_AETREE_AECOLUMNHOLDER_H
#define VARAV_SQLENGINE_AETREE_AECOLUMNHOLDER_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumn.h"
#include "DSI/ICollation.h"

namespace Varav
{
namespace SQLEngine
{

// Forwards each IColumn call to one borrowed column and caches nothing, so an answer reflects the
// held column's state at the moment of the call. Whoever keeps a pointer to the holder can keep it
// while SetHeldColumn changes the column behind it.
class AEColumnHolder : public DSI::IColumn
{
public:
    // A null pointer is stored without complaint, but the forwarding methods dereference it
    // unchecked, so a real column must be set before the first of them is called.
    explicit AEColumnHolder(DSI::IColumn* in_column) : m_column(in_column) {}

    // Leaves the held column alone.
    ~AEColumnHolder() override {}

    DSI::IColumn* GetHeldColumn() const { return m_column; }
    // Neither deletes the previous column nor takes over the new one; later calls go to the new
    // column at once.
    void SetHeldColumn(DSI::IColumn* in_column) { m_column = in_column; }

    uint32_t GetColumnSize() override { return m_column->GetColumnSize(); }
    int32_t GetSearchable() override { return m_column->GetSearchable(); }
    void GetLabel(Support::varav_wstring& out_label) override { m_column->GetLabel(out_label); }
    void GetName(Support::varav_wstring& out_name) override { m_column->GetName(out_name); }
    void GetTableName(Support::varav_wstring& out_tableName) override { m_column->GetTableName(out_tableName); }
    void GetCatalogName(Support::varav_wstring& out_catalogName) override
    {
        m_column->GetCatalogName(out_catalogName);
    }
    void GetSchemaName(Support::varav_wstring& out_schemaName) override { m_column->GetSchemaName(out_schemaName); }
    // Hands on the held column's own pointer, not a copy, so one fetched before SetHeldColumn
    // still describes the earlier column.
    Support::SqlTypeMetadata* GetMetadata() override { return m_column->GetMetadata(); }
    DSI::DSIColumnMetadata* GetColumnMetadata() override { return m_column->GetColumnMetadata(); }
    int32_t GetUpdatable() override { return m_column->GetUpdatable(); }
    void LogColumn(Support::ILogger* in_log) override { m_column->LogColumn(in_log); }
    bool IsAutoUnique() override { return m_column->IsAutoUnique(); }
    bool IsCaseSensitive() override { return m_column->IsCaseSensitive(); }
    int32_t IsNullable() override { return m_column->IsNullable(); }
    bool IsUnnamed() override { return m_column->IsUnnamed(); }
    bool IsSortable() override { return m_column->IsSortable(); }
    int32_t GetCollatingCoercibility() override { return m_column->GetCollatingCoercibility(); }
    Support::SharedPtr<DSI::ICollation> GetCollation() override { return m_column->GetCollation(); }

private:
    AEColumnHolder(const AEColumnHolder&) = delete;
    AEColumnHolder& operator=(const AEColumnHolder&) = delete;

    // Not owned: the column must outlive its last use through this holder.
    DSI::IColumn* m_column;
};

} // namespace SQLEngine
} // namespace Varav

#endif
