/*
 * Posts each conversion result of a multi-row block to a warning listener with its row and column,
 * and records the row as having an error or a warning. PostConversionResult makes that choice and
 * returns true for errors; Post files the row accordingly. The row number is read from
 * m_rowNumberSource at every post, so it must be current by then.
 */
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"

#include "Support/IWarningListener.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

// The column index counts from 0 and the reported column number from 1. in_warningListener must be
// non-null by the time a result is posted.
MultiRowsConversionListener::MultiRowsConversionListener(uint32_t in_columnIndex, uint32_t& in_rowNumberSource,
                                                         IWarningListener* in_warningListener)
    : m_columnNumber(in_columnIndex + 1), m_rowNumberSource(in_rowNumberSource),
      m_warningListener(in_warningListener)
{
}

void MultiRowsConversionListener::Post(const ConversionResult& in_result)
{
    const bool isError = PostConversionResult(in_result);
    // One row can end up in both collections if it posts a warning and an error.
    if (isError)
    {
        m_errorRows.insert(m_rowNumberSource);
    }
    else
    {
        m_warningRows.insert(m_rowNumberSource);
    }
}

bool MultiRowsConversionListener::PostConversionResult(const ConversionResult& in_result)
{
    const int row = static_cast<int>(m_rowNumberSource);
    const int column = static_cast<int>(m_columnNumber);
    const int componentId = in_result.GetComponentId();
    const varav_wstring& key = in_result.GetMessageKey();

    const TypeConversionState conversionState = in_result.GetConversionState();
    const DiagState state = ConversionResult::GetDiagState(conversionState);
    switch (conversionState)
    {
    case CONV_STRING_TRUNCATION:
    case CONV_FRACTIONAL_TRUNCATION:
        m_warningListener->PostWarning(state, componentId, key, row, column);
        return false;
    case CONV_NUMERIC_OUT_OF_RANGE:
    case CONV_CUSTOM_SQLSTATE:
    {
        const bool isCustom = (CONV_CUSTOM_SQLSTATE == conversionState);
        // A custom SQLSTATE with some other key is posted without position parameters.
        if (isCustom && !ConversionResult::IsNumericOutOfRangeKey(key))
        {
            m_warningListener->PostError(in_result.GetCustomSqlState(), componentId, key, row, column);
            return true;
        }
        // Unlike Check, the position is always known here.
        std::vector<varav_wstring> params;
        // The order of the parameters matters to the message: column first, then row.
        params.push_back(NumberConverter::ConvertUInt32ToWString(m_columnNumber));
        params.push_back(NumberConverter::ConvertUInt32ToWString(m_rowNumberSource));
        if (isCustom)
        {
            m_warningListener->PostError(in_result.GetCustomSqlState(), componentId, key, params, row, column);
        }
        else
        {
            m_warningListener->PostError(state, componentId, key, params, row, column);
        }
        return true;
    }
    // Any state not named above counts as an error.
    default:
        m_warningListener->PostError(state, componentId, key, row, column);
        return true;
    }
}

void MultiRowsConversionListener::Reset()
{
    m_warningRows.clear();
    m_errorRows.clear();
}

} // namespace Support
} // namespace Varav
