/*
 * Walks a result set forwards and delivers its rows to the application's buffers. FetchRowset
 * checks the bindings, tries to fetch the rowset as a block, and otherwise moves and converts row
 * by row; GetData then reads single columns of the current row. They share m_position, which is 1
 * on a row and 2 past the end, and m_rowsReached, which is held against m_maxRows, where 0 means
 * no limit. Columns count from 1, so the per-column vectors have an unused slot 0, while
 * m_columnTypes starts at 0.
 */
#include "ODBC/ForwardOnlyCursor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "ODBC/AppBuffer.h"
#include "ODBC/DataWarningOrError.h"
#include "ODBC/DiagManager.h"
#include "ODBC/NoDataException.h"
#include "ODBC/NumberTextAdaptor.h"
#include "ODBC/ODBCComponent.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <limits>
#include <set>

namespace Varav
{
namespace ODBC
{

namespace
{

// The -1 values leave row and column open; FetchRow fills them in for errors it catches.
[[noreturn]] void Refuse(Support::DiagState in_state, const char* in_key)
{
    throw Support::ErrorException(in_state, ODBC_COMPONENT_ID, Support::varav_wstring(in_key), -1, -1);
}

// The address of row in_row (0-based) of an array that starts at in_base, moved by the bind
// offset, rows in_stride bytes apart; HY090 when it cannot be computed without wrapping.
uint8_t* RowAddress(void* in_base, SQLLEN in_bindOffset, SQLULEN in_row, SQLULEN in_stride)
{
    // The offset is not applied to a null base, so a length or indicator buffer that the
    // application left out is still recognised as absent.
    if (nullptr == in_base)
    {
        return nullptr;
    }
    const uintptr_t base = reinterpret_cast<uintptr_t>(in_base);
    const uintptr_t limit = std::numeric_limits<uintptr_t>::max();
    // Dividing the limit finds an overflow without causing one; row 0 is left out because it would
    // divide by zero.
    if ((0 != in_row) && (in_stride > limit / in_row))
    {
        Refuse(Support::DIAG_INVALID_STR_OR_BUFFER_LEN, "InvalidStrOrBuffLen");
    }
    // For example, base 4096, bind offset 16, row 2 and stride 8 give 4096 + 16 + 2 * 8 = 4128.
    const uintptr_t rowOffset = static_cast<uintptr_t>(in_row) * static_cast<uintptr_t>(in_stride);
    // The bind offset is the application's and may move the address either way.
    const uintptr_t moved = base + static_cast<uintptr_t>(in_bindOffset);
    // Unsigned addition wraps silently, so the direction of the move is what shows it. With base
    // 1000 and offset -8 the sum is 992, below the base as a negative offset demands, and is
    // accepted; a result above the base would mean a wrap.
    if (((in_bindOffset > 0) && (moved < base)) || ((in_bindOffset < 0) && (moved > base)) ||
        (rowOffset > limit - moved))
    {
        Refuse(Support::DIAG_INVALID_STR_OR_BUFFER_LEN, "InvalidStrOrBuffLen");
    }
    return reinterpret_cast<uint8_t*>(moved + rowOffset);
}

// The bytes one element of a column-wise array takes.
SQLULEN ElementSize(const Support::SqlCData& in_target, SQLLEN in_bufferLength)
{
    // For a fixed-length type the buffer length given by the application is ignored.
    const Support::SqlCTypeMetadata* const metadata = in_target.GetMetadata();
    return metadata->IsFixedLength() ? static_cast<SQLULEN>(metadata->GetFixedCapacity())
                                     : static_cast<SQLULEN>(in_bufferLength);
}

// Describes the application's buffer to the converters, whose lengths are 32-bit: a buffer
// over 2 GiB is used up to that much.
void DescribeTarget(Support::SqlCData& io_target, const ColumnBinding& in_binding)
{
    // Refused before the casts to unsigned types, which would turn a negative length into a huge
    // one.
    if (in_binding.bufferLength < 0)
    {
        Refuse(Support::DIAG_INVALID_STR_OR_BUFFER_LEN, "InvalidStrOrBuffLen");
    }
    // A target kept from an earlier fetch starts again from the type's defaults where a binding
    // may have changed its precision and scale.
    if ((io_target.GetMetadata()->GetCType() != in_binding.cType) || in_binding.hasPrecisionAndScale ||
        (SQL_C_NUMERIC == in_binding.cType))
    {
        io_target.SetSqlCType(in_binding.cType);
    }
    const SQLLEN limit = std::numeric_limits<int32_t>::max();
    io_target.GetMetadata()->SetOctetLength(
        static_cast<uint32_t>((in_binding.bufferLength > limit) ? limit : in_binding.bufferLength));
    if (in_binding.hasPrecisionAndScale)
    {
        io_target.GetMetadata()->SetPrecision(in_binding.precision);
        io_target.GetMetadata()->SetScale(in_binding.scale);
    }
    // The target may have served an earlier row, whose null mark and offset must not affect this
    // one.
    io_target.SetNull(false);
    io_target.SetOffset(0);
}

} // namespace

ForwardOnlyCursor::ForwardOnlyCursor(DSI::IResult* in_result, DiagManager& in_diagnostics, SQLULEN in_maxRows,
                                     bool in_isGetDataRestricted,
                                     const Support::ISqlToCBulkConverterFactory* in_bulkFactory)
    : m_result(in_result), m_diagnostics(in_diagnostics), m_maxRows(in_maxRows),
      m_isGetDataRestricted(in_isGetDataRestricted), m_bulkFactory(in_bulkFactory)
{
    // A result without columns is accepted and simply has a column count of 0, which makes every
    // column number invalid later.
    DSI::IColumns* const columns = m_result->GetSelectColumns();
    m_columnCount = (nullptr == columns) ? 0 : columns->GetColumnCount();
    for (uint16_t i = 0; i < m_columnCount; ++i)
    {
        m_columnTypes.push_back(columns->GetColumn(i)->GetMetadata());
    }
    m_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
    m_fixedWidth.resize(m_columnCount + 1u);
    m_boundMultipart.resize(m_columnCount + 1u);
    m_getDataMultipart.resize(m_columnCount + 1u);
    m_boundTargets.resize(m_columnCount + 1u);
    m_isBound.resize(m_columnCount + 1u, false);
}

ForwardOnlyCursor::~ForwardOnlyCursor() {}

// The column must lie between 1 and m_columnCount: 0 would wrap to a huge index. FetchRowset and
// GetData check this before they call.
int16_t ForwardOnlyCursor::GetSqlType(uint16_t in_column) const
{
    return m_columnTypes[in_column - 1u]->GetSqlType();
}

// An explicit C type passes unchanged; SQL_C_DEFAULT becomes the default that belongs to the
// column's SQL type.
int16_t ForwardOnlyCursor::ResolveCType(uint16_t in_column, int16_t in_cType) const
{
    if (SQL_C_DEFAULT != in_cType)
    {
        return in_cType;
    }
    const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
    return info.GetSqlTypeForZOVType(info.GetCDefaultType(m_columnTypes[in_column - 1u]->GetZOVType()));
}

// Asks the factory whether it has a builder for this pair of types, without converting anything.
// SQL_C_DEFAULT needs no check, since the column's own type decides what it becomes.
void ForwardOnlyCursor::CheckConversion(uint16_t in_column, int16_t in_cType) const
{
    if (SQL_C_DEFAULT == in_cType)
    {
        return;
    }
    const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
    const Support::ZOVType cZov = info.GetZOVTypeForCCode(in_cType);
    const Support::ZOVType sqlZov = m_columnTypes[in_column - 1u]->GetZOVType();
    if (nullptr == Support::SqlConverterFactory::GetInstance().GetSqlToCBuilder(sqlZov, cZov))
    {
        throw Support::ErrorException(Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("RestrictedDataTypeAttrViolation"), -1,
                                      in_column);
    }
}

// Returns SQL_NO_DATA when no row was reached, SQL_ERROR only when every fetched row failed, and
// SQL_SUCCESS_WITH_INFO when some failed or warned. An invalid column number or an impossible
// conversion is thrown instead.
SQLRETURN ForwardOnlyCursor::FetchRowset(const RowsetRequest& in_request)
{
    // Bindings are checked before the cursor moves.
    std::fill(m_isBound.begin(), m_isBound.end(), false);
    m_lastBoundColumn = 0;
    for (const ColumnBinding& binding : in_request.bindings)
    {
        if ((0 == binding.column) || (binding.column > m_columnCount))
        {
            throw Support::ErrorException(Support::DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID,
                                          Support::varav_wstring("InvalidColNumInResultSet"), -1,
                                          binding.column);
        }
        // A binding without a data buffer counts as unbound, though its column number has been
        // checked all the same.
        if (nullptr == binding.data)
        {
            continue;
        }
        CheckConversion(binding.column, binding.cType);
        m_isBound[binding.column] = true;
        m_lastBoundColumn = std::max(m_lastBoundColumn, binding.column);
    }
    // What GetData had read belongs to the row being left; with 0 here the next read of any column
    // starts its value afresh.
    m_getDataColumn = 0;
    m_isGetDataExhausted = false;
    m_lastRowsetSize = in_request.rowsetSize;
    // Kept to number the rowset: after 20 rows, the next one starts at row 21.
    const SQLULEN rowsBefore = m_rowsReached;

    if (2 != m_position)
    {
        SQLULEN rowsetSize = in_request.rowsetSize;
        // Trims the block to the row limit. With a limit of 25, 20 rows reached and a rowset of
        // 10, 5 rows are left to fetch. At 0 the block path is skipped, and the loop below stops
        // on its first turn.
        if ((0 != m_maxRows) && (m_rowsReached + rowsetSize > m_maxRows))
        {
            rowsetSize = (m_rowsReached < m_maxRows) ? (m_maxRows - m_rowsReached) : 0;
        }
        SQLRETURN code = SQL_SUCCESS;
        // A false return means that the cursor has not moved and no buffer was written, so the
        // row-by-row path can take over from the same place.
        if ((0 != rowsetSize) && FetchBulk(in_request, rowsetSize, code))
        {
            m_rowsetFirstRow = (SQL_NO_DATA == code) ? 0 : rowsBefore + 1;
            return code;
        }
    }

    SQLULEN fetched = 0;
    bool hasWarning = false;
    SQLULEN errorRows = 0;
    if (2 != m_position)
    {
        // The result is told the full rowset size, cut to 32 bits, before the first move.
        m_result->SetFetchRowsetSize(static_cast<uint32_t>(
            std::min<SQLULEN>(in_request.rowsetSize, std::numeric_limits<uint32_t>::max())));
        for (SQLULEN row = 1; row <= in_request.rowsetSize; ++row)
        {
            // The limit is tested first, so the result is not moved past the last permitted row.
            // Rows already fetched are still delivered: if 4 of 10 arrive, this call returns them
            // and the next one goes straight to SQL_NO_DATA.
            if (((0 != m_maxRows) && (m_rowsReached >= m_maxRows)) || !m_result->Move(DSI::DSI_DIR_NEXT, 0))
            {
                m_position = 2;
                break;
            }
            ++m_rowsReached;
            ++fetched;
            m_position = 1;
            // A failed row does not end the rowset; it is counted and the next one is fetched.
            const SQLUSMALLINT status = FetchRow(in_request, row);
            hasWarning = hasWarning || (SQL_ROW_SUCCESS_WITH_INFO == status);
            errorRows += (SQL_ROW_ERROR == status) ? 1 : 0;
            if (nullptr != in_request.rowStatus)
            {
                AppBuffer::Write(in_request.rowStatus + (row - 1), status);
            }
        }
    }
    // Written even when no row was fetched, so the application then finds 0 here.
    if (nullptr != in_request.rowsFetched)
    {
        AppBuffer::Write(in_request.rowsFetched, fetched);
    }
    if (0 == fetched)
    {
        m_position = 2;
        m_rowsetFirstRow = 0;
        return SQL_NO_DATA;
    }
    m_rowsetFirstRow = rowsBefore + 1;
    if (nullptr != in_request.rowStatus)
    {
        // Entries beyond the last row are marked as well, so that no status of an earlier fetch is
        // taken for a current one. With 4 rows of 10, entries 4 to 9 get SQL_ROW_NOROW.
        for (SQLULEN row = fetched; row < in_request.rowsetSize; ++row)
        {
            AppBuffer::Write(in_request.rowStatus + row, SQL_ROW_NOROW);
        }
    }
    // At least one row was fetched at this point, so equal counts mean that all of them failed.
    if (errorRows == fetched)
    {
        return SQL_ERROR;
    }
    return (hasWarning || (0 != errorRows)) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// Fetches the rowset through bulk converters. It returns false, with nothing changed, when there
// is no factory, fewer than 2 rows are wanted, no column is bound, or the result cannot do it for
// these columns. In_rowsetSize is already trimmed to the row limit; the size in in_request is the
// application's and rules the status array.
bool ForwardOnlyCursor::FetchBulk(const RowsetRequest& in_request, SQLULEN in_rowsetSize, SQLRETURN& out_code)
{
    if ((nullptr == m_bulkFactory) || (in_rowsetSize < 2))
    {
        return false;
    }
    std::set<uint32_t> columns;
    for (const ColumnBinding& binding : in_request.bindings)
    {
        if (nullptr != binding.data)
        {
            columns.insert(binding.column - 1u);
        }
    }
    if (columns.empty() || !m_result->IsBulkFetchSupported(columns))
    {
        return false;
    }
    // The offset is read through the pointer on each fetch, so the application can change it
    // between fetches without binding again.
    const SQLLEN bindOffset = (nullptr == in_request.bindOffset) ? 0 : AppBuffer::Read(in_request.bindOffset);
    const bool isRowWise = SQL_BIND_BY_COLUMN != in_request.bindType;
    // The wrappers follow the bindings of this fetch; the application may have moved them.
    m_bulkProcessors.clear();
    // Emptied after the processors, which were built on references to these descriptions.
    m_bulkTargets.clear();
    for (const ColumnBinding& binding : in_request.bindings)
    {
        if (nullptr == binding.data)
        {
            continue;
        }
        // The default C type is resolved here as the row-by-row converters resolve it, so that
        // the target takes that type's own description (a character target its encoding).
        ColumnBinding resolved = binding;
        resolved.cType = ResolveCType(binding.column, binding.cType);
        Support::SqlCData target(resolved.cType);
        DescribeTarget(target, resolved);
        // The local target ends with this turn of the loop, so its description is copied to a
        // member that lasts as long as the processors do.
        m_bulkTargets.emplace_back(new Support::SqlCTypeMetadata(*target.GetMetadata()));
        const SQLULEN elementSize = ElementSize(target, binding.bufferLength);
        BulkBufferLayout layout;
        layout.data = RowAddress(binding.data, bindOffset, 0, 0);
        layout.elementSize = static_cast<SQLLEN>(elementSize);
        // With row-wise binding the bind type is the size of the application's row structure and
        // is the stride for everything. Column-wise, each array is packed: data by element size,
        // lengths and indicators by the size of SQLLEN.
        layout.dataStride = isRowWise ? in_request.bindType : elementSize;
        layout.octetLength = reinterpret_cast<SQLLEN*>(RowAddress(binding.octetLength, bindOffset, 0, 0));
        layout.indicator = reinterpret_cast<SQLLEN*>(RowAddress(binding.indicator, bindOffset, 0, 0));
        layout.indicatorStride = isRowWise ? in_request.bindType : sizeof(SQLLEN);
        // The last row's addresses are checked before anything is written.
        RowAddress(binding.data, bindOffset, in_rowsetSize - 1, layout.dataStride);
        RowAddress(binding.octetLength, bindOffset, in_rowsetSize - 1, layout.indicatorStride);
        RowAddress(binding.indicator, bindOffset, in_rowsetSize - 1, layout.indicatorStride);
        m_bulkProcessors.emplace_back(new SqlToCBulkConverterWrapper(
            static_cast<uint16_t>(binding.column - 1u), *m_columnTypes[binding.column - 1u],
            *m_bulkTargets.back(), layout, m_diagnostics, *m_bulkFactory));
    }
    std::vector<DSI::IBulkProcessor*> processors;
    for (const std::unique_ptr<SqlToCBulkConverterWrapper>& processor : m_bulkProcessors)
    {
        processors.push_back(processor.get());
    }
    const uint32_t limit =
        static_cast<uint32_t>(std::min<SQLULEN>(in_rowsetSize, std::numeric_limits<uint32_t>::max()));
    SQLULEN fetched = 0;
    // One call may deliver fewer rows than asked for, so the rest is requested until nothing more
    // comes: if 60 of 100 arrive, the next call asks for 40.
    for (;;)
    {
        const uint32_t rows = m_result->BulkFetch(static_cast<uint32_t>(limit - fetched), processors);
        fetched += rows;
        if ((0 == rows) || (fetched >= limit))
        {
            break;
        }
    }
    if (nullptr != in_request.rowsFetched)
    {
        AppBuffer::Write(in_request.rowsFetched, fetched);
    }
    m_rowsReached += fetched;
    if (0 == fetched)
    {
        m_position = 2;
        out_code = SQL_NO_DATA;
        return true;
    }
    // Compared with the application's size, not the trimmed one: if the row limit cut 10 rows to 5
    // and all 5 came, the cursor is still past its end and the next fetch returns SQL_NO_DATA.
    m_position = (fetched < in_request.rowsetSize) ? 2 : 1;
    std::vector<SQLUSMALLINT> statuses(fetched, SQL_ROW_SUCCESS);
    SQLULEN errorRows = 0;
    bool hasWarning = false;
    for (const std::unique_ptr<SqlToCBulkConverterWrapper>& processor : m_bulkProcessors)
    {
        for (uint32_t row : processor->GetErrorRows())
        {
            // The processors count rows from 1, so row 3 is statuses[2]. Only a row still marked
            // as successful is changed, so a row that fails in several columns counts once and
            // errorRows can be compared with fetched.
            if ((row >= 1) && (row <= fetched) && (SQL_ROW_SUCCESS == statuses[row - 1]))
            {
                statuses[row - 1] = SQL_ROW_ERROR;
                ++errorRows;
            }
        }
        for (uint32_t row : processor->GetWarningRows())
        {
            if ((row >= 1) && (row <= fetched) && (SQL_ROW_SUCCESS == statuses[row - 1]))
            {
                statuses[row - 1] = SQL_ROW_SUCCESS_WITH_INFO;
                hasWarning = true;
            }
        }
    }
    if (nullptr != in_request.rowStatus)
    {
        // Runs over the application's whole array, including the entries for which no row came.
        for (SQLULEN row = 0; row < in_request.rowsetSize; ++row)
        {
            AppBuffer::Write(in_request.rowStatus + row,
                             (row < fetched) ? statuses[row] : SQLUSMALLINT(SQL_ROW_NOROW));
        }
    }
    out_code = (errorRows == fetched)             ? SQL_ERROR
               : ((0 != errorRows) || hasWarning) ? SQL_SUCCESS_WITH_INFO
                                                  : SQL_SUCCESS;
    return true;
}

// Converts the bound columns of the current row, where in_row is its 1-based place in the rowset.
// A failed conversion is posted and the remaining columns are still converted, so each bad column
// gets its record. An invalid buffer length or address is found outside the try block and ends the
// whole fetch.
SQLUSMALLINT ForwardOnlyCursor::FetchRow(const RowsetRequest& in_request, SQLULEN in_row)
{
    const SQLLEN bindOffset = (nullptr == in_request.bindOffset) ? 0 : AppBuffer::Read(in_request.bindOffset);
    const bool isRowWise = SQL_BIND_BY_COLUMN != in_request.bindType;
    // The converters post their warnings directly, so a higher count at the end is how a row with
    // warnings is recognised.
    const SQLINTEGER recordsBefore = m_diagnostics.GetNumberOfRecords();
    bool isError = false;
    for (const ColumnBinding& boundAs : in_request.bindings)
    {
        if (nullptr == boundAs.data)
        {
            continue;
        }
        // Converted as the block path converts: the default C type resolved first.
        ColumnBinding binding = boundAs;
        binding.cType = ResolveCType(boundAs.column, boundAs.cType);
        const uint16_t column = binding.column;
        // Targets and converters are created on first use and kept for each column, which spares
        // building them for every row.
        std::unique_ptr<Support::SqlCData>& target = m_boundTargets[column];
        if (!target)
        {
            target.reset(new Support::SqlCData(binding.cType));
        }
        DescribeTarget(*target, binding);
        const SQLULEN index = in_row - 1;
        const SQLULEN dataStride =
            isRowWise ? in_request.bindType : ElementSize(*target, binding.bufferLength);
        const SQLULEN lengthStride = isRowWise ? in_request.bindType : sizeof(SQLLEN);
        // With row-wise binding and a structure of 48 bytes, row 3 has index 2 and its data lies
        // 96 bytes after that of row 1.
        target->SetDataPointer(RowAddress(binding.data, bindOffset, index, dataStride));
        SQLLEN* const length =
            reinterpret_cast<SQLLEN*>(RowAddress(binding.octetLength, bindOffset, index, lengthStride));
        SQLLEN* const indicator =
            reinterpret_cast<SQLLEN*>(RowAddress(binding.indicator, bindOffset, index, lengthStride));
        // Row numbers in diagnostics are 32-bit, so a larger one is cut to the maximum.
        const int32_t row =
            static_cast<int32_t>(std::min<SQLULEN>(in_row, std::numeric_limits<int32_t>::max()));
        try
        {
            if (OutputDataMultipartConverter::RequiresMultipartConverter(GetSqlType(column), binding.cType))
            {
                Support::AutoPtr<OutputDataMultipartConverter>& converter = m_boundMultipart[column];
                if (converter.IsNull())
                {
                    converter = OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
                        m_diagnostics, column, m_result, true);
                }
                // A bound column takes each row's value from its beginning, whatever the kept
                // converter read last.
                converter->Restart();
                converter->Convert(*target, length, indicator, row);
            }
            else
            {
                std::unique_ptr<FixedWidthCellConverter>& converter = m_fixedWidth[column];
                if (!converter)
                {
                    converter.reset(new FixedWidthCellConverter(m_result, m_diagnostics, column));
                }
                converter->Convert(*target, length, indicator, row);
            }
        }
        catch (DataWarningOrError& e)
        {
            m_diagnostics.PostDataWarningOrError(e);
            // This exception can also carry a mere warning, which must not turn the row into a
            // failed one.
            isError = isError || e.IsError();
        }
        catch (Support::ErrorException& e)
        {
            // An error without a position gets the current row and column; one that already names
            // its row keeps it.
            if ((-1 == e.GetRowNumber()) || (0 == e.GetRowNumber()))
            {
                e.SetRowNumber(row);
                e.SetColumnNumber(column);
            }
            m_diagnostics.PostError(e);
            isError = true;
        }
    }
    if (isError)
    {
        return SQL_ROW_ERROR;
    }
    return (m_diagnostics.GetNumberOfRecords() > recordsBefore) ? SQL_ROW_SUCCESS_WITH_INFO : SQL_ROW_SUCCESS;
}

// Reads one column of the current row. Repeated calls for the same column continue its value until
// it is used up, after which NoDataException is thrown; a call for another column starts that one
// from the beginning.
void ForwardOnlyCursor::GetData(uint16_t in_column, Support::SqlCData& io_target,
                                SQLLEN* out_lengthOrIndicator)
{
    // After a fetch with a rowset of 2 or more, single-column reads are refused, even if only one
    // row came back.
    if (m_lastRowsetSize >= 2)
    {
        Refuse(Support::DIAG_INVALID_CURSOR_POSITION, "InvalidCursorPos");
    }
    if (1 != m_position)
    {
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    if ((0 == in_column) || (in_column > m_columnCount))
    {
        throw Support::ErrorException(Support::DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("InvalidColNumInResultSet"), -1, in_column);
    }
    // In restricted mode, only columns after the last bound one can be read, and in ascending
    // order. With columns 1 and 3 bound and 5 read last, 2 and 4 are refused, while 5 can be
    // continued and 6 started.
    if (m_isGetDataRestricted &&
        (m_isBound[in_column] || (in_column <= m_lastBoundColumn) || (in_column < m_getDataColumn)))
    {
        throw Support::ErrorException(Support::DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("InvalidColNumInResultSet"), -1, in_column);
    }
    const int16_t cType = io_target.GetMetadata()->GetCType();
    CheckConversion(in_column, cType);
    const bool isSameColumn = in_column == m_getDataColumn;
    // This holds for fixed-width values too: once delivered, a second read of the same column
    // finds nothing more.
    if (isSameColumn && m_isGetDataExhausted)
    {
        throw NoDataException(Support::varav_wstring("NoMoreColumnData"));
    }
    m_getDataColumn = in_column;
    m_isGetDataExhausted = false;
    // A number read as text comes in parts as text does, every digit of it: a bound buffer
    // has no later parts and keeps the conversion's cut.
    const bool isNumberText = NumberTextAdaptor::IsNumberAsText(GetSqlType(in_column), cType);
    if (isNumberText ||
        OutputDataMultipartConverter::RequiresMultipartConverter(GetSqlType(in_column), cType))
    {
        // Kept apart from the converters of bound columns, whose place in the value is reset for
        // each row.
        Support::AutoPtr<OutputDataMultipartConverter>& converter = m_getDataMultipart[in_column];
        if (converter.IsNull())
        {
            converter = isNumberText ? OutputDataMultipartConverter::MakeNewNumberTextConverter(
                                           m_diagnostics, in_column, m_result)
                                     : OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
                                           m_diagnostics, in_column, m_result, false);
        }
        // For the same column the converter keeps its place, which is what makes the next part
        // follow the last. On a new row m_getDataColumn is 0, so the restart happens there too.
        if (!isSameColumn)
        {
            converter->Restart();
        }
        try
        {
            // One variable serves as both length and indicator. The row number is 1 because larger
            // rowsets were refused above.
            converter->Convert(io_target, out_lengthOrIndicator, out_lengthOrIndicator, 1);
        }
        catch (...)
        {
            // A failed read starts the value again when it is retried.
            m_getDataColumn = 0;
            throw;
        }
        // While data remains, the next call for this column goes on from here.
        m_isGetDataExhausted = !converter->HasMoreData();
        return;
    }
    std::unique_ptr<FixedWidthCellConverter>& converter = m_fixedWidth[in_column];
    if (!converter)
    {
        converter.reset(new FixedWidthCellConverter(m_result, m_diagnostics, in_column));
    }
    try
    {
        converter->Convert(io_target, out_lengthOrIndicator, out_lengthOrIndicator, 1);
    }
    catch (...)
    {
        // Forgets the column, so that a retry is treated as a first read.
        m_getDataColumn = 0;
        throw;
    }
    // A fixed-width value is delivered whole, so one successful call uses it up.
    m_isGetDataExhausted = true;
}

} // namespace ODBC
} // namespace Varav
