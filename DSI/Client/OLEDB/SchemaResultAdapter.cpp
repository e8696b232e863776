/*
 * Wraps a source result and forwards cursor and row calls to it, while derived adapters change
 * selected columns. SetResult has to be called before anything that reaches m_result. The helpers
 * work together for a changed column: CreateColumn describes it, CreateBuffer makes a buffer of
 * the source's type, and ReadSource fills that buffer and settles whether the output is null.
 * TextToBoolean and ForwardConverted then write the converted value.
 */
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/DSIExceptionUtilities.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// Reads an integer value of one of the integer SQL types; false for any other type.
bool ReadInteger(SqlData& in_data, int64_t& out_value, bool& out_isUnsigned)
{
    const SqlTypeMetadata* metadata = in_data.GetMetadata();
    const void* buffer = in_data.GetBuffer();
    out_isUnsigned = metadata->IsUnsigned();
    switch (metadata->GetSqlType())
    {
    case SQL_TINYINT:
    case SQL_BIT:
    {
        uint8_t value = 0;
        std::memcpy(&value, buffer, sizeof(value));
        // Byte 0xFF gives 255 when unsigned and -1 when signed; a SQL_BIT is never sign-extended.
        out_value =
            (out_isUnsigned || (SQL_BIT == metadata->GetSqlType())) ? value : static_cast<int8_t>(value);
        return true;
    }
    case SQL_SMALLINT:
    {
        uint16_t value = 0;
        std::memcpy(&value, buffer, sizeof(value));
        out_value = out_isUnsigned ? value : static_cast<int16_t>(value);
        return true;
    }
    case SQL_INTEGER:
    {
        uint32_t value = 0;
        std::memcpy(&value, buffer, sizeof(value));
        out_value = out_isUnsigned ? static_cast<int64_t>(value) : static_cast<int32_t>(value);
        return true;
    }
    case SQL_BIGINT:
    {
        uint64_t value = 0;
        std::memcpy(&value, buffer, sizeof(value));
        out_value = static_cast<int64_t>(value);
        // An unsigned value beyond the signed range cannot fit any narrower type.
        if (out_isUnsigned && (out_value < 0))
        {
            throw SupportException(SupportError(SI_ERR_NUMERIC_VAL_OUT_OF_RANGE));
        }
        return true;
    }
    default:
        return false;
    }
}

// Compares in 64 bits before narrowing and throws before the output is touched. For uint8_t the
// value 300 throws instead of being stored as 44.
template <class T> void WriteChecked(int64_t in_value, int64_t in_min, int64_t in_max, SqlData* io_data)
{
    if ((in_value < in_min) || (in_value > in_max))
    {
        throw SupportException(SupportError(SI_ERR_NUMERIC_VAL_OUT_OF_RANGE));
    }
    const T value = static_cast<T>(in_value);
    io_data->SetLength(sizeof(T));
    std::memcpy(io_data->GetBuffer(), &value, sizeof(T));
}

// Writes the value as the output's integer type; false when the output is no integer type.
bool WriteInteger(int64_t in_value, SqlData* io_data)
{
    const SqlTypeMetadata* metadata = io_data->GetMetadata();
    const bool isUnsigned = metadata->IsUnsigned();
    switch (metadata->GetSqlType())
    {
    case SQL_TINYINT:
        isUnsigned ? WriteChecked<uint8_t>(in_value, 0, UINT8_MAX, io_data)
                   : WriteChecked<int8_t>(in_value, INT8_MIN, INT8_MAX, io_data);
        return true;
    case SQL_SMALLINT:
        isUnsigned ? WriteChecked<uint16_t>(in_value, 0, UINT16_MAX, io_data)
                   : WriteChecked<int16_t>(in_value, INT16_MIN, INT16_MAX, io_data);
        return true;
    case SQL_INTEGER:
        isUnsigned ? WriteChecked<uint32_t>(in_value, 0, UINT32_MAX, io_data)
                   : WriteChecked<int32_t>(in_value, INT32_MIN, INT32_MAX, io_data);
        return true;
    case SQL_BIGINT:
        // The limit is INT64_MAX because the value travels as a signed 64-bit integer; ReadInteger
        // has already refused anything larger.
        isUnsigned ? WriteChecked<uint64_t>(in_value, 0, INT64_MAX, io_data)
                   : WriteChecked<int64_t>(in_value, INT64_MIN, INT64_MAX, io_data);
        return true;
    default:
        return false;
    }
}

bool IsIntegerType(int16_t in_sqlType)
{
    return (SQL_TINYINT == in_sqlType) || (SQL_BIT == in_sqlType) || (SQL_SMALLINT == in_sqlType) ||
           (SQL_INTEGER == in_sqlType) || (SQL_BIGINT == in_sqlType);
}

} // namespace

uint32_t SchemaResultAdapter::BulkFetch(uint32_t, const std::vector<IBulkProcessor*>&)
{
    // IsBulkFetchSupported returns false to match, so rows have to be read through Move and
    // RetrieveData.
    DSIExceptionUtilities::DSIThrowInvalidOperationException("FuncNotSupported", __FILE__, __LINE__);
}

void SchemaResultAdapter::CloseCursor()
{
    m_result->CloseCursor();
}

bool SchemaResultAdapter::GetDataNeeded(uint16_t in_column)
{
    return m_result->GetDataNeeded(in_column);
}

void SchemaResultAdapter::MarkCell(uint16_t in_column)
{
    m_result->MarkCell(in_column);
}

DSIResultType SchemaResultAdapter::GetResultType()
{
    return m_result->GetResultType();
}

bool SchemaResultAdapter::HasRowCount()
{
    return m_result->HasRowCount();
}

