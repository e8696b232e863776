// The statement's results and the cursor over them: counts, descriptions, fetches, SQLGetData,
// column attributes and the move to the next result.
#include "ODBC/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "ODBC/AppBuffer.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/FeatureRefusal.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ImplicitAppDescriptor.h"
#include "ODBC/ODBCComponent.h"
#include "DSI/IConnection.h"
#include "ODBC/AppDescriptor.h"
#include "DSI/DSIPropertyUtilities.h"
#include "ODBC/CatalogArguments.h"
#include "ODBC/CatalogFunctionUtilities.h"
#include "ODBC/CatalogQueryManager.h"
#include "ODBC/DataAtExecValue.h"
#include "ODBC/ICatalogCheckContext.h"
#include "ODBC/DescValue.h"
#include "ODBC/DescriptorFieldTable.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/InvalidCTypeException.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "ODBC/StatementAttributes.h"
#include "DSI/Client/IQueryExecutor.h"
#include "DSI/Client/IResult.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResults.h"
#include "DSI/IDataEngine.h"
#include "DSI/IStatement.h"
#include "DSI/OperationCanceledException.h"
#include "ODBC/CaughtExceptionText.h"
#include "ODBC/EntryPointFrame.h"
#include "ODBC/ForwardOnlyCursor.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/QueryExecutor.h"
#include "ODBC/SQLQueryManager.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/LogLevel.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

#include <climits>
#include <limits>
#include <cstring>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

// Reports what a prepare or an execution left behind and moves a forward-only cursor over it.
// OpenResult installs a result with its cursor, row descriptor records and state; MoreResults
// takes the current one down and calls it again for the next. Fetch, FetchScroll and ExtendedFetch
// differ in where their rowset settings come from and meet in FetchRows, while GetData reads
// single columns of the row the cursor stands on. Column descriptions come through
// GetCurrentColumns, which also serves a statement prepared but not yet run. Public methods hold
// m_lock and check the state first; CloseCursor and MoreResults may take the connection's lock
// before it.
SQLRETURN Statement::NumResultCols(SQLSMALLINT* out_count)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_NUM_RESULT_COLS);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (nullptr != out_count)
    {
        DSI::IColumns* columns = GetCurrentColumns();
        *out_count = (nullptr == columns) ? 0 : static_cast<SQLSMALLINT>(columns->GetColumnCount());
    }
    return SQL_SUCCESS;
}

// Gives -1 when no count is known: there is no result, the result has no count, or it returns
// UINT64_MAX, which stands for unknown here.
SQLRETURN Statement::RowCount(SQLLEN* out_count)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_ROW_COUNT);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (nullptr != out_count)
    {
        const bool known = (nullptr != m_result) && m_result->HasRowCount();
        const uint64_t count = known ? m_result->GetRowCount() : UINT64_MAX;
        // The unknown marker is excluded first, or it would pass for a huge count. With a 32-bit
        // SQLLEN, 3,000,000,000 rows become 2,147,483,647 with a warning, while UINT64_MAX goes on
        // to become -1.
        if ((UINT64_MAX != count) && (count > static_cast<uint64_t>(std::numeric_limits<SQLLEN>::max())))
        {
            // A count SQLLEN cannot hold (32-bit builds) is reported as the largest it can.
            *out_count = std::numeric_limits<SQLLEN>::max();
            m_diagnostics.PostWarning(DIAG_GENERAL_WARNING, ODBC_COMPONENT_ID, varav_wstring("RowCountTooLarge"),
                                      -1, -1);
            return SQL_SUCCESS_WITH_INFO;
        }
        *out_count = (UINT64_MAX == count) ? static_cast<SQLLEN>(-1) : static_cast<SQLLEN>(count);
    }
    return SQL_SUCCESS;
}

// Takes the rowset size from the application row descriptor and the places for row status and row
// count from the implementation row descriptor. Field reads with record 0 address the descriptor's
// header.
SQLRETURN Statement::Fetch()
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_FETCH);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    DescValue value;
    GetARD().GetValue(0, SQL_DESC_ARRAY_SIZE, value);
    const SQLULEN rowsetSize = static_cast<SQLULEN>(value.number);
    GetIRD().GetValue(0, SQL_DESC_ARRAY_STATUS_PTR, value);
    SQLUSMALLINT* const rowStatus = static_cast<SQLUSMALLINT*>(value.pointer);
    GetIRD().GetValue(0, SQL_DESC_ROWS_PROCESSED_PTR, value);
    // S6 marks a cursor moved by SQLFetch or SQLFetchScroll. ExtendedFetch asks for S7 instead,
    // since ODBC does not let the two kinds of fetch mix on one cursor.
    return FetchRows(rowsetSize, rowStatus, static_cast<SQLULEN*>(value.pointer), STATE_S6);
}

