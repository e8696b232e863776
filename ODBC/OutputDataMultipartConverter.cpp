/*
 * Delivers character and binary values that may need several calls to hand out. The factory
 * methods pair the converter with an adaptor for an output parameter, a result column or a
 * number's text. Convert picks a strategy from the source's type and encoding and the requested C
 * type, points it at the target and lets it read through the adaptor. The read position lives in
 * the strategy, so consecutive calls continue the same value until Restart begins a new one. A cut
 * value is reported both as a warning and by the return value.
 */
#include "ODBC/OutputDataMultipartConverter.h"

#include "ODBC/ODBCComponent.h"
#include "ODBC/NumberTextAdaptor.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/OutputDataAnsiBinaryStrategy.h"
#include "ODBC/OutputDataCopyStrategy.h"
#include "ODBC/OutputDataWStreamStrategy.h"
#include "ODBC/OutputParamAdaptor.h"
#include "ODBC/ResultSetAdaptor.h"
#include "Support/EncodingInfo.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

namespace Varav
{
namespace ODBC
{

OutputDataMultipartConverter::OutputDataMultipartConverter(
    Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor, Support::IWarningListener& in_diagManager,
    uint16_t in_column, bool in_isBound)
    : OutputDataConverter(std::move(in_adaptor), in_diagManager, in_column), m_isBound(in_isBound)
{
}

OutputDataMultipartConverter::~OutputDataMultipartConverter() {}

Support::AutoPtr<OutputDataMultipartConverter>
OutputDataMultipartConverter::MakeNewOutputParameterMultipartConverter(
    Support::IWarningListener& in_diagManager, uint16_t in_parameter, Support::SqlData* in_data)
{
    Support::AutoPtr<OutputDataSourceAdaptor> adaptor(new OutputParamAdaptor(in_data, in_parameter));
    // Parameters count as bound, which makes the strategies report the length to the end of a cut
    // value even if the adaptor does not hold the value whole.
    return Support::AutoPtr<OutputDataMultipartConverter>(
        new OutputDataMultipartConverter(std::move(adaptor), in_diagManager, in_parameter, true));
}

Support::AutoPtr<OutputDataMultipartConverter>
OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(Support::IWarningListener& in_diagManager,
                                                                 uint16_t in_column, DSI::IResult* in_result,
                                                                 bool in_isBound)
{
    Support::AutoPtr<OutputDataSourceAdaptor> adaptor(new ResultSetAdaptor(in_result, in_column));
    return Support::AutoPtr<OutputDataMultipartConverter>(
        new OutputDataMultipartConverter(std::move(adaptor), in_diagManager, in_column, in_isBound));
}

Support::AutoPtr<OutputDataMultipartConverter>
OutputDataMultipartConverter::MakeNewNumberTextConverter(Support::IWarningListener& in_diagManager,
                                                         uint16_t in_column, DSI::IResult* in_result)
{
    Support::AutoPtr<OutputDataSourceAdaptor> adaptor(
        new NumberTextAdaptor(in_result, in_diagManager, in_column));
    // Number text is not treated as bound, so the length of what remains is told only if the
    // adaptor says that it has the whole value.
    return Support::AutoPtr<OutputDataMultipartConverter>(
        new OutputDataMultipartConverter(std::move(adaptor), in_diagManager, in_column, false));
}

// Both sides have to be character or binary. An integer read as SQL_C_CHAR yields false, and
// OutputParamSetIter then takes the fixed-width converter for it.
bool OutputDataMultipartConverter::RequiresMultipartConverter(int16_t in_sqlType, int16_t in_cType)
{
    return Support::SqlDataTypeUtilities::GetInstance().IsCharacterOrBinaryType(in_sqlType) &&
           Support::SqlCDataTypeUtilities::GetInstance().IsCharacterOrBinaryType(in_cType);
}

// Bytes may be copied unchanged only if the source is text already in the encoding that the C type
// calls for. Any other text has to be converted, and a C type other than SQL_C_CHAR or SQL_C_WCHAR
// gives false.
bool OutputDataMultipartConverter::CanCopy(int16_t in_cType) const
{
    const Support::SqlTypeMetadata* const metadata = GetAdaptor().GetMetadata();
    if (!metadata->IsAnyCharacterType())
    {
        return false;
    }
    if (SQL_C_CHAR == in_cType)
    {
        return metadata->GetEncoding() == Support::varav_wstring::s_appCharEncoding;
    }
    if (SQL_C_WCHAR == in_cType)
    {
        return metadata->GetEncoding() == Support::varav_wstring::s_driverManagerEncoding;
    }
    return false;
}

// The code unit size sets the terminator's width and the step at which a value may be cut. A
// UTF-16 driver manager encoding gives 2, so the terminator takes two bytes and a part never ends
// inside a unit. The sizes handled here match the explicit instantiations of
// OutputDataCopyStrategy; a further size needs both.
Support::AutoPtr<OutputDataMultipartStrategy>
OutputDataMultipartConverter::CreateNewOutputDataCopyStrategy(int16_t in_cType)
{
    int32_t unitSize = 1;
    if (SQL_C_WCHAR == in_cType)
    {
        unitSize =
            Support::EncodingInfo::GetNumBytesInCodeUnit(Support::varav_wstring::s_driverManagerEncoding);
    }
    switch (unitSize)
    {
    case 1:
        return Support::AutoPtr<OutputDataMultipartStrategy>(
            new OutputDataCopyStrategy<1>(*this, GetAdaptor(), in_cType, m_isBound));
    case 2:
        return Support::AutoPtr<OutputDataMultipartStrategy>(
            new OutputDataCopyStrategy<2>(*this, GetAdaptor(), in_cType, m_isBound));
    case 4:
        return Support::AutoPtr<OutputDataMultipartStrategy>(
            new OutputDataCopyStrategy<4>(*this, GetAdaptor(), in_cType, m_isBound));
    default:
        throw ODBCInternalException(Support::varav_wstring("UnsupportedCodeUnitSize"),
                                    {Support::varav_wstring(std::to_string(unitSize))});
    }
}

void OutputDataMultipartConverter::InitializeStrategy(int16_t in_cType)
{
    // Binary on either side is tested first because no character encoding applies there. Text read
    // as SQL_C_BINARY also goes this way, even when its encoding would allow a copy.
    if ((SQL_C_BINARY == in_cType) || GetAdaptor().GetMetadata()->IsBinaryType())
    {
        m_strategy = Support::AutoPtr<OutputDataMultipartStrategy>(
            new OutputDataAnsiBinaryStrategy(*this, GetAdaptor(), in_cType, m_isBound));
    }
    else if (CanCopy(in_cType))
    {
        m_strategy = CreateNewOutputDataCopyStrategy(in_cType);
    }
    else
    {
        m_strategy = Support::AutoPtr<OutputDataMultipartStrategy>(
            new OutputDataWStreamStrategy(*this, GetAdaptor(), in_cType, m_isBound));
    }
}

// Needed before another value is read with this converter. Adaptor and strategy have to go back
// together, or the strategy would ask for the new value at the old value's offset. The strategy
// object itself is kept for the next value.
void OutputDataMultipartConverter::Restart()
{
    GetAdaptor().SetMoreData(true);
    GetAdaptor().Restart();
    if (!m_strategy.IsNull())
    {
        m_strategy->Restart();
    }
}

bool OutputDataMultipartConverter::Convert(Support::SqlCData& io_target, SQLLEN* out_length,
                                           SQLLEN* out_indicator, int32_t in_row)
{
    const int16_t cType = io_target.GetMetadata()->GetCType();
    // A strategy is tied to its C type, so another C type replaces it, together with the read
    // position it held.
    if (m_strategy.IsNull() || (m_strategy->GetCType() != cType))
    {
        InitializeStrategy(cType);
    }
    m_strategy->SetTarget(&io_target);
    // Has to precede the strategy's work: a NULL without an indicator raises an error that names
    // this row.
    SetRowNumber(in_row);
    GetAdaptor().CheckRoom(io_target);
    const bool isTruncated = m_strategy->Convert(out_length, out_indicator);
    // A value of 10 single-byte characters read through the copy strategy into a 5-byte buffer
    // gives 4 characters and a terminator, and posts the warning. The next call gives 4 more with
    // another warning, the third the last 2 without one.
    if (isTruncated)
    {
        GetDiagManager().PostWarning(Support::DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_COMPONENT_ID,
                                     Support::varav_wstring("StrRightTruncWarn"), in_row, GetColumn());
    }
    return isTruncated;
}

} // namespace ODBC
} // namespace Varav
