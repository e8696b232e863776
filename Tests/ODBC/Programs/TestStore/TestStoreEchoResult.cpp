/*
 * Serves stored parameter values back as a forward-only result set. The constructor takes over the
 * rows and builds the columns from the first one; MoveToNextRow then steps a one-based position
 * that RetrieveData checks before it reads. Position 0 means before the first row and size + 1
 * means past the end, and closing the cursor returns it to 0. Fixed-size values are copied in one
 * go, while character and binary values can be fetched in pieces.
 */
#include "TestStoreEchoResult.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

TestStoreEchoResult::TestStoreEchoResult(std::vector<std::vector<TestStoreParamValue>>& io_rows)
    : m_columns(new DSI::DSIResultSetColumns())
{
    // Swapping avoids copying the values and leaves the caller's vector empty.
    m_rows.swap(io_rows);
    // Without a first row there is nothing to describe, so the result has no columns, and front()
    // below would be undefined.
    if (m_rows.empty())
    {
        return;
    }
    for (size_t i = 0; i < m_rows.front().size(); ++i)
    {
        const SqlTypeMetadata& source = *m_rows.front()[i].metadata;
        // The column gets its own metadata object, filled by assignment from the value's, because
        // the column takes ownership of what it is given.
        AutoPtr<SqlTypeMetadata> metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            source.GetSqlType(), source.IsUnsigned());
        *metadata = source;
        const std::wstring name = L"P" + std::to_wstring(i + 1);
        AutoPtr<DSI::DSIColumnMetadata> columnMetadata(new DSI::DSIColumnMetadata());
        columnMetadata->m_name = name.c_str();
        columnMetadata->m_label = name.c_str();
        columnMetadata->m_tableName = L"ECHO";
        columnMetadata->m_schemaName = L"STORE";
        columnMetadata->m_catalogName = L"";
        columnMetadata->m_nullable = SQL_NULLABLE;
        columnMetadata->m_updatable = SQL_ATTR_READONLY;
        columnMetadata->m_columnLength = metadata->GetLengthOrIntervalPrecision();
        columnMetadata->m_unnamed = false;
        m_columns->AddColumn(new DSI::DSIResultSetColumn(std::move(metadata), std::move(columnMetadata)));
    }
}

TestStoreEchoResult::~TestStoreEchoResult() {}

bool TestStoreEchoResult::MoveToNextRow()
{
    // With two rows, successive calls move to 1, 2 and 3 and return true, true, false; this test
    // then holds the position at 3.
    if (m_row > m_rows.size())
    {
        return false;
    }
    ++m_row;
    return m_row <= m_rows.size();
}

bool TestStoreEchoResult::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                       int32_t in_maxSize)
{
    if ((0 == m_row) || (m_row > m_rows.size()))
    {
        throw ErrorException(DIAG_INVALID_CURSOR_STATE, 1, varav_wstring("InvalidCursorState"));
    }
    const std::vector<TestStoreParamValue>& row = m_rows[m_row - 1];
    // Columns count from 0 here, so column 0 is the one named P1. The check uses the current row's
    // own size, not the first row's.
    if (in_column >= row.size())
    {
        throw ErrorException(DIAG_INVALID_DESC_INDEX, 2, varav_wstring("InvalidColumnNum"),
                             std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_column))));
    }
    const TestStoreParamValue& value = row[in_column];
    if (value.isNull)
    {
        io_data->SetNull(true);
        return false;
    }
    io_data->SetNull(false);
    const SqlTypeMetadata& metadata = *value.metadata;
    // Offset and maximum size are ignored for these types; the copy is bounded by both the stored
    // bytes and the target's length.
    if (!metadata.IsAnyCharacterType() && !metadata.IsBinaryType())
    {
        const size_t count = std::min<size_t>(value.bytes.size(), io_data->GetLength());
        if (0 != count)
        {
            std::memcpy(io_data->GetBuffer(), value.bytes.data(), count);
        }
        return false;
    }
    // A negative offset counts as 0 and one past the end is cut to the size, so the subtraction
    // below can't wrap. A negative maximum means no limit.
    const size_t offset = std::min<size_t>(static_cast<size_t>(std::max(in_offset, 0)), value.bytes.size());
    size_t count = value.bytes.size() - offset;
    if (in_maxSize >= 0)
    {
        count = std::min<size_t>(count, static_cast<size_t>(in_maxSize));
    }
    io_data->SetLength(static_cast<uint32_t>(count));
    if (0 != count)
    {
        std::memcpy(io_data->GetBuffer(), value.bytes.data() + offset, count);
    }
    // True means more bytes remain: for 10 bytes read 4 at a time, offsets 0 and 4 return true,
    // and offset 8 copies 2 and returns false.
    return offset + count < value.bytes.size();
}

} // namespace TestStore
} // namespace Varav
