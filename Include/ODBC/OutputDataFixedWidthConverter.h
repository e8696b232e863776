// Converts a whole value in one step: an output parameter of a type other than character or
// binary, or into a C type other than character or binary.
#ifndef VARAV_ODBC_OUTPUTDATAFIXEDWIDTHCONVERTER_H
#define VARAV_ODBC_OUTPUTDATAFIXEDWIDTHCONVERTER_H

#include "ODBC/OutputDataConverter.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"

namespace Varav
{
namespace Support
{
class SqlCData;
}

namespace ODBC
{

class OutputDataFixedWidthConverter : public OutputDataConverter
{
public:
    // A converter over the output parameter's value buffer (not owned).
    static Support::AutoPtr<OutputDataFixedWidthConverter>
    MakeNewOutputParameterFixedWidthConverter(Support::IWarningListener& in_diagManager,
                                              uint16_t in_parameter, Support::SqlData* in_data);

    ~OutputDataFixedWidthConverter() override;

    // The application's buffer for the next conversion (not owned).
    void SetTarget(Support::SqlCData* in_target) { m_target = in_target; }

    // Converts the whole value into the target; the length receives the converted length, a
    // NULL value SQL_NULL_DATA through the indicator. Warnings are posted, errors thrown, both
    // for this row and the converter's column.
    void ConvertFixedWidthType(SQLLEN* out_length, SQLLEN* out_indicator, int32_t in_row);

    // Forgets the SQL-to-C converter, so the next conversion makes a new one.
    void Clear();

private:
    OutputDataFixedWidthConverter(Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor,
                                  Support::IWarningListener& in_diagManager, uint16_t in_column);

    Support::AutoPtr<Support::ISqlToCConverter> m_converter;
    Support::SqlCData* m_target = nullptr;
    int16_t m_cType = 0;
    int32_t m_targetLength = -1;
};

} // namespace ODBC
} // namespace Varav

#endif