namespace
{

// SQLGetData with SQL_ARD_TYPE: the target takes the C type description of the column's record
// in the row descriptor (its type, and an SQL_C_NUMERIC's precision and scale, as a bound buffer
// of the column has them); 07009 when the column has no record.
void DescribeFromRecord(AppDescriptor& in_ard, SQLUSMALLINT in_column, SqlCData& io_target)
{
    // Held until the metadata is copied, because the record found belongs to the descriptor and
    // another thread could change it meanwhile.
    CriticalSectionGuard ardGuard(in_ard.GetLock());
    // A number above 32,767 would turn negative in the cast, 40,000 into -25,536, so it counts as
    // having no record.
    const AppDescriptorRecord* const record = (in_column > static_cast<SQLUSMALLINT>(SHRT_MAX))
                                                  ? nullptr
                                                  : in_ard.FindRecord(static_cast<SQLSMALLINT>(in_column));
    if (nullptr == record)
    {
        throw ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"),
                             -1, -1);
    }
    *io_target.GetMetadata() = record->GetMetadata();
}

} // namespace

// Wraps the application's buffer in an SqlCData and lets the cursor fill it. Type, length and
// position are checked first, so a refused call does not reach the cursor's GetData.
SQLRETURN Statement::GetData(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLPOINTER out_value,
                             SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_GET_DATA);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    // SQL_C_DEFAULT and SQL_ARD_TYPE ask for a type to be chosen rather than naming one, so they
    // skip the test for supported types.
    if ((SQL_C_DEFAULT != in_cType) && (SQL_ARD_TYPE != in_cType) &&
        !TypeConversionInfo::s_instance.IsSupportedCType(in_cType))
    {
        ErrorException error = UnknownCTypeError(in_cType);
        m_diagnostics.PostError(error);
        return SQL_ERROR;
    }
    if (in_bufferLength < 0)
    {
        m_diagnostics.PostError(DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidStrOrBuffLen"), -1, -1);
        return SQL_ERROR;
    }
    // An open cursor is not enough: it must also stand on a row, which it does not before the
    // first fetch.
    if ((nullptr == m_cursor) || !m_cursor->IsOnRow())
    {
        m_diagnostics.PostError(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidCursorState"), -1, -1);
        return SQL_ERROR;
    }
    try
    {
        // SQL_ARD_TYPE is no type to build a target from, so the target starts as SQL_C_DEFAULT
        // and takes its description from the bound record next.
        SqlCData target((SQL_ARD_TYPE == in_cType) ? SQL_C_DEFAULT : in_cType);
        if (SQL_ARD_TYPE == in_cType)
        {
            DescribeFromRecord(GetARD(), in_column, target);
        }
        // Must follow DescribeFromRecord, which overwrites the target's whole metadata. Set
        // earlier, the caller's buffer length would be replaced by the one in the record.
        target.GetMetadata()->SetOctetLength(in_bufferLength);
        target.SetDataPointer(out_value);
        m_cursor->GetData(in_column, target, out_lengthOrIndicator);
    }
    catch (NoDataException&)
    {
        // Having nothing more to give is an answer and not an error, so no diagnostic record is
        // posted.
        return SQL_NO_DATA;
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Statement::CloseCursor()
{
    // Taken before m_lock, the order executions use too. Taking them the other way round could
    // deadlock with an execution on another thread.
    const std::unique_ptr<CriticalSectionGuard> connectionGuard = HoldConnectionIfOneAtATime();
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_CLOSE_CURSOR);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    // Whether the statement can run again afterwards depends on m_isPrepared: CloseResult keeps
    // the executor of a prepared statement and drops that of a direct one.
    CloseResult();
    return SQL_SUCCESS;
}

// Works before the first execution as well, since GetCurrentColumns answers for a prepared
// statement in S3.
SQLRETURN Statement::DescribeCol(EncodingType in_encoding, SQLUSMALLINT in_column, SQLPOINTER out_name,
                                 SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength,
                                 SQLSMALLINT* out_type, SQLULEN* out_size, SQLSMALLINT* out_digits,
                                 SQLSMALLINT* out_nullable)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_DESCRIBE_COL);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    DSI::IColumns* columns = GetCurrentColumns();
    // The null test must come before the count is read. Column 0, the bookmark column in ODBC, is
    // refused along with numbers past the last.
    if ((0 == in_column) || (nullptr == columns) || (in_column > columns->GetColumnCount()))
    {
        m_diagnostics.PostError(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"),
                                -1, -1);
        return SQL_ERROR;
    }
    // Applications count columns from 1, the data store from 0: column 1 is index 0.
    DSI::IColumn* column = columns->GetColumn(static_cast<uint16_t>(in_column - 1));
    varav_wstring name;
    DescriptorHelper::GetColumnName(*column, name);
    SQLLEN length = 0;
    bool isTruncated = EncodedTextWriter::Write(name, in_encoding, out_name, in_bufferLength, false, length);
    if (nullptr != out_nameLength)
    {
        *out_nameLength = EncodedTextWriter::ToSmallLength(length, isTruncated);
    }
    SqlTypeMetadata* metadata = column->GetMetadata();
    const int16_t type = metadata->GetSqlType();
    if (nullptr != out_type)
    {
        *out_type = type;
    }
    if (nullptr != out_size)
    {
        *out_size = static_cast<SQLULEN>(column->GetColumnSize());
    }
    if (nullptr != out_digits)
    {
        SQLSMALLINT digits = 0;
        // The same rule as DescribeParam, read here from the column's own metadata: scale for
        // exact numbers, fractional seconds precision for types with a seconds part, 0 for the
        // rest.
        if ((SQL_DECIMAL == type) || (SQL_NUMERIC == type))
        {
            digits = metadata->GetScale();
        }
        else if ((SQL_TYPE_TIME == type) || (SQL_TYPE_TIMESTAMP == type) || (SQL_TIME == type) ||
                 (SQL_TIMESTAMP == type) || (SQL_INTERVAL_SECOND == type) ||
                 (SQL_INTERVAL_DAY_TO_SECOND == type) || (SQL_INTERVAL_HOUR_TO_SECOND == type) ||
                 (SQL_INTERVAL_MINUTE_TO_SECOND == type))
        {
            digits = metadata->GetPrecision();
        }
        *out_digits = digits;
    }
    if (nullptr != out_nullable)
    {
        *out_nullable = static_cast<SQLSMALLINT>(column->IsNullable());
    }
    // A caller that passes no name buffer is only asking for the length, so nothing counts as cut
    // off.
    if (isTruncated && (nullptr != out_name))
    {
        m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_COMPONENT_ID,
                                  varav_wstring("StrRightTruncWarn"), -1, -1);
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

namespace
{

// Fields an application may not ask of a result column.
bool IsColumnAttributeField(SQLUSMALLINT in_field)
{
    // Judges the number exactly as the application sent it. Passing here does not make a field
    // valid: ColAttribute still looks it up in the field table.
    switch (in_field)
    {
    case SQL_DESC_ARRAY_STATUS_PTR:
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
    case SQL_DESC_ROWS_PROCESSED_PTR:
    case SQL_DESC_DATETIME_INTERVAL_CODE:
    case SQL_DESC_ALLOC_TYPE:
        return false;
    default:
        return true;
    }
}

// The ODBC 2 column attributes that have no field of the same number.
SQLUSMALLINT MapOdbc2Field(SQLUSMALLINT in_field, SQLSMALLINT in_type)
{
    // Runs before the field table lookup in ColAttribute, so the code after it deals with ODBC 3
    // fields only where a mapping exists. Other numbers pass through unchanged.
    switch (in_field)
    {
    case SQL_COLUMN_COUNT:
        return SQL_DESC_COUNT;
    case SQL_COLUMN_NAME:
        return SQL_DESC_NAME;
    case SQL_COLUMN_NULLABLE:
        return SQL_DESC_NULLABLE;
    case SQL_COLUMN_LENGTH:
        return SQL_DESC_OCTET_LENGTH;
    case SQL_COLUMN_PRECISION:
        // ODBC 2 calls the length of character and binary columns their precision: a VARCHAR(20)
        // has to answer 20, which ODBC 3 keeps in SQL_DESC_LENGTH.
        return SqlDataTypeUtilities::GetInstance().IsCharacterOrBinaryType(in_type) ? SQL_DESC_LENGTH : SQL_DESC_PRECISION;
    case SQL_COLUMN_SCALE:
        return SQL_DESC_SCALE;
    default:
        return in_field;
    }
}

} // namespace

// Null means that the statement has no columns to describe; callers turn that into a count of 0 or
// an error.
DSI::IColumns* Statement::GetCurrentColumns()
{
    // An open cursor decides, whatever the executor says. This also covers catalog results, which
    // MoreResults treats as having no executor results.
    if ((nullptr != m_cursor) && (nullptr != m_result))
    {
        return m_result->GetSelectColumns();
    }
    // Without a cursor, only S3 has columns: prepared, with a result set expected, and not yet
    // run.
    if ((STATE_S3 != m_stateId) || (nullptr == m_executor.Get()) || (nullptr == m_executor->GetResults()))
    {
        return nullptr;
    }
    // DescribePrepared has put the results back to the first one, so the current result is the one
    // the next run opens.
    DSI::IResult* result = m_executor->GetResults()->GetCurrentResult();
    if ((nullptr == result) || (DSI::DSI_RESULT_SET != result->GetResultType()))
    {
        return nullptr;
    }
    return result->GetSelectColumns();
}

// Tells whether a column number lies beyond what can be bound. An in_maximum of 0 means that the
// data source sets no limit.
bool Statement::IsPastResultColumns(SQLUSMALLINT in_column, SQLULEN in_maximum)
{
    DSI::IColumns* columns = GetCurrentColumns();
    if (nullptr != columns)
    {
        // A result set, open or described: its columns, within the data source's limit.
        SQLULEN limit = columns->GetColumnCount();
        // The smaller of the two bounds wins. With 5 columns and a maximum of 3, column 4 is past
        // the end; with a maximum of 10 or 0, column 6 is the first one past it.
        if ((0 != in_maximum) && (in_maximum <= limit))
        {
            limit = in_maximum;
        }
        return in_column > limit;
    }
    // A statement that makes no result set has no column to bind, where the data source
    // limits columns at all.
    return (nullptr != m_executor.Get()) && (0 != in_maximum);
}

// Fills the row descriptor for a statement that is prepared but has no open result. Prepare,
// CloseResult and MoreResults end here, so the application sees the same columns after a run as
// before it.
void Statement::DescribePrepared()
{
    DSI::IResults* results = (nullptr == m_executor.Get()) ? nullptr : m_executor->GetResults();
    DSI::IResult* result = nullptr;
    if (nullptr != results)
    {
        // The first result is the one the next run opens.
        results->Reset();
        result = results->GetCurrentResult();
    }
    // A first result that is only a row count clears the records, as no result at all does.
    GetIRD().PopulateRecords(((nullptr != result) && (DSI::DSI_RESULT_SET == result->GetResultType()))
                                 ? result->GetSelectColumns()
                                 : nullptr);
}

// The single place where a result becomes the statement's current one. Cursor, row descriptor,
// state and m_result have to change together, because GetCurrentColumns and RowCount read them
// without checking one against another.
void Statement::OpenResult(DSI::IResult* in_result)
{
    if (DSI::DSI_RESULT_SET == in_result->GetResultType())
    {
        // SQL_ATTR_MAX_ROWS is read at this moment and given to the new cursor.
        m_cursor.reset(
            new ForwardOnlyCursor(in_result, m_diagnostics, m_attributes->GetValue(SQL_ATTR_MAX_ROWS),
                                  !m_connection.IsGetDataInAnyOrder(),
                                  m_connection.GetDSIConnection()->GetSqlToCBulkConverterFactory()));
        GetIRD().PopulateRecords(in_result->GetSelectColumns());
        m_stateId = STATE_S5;
    }
    else
    {
        // Clears the columns of an earlier result, which a row count must not leave on show.
        GetIRD().PopulateRecords(nullptr);
        m_stateId = STATE_S4;
    }
    m_result = in_result;
    // Every way into S4 or S5 (an execution, a catalog function, the next result) leaves the
    // counts of the result it reached, not those of an earlier one.
    WriteDiagnosticRowCounts(in_result);
}

// Gathers the header fields and the bound columns into one RowsetRequest and has the cursor fill
// the rowset. The caller supplies what differs between the fetch functions: size, status array,
// count and the state to enter.
SQLRETURN Statement::FetchRows(SQLULEN in_rowsetSize, SQLUSMALLINT* in_rowStatus, SQLULEN* in_rowsFetched,
                               StatementStateId in_nextState)
{
    if (nullptr == m_cursor)
    {
        m_diagnostics.PostError(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidCursorState"), -1, -1);
        return SQL_ERROR;
    }
    RowsetRequest request;
    DescValue value;
    AppDescriptor& ard = GetARD();
    // Held until the method returns, the fetch itself included. An application can share a
    // descriptor between statements, and a rebinding on another thread must not change the buffers
    // while rows are written.
    CriticalSectionGuard ardGuard(ard.GetLock());
    request.rowsetSize = in_rowsetSize;
    ard.GetValue(0, SQL_DESC_BIND_TYPE, value);
    request.bindType = static_cast<SQLULEN>(value.number);
    // The pointer is handed on rather than the offset behind it, so the application can move its
    // buffers between fetches without binding again.
    ard.GetValue(0, SQL_DESC_BIND_OFFSET_PTR, value);
    request.bindOffset = static_cast<const SQLLEN*>(value.pointer);
    request.rowStatus = in_rowStatus;
    request.rowsFetched = in_rowsFetched;
    ard.GetValue(0, SQL_DESC_COUNT, value);
    const SQLSMALLINT count = static_cast<SQLSMALLINT>(value.number);
    // Counted wider than a record number: a counter of SQLSMALLINT passes the last record, 32,767
    // at most, only by overflowing.
    for (SQLINTEGER number = 1; number <= count; ++number)
    {
        const SQLSMALLINT column = static_cast<SQLSMALLINT>(number);
        ard.GetValue(column, SQL_DESC_DATA_PTR, value);
        const SQLPOINTER data = value.pointer;
        ard.GetValue(column, SQL_DESC_OCTET_LENGTH_PTR, value);
        SQLLEN* const octetLength = static_cast<SQLLEN*>(value.pointer);
        ard.GetValue(column, SQL_DESC_INDICATOR_PTR, value);
        SQLLEN* const indicator = static_cast<SQLLEN*>(value.pointer);
        // Only a column with all three pointers null is skipped. One with just a length or
        // indicator pointer stays in the request, so the application can ask for lengths without
        // data.
        if ((nullptr == data) && (nullptr == octetLength) && (nullptr == indicator))
        {
            continue; // not bound
        }
        // The two zeros are the C type and the buffer length, both filled in from the record right
        // below.
        ColumnBinding binding = {static_cast<uint16_t>(column), 0, data, 0, octetLength, indicator};
        ard.GetValue(column, SQL_DESC_CONCISE_TYPE, value);
        binding.cType = static_cast<int16_t>(value.number);
        ard.GetValue(column, SQL_DESC_OCTET_LENGTH, value);
        binding.bufferLength = value.number;
        if (SQL_C_NUMERIC == binding.cType)
        {
            // SQLBindCol's defaults, or the precision and scale the application set since.
            ard.GetValue(column, SQL_DESC_PRECISION, value);
            binding.precision = static_cast<int16_t>(value.number);
            ard.GetValue(column, SQL_DESC_SCALE, value);
            binding.scale = static_cast<int16_t>(value.number);
            binding.hasPrecisionAndScale = true;
        }
        request.bindings.push_back(binding);
    }
    try
    {
        // The state changes only after this returns. A fetch that throws keeps the statement in
        // the state it had.
        const SQLRETURN code = m_cursor->FetchRowset(request);
        // A fetch that answers, past the end included, leaves the cursor positioned.
        m_stateId = in_nextState;
        return code;
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
}

// The offset has no name because the one orientation accepted, SQL_FETCH_NEXT, does not use it.
// Past that check the call does the same as Fetch.
SQLRETURN Statement::FetchScroll(SQLSMALLINT in_orientation, SQLLEN)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_FETCH_SCROLL);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (SQL_FETCH_NEXT != in_orientation)
    {
        // The cursor only moves forward.
        m_diagnostics.PostError(DIAG_FETCH_TYPE_OUT_OF_RANGE, ODBC_COMPONENT_ID,
                                varav_wstring("FetchTypeNotSupported"), -1, -1);
        return SQL_ERROR;
    }
    DescValue value;
    GetARD().GetValue(0, SQL_DESC_ARRAY_SIZE, value);
    const SQLULEN rowsetSize = static_cast<SQLULEN>(value.number);
    GetIRD().GetValue(0, SQL_DESC_ARRAY_STATUS_PTR, value);
    SQLUSMALLINT* const rowStatus = static_cast<SQLUSMALLINT*>(value.pointer);
    GetIRD().GetValue(0, SQL_DESC_ROWS_PROCESSED_PTR, value);
    return FetchRows(rowsetSize, rowStatus, static_cast<SQLULEN*>(value.pointer), STATE_S6);
}

// The ODBC 2 fetch: its rowset size is the SQL_ROWSET_SIZE attribute instead of the descriptor's
// array size, and count and status go to the caller's arguments instead of the descriptor's
// pointers.
SQLRETURN Statement::ExtendedFetch(SQLUSMALLINT in_orientation, SQLLEN, SQLULEN* out_rowCount,
                                   SQLUSMALLINT* out_rowStatus)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_EXTENDED_FETCH);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (SQL_FETCH_NEXT != in_orientation)
    {
        m_diagnostics.PostError(DIAG_FETCH_TYPE_OUT_OF_RANGE, ODBC_COMPONENT_ID,
                                varav_wstring("FetchTypeNotSupported"), -1, -1);
        return SQL_ERROR;
    }
    // Starts at 0 so that a fetch failing before any row is counted reports 0. The caller's count
    // is written after a failed fetch too, but not when the state or the orientation is refused.
    SQLULEN fetched = 0;
    const SQLRETURN code =
        FetchRows(m_attributes->GetValue(SQL_ROWSET_SIZE), out_rowStatus, &fetched, STATE_S7);
    if (nullptr != out_rowCount)
    {
        AppBuffer::Write(out_rowCount, fetched);
    }
    return code;
}

