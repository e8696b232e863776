/*
 * Computes a three-column result from the row number alone, so no rows are stored and any row
 * count costs the same memory. The constructor describes the columns, MoveToNextRow advances a
 * one-based position, and RetrieveData derives each value from that position. The column order set
 * in the constructor and the cases in RetrieveData must stay in step. Row 2, for example, reads 2,
 * "row2" and 3.0.
 */
#include "TestStoreGeneratedResult.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{
namespace
{

// Wide enough for every generated name: the largest 32-bit row number has ten digits, which gives
// 13 characters with the "row" prefix.
const uint32_t kNameLength = 20;

// A length of 0 marks a type without a settable length: the factory's own length and encoding then
// stay in place. Ownership of both metadata objects passes to the new column.
void AddColumn(DSI::DSIResultSetColumns& io_columns, const wchar_t* in_name, int16_t in_sqlType,
               uint32_t in_length, int32_t in_nullable)
{
    AutoPtr<SqlTypeMetadata> metadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
    if (0 != in_length)
    {
        metadata->SetLengthOrIntervalPrecision(in_length);
        metadata->SetEncoding(ENC_UTF8);
    }
    AutoPtr<DSI::DSIColumnMetadata> columnMetadata(new DSI::DSIColumnMetadata());
    columnMetadata->m_name = in_name;
    columnMetadata->m_label = in_name;
    columnMetadata->m_tableName = L"GENERATED";
    columnMetadata->m_schemaName = L"STORE";
    columnMetadata->m_catalogName = L"";
    columnMetadata->m_nullable = in_nullable;
    columnMetadata->m_updatable = SQL_ATTR_READONLY;
    columnMetadata->m_columnLength = in_length;
    columnMetadata->m_unnamed = false;
    io_columns.AddColumn(new DSI::DSIResultSetColumn(std::move(metadata), std::move(columnMetadata)));
}

} // namespace

TestStoreGeneratedResult::TestStoreGeneratedResult(uint32_t in_rowCount)
    : m_columns(new DSI::DSIResultSetColumns()), m_rowCount(in_rowCount)
{
    AddColumn(*m_columns, L"ID", SQL_INTEGER, 0, SQL_NO_NULLS);
    AddColumn(*m_columns, L"NAME", SQL_VARCHAR, kNameLength, SQL_NULLABLE);
    AddColumn(*m_columns, L"AMOUNT", SQL_DOUBLE, 0, SQL_NO_NULLS);
}

TestStoreGeneratedResult::~TestStoreGeneratedResult() {}

DSI::IColumns* TestStoreGeneratedResult::GetSelectColumns()
{
    return m_columns.Get();
}

void TestStoreGeneratedResult::DoCloseCursor()
{
    // Position 0 is before the first row, so a read fails until MoveToNextRow has been called
    // again.
    m_row = 0;
}

bool TestStoreGeneratedResult::MoveToNextRow()
{
    if (m_row >= m_rowCount)
    {
        // Parking one past the count makes later reads fail as an invalid cursor state instead of
        // repeating the last row. Repeated calls land on the same value, and with a count of 0 the
        // first call already ends here.
        m_row = m_rowCount + 1;
        return false;
    }
    ++m_row;
    return true;
}

bool TestStoreGeneratedResult::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                            int32_t in_maxSize)
{
    // Valid positions run from 1 to the row count, so fetching needs a successful MoveToNextRow
    // first.
    if ((0 == m_row) || (m_row > m_rowCount))
    {
        throw ErrorException(DIAG_INVALID_CURSOR_STATE, 1, varav_wstring("InvalidCursorState"));
    }
    switch (in_column)
    {
    case 0:
    {
        const int32_t value = static_cast<int32_t>(m_row);
        io_data->SetNull(false);
        std::memcpy(io_data->GetBuffer(), &value, sizeof(value));
        return false;
    }
    case 1:
    {
        // Every third row has a null name: rows 1 and 2 give "row1" and "row2", row 3 gives null.
        // The offset and maximum size play no part for a null.
        if (0 == m_row % 3)
        {
            io_data->SetNull(true);
            return false;
        }
        const std::string text = "row" + std::to_string(m_row);
        // The offset is clamped to the text, so reading at or past its end yields zero bytes and
        // not an underflowed count.
        const size_t offset = std::min<size_t>(static_cast<size_t>(std::max(in_offset, 0)), text.size());
        size_t count = text.size() - offset;
        if (in_maxSize >= 0)
        {
            count = std::min<size_t>(count, static_cast<size_t>(in_maxSize));
        }
        io_data->SetNull(false);
        io_data->SetLength(static_cast<uint32_t>(count));
        if (0 != count)
        {
            std::memcpy(io_data->GetBuffer(), text.data() + offset, count);
        }
        // Reading "row12" with a maximum of 3 returns "row" and true at offset 0, then "12" and
        // false at offset 3.
        return offset + count < text.size();
    }
    case 2:
    {
        const double value = m_row * 1.5;
        io_data->SetNull(false);
        std::memcpy(io_data->GetBuffer(), &value, sizeof(value));
        return false;
    }
    default:
        throw ErrorException(DIAG_INVALID_DESC_INDEX, 2, varav_wstring("InvalidColumnNum"),
                             std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_column))));
    }
}

} // namespace TestStore
} // namespace Varav
