/*
 * Describes the columns of a statement's result set as descriptor records that the application can
 * read but not change. PopulateRecords hands over the columns and fixes the record count; until
 * then, reading the count or a record fails as not prepared. A record read passes the populated
 * check, the record 0 check and the column lookup, and GetRecordField then works the value out
 * from the column and its metadata. Writes end in an error, except for two header pointers.
 */
#include "ODBC/ImplRowDescriptor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/Statement.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

[[noreturn]] void CannotModify()
{
    throw ErrorException(DIAG_CANNOT_MODIFY_IRD, ODBC_COMPONENT_ID, L"CannotModImpRowDesc");
}

// Checks a number supplied by the column before it is given out as a field. Both ends are allowed:
// with a highest value of 2, the values 0 to 2 pass, while -1 and 3 throw an error that carries
// the field's name and the value.
SQLLEN CheckRange(int32_t in_value, int32_t in_highest, const wchar_t* in_name)
{
    if ((in_value < 0) || (in_value > in_highest))
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(in_name));
        params.push_back(varav_wstring(std::to_wstring(in_value).c_str()));
        throw ODBCInternalException(L"DescFieldValueNotSupported", params);
    }
    return in_value;
}

// A length as the SQLLEN fields give it: one past their largest (a long wide column's bytes, a
// size of 2^31 or more, where SQLLEN has 32 bits) is given as the largest, never wrapped into a
// negative number.
SQLLEN ToFieldLength(uint64_t in_length)
{
    // The comparison is made in unsigned 64 bits, before the narrowing cast. With a 32-bit SQLLEN
    // 3,000,000,000 becomes 2,147,483,647; with a 64-bit one it passes unchanged.
    const uint64_t largest = static_cast<uint64_t>(std::numeric_limits<SQLLEN>::max());
    return static_cast<SQLLEN>(std::min(in_length, largest));
}

// The length of a column's value as it is transferred in its default C type: wide text in the
// driver manager's encoding, narrow text and bytes as they are, the rest fixed.
SQLLEN TransferOctetLength(const SqlTypeMetadata& in_metadata, uint32_t in_size)
{
    if (in_metadata.IsWideCharacterType())
    {
        // The size is widened before the multiplication because the product may need more than 32
        // bits: 3,000,000,000 units of 2 bytes make 6,000,000,000. A size of 50 gives 100 with
        // two-byte code units and 200 with four-byte ones.
        return ToFieldLength(static_cast<uint64_t>(in_size) *
                             EncodingInfo::GetNumBytesInCodeUnit(varav_wstring::s_driverManagerEncoding));
    }
    if (in_metadata.IsCharacterType() || in_metadata.IsBinaryType())
    {
        return ToFieldLength(in_size);
    }
    return ToFieldLength(in_metadata.GetOctetLength());
}

} // namespace

ImplRowDescriptor::ImplRowDescriptor(Statement& in_statement, Connection& in_connection, SQLHANDLE in_handle,
                                     SQLUINTEGER in_odbcVersion)
    : Descriptor(in_connection, in_handle, in_odbcVersion, DESC_KIND_IRD), m_statement(in_statement)
{
}

ImplRowDescriptor::~ImplRowDescriptor() {}

CriticalSection* ImplRowDescriptor::GetOuterLock()
{
    // The lock is the statement's, since the state and bookmark setting consulted here belong to
    // the statement.
    return &m_statement.GetLock();
}

// Null is a valid argument: the descriptor then counts as populated with 0 records, which tells a
// statement without a result set from one that was never prepared. The count is taken once, so
// this has to be called again when the columns change.
void ImplRowDescriptor::PopulateRecords(DSI::IColumns* in_columns)
{
    m_columns = in_columns;
    m_header.count = (nullptr == in_columns) ? 0 : static_cast<SQLSMALLINT>(in_columns->GetColumnCount());
    m_isPopulated = true;
}

// Records are numbered from 1, so the bookmark record 0 does not count as existing. With a count
// of 0 no number passes.
bool ImplRowDescriptor::HasRecord(SQLSMALLINT in_record)
{
    return (in_record >= 1) && (in_record <= m_header.count);
}

DSI::IColumn* ImplRowDescriptor::GetColumn(SQLSMALLINT in_record)
{
    // PopulateRecords sets the count to 0 for null columns, so this check also keeps the null
    // pointer below from being used.
    if (!HasRecord(in_record))
    {
        throw NoDataException(L"DescRecNotFound");
    }
    // Records count from 1 and columns from 0: record 3 is column 2.
    return m_columns->GetColumn(static_cast<uint16_t>(in_record - 1));
}

void ImplRowDescriptor::CheckPopulated() const
{
    if (!m_isPopulated)
    {
        throw ErrorException(DIAG_STMT_NOT_PREPARED, ODBC_COMPONENT_ID, L"StmtNotPrep");
    }
}