uint64_t SchemaResultAdapter::GetRowCount()
{
    return m_result->GetRowCount();
}

bool SchemaResultAdapter::IsBulkFetchSupported(std::set<uint32_t>&)
{
    return false;
}

void SchemaResultAdapter::SetCursorType(DSICursorType in_cursorType)
{
    m_result->SetCursorType(in_cursorType);
}

void SchemaResultAdapter::SetFetchRowsetSize(uint32_t in_rowsetSize)
{
    m_result->SetFetchRowsetSize(in_rowsetSize);
}

bool SchemaResultAdapter::Move(DSIDirection in_direction, int32_t in_offset)
{
    return m_result->Move(in_direction, in_offset);
}

// Builds the description of a column whose type or name differs from the source's. The name also
// serves as the label, and the returned column takes over both metadata objects.
AutoPtr<IColumn> SchemaResultAdapter::CreateColumn(const char* in_name, int16_t in_sqlType,
                                                   bool in_isUnsigned, int32_t in_nullable)
{
    AutoPtr<SqlTypeMetadata> metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        in_sqlType, in_isUnsigned, static_cast<ZOVBufferOwnership>(0));
    AutoPtr<DSIColumnMetadata> columnMetadata(
        new DSIColumnMetadata(DSIColumnMetadata::GetDefaultCollation()));
    columnMetadata->m_label = varav_wstring(in_name);
    columnMetadata->m_name = varav_wstring(in_name);
    columnMetadata->m_autoUnique = false;
    columnMetadata->m_caseSensitive = false;
    columnMetadata->m_unnamed = false;
    columnMetadata->m_searchable = 0;
    columnMetadata->m_updatable = 0;
    columnMetadata->m_nullable = in_nullable;
    return AutoPtr<IColumn>(new DSIResultSetColumn(std::move(metadata), std::move(columnMetadata)));
}

void SchemaResultAdapter::SetResult(AutoPtr<IResult>& io_result)
{
    // If both pointers hold the same object, the caller's must only let go of it, or two owners
    // would delete it. Either way io_result ends up empty.
    if (io_result.Get() != m_result.Get())
    {
        m_result = io_result.Detach();
    }
    else
    {
        io_result.Detach();
    }
}

void SchemaResultAdapter::CreateBuffer(ValueBuffers& io_buffers, uint16_t in_column)
{
    // The type comes from the source's column, so the buffer fits what the source writes, not what
    // the adapter describes.
    SqlTypeMetadata* metadata = m_result->GetSelectColumns()->GetColumn(in_column)->GetMetadata();
    AutoPtr<SqlData> buffer = SqlDataFactory::GetInstance().CreateNewSqlData(metadata);
    auto found = io_buffers.find(in_column);
    if (io_buffers.end() != found)
    {
        // The map holds raw pointers, so the replaced buffer is deleted by hand. The new one
        // already exists by then, and a failure to create it leaves the old entry intact.
        delete found->second;
        found->second = buffer.Detach();
    }
    else
    {
        // Detached only after the insertion, so the buffer is still freed if the insertion throws.
        io_buffers.insert(std::make_pair(in_column, buffer.Get()));
        buffer.Detach();
    }
}

// Fetches the whole source value into the buffer and copies its null state to the output. Returns
// true only when there is a value left to convert; on false the output is already complete.
bool SchemaResultAdapter::ReadSource(uint16_t in_column, SqlData& io_buffer, SqlData* io_data)
{
    // Clears a null left over from an earlier row, since the buffer is reused.
    io_buffer.SetNull(false);
    m_result->RetrieveData(in_column, &io_buffer, 0, -1);
    if (io_buffer.IsNull())
    {
        io_data->SetNull(true);
        return false;
    }
    io_data->SetNull(false);
    return true;
}

void SchemaResultAdapter::TextToBoolean(SqlData& in_buffer, SqlData* io_data)
{
    const varav_wstring text(in_buffer);
    // Text other than YES counts as false. The null flag is not touched here, so ReadSource must
    // have cleared it first.
    const uint8_t value = (text == varav_wstring(L"YES")) ? 1 : 0;
    io_data->SetLength(1);
    std::memcpy(io_data->GetBuffer(), &value, 1);
}

// Delivers a source integer in the integer type of the caller's buffer, going through a 64-bit
// value. A SQL_SMALLINT 5 read into a SQL_INTEGER output becomes a four-byte 5, while -1 into an
// unsigned output throws as out of range.
bool SchemaResultAdapter::ForwardConverted(ValueBuffers& io_buffers, uint16_t in_column, SqlData* io_data,
                                           int32_t in_offset, int32_t in_maxSize)
{
    auto found = io_buffers.find(in_column);
    if (io_buffers.end() == found)
    {
        // Creates the buffer on first use when TakeResult has not done so.
        CreateBuffer(io_buffers, in_column);
        found = io_buffers.find(in_column);
    }
    SqlData& buffer = *found->second;
    if (!IsIntegerType(buffer.GetMetadata()->GetSqlType()) ||
        !IsIntegerType(io_data->GetMetadata()->GetSqlType()))
    {
        // Not a number on both sides: the value goes on as the source delivers it.
        return m_result->RetrieveData(in_column, io_data, in_offset, in_maxSize);
    }
    if (!ReadSource(in_column, buffer, io_data))
    {
        return false;
    }
    int64_t value = 0;
    bool isUnsigned = false;
    ReadInteger(buffer, value, isUnsigned);
    WriteInteger(value, io_data);
    // An integer is delivered whole, so no further piece remains to be fetched.
    return false;
}

} // namespace DSI
} // namespace Varav
