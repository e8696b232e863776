#include "TestStoreTable.h"

#include "DSI/BadColumnException.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/DSITypeUtilities.h"
#include "DSI/DSIUnicodeCollation.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/DSIExtIndexMetadata.h"
#include "Support/AutoVector.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreTable::TestStoreTable(std::shared_ptr<const TestStoreSeed> in_seed,
                               const TestStoreSeedTable& in_table, TestStoreSwitches in_switches,
                               bool in_isODBC3)
    : m_seed(std::move(in_seed)), m_table(in_table), m_switches(std::move(in_switches)),
      m_columns(MakeColumns(in_table, in_isODBC3)), m_position(-1)
{
    for (const TestStoreSeedIndex& index : m_table.indexes)
    {
        AutoVector<DSIExtIndexColumn> columns;
        for (const TestStoreSeedIndexColumn& column : index.columns)
        {
            columns.push_back(new DSIExtIndexColumn(m_columns->GetColumn(column.column),
                                                    static_cast<ColumnSortOrder>(column.sortOrder)));
        }
        AutoPtr<DSIExtIndexMetadata> described(
            new DSIExtIndexMetadata(index.name, static_cast<DSIExtIndexType>(index.type), columns));
        described->SetPrimaryKey(index.isPrimaryKey);
        described->SetUnique(index.isUnique);
        m_indexes.AddIndexMetadata(AutoPtr<IIndexMetadata>(described.Detach()));
    }
}

TestStoreTable::~TestStoreTable()
{
    // The index descriptions point at the columns: they go first.
    while (0 != m_indexes.GetIndexCount())
    {
        m_indexes.RemoveIndexMetadata(0U);
    }
}

AutoPtr<DSI::DSIResultSetColumns> TestStoreTable::MakeColumns(const TestStoreSeedTable& in_table,
                                                              bool in_isODBC3)
{
    AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns());
    // One collation that ignores case, shared by the table's columns that ask for it.
    SharedPtr<DSI::ICollation> caseBlind;
    for (const std::unique_ptr<TestStoreSeedColumn>& column : in_table.columns)
    {
        SharedPtr<DSI::ICollation> collation;
        if (column->ignoresCase)
        {
            if (caseBlind.IsNull())
            {
                DSI::DSICollatingSequence sequence;
                sequence.m_caseSensitive = false;
                caseBlind = SharedPtr<DSI::ICollation>(new DSI::DSIUnicodeCollation(sequence));
            }
            collation = caseBlind;
        }
        AutoPtr<DSI::DSIColumnMetadata> described(new DSI::DSIColumnMetadata(collation));
        described->m_name = column->name;
        described->m_label = column->name;
        described->m_tableName = in_table.name;
        described->m_schemaName = in_table.schema;
        described->m_catalogName = in_table.catalog;
        described->m_nullable = column->isNullable ? SQL_NULLABLE : SQL_NO_NULLS;
        described->m_updatable = SQL_ATTR_READONLY;
        described->m_unnamed = false;
        const SqlTypeMetadata& metadata = *column->metadata;
        if (metadata.IsAnyCharacterType() || metadata.IsBinaryType())
        {
            described->m_columnLength = column->length;
        }
        columns->AddColumn(
            new DSI::DSIResultSetColumn(column->MakeMetadata(in_isODBC3), std::move(described)));
    }
    return columns;
}

void TestStoreTable::Switch(const char* in_operation) const
{
    if (m_switches)
    {
        m_switches(in_operation);
    }
}

void TestStoreTable::SetCursorType(DSI::DSICursorType in_cursorType)
{
    if (m_knobs.counters)
    {
        ++m_knobs.counters->opens;
    }
    DSIExtSimpleResultSet::SetCursorType(in_cursorType);
}

void TestStoreTable::DoCloseCursor()
{
    if (m_knobs.counters)
    {
        ++m_knobs.counters->closes;
    }
    m_position = -1;
}

void TestStoreTable::DoReset()
{
    if (m_knobs.counters)
    {
        ++m_knobs.counters->resets;
    }
    m_position = -1;
}

bool TestStoreTable::Move(DSI::DSIDirection in_direction, int32_t in_offset)
{
    Switch("Move");
    if (m_knobs.counters)
    {
        ++m_knobs.counters->moves;
    }
    return DSIExtSimpleResultSet::Move(in_direction, in_offset);
}

bool TestStoreTable::MoveToNextRow()
{
    const int64_t count = static_cast<int64_t>(m_table.rows.size());
    if (m_position < count)
    {
        ++m_position;
    }
    return m_position < count;
}

void TestStoreTable::GetBookmark(uint8_t* out_bookmark)
{
    if (m_knobs.noBookmarks)
    {
        DSIExtSimpleResultSet::GetBookmark(out_bookmark);
        return;
    }
    if ((m_position < 0) || (m_position >= static_cast<int64_t>(m_table.rows.size())))
    {
        SETHROW_INVALID_OPR("GetBookmark");
    }
    const uint64_t position = static_cast<uint64_t>(m_position);
    std::memcpy(out_bookmark, &position, sizeof(position));
}

bool TestStoreTable::GotoBookmark(const uint8_t* in_bookmark)
{
    if (m_knobs.noBookmarks)
    {
        return DSIExtSimpleResultSet::GotoBookmark(in_bookmark);
    }
    uint64_t position = 0;
    std::memcpy(&position, in_bookmark, sizeof(position));
    if (position >= m_table.rows.size())
    {
        return false;
    }
    m_position = static_cast<int64_t>(position);
    return true;
}

bool TestStoreTable::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset, int32_t in_maxSize)
{
    Switch("RetrieveData");
    if (in_column >= m_table.columns.size())
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(std::to_string(in_column)));
        throw DSI::BadColumnException(varav_wstring("InvalidColumnNum"), params, -1, -1);
    }
    if ((m_position < 0) || (m_position >= static_cast<int64_t>(m_table.rows.size())) || (in_offset < 0) ||
        (in_maxSize < -1) || (nullptr == io_data))
    {
        SETHROW_INVALID_OPR("RetrieveData");
    }
    SqlData& value = *m_table.rows[static_cast<size_t>(m_position)][in_column];
    if (value.IsNull())
    {
        io_data->SetNull(true);
        return false;
    }
    const SqlTypeMetadata& metadata = *value.GetMetadata();
    const uint32_t length = value.GetLength();
    // An offset past the end gives the empty rest of the value.
    const int32_t offset =
        (static_cast<uint32_t>(in_offset) > length) ? static_cast<int32_t>(length) : in_offset;
    if (metadata.IsAnyCharacterType())
    {
        static const uint8_t kNothing = 0;
        const void* bytes = (0 == length) ? &kNothing : value.GetBuffer();
        return DSI::DSITypeUtilities::OutputConvertedStringData(bytes, length, metadata.GetEncoding(),
                                                                io_data, offset, in_maxSize);
    }
    if (metadata.IsBinaryType())
    {
        static const uint8_t kNothing = 0;
        const void* bytes = (0 == length) ? &kNothing : value.GetBuffer();
        return DSI::DSITypeUtilities::OutputVarBinaryData(bytes, length, io_data, offset, in_maxSize);
    }
    // Fixed-size values come whole, into a value of the same type.
    if (io_data->GetLength() != length)
    {
        SETHROW_INVALID_OPR("RetrieveData");
    }
    io_data->SetNull(false);
    std::memcpy(io_data->GetBuffer(), value.GetBuffer(), length);
    return false;
}

} // namespace TestStore
} // namespace Varav