// Every path ends in an exception: first the one for an unprepared statement, then one of two that
// depend on whether bookmarks are on. ReadRecordField relies on this and goes on to the column
// lookup without a return.
void ImplRowDescriptor::CheckRecordZero()
{
    CheckPopulated();
    if (m_statement.AreBookmarksOn())
    {
        throw ODBCInternalException(L"BookmarkColumnNotSupported");
    }
    throw ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, L"BookmarkColumnNotSupported");
}

void ImplRowDescriptor::ReadHeaderField(SQLSMALLINT in_field, DescValue& out_value)
{
    // Of the header fields, only the count is tied to a prepared statement here. A count of 0 is
    // raised as no data instead of being returned as a number.
    if (SQL_DESC_COUNT == in_field)
    {
        CheckPopulated();
        if (0 == m_header.count)
        {
            throw NoDataException(L"InvalidDescCount");
        }
    }
    Descriptor::ReadHeaderField(in_field, out_value);
}

void ImplRowDescriptor::WriteHeaderField(SQLSMALLINT in_field, const DescValue& in_value)
{
    // These two point to the application's own buffers for row status and rows processed, so it
    // must be able to set them even though the rest is read-only.
    if ((SQL_DESC_ARRAY_STATUS_PTR != in_field) && (SQL_DESC_ROWS_PROCESSED_PTR != in_field))
    {
        throw ODBCInternalException(L"DescFieldNotSupported");
    }
    Descriptor::WriteHeaderField(in_field, in_value);
}

// This and the four overrides after it refuse with the same error whatever the arguments, because
// the records mirror the result columns.
void ImplRowDescriptor::ResizeRecords(SQLSMALLINT)
{
    CannotModify();
}

void ImplRowDescriptor::WriteRecordField(SQLSMALLINT, SQLSMALLINT, const DescValue&)
{
    CannotModify();
}

void ImplRowDescriptor::RejectWrite(SQLSMALLINT)
{
    CannotModify();
}

void ImplRowDescriptor::SetRecord(SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLLEN, SQLSMALLINT, SQLSMALLINT,
                                  SQLPOINTER, SQLLEN*, SQLLEN*)
{
    CannotModify();
}

void ImplRowDescriptor::CopyFrom(Descriptor&)
{
    CannotModify();
}

// Returns normally only if there is at least one column to copy. The populated check comes first,
// so the states below are looked at only for a statement whose columns were handed over, even if
// as null.
void ImplRowDescriptor::CheckCopySource()
{
    CheckPopulated();
    if (0 == m_header.count)
    {
        // A statement prepared or executed without a result set is in the wrong cursor state
        // for a copy; one with no statement behind its columns yet has nothing prepared.
        const StatementStateId state = m_statement.GetStateId();
        if ((STATE_S2 == state) || (STATE_S4 == state))
        {
            throw ErrorException(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID, L"InvalidCursorState");
        }
        throw ErrorException(DIAG_STMT_NOT_PREPARED, ODBC_COMPONENT_ID, L"NoResultDescriptionToCopy");
    }
}

void ImplRowDescriptor::ReadRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, DescValue& out_value)
{
    CheckPopulated();
    if (0 == in_record)
    {
        CheckRecordZero();
    }
    GetRecordField(*GetColumn(in_record), in_field, out_value);
}

