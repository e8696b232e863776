// Binary data into any character or binary buffer, and any character or binary data into
// SQL_C_BINARY: converted a part at a time by the single-value converter of the pair. Binary
// into text becomes two hexadecimal digits per byte.
#ifndef VARAV_ODBC_OUTPUTDATAANSIBINARYSTRATEGY_H
#define VARAV_ODBC_OUTPUTDATAANSIBINARYSTRATEGY_H

#include "ODBC/OutputDataMultipartStrategy.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"

namespace Varav
{
namespace ODBC
{

class OutputDataAnsiBinaryStrategy : public OutputDataMultipartStrategy
{
public:
    OutputDataAnsiBinaryStrategy(OutputDataMultipartConverter& in_converter,
                                 OutputDataSourceAdaptor& in_adaptor, int16_t in_cType, bool in_isBound);
    ~OutputDataAnsiBinaryStrategy() override;

    // Each call has the whole buffer to fill, however much of the value earlier calls
    // delivered. The length is SQL_NO_TOTAL while data remains.
    bool Convert(SQLLEN* out_length, SQLLEN* out_indicator) override;

protected:
    void ChildReInitialize() override
    {
        m_lastConvertedLength = 0;
        m_sourceLength = -1;
    }

private:
    Support::AutoPtr<Support::ISqlToCConverter> m_sqlToCConverter;
    int32_t m_lastConvertedLength = 0;
    int32_t m_elementSize = -1;
    // The source length of the current value, found at its first cut part (-1 before).
    int64_t m_sourceLength = -1;
};

} // namespace ODBC
} // namespace Varav

#endif
