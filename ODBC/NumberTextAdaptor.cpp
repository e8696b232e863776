/*
 * Presents a numeric result column as text that can be handed out in pieces. The number is fetched
 * and converted once by ReadValue into m_text, and GetData then copies slices of that text into
 * m_part, so later pieces need neither the result nor the converter. CheckRoom, which works on the
 * same cached value, tests whether the application's buffer would cut the number in a way that
 * counts as out of range. Whichever of CheckRoom and GetData comes first triggers the read.
 */
#include "ODBC/NumberTextAdaptor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace Varav
{
namespace ODBC
{

namespace
{

// Room for the text of any integer and of any double, and of the usual decimals: most values
// convert once, straight into it.
const size_t FIRST_TEXT_ROOM = 128;

} // namespace

// Both conditions must hold: a character C type and a numeric SQL type. A number fetched into a
// numeric C type is therefore not a case for this adaptor.
bool NumberTextAdaptor::IsNumberAsText(int16_t in_sqlType, int16_t in_cType)
{
    return ((SQL_C_CHAR == in_cType) || (SQL_C_WCHAR == in_cType)) &&
           Support::SqlDataTypeUtilities::GetInstance().IsNumericType(in_sqlType);
}

NumberTextAdaptor::NumberTextAdaptor(DSI::IResult* in_result, Support::IWarningListener& in_diagManager,
                                     uint16_t in_column)
    : OutputDataSourceAdaptor(nullptr, nullptr, in_column), m_result(in_result),
      m_diagManager(in_diagManager), m_columnIndex(static_cast<uint16_t>(in_column - 1)),
      m_target(SQL_C_CHAR), m_text(FIRST_TEXT_ROOM)
{
    // For column 0 the subtraction above wraps m_columnIndex to 65535, so this test has to come
    // before the index is used to look up a column.
    DSI::IColumns* const columns = in_result->GetSelectColumns();
    if ((nullptr == columns) || (0 == in_column) || (in_column > columns->GetColumnCount()))
    {
        throw ODBCInternalException(Support::varav_wstring("InvalidSrcData"));
    }
    // Two data objects are kept: m_cell has the column's own type and receives the number, while
    // m_part is a VARCHAR and carries the pieces of text handed out.
    m_cell = Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        columns->GetColumn(m_columnIndex)->GetMetadata());
    m_textType = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    m_textType->SetEncoding(Support::varav_wstring::s_appCharEncoding);
    m_part = Support::SqlDataFactory::GetInstance().CreateNewSqlData(m_textType.Get());
    // The base was built with null pointers because these objects did not exist yet. It now sees
    // the text type, not the column's numeric one; m_textType and m_part keep ownership.
    m_metadata = m_textType.Get();
    m_data = m_part.Get();
}

NumberTextAdaptor::~NumberTextAdaptor() {}

// Converts m_cell into whatever buffer m_target describes at the moment. The converter is created
// on first use and kept until ReadValue clears it for a larger buffer. A null result means there
// is nothing to report.
Support::AutoPtr<Support::ConversionResult> NumberTextAdaptor::ConvertCell()
{
    if (m_converter.IsNull())
    {
        m_converter = Support::SqlConverterFactory::GetInstance().CreateNewSqlToCConverter(*m_cell, m_target,
                                                                                           &m_diagManager);
    }
    return m_converter->Convert(*m_cell, m_target);
}

void NumberTextAdaptor::ReadValue()
{
    m_isRead = true;
    m_textLength = 0;
    // Cleared before the fetch, so that the null flag read afterwards comes from this retrieval.
    m_cell->SetNull(false);
    m_result->RetrieveData(m_columnIndex, m_cell.Get(), 0, -1);
    m_isNull = m_cell->IsNull();
    if (m_isNull)
    {
        return;
    }
    const uint16_t column = static_cast<uint16_t>(m_columnIndex + 1);
    m_target.SetDataPointer(m_text.data());
    m_target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(m_text.size()));
    m_target.SetBufferPresent(true);
    Support::AutoPtr<Support::ConversionResult> result = ConvertCell();
    // The text needs a byte for its terminator as well: 127 characters fill the 128-byte buffer
    // exactly, while a length of 128 or more takes the second path.
    const size_t fitted = static_cast<size_t>(std::max(0, m_target.GetConvertedLength()));
    if (!result.IsNull() || (fitted >= m_text.size()))
    {
        // No room for the whole text: its length alone (a number without text fails here),
        // then the text into room for it and its terminator, with a converter for that room.
        m_target.SetBufferPresent(false);
        result = ConvertCell();
        if (!result.IsNull())
        {
            Support::ConversionUtilities::CheckConversionResult(m_diagManager, std::move(result),
                                                                static_cast<int16_t>(column), 1);
        }
        const size_t needed = static_cast<size_t>(std::max(0, m_target.GetConvertedLength())) + 1;
        // For a 200-character text needed is 201, so the buffer grows and the old converter is
        // dropped. If the buffer was already large enough, both are kept.
        if (needed > m_text.size())
        {
            m_text.resize(needed);
            m_converter = Support::AutoPtr<Support::ISqlToCConverter>();
        }
        m_target.SetDataPointer(m_text.data());
        m_target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(m_text.size()));
        m_target.SetBufferPresent(true);
        result = ConvertCell();
        if (!result.IsNull())
        {
            Support::ConversionUtilities::CheckConversionResult(m_diagManager, std::move(result),
                                                                static_cast<int16_t>(column), 1);
        }
    }
    // Capped one below the buffer size, so the stored length never counts the terminator's byte; a
    // negative converted length becomes 0.
    m_textLength = static_cast<uint32_t>(
        std::min<size_t>(static_cast<size_t>(std::max(0, m_target.GetConvertedLength())), m_text.size() - 1));
}

