/*
 * Converts one column's cell of the current row into the application's C type, whole and in one
 * call. Each conversion fetches the value into a cell object that is used again for every row,
 * runs it through a cached converter, and then reports length, warnings and null in that order.
 * Callers count columns from 1, the result from 0.
 */
#include "ODBC/FixedWidthCellConverter.h"

#include "ODBC/AppBuffer.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "ODBC/DataWarningOrError.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

namespace Varav
{
namespace ODBC
{

FixedWidthCellConverter::FixedWidthCellConverter(DSI::IResult* in_result,
                                                 Support::IWarningListener& in_diagManager,
                                                 uint16_t in_column)
    : m_result(in_result), m_diagManager(in_diagManager), m_columnIndex(static_cast<uint16_t>(in_column - 1))
{
    // For column 0 the index computed above has wrapped to 65535; the check below throws before it
    // is used.
    DSI::IColumns* const columns = in_result->GetSelectColumns();
    if ((nullptr == columns) || (0 == in_column) || (in_column > columns->GetColumnCount()))
    {
        throw ODBCInternalException(Support::varav_wstring("InvalidSrcData"));
    }
    m_cell = Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        columns->GetColumn(m_columnIndex)->GetMetadata());
}

FixedWidthCellConverter::~FixedWidthCellConverter() {}

void FixedWidthCellConverter::Convert(Support::SqlCData& io_target, SQLLEN* out_length, SQLLEN* out_indicator,
                                      int32_t in_row)
{
    const uint16_t column = static_cast<uint16_t>(m_columnIndex + 1);
    // The cell still carries the state of the previous row, so a null there must not carry over to
    // this one.
    m_cell->SetNull(false);
    m_result->RetrieveData(m_columnIndex, m_cell.Get(), 0, -1);
    const Support::SqlCTypeMetadata* const metadata = io_target.GetMetadata();
    const int16_t cType = metadata->GetCType();
    // A fixed-length type has its own size; for the others the length of the application's buffer
    // counts, and a change of it calls for a new converter.
    const int32_t targetLength = metadata->IsFixedLength() ? metadata->GetFixedCapacity()
                                                           : static_cast<int32_t>(metadata->GetOctetLength());
    // A converter keeps the target's description it was built with: the precisions and the scale
    // may change from one call to the next (an SQL_C_NUMERIC bound anew, SQL_ARD_TYPE).
    if (m_converter.IsNull() || (cType != m_cType) || (targetLength != m_targetLength) ||
        (metadata->GetPrecision() != m_targetPrecision) || (metadata->GetScale() != m_targetScale) ||
        (metadata->GetLengthOrIntervalPrecision() != m_targetLeadingPrecision))
    {
        m_converter = Support::SqlConverterFactory::GetInstance().CreateNewSqlToCConverter(*m_cell, io_target,
                                                                                           &m_diagManager);
        m_cType = cType;
        m_targetLength = targetLength;
        m_targetPrecision = metadata->GetPrecision();
        m_targetScale = metadata->GetScale();
        m_targetLeadingPrecision = metadata->GetLengthOrIntervalPrecision();
    }
    Support::AutoPtr<Support::ConversionResult> result = m_converter->Convert(*m_cell, io_target);
    // Written before the conversion's result is looked at, so the application has the length even
    // if that check throws.
    if (nullptr != out_length)
    {
        AppBuffer::Write(out_length, io_target.GetConvertedLength());
    }
    if (!result.IsNull())
    {
        Support::ConversionUtilities::CheckConversionResult(m_diagManager, std::move(result),
                                                            static_cast<int16_t>(column), in_row);
    }
    // A null value can only be reported through the indicator, so without one the call fails.
    if (io_target.IsNull())
    {
        if (nullptr == out_indicator)
        {
            throw DataWarningOrError(true, Support::DIAG_INDICATOR_VAR_REQUIRED,
                                     Support::varav_wstring("NullIndPtrNotSupplied"), in_row, column);
        }
        // Written after the length on purpose: GetData passes the same variable for both, and
        // SQL_NULL_DATA has to be what remains in it.
        AppBuffer::Write(out_indicator, SQL_NULL_DATA);
    }
}

} // namespace ODBC
} // namespace Varav