// Works each field out on request and caches nothing. Numeric fields fill only the number and text
// fields only the text, so the caller has to know which one belongs to the field it asked for.
void ImplRowDescriptor::GetRecordField(DSI::IColumn& in_column, SQLSMALLINT in_field, DescValue& out_value)
{
    const SqlTypeMetadata& metadata = *in_column.GetMetadata();
    const uint32_t size = in_column.GetColumnSize();
    const SQLSMALLINT sqlType = metadata.GetSqlType();
    const bool hasTimePart = metadata.IsTimeType();
    switch (in_field)
    {
    case SQL_DESC_CONCISE_TYPE:
        out_value.number = sqlType;
        break;
    case SQL_DESC_TYPE:
        out_value.number = DescriptorHelper::GetDescTypeFromConciseType(sqlType);
        break;
    case SQL_DESC_DATETIME_INTERVAL_CODE:
        out_value.number = DescriptorHelper::GetIntervalCodeFromConciseType(sqlType);
        break;
    // The ODBC 2 identifiers for length, precision and scale have other numbers than the SQL_DESC_
    // ones, so both need a label. The old length is a byte count and therefore goes with the octet
    // length, not with SQL_DESC_LENGTH.
    case SQL_COLUMN_LENGTH:
    case SQL_DESC_OCTET_LENGTH:
        out_value.number = TransferOctetLength(metadata, size);
        break;
    case SQL_COLUMN_PRECISION:
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        // There are three sources: a DECIMAL(10,2) gives its precision 10, an interval its leading
        // precision, and anything else the column size.
        out_value.number = metadata.IsExactNumericType() ? metadata.GetPrecision()
                           : metadata.IsIntervalType()
                               ? static_cast<SQLLEN>(metadata.GetLengthOrIntervalPrecision())
                               : ToFieldLength(size);
        break;
    case SQL_DESC_LENGTH:
        out_value.number = metadata.IsExactNumericType() ? metadata.GetPrecision() : ToFieldLength(size);
        break;
    case SQL_DESC_PRECISION:
        // Types without a precision of their own report the low 16 bits of the column size: 255
        // stays 255, 70000 becomes 4464.
        out_value.number = (metadata.IsApproximateNumericType() || metadata.IsExactNumericType() ||
                            hasTimePart || metadata.IsIntervalType())
                               ? metadata.GetPrecision()
                               : static_cast<SQLSMALLINT>(size & 0xFFFF);
        break;
    case SQL_COLUMN_SCALE:
    case SQL_DESC_SCALE:
        // For time and interval types the precision holds the fractional seconds digits, which is
        // what the scale means there. A precision of 6 is reported as scale 6, while a
        // DECIMAL(10,2) gives 2.
        out_value.number =
            (hasTimePart || metadata.IsIntervalType()) ? metadata.GetPrecision() : metadata.GetScale();
        break;
    case SQL_DESC_DISPLAY_SIZE:
        out_value.number = ToFieldLength(metadata.GetDisplaySize(size));
        break;
    case SQL_DESC_UNSIGNED:
        out_value.number = metadata.IsUnsigned() ? SQL_TRUE : SQL_FALSE;
        break;
    case SQL_DESC_FIXED_PREC_SCALE:
        out_value.number = metadata.IsFixedPrecScale() ? SQL_TRUE : SQL_FALSE;
        break;
    case SQL_DESC_UPDATABLE:
        out_value.number = CheckRange(in_column.GetUpdatable(), 2, L"SQL_DESC_UPDATABLE");
        break;
    case SQL_DESC_AUTO_UNIQUE_VALUE:
        out_value.number = in_column.IsAutoUnique() ? SQL_TRUE : SQL_FALSE;
        break;
    case SQL_DESC_CASE_SENSITIVE:
        out_value.number = in_column.IsCaseSensitive() ? SQL_TRUE : SQL_FALSE;
        break;
    case SQL_DESC_SEARCHABLE:
        out_value.number = CheckRange(in_column.GetSearchable(), 3, L"SQL_DESC_SEARCHABLE");
        break;
    case SQL_DESC_TYPE_NAME:
        out_value.text = metadata.GetTypeName();
        break;
    case SQL_DESC_TABLE_NAME:
    case SQL_DESC_BASE_TABLE_NAME:
        in_column.GetTableName(out_value.text);
        break;
    case SQL_DESC_SCHEMA_NAME:
        in_column.GetSchemaName(out_value.text);
        break;
    case SQL_DESC_CATALOG_NAME:
        in_column.GetCatalogName(out_value.text);
        break;
    case SQL_DESC_LABEL:
        in_column.GetLabel(out_value.text);
        break;
    case SQL_DESC_BASE_COLUMN_NAME:
        in_column.GetName(out_value.text);
        break;
    case SQL_DESC_LITERAL_PREFIX:
        out_value.text = metadata.GetLiteralPrefix();
        break;
    case SQL_DESC_LITERAL_SUFFIX:
        out_value.text = metadata.GetLiteralSuffix();
        break;
    case SQL_DESC_LOCAL_TYPE_NAME:
        out_value.text = metadata.GetLocalTypeName();
        break;
    case SQL_DESC_NUM_PREC_RADIX:
        out_value.number = metadata.GetNumPrecRadix();
        break;
    case SQL_DESC_NULLABLE:
        out_value.number = CheckRange(in_column.IsNullable(), 2, L"SQL_DESC_NULLABLE");
        break;
    case SQL_DESC_NAME:
        // The empty name agrees with the SQL_UNNAMED answer for the same column. Label and base
        // column name are still asked of the column in that case.
        if (in_column.IsUnnamed())
        {
            out_value.text = varav_wstring(L"");
        }
        else
        {
            DescriptorHelper::GetColumnName(in_column, out_value.text);
        }
        break;
    case SQL_DESC_UNNAMED:
        out_value.number = in_column.IsUnnamed() ? SQL_UNNAMED : SQL_NAMED;
        break;
    case 16385:
        out_value.number = metadata.GetDataSourceType();
        break;
    case 16386:
        out_value.number = metadata.GetEncoding();
        break;
    case 16387:
        out_value.number = metadata.GetDataTypeVersion();
        break;
    default:
        throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"InvalidDescFieldIdent");
    }
}

} // namespace ODBC
} // namespace Varav