SQLRETURN Statement::ColAttribute(EncodingType in_encoding, SQLUSMALLINT in_column, SQLUSMALLINT in_field,
                                  SQLPOINTER out_text, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length,
                                  SQLLEN* out_number)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_COL_ATTRIBUTE);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    DSI::IColumns* columns = GetCurrentColumns();
    const SQLSMALLINT count = (nullptr == columns) ? 0 : static_cast<SQLSMALLINT>(columns->GetColumnCount());
    // Answered before the column number is looked at, since the count belongs to the whole result.
    // A statement without a result set gets 0 here instead of the error below.
    if ((SQL_DESC_COUNT == in_field) || (SQL_COLUMN_COUNT == in_field))
    {
        if (nullptr != out_number)
        {
            *out_number = count;
        }
        if (nullptr != out_length)
        {
            *out_length = 4;
        }
        return SQL_SUCCESS;
    }
    if ((STATE_S2 == m_stateId) || (STATE_S4 == m_stateId))
    {
        // Only the count describes a statement without a result set.
        m_diagnostics.PostError(DIAG_PREP_STMT_NOT_CURSOR_SPEC, ODBC_COMPONENT_ID,
                                varav_wstring("PreparedStmtNotCursorSpec"), -1, -1);
        return SQL_ERROR;
    }
    // Comes before the ODBC 2 mapping, so the refusal applies to the number the application used.
    if (!IsColumnAttributeField(in_field))
    {
        m_diagnostics.PostError(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidColAttrFieldIdent"), -1, -1);
        return SQL_ERROR;
    }
    // Also guards the use of columns below: when it is null, count is 0 and no column number gets
    // past this test.
    if ((0 == in_column) || (in_column > count))
    {
        m_diagnostics.PostError(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"),
                                -1, -1);
        return SQL_ERROR;
    }
    DSI::IColumn* column = columns->GetColumn(static_cast<uint16_t>(in_column - 1));
    const SQLSMALLINT type = column->GetMetadata()->GetSqlType();
    SQLUSMALLINT field = MapOdbc2Field(in_field, type);
    // For approximate numbers such as SQL_DOUBLE, the length asked for is answered with the
    // precision.
    if ((SQL_DESC_LENGTH == field) && SqlDataTypeUtilities::GetInstance().IsApproximateNumericType(type))
    {
        field = SQL_DESC_PRECISION;
    }
    else if ((SQL_DESC_OCTET_LENGTH == field) && ((SQL_DECIMAL == type) || (SQL_NUMERIC == type)))
    {
        // ODBC gives both sizes of an exact number as its precision plus 2, for sign and decimal
        // point: 12 for a DECIMAL(10,2). SQL_COLUMN_LENGTH arrives here as well, having been
        // mapped to the octet length.
        field = SQL_DESC_DISPLAY_SIZE;
    }
    const DescriptorFieldInfo* info = DescriptorFieldTable::Find(static_cast<SQLSMALLINT>(field));
    // Pointer fields and header fields have no value that belongs to one column, so they are
    // refused like unknown numbers.
    if ((nullptr == info) || (DESC_FIELD_POINTER == info->type) || info->isHeader)
    {
        m_diagnostics.PostError(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidDescFieldIdent"), -1, -1);
        return SQL_ERROR;
    }
    try
    {
        DescValue value;
        // Reads straight from the column and not from the records of the row descriptor.
        ImplRowDescriptor::GetRecordField(*column, static_cast<SQLSMALLINT>(field), value);
        SQLSMALLINT length = 4;
        // Text goes to out_text and numbers to out_number; the other output stays untouched. A
        // number reports the length 4, as the count above does.
        if (DESC_FIELD_STRING == info->type)
        {
            SQLLEN fullLength = 0;
            bool isTruncated = EncodedTextWriter::Write(value.text, in_encoding, out_text, in_bufferLength,
                                                        true, fullLength);
            length = EncodedTextWriter::ToSmallLength(fullLength, isTruncated);
            if (isTruncated && (nullptr != out_text))
            {
                m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_COMPONENT_ID,
                                          varav_wstring("StrRightTruncWarn"), -1, -1);
            }
        }
        else if (nullptr != out_number)
        {
            *out_number = value.number;
        }
        if (nullptr != out_length)
        {
            *out_length = length;
        }
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

// Closes the current result and opens the next one. After the last, the statement goes back to
// where it can be executed or prepared again and SQL_NO_DATA is returned.
SQLRETURN Statement::MoreResults()
{
    const std::unique_ptr<CriticalSectionGuard> connectionGuard = HoldConnectionIfOneAtATime();
    {
        // A first check under a short lock, so that a call made in the wrong state does not begin
        // a transaction.
        CriticalSectionGuard guard(m_lock);
        const SQLRETURN stateCode = CheckState(OP_MORE_RESULTS);
        if (SQL_SUCCESS != stateCode)
        {
            return stateCode;
        }
    }
    // Outside the statement lock: the connection's lock comes first.
    if (!m_connection.BeginStatementTransaction(m_diagnostics))
    {
        return SQL_ERROR;
    }
    CriticalSectionGuard guard(m_lock);
    // Checked again because m_lock was free while the transaction began, and another thread may
    // have changed the state in between.
    const SQLRETURN stateCode = CheckState(OP_MORE_RESULTS);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    DSI::IResults* results = (nullptr == m_executor.Get()) ? nullptr : m_executor->GetResults();
    if (nullptr == results)
    {
        // A catalog result is the only one: it closes, as a last result does.
        if (nullptr != m_catalogQuery)
        {
            CloseResult();
        }
        return SQL_NO_DATA;
    }
    // Remembered now, as the cursor is gone by the time the end of the results needs it.
    const bool wasCursor = (nullptr != m_cursor);
    try
    {
        if (wasCursor)
        {
            // The cursor was built over m_result, so it goes before the result is told to close.
            m_cursor.reset();
            m_result->CloseCursor();
        }
        GetIRD().PopulateRecords(nullptr);
        m_result = nullptr;
        // No further result and a null current result are treated alike, as the end.
        DSI::IResult* next = results->Next() ? results->GetCurrentResult() : nullptr;
        if (nullptr == next)
        {
            if (m_isPrepared)
            {
                // The kind of the last result decides here, not m_preparedState: a batch that
                // ended with a result set goes to S3, one that ended with a row count to S2.
                // DescribePrepared then rewinds to the first result.
                m_stateId = wasCursor ? STATE_S3 : STATE_S2;
                DescribePrepared();
            }
            else
            {
                // A statement run directly has nothing to run again, so its executor goes too.
                ReplaceExecutor(AutoPtr<DSI::IQueryExecutor>());
                m_stateId = STATE_S1;
            }
            return SQL_NO_DATA;
        }
        OpenResult(next);
    }
    catch (ErrorException& e)
    {
        // Must come before DropResult. A throw may leave a cursor while m_result is already null,
        // and CloseResult would then call CloseCursor on a null result. DropResult also forgets
        // the preparation, so the statement ends in S1 even if it was prepared.
        m_cursor.reset();
        DropResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

} // namespace ODBC
} // namespace Varav
