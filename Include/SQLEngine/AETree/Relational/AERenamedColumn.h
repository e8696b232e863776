// A column shown under another name, as a correlation specification (FROM t AS x (a, b))
// renames the columns of a relation. The new name is the name and the label; the rest of the
// description comes from the column it shows.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AERENAMEDCOLUMN_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AERENAMEDCOLUMN_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumn.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class AERenamedColumn : public DSI::IColumn
{
public:
    // The base column is not owned and must outlive the alias.
    AERenamedColumn(DSI::IColumn* in_baseColumn, const Support::varav_wstring& in_name);

    DSI::IColumn* GetBaseColumn() const { return m_baseColumn; }

    void GetLabel(Support::varav_wstring& out_label) override { out_label = m_name; }
    void GetName(Support::varav_wstring& out_name) override { out_name = m_name; }
    DSI::DSIColumnMetadata* GetColumnMetadata() override { return &m_columnMetadata; }
    bool IsUnnamed() override { return false; }

    uint32_t GetColumnSize() override { return m_baseColumn->GetColumnSize(); }
    int32_t GetSearchable() override { return m_baseColumn->GetSearchable(); }
    void GetTableName(Support::varav_wstring& out_name) override { m_baseColumn->GetTableName(out_name); }
    void GetCatalogName(Support::varav_wstring& out_name) override { m_baseColumn->GetCatalogName(out_name); }
    void GetSchemaName(Support::varav_wstring& out_name) override { m_baseColumn->GetSchemaName(out_name); }
    Support::SqlTypeMetadata* GetMetadata() override { return m_baseColumn->GetMetadata(); }
    int32_t GetUpdatable() override { return m_baseColumn->GetUpdatable(); }
    void LogColumn(Support::ILogger* in_log) override { m_baseColumn->LogColumn(in_log); }
    bool IsAutoUnique() override { return m_baseColumn->IsAutoUnique(); }
    bool IsCaseSensitive() override { return m_baseColumn->IsCaseSensitive(); }
    int32_t IsNullable() override { return m_baseColumn->IsNullable(); }
    bool IsSortable() override { return m_baseColumn->IsSortable(); }
    int32_t GetCollatingCoercibility() override { return m_baseColumn->GetCollatingCoercibility(); }
    Support::SharedPtr<DSI::ICollation> GetCollation() override { return m_baseColumn->GetCollation(); }

private:
    AERenamedColumn(const AERenamedColumn&) = delete;
    AERenamedColumn& operator=(const AERenamedColumn&) = delete;

    DSI::IColumn* m_baseColumn;
    Support::varav_wstring m_name;
    DSI::DSIColumnMetadata m_columnMetadata;
};

} // namespace SQLEngine
} // namespace Varav

#endif
