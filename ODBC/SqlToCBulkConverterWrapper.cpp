/*
 * Converts column segments into an application's bound arrays, one segment per Process call, and
 * fills the length and indicator arrays. The converter is chosen once, at construction, while the
 * buffer layout can be replaced through Reset. Process goes on from the row where the previous
 * call stopped. Two counters carry that position: m_rowsDone, counted from zero, gives buffer
 * offsets, and m_currentRow, counted from one, numbers the rows.
 */
#include "ODBC/SqlToCBulkConverterWrapper.h"

#include "ODBC/AppBuffer.h"
#include "ODBC/ODBCComponent.h"
#include "Support/ErrorException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverterFactory.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <cstdlib>
#include <limits>

namespace Varav
{
namespace ODBC
{

namespace
{

[[noreturn]] void ThrowInvalidLength()
{
    throw Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                                  Support::varav_wstring("InvalidStrOrBuffLen"), -1, -1);
}

// The converters address elements and rows with 32-bit lengths.
constexpr SQLULEN MAX_CONVERTER_LENGTH = static_cast<SQLULEN>(std::numeric_limits<int32_t>::max());

} // namespace

SqlToCBulkConverterWrapper::SqlToCBulkConverterWrapper(uint16_t in_columnIndex,
                                                       const Support::SqlTypeMetadata& in_sqlMetadata,
                                                       const Support::SqlCTypeMetadata& in_cMetadata,
                                                       const BulkBufferLayout& in_layout,
                                                       Support::IWarningListener& in_warningListener,
                                                       const Support::ISqlToCBulkConverterFactory& in_factory)
    : m_converter(in_factory.Create(in_sqlMetadata, in_cMetadata, &in_warningListener)),
      m_columnIndex(in_columnIndex), m_layout(), m_listener(in_columnIndex, m_currentRow, &in_warningListener)
{
    // A null converter means the factory has none for this pair of types; the exception names
    // both.
    if (m_converter.IsNull())
    {
        const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
        throw Support::InvalidTypeConversionException(
            Support::SupportError(Support::SI_ERR_DATA_CONV_ALGORITHM_NOT_SUPPORTED),
            {info.GetNameStringForTypeMetadata(&in_sqlMetadata),
             info.GetNameStringForTypeMetadata(&in_cMetadata)});
    }
    SetLayout(in_layout);
}

SqlToCBulkConverterWrapper::~SqlToCBulkConverterWrapper() {}

void SqlToCBulkConverterWrapper::SetLayout(const BulkBufferLayout& in_layout)
{
    // Process casts both values to int32_t, which is lossless only within this range: 2147483647
    // passes, 2147483648 is refused. The check precedes the copy, so a refused layout leaves the
    // old one in place.
    if ((in_layout.elementSize < 0) || (static_cast<SQLULEN>(in_layout.elementSize) > MAX_CONVERTER_LENGTH) ||
        (in_layout.dataStride > MAX_CONVERTER_LENGTH))
    {
        ThrowInvalidLength();
    }
    m_layout = in_layout;
}

void SqlToCBulkConverterWrapper::Reset(const BulkBufferLayout& in_layout)
{
    // Comes first because it can throw; the row counters then keep their values.
    SetLayout(in_layout);
    m_currentRow = 1;
    m_rowsDone = 0;
    m_listener.Reset();
}

uint8_t* SqlToCBulkConverterWrapper::RowAddress(void* in_base, SQLULEN in_stride, uint64_t in_row)
{
    // Row index times stride, checked so that no address wraps around.
    const uint64_t stride = in_stride;
    // Dividing the maximum avoids the very overflow being tested for, and row 0 is left out
    // because it would be the divisor.
    if ((0 != in_row) && (stride > std::numeric_limits<uintptr_t>::max() / in_row))
    {
        ThrowInvalidLength();
    }
    const uint64_t offset = in_row * stride;
    const uintptr_t base = reinterpret_cast<uintptr_t>(in_base);
    if (offset > std::numeric_limits<uintptr_t>::max() - base)
    {
        ThrowInvalidLength();
    }
    return static_cast<uint8_t*>(in_base) + static_cast<uintptr_t>(offset);
}

uint32_t SqlToCBulkConverterWrapper::Process(const Support::AbstractColumnSegment& in_segment)
{
    const uint32_t rows = in_segment.rowCount;
    if (0 == rows)
    {
        return 0;
    }
    const uint32_t firstRow = m_currentRow;
    // The scratch array only grows, so later segments of the same size or smaller reuse it.
    if (m_lengths.size() < rows)
    {
        m_lengths.resize(rows, 0);
    }
    // Without a data buffer the converter still runs, with a null target, and its lengths are
    // still used. Otherwise, after 100 rows with a stride of 8, writing resumes at byte 800.
    void* const target =
        (nullptr == m_layout.data) ? nullptr : RowAddress(m_layout.data, m_layout.dataStride, m_rowsDone);
    // Lengths go to the 32-bit scratch array first, since the application's arrays hold SQLLEN
    // values and have their own stride.
    const int32_t converted =
        m_converter->Convert(in_segment, target, static_cast<int32_t>(m_layout.elementSize),
                             static_cast<int32_t>(m_layout.dataStride), m_lengths.data(),
                             static_cast<int32_t>(sizeof(int32_t)), m_listener);
    // A negative result counts as no rows, so neither counter advances.
    const uint32_t count = (converted < 0) ? 0 : static_cast<uint32_t>(converted);
    const bool hasBoth = (nullptr != m_layout.octetLength) && (nullptr != m_layout.indicator);
    for (uint32_t j = 0; j < count; ++j)
    {
        const int32_t length = m_lengths[j];
        const bool isNull = Support::COLUMN_SEGMENT_NULL_LENGTH == length;
        const uint64_t row = static_cast<uint64_t>(m_rowsDone) + j;
        if (!hasBoth)
        {
            if (isNull)
            {
                // No place for SQL_NULL_DATA: the row is an error row.
                m_currentRow = firstRow + j;
                m_listener.Post(Support::ConversionResult::MAKE_INDICATOR_VAR_NOT_SUPPLIED());
            }
            continue;
        }
        // Widened before abs, because the smallest int32_t has no positive counterpart in 32 bits.
        // A length of -12 is written as 12.
        const SQLLEN value = isNull ? 0 : static_cast<SQLLEN>(std::abs(static_cast<int64_t>(length)));
        SQLLEN* const indicator =
            reinterpret_cast<SQLLEN*>(RowAddress(m_layout.indicator, m_layout.indicatorStride, row));
        // One shared array can hold only one value per row, the length or SQL_NULL_DATA; a
        // separate indicator write of 0 would erase the length.
        if (m_layout.octetLength == m_layout.indicator)
        {
            AppBuffer::Write(indicator, isNull ? SQL_NULL_DATA : value);
            continue;
        }
        SQLLEN* const octetLength =
            reinterpret_cast<SQLLEN*>(RowAddress(m_layout.octetLength, m_layout.indicatorStride, row));
        // With separate arrays, a 12-byte value gives 12 and 0, and a null gives 0 and
        // SQL_NULL_DATA.
        AppBuffer::Write(octetLength, value);
        AppBuffer::Write(indicator, isNull ? SQL_NULL_DATA : 0);
    }
    // Computed from firstRow because the loop may have moved m_currentRow to an error row.
    m_currentRow = firstRow + count;
    m_rowsDone += count;
    return count;
}

} // namespace ODBC
} // namespace Varav
