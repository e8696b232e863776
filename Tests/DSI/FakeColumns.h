// Column lists for the row-storage tests: each column owns type metadata made by the
// metadata factory for an SQL type, with an optional declared length.
#ifndef VARAV_TESTS_DSI_FAKECOLUMNS_H
#define VARAV_TESTS_DSI_FAKECOLUMNS_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <memory>
#include <vector>

namespace Varav
{
namespace Tests
{

// The getters read the column metadata at each call, so a test can change a name or nullability
// through GetColumnMetadata and the column reports it at once.
class FakeColumn : public DSI::IColumn
{
public:
    FakeColumn(int16_t in_sqlType, uint32_t in_length, bool in_isUnsigned = false)
        : m_metadata(Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType,
                                                                                             in_isUnsigned))
    {
        // A length of 0 means none was declared, and the factory's own setting is left alone.
        if (0 != in_length)
        {
            // The length is kept in two places that must agree: Add(SQL_VARCHAR, 10) puts 10 into
            // both the type metadata and the column metadata.
            m_metadata->SetLengthOrIntervalPrecision(in_length);
            m_columnMetadata.m_columnLength = in_length;
        }
    }

    // Combines both: the type metadata works out the size from the length held in the column
    // metadata.
    uint32_t GetColumnSize() override { return m_metadata->GetColumnSize(m_columnMetadata.m_columnLength); }
    int32_t GetSearchable() override { return m_columnMetadata.m_searchable; }
    void GetLabel(Support::varav_wstring& out_label) override { out_label = m_columnMetadata.m_label; }
    void GetName(Support::varav_wstring& out_name) override { out_name = m_columnMetadata.m_name; }
    void GetTableName(Support::varav_wstring& out_name) override { out_name = m_columnMetadata.m_tableName; }
    void GetCatalogName(Support::varav_wstring& out_name) override
    {
        out_name = m_columnMetadata.m_catalogName;
    }
    void GetSchemaName(Support::varav_wstring& out_name) override
    {
        out_name = m_columnMetadata.m_schemaName;
    }
    // The pointer stays owned by the column and must not be used after it is gone.
    Support::SqlTypeMetadata* GetMetadata() override { return m_metadata.Get(); }
    DSI::DSIColumnMetadata* GetColumnMetadata() override { return &m_columnMetadata; }
    Support::SharedPtr<DSI::ICollation> GetCollation() override { return m_columnMetadata.m_collation; }
    int32_t GetUpdatable() override { return m_columnMetadata.m_updatable; }
    void LogColumn(Support::ILogger*) override {}
    bool IsAutoUnique() override { return m_columnMetadata.m_autoUnique; }
    bool IsCaseSensitive() override { return m_columnMetadata.m_caseSensitive; }
    int32_t IsNullable() override { return m_columnMetadata.m_nullable; }
    bool IsUnnamed() override { return m_columnMetadata.m_unnamed; }
    bool IsSortable() override { return m_columnMetadata.m_sortable; }
    int32_t GetCollatingCoercibility() override { return m_columnMetadata.m_collatingCoercibility; }

private:
    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    DSI::DSIColumnMetadata m_columnMetadata;
};

class FakeColumns : public DSI::IColumns
{
public:
    FakeColumns() {}

    // Columns are numbered from 0 in the order of the calls. Returning the list itself lets calls
    // be chained.
    FakeColumns& Add(int16_t in_sqlType, uint32_t in_length = 0, bool in_isUnsigned = false)
    {
        m_columns.emplace_back(new FakeColumn(in_sqlType, in_length, in_isUnsigned));
        return *this;
    }

    // An index past the end throws std::out_of_range instead of giving null.
    DSI::IColumn* GetColumn(uint16_t in_index) const override { return m_columns.at(in_index).get(); }
    // The count is narrowed to 16 bits, so a list must stay within 65535 columns.
    uint16_t GetColumnCount() const override { return static_cast<uint16_t>(m_columns.size()); }
    void LogColumns(Support::ILogger*) override {}

private:
    // Each column is held by pointer, so addresses given out by GetColumn stay valid when a later
    // Add makes the vector grow.
    std::vector<std::unique_ptr<FakeColumn>> m_columns;
};

} // namespace Tests
} // namespace Varav

#endif
