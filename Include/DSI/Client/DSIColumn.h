// The standard column: its SQL type and its descriptive attributes, both owned.
#ifndef VARAV_DSI_CLIENT_DSICOLUMN_H
#define VARAV_DSI_CLIENT_DSICOLUMN_H

#include "DSI/Client/IColumn.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace DSI
{

class DSIColumn : public IColumn
{
public:
    // Both are owned by the column from now on. Column metadata without a collation is refused
    // with an invalid-argument error, and both objects are then deleted.
    DSIColumn(Support::SqlTypeMetadata* in_metadata, DSIColumnMetadata* in_columnMetadata);
    DSIColumn(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
              Support::AutoPtr<DSIColumnMetadata> in_columnMetadata);
    virtual ~DSIColumn();

    virtual uint32_t GetColumnSize() override;
    virtual int32_t GetSearchable() override;
    virtual void GetLabel(Support::varav_wstring& out_label) override;
    virtual void GetName(Support::varav_wstring& out_name) override;
    virtual void GetTableName(Support::varav_wstring& out_tableName) override;
    virtual void GetCatalogName(Support::varav_wstring& out_catalogName) override;
    virtual void GetSchemaName(Support::varav_wstring& out_schemaName) override;
    virtual Support::SqlTypeMetadata* GetMetadata() override { return m_metadata; }
    virtual DSIColumnMetadata* GetColumnMetadata() override { return m_columnMetadata; }
    virtual int32_t GetUpdatable() override;
    virtual void LogColumn(Support::ILogger* in_log) override;
    virtual bool IsAutoUnique() override;
    virtual bool IsCaseSensitive() override;
    virtual int32_t IsNullable() override;
    virtual bool IsUnnamed() override;
    virtual bool IsSortable() override;
    virtual int32_t GetCollatingCoercibility() override;
    virtual Support::SharedPtr<ICollation> GetCollation() override;

private:
    DSIColumn(const DSIColumn&) = delete;
    DSIColumn& operator=(const DSIColumn&) = delete;

    Support::SqlTypeMetadata* m_metadata;
    DSIColumnMetadata* m_columnMetadata;
};

} // namespace DSI
} // namespace Varav

#endif