// Decides at most once whether the application's buffer is too short for the number itself, as
// opposed to merely needing several parts. Reads the value first if GetData has not done so.
void NumberTextAdaptor::CheckRoom(const Support::SqlCData& in_target)
{
    if (m_isRoomChecked)
    {
        return;
    }
    if (!m_isRead)
    {
        ReadValue();
    }
    const Support::SqlCTypeMetadata* const metadata = in_target.GetMetadata();
    // Bytes per character in the target. The minimum of 1 keeps the arithmetic below meaningful
    // whatever the encoding lookup returns.
    const uint64_t unit = (SQL_C_WCHAR == metadata->GetCType())
                              ? static_cast<uint64_t>(std::max(
                                    1, Support::EncodingInfo::GetNumBytesInCodeUnit(metadata->GetEncoding())))
                              : 1;
    const uint64_t room = (nullptr == in_target.GetBuffer()) ? 0 : metadata->GetOctetLength();
    // A buffer without room for a single character settles nothing. The flag stays unset, so a
    // later call with a larger buffer still makes the check.
    if (!m_isNull && (room < unit))
    {
        return;
    }
    m_isRoomChecked = true;
    // A null has no text to cut. Otherwise the terminator counts too: five digits at 2 bytes per
    // character need (5 + 1) * 2 = 12 bytes. The sum is done in 64 bits so it cannot wrap.
    if (m_isNull || ((static_cast<uint64_t>(m_textLength) + 1) * unit <= room))
    {
        return;
    }
    // Where a bound column's conversion answers 22003 is the converter's to say: the same
    // conversion into a buffer of the application's length, here a scratch one, decides. Only
    // a cut the whole text needs reaches here, so the scratch is shorter than the text.
    std::vector<char> scratch(static_cast<size_t>(room));
    // The trial copies the C type, encoding and length of the application's buffer but writes to
    // the scratch, so the application's memory is untouched by this test.
    Support::SqlCData trial(metadata->GetCType());
    trial.GetMetadata()->SetEncoding(metadata->GetEncoding());
    trial.GetMetadata()->SetOctetLength(static_cast<uint32_t>(room));
    trial.SetDataPointer(scratch.data());
    Support::AutoPtr<Support::ISqlToCConverter> converter =
        Support::SqlConverterFactory::GetInstance().CreateNewSqlToCConverter(*m_cell, trial, &m_diagManager);
    Support::AutoPtr<Support::ConversionResult> result = converter->Convert(*m_cell, trial);
    // Only an out-of-range answer is reported. Another outcome, such as a plain truncation, is
    // dropped here because GetData can deliver the remaining text in further parts.
    if (!result.IsNull() && (Support::CONV_NUMERIC_OUT_OF_RANGE == result->GetConversionState()))
    {
        Support::ConversionUtilities::CheckConversionResult(m_diagManager, std::move(result),
                                                            static_cast<int16_t>(m_columnIndex + 1), 1);
    }
}

// Returns the slice of the text that starts at in_offset, up to in_maxSize bytes, or the whole
// rest if in_maxSize is negative. The same m_part is reused, so each call overwrites the previous
// piece.
Support::SqlData* NumberTextAdaptor::GetData(int32_t in_offset, int32_t in_maxSize)
{
    if (!m_isRead)
    {
        ReadValue();
    }
    if (m_isNull)
    {
        m_part->SetNull(true);
        m_hasMoreData = false;
        return m_part.Get();
    }
    m_part->SetNull(false);
    // Clamped to the range from 0 to the text length, which keeps the subtraction below from
    // wrapping. An offset past the end gives an empty piece.
    const uint32_t offset = std::min<uint32_t>(static_cast<uint32_t>(std::max(0, in_offset)), m_textLength);
    uint32_t count = m_textLength - offset;
    if (in_maxSize >= 0)
    {
        count = std::min<uint32_t>(count, static_cast<uint32_t>(in_maxSize));
    }
    m_part->SetLength(count);
    if (0 != count)
    {
        std::memcpy(m_part->GetBuffer(), m_text.data() + offset, count);
    }
    // With a 10-byte text, offset 0 and a maximum of 4 leave more to come; offset 8 with the same
    // maximum gives the last 2 bytes and ends the value.
    m_hasMoreData = offset + count < m_textLength;
    return m_part.Get();
}

// Replacing the data object is refused, since GetData always answers with the adaptor's own
// m_part.
void NumberTextAdaptor::ResetSqlData(Support::SqlData*)
{
    throw ODBCInternalException(Support::varav_wstring("InvalidSrcData"));
}

} // namespace ODBC
} // namespace Varav
