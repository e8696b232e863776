/*
 * Converts one value in a single step into the C buffer described by m_target. The adaptor
 * supplies the source value and a converter from the factory does the work; length, conversion
 * result and NULL are then reported in that order. The factory's converter is kept between calls
 * and replaced only when the target's C type or length differs from the one it was built for. The
 * target has to be set before a conversion starts.
 */
#include "ODBC/OutputDataFixedWidthConverter.h"

#include "ODBC/AppBuffer.h"
#include "ODBC/OutputParamAdaptor.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace ODBC
{

namespace
{

// What a converter is built for besides the C type: its fixed capacity, or the buffer length.
int32_t TargetLength(const Support::SqlCData& in_target)
{
    const Support::SqlCTypeMetadata* const metadata = in_target.GetMetadata();
    return metadata->IsFixedLength() ? metadata->GetFixedCapacity()
                                     : static_cast<int32_t>(metadata->GetOctetLength());
}

} // namespace

OutputDataFixedWidthConverter::OutputDataFixedWidthConverter(
    Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor, Support::IWarningListener& in_diagManager,
    uint16_t in_column)
    : OutputDataConverter(std::move(in_adaptor), in_diagManager, in_column)
{
}

OutputDataFixedWidthConverter::~OutputDataFixedWidthConverter() {}

Support::AutoPtr<OutputDataFixedWidthConverter>
OutputDataFixedWidthConverter::MakeNewOutputParameterFixedWidthConverter(
    Support::IWarningListener& in_diagManager, uint16_t in_parameter, Support::SqlData* in_data)
{
    Support::AutoPtr<OutputDataSourceAdaptor> adaptor(new OutputParamAdaptor(in_data, in_parameter));
    return Support::AutoPtr<OutputDataFixedWidthConverter>(
        new OutputDataFixedWidthConverter(std::move(adaptor), in_diagManager, in_parameter));
}

void OutputDataFixedWidthConverter::ConvertFixedWidthType(SQLLEN* out_length, SQLLEN* out_indicator,
                                                          int32_t in_row)
{
    SetRowNumber(in_row);
    // An OutputParamAdaptor clears this flag on each read and throws when asked again, so without
    // raising it here a second conversion with the same converter would fail.
    GetAdaptor().SetMoreData(true);
    Support::SqlData* const source = GetAdaptor().GetData(0, -1);
    const int16_t cType = m_target->GetMetadata()->GetCType();
    const int32_t targetLength = TargetLength(*m_target);
    // A converter fits one C type and one length. If the same C type comes with a length of 20
    // after 10, a new one is built; with 10 again, the old one is reused. The source's type is not
    // compared.
    if (m_converter.IsNull() || (cType != m_cType) || (targetLength != m_targetLength))
    {
        m_converter = Support::SqlConverterFactory::GetInstance().CreateNewSqlToCConverter(*source, *m_target,
                                                                                           &GetDiagManager());
        m_cType = cType;
        m_targetLength = targetLength;
    }
    Support::AutoPtr<Support::ConversionResult> result = m_converter->Convert(*source, *m_target);
    // Written before the NULL mark below: when length and indicator are the same pointer,
    // SQL_NULL_DATA has to be the value that stays there.
    if (nullptr != out_length)
    {
        AppBuffer::Write(out_length, m_target->GetConvertedLength());
    }
    if (!result.IsNull())
    {
        Support::ConversionUtilities::CheckConversionResult(GetDiagManager(), std::move(result),
                                                            static_cast<int16_t>(GetColumn()), in_row);
    }
    if (m_target->IsNull())
    {
        SetTargetNull(out_indicator);
    }
}

// Dropping the converter forces the next conversion to build a new one, whatever its C type and
// length.
void OutputDataFixedWidthConverter::Clear()
{
    m_converter = Support::AutoPtr<Support::ISqlToCConverter>();
    m_cType = 0;
    m_targetLength = -1;
}

} // namespace ODBC
} // namespace Varav
