/*
 * Lists the columns of the tables that pass the base class's filtering, one row per column. Move
 * walks the columns of the open table and, when they run out, opens the next table through the
 * data engine. m_table keeps the open result set, m_columns points to its column list and
 * m_columnIndex marks the current row. GetMetadata works out its values from that column's type
 * metadata, so it needs a Move that returned true before it.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtColumnsMetadataSource.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtColumnFacts.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtColumnsMetadataSource::DSIExtColumnsMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                                         AutoPtr<DSIExtMetadataHelper> in_helper,
                                                         DSIExtSqlDataEngine* in_dataEngine)
    : DSIExtPartiallyFilteredMetadataSource(in_restrictions, std::move(in_helper), TAG_TABLE_NAME),
      m_columns(nullptr), m_columnIndex(-1), m_dataEngine(in_dataEngine)
{
    // The engine is kept as a raw pointer and used whenever Move opens a table, so it must outlive
    // this source.
    if (nullptr == in_dataEngine)
    {
        SETHROW_INVALID_ARG();
    }
}

void DSIExtColumnsMetadataSource::CloseCursor()
{
    // The column list comes from m_table, so the pointer is dropped before the table is released.
    m_columns = nullptr;
    m_columnIndex = -1;
    m_table.Clear();
}

bool DSIExtColumnsMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    DSIExtMetadataWriter::CheckDirection(in_direction);
    while (true)
    {
        // The index starts at -1 and is raised before the test. A table with two columns gives
        // rows 0 and 1; at 2 the test fails and the next table is sought.
        ++m_columnIndex;
        if ((nullptr != m_columns) && (m_columnIndex < static_cast<int32_t>(m_columns->GetColumnCount())))
        {
            return true;
        }
        // The next table that opens and has columns.
        while (true)
        {
            if (!GetNextProcedureOrTable())
            {
                return false;
            }
            SharedPtr<DSIExtResultSet> table;
            // Covers the opening of the table alone: an ErrorException from fetching the next
            // table or its columns still reaches the caller.
            try
            {
                const _Identifier& current = GetCurrentObject();
                table = m_dataEngine->OpenTable(current.m_catalog, current.m_schema, current.m_name,
                                                TABLE_OPEN_READ_ONLY);
            }
            catch (const ErrorException&)
            {
                // A table that cannot be opened is left out.
                continue;
            }
            if (!table.IsNull())
            {
                // Cleared first because replacing m_table may release the result set behind the
                // old list. If GetSelectColumns then throws, no stale pointer is left.
                m_columns = nullptr;
                m_table = table;
                m_columns = m_table->GetSelectColumns();
                // Back to -1 so that the outer loop's increment lands on column 0. That loop also
                // tests the count again, which is how a table without columns is passed over.
                m_columnIndex = -1;
                break;
            }
        }
    }
}

bool DSIExtColumnsMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                              int32_t in_offset, int32_t in_maxSize)
{
    IColumn* column = m_columns->GetColumn(static_cast<uint16_t>(m_columnIndex));
    SqlTypeMetadata* type = column->GetMetadata();
    // Compared as a plain int because some of the cases below are bare numbers and one group is a
    // range.
    const int tag = static_cast<int>(in_tag);
    switch (tag)
    {
    case TAG_TABLE_CAT:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_catalog, io_data, in_offset, in_maxSize);
    case TAG_TABLE_SCHEM:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_schema, io_data, in_offset, in_maxSize);
    case TAG_TABLE_NAME:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_name, io_data, in_offset, in_maxSize);
    case TAG_COLUMN_NAME:
    {
        varav_wstring name;
        column->GetName(name);
        return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
    }
    case TAG_DATA_TYPE:
        return DSIExtMetadataWriter::Number<int16_t>(type->GetSqlType(), io_data);
    case TAG_TYPE_NAME:
        return DSIExtMetadataWriter::Text(type->GetTypeName(), io_data, in_offset, in_maxSize);
    case TAG_COLUMN_SIZE:
        // Approximate types with radix 2 report their precision; the remaining types, including
        // approximate ones with another radix, report the column size.
        if (type->IsApproximateNumericType() && (2 == type->GetNumPrecRadix()))
        {
            return DSIExtMetadataWriter::Number<int32_t>(type->GetPrecision(), io_data);
        }
        return DSIExtMetadataWriter::Number<int32_t>(static_cast<int32_t>(column->GetColumnSize()), io_data);
    case TAG_BUFFER_LENGTH:
        return DSIExtMetadataWriter::Number<int32_t>(
            DSIExtColumnFacts::BufferLength(*type, column->GetColumnSize()), io_data);
    case TAG_DECIMAL_DIGITS:
        // The first matching test wins: time, timestamp and interval types give their precision,
        // integers give 0, other exact numerics give their scale, and what is left gives NULL.
        if (DSIExtColumnFacts::IsTimeOrTimestamp(type->GetSqlType()) || type->IsIntervalType())
        {
            return DSIExtMetadataWriter::Number<int16_t>(type->GetPrecision(), io_data);
        }
        if (type->IsIntegerType())
        {
            return DSIExtMetadataWriter::Number<int16_t>(0, io_data);
        }
        if (type->IsExactNumericType())
        {
            return DSIExtMetadataWriter::Number<int16_t>(type->GetScale(), io_data);
        }
        return DSIExtMetadataWriter::Null(io_data);
    case TAG_NUM_PREC_RADIX:
        if (type->IsApproximateNumericType() || type->IsExactNumericType() || type->IsIntegerType())
        {
            return DSIExtMetadataWriter::Number<int32_t>(type->GetNumPrecRadix(), io_data);
        }
        return DSIExtMetadataWriter::Null(io_data);
    case TAG_NULLABLE:
        return DSIExtMetadataWriter::Number<int16_t>(DSIExtColumnFacts::Nullable(column->IsNullable()),
                                                     io_data);
    case TAG_SQL_DATA_TYPE:
        return DSIExtMetadataWriter::Number<int16_t>(type->GetVerboseType(), io_data);
    case TAG_SQL_DATETIME_SUB:
        // Interval code 0 stands for no subcode and is shown as NULL.
        if (0 == type->GetIntervalCode())
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        return DSIExtMetadataWriter::Number<int16_t>(type->GetIntervalCode(), io_data);
    case TAG_CHAR_OCTET_LENGTH:
        // Types without an octet length get NULL, so CharOctetLength is not asked about them.
        if (!DSIExtColumnFacts::HasOctetLength(*type))
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        return DSIExtMetadataWriter::Number<int32_t>(
            DSIExtColumnFacts::CharOctetLength(*type, column->GetColumnSize()), io_data);
    case TAG_ORDINAL_POSITION:
        // Ordinal positions count from 1, so index 0 is reported as 1.
        return DSIExtMetadataWriter::Number<int32_t>(m_columnIndex + 1, io_data);
    case TAG_IS_NULLABLE:
        return DSIExtMetadataWriter::Text(
            varav_wstring(DSIExtColumnFacts::IsNullableText(column->IsNullable())), io_data, in_offset,
            in_maxSize);
    case TAG_UNSIGNED_ATTRIBUTE:
        // Signedness applies to numeric types alone; the others get NULL instead of 0.
        if (!SqlDataTypeUtilities::GetInstance().IsNumericType(type->GetSqlType()))
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        return DSIExtMetadataWriter::Number<int16_t>(type->IsUnsigned() ? 1 : 0, io_data);
    case 72:
        return DSIExtMetadataWriter::Number<int16_t>(static_cast<int16_t>(type->GetUserDataType()), io_data);
    case TAG_REMARKS:
    case TAG_COLUMN_DEF:
    case 98:
    case 99:
    case 100:
    case 107:
        return DSIExtMetadataWriter::Null(io_data);
    default:
        // Tags 77 to 90 are accepted but carry no value, like the group above. A tag outside both
        // and without a case of its own is an error.
        if ((tag >= 77) && (tag <= 90))
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        DSIExtMetadataWriter::ThrowBadTag(in_tag);
    }
}

} // namespace SQLEngine
} // namespace Varav
