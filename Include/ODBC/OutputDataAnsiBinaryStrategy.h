// Binary data into any character or binary buffer, and any character or binary data into
// SQL_C_BINARY: converted a part at a time by the single-value converter of the pair. Binary
// into text becomes two hexadecimal digits per byte; a part holds the digits of whole bytes, or
// one digit when the buffer has room for no more, the byte's other digit coming first in the
// next part.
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
    // delivered. A cut part reports what remained of the value before it (SQL_NO_TOTAL when it
    // cannot be measured), a part without room for anything included.
    bool Convert(SQLLEN* out_length, SQLLEN* out_indicator) override;

protected:
    void ChildReInitialize() override
    {
        m_lastConvertedLength = 0;
        m_sourceLength = -1;
        m_isLowDigitOwed = false;
    }

private:
    // Converts the byte at in_offset into its two hexadecimal digits and their terminator, as
    // the target takes them, into m_digits.
    void ConvertToDigits(int64_t in_offset);

    // Writes one of the digits in m_digits (the low one or the high one) at out_target, with a
    // terminator after it.
    void WriteDigit(bool in_isLow, uint8_t* out_target) const;

    Support::AutoPtr<Support::ISqlToCConverter> m_sqlToCConverter;
    // Converts one byte into its two digits, for a byte cut between two parts.
    Support::AutoPtr<Support::ISqlToCConverter> m_digitConverter;
    int32_t m_lastConvertedLength = 0;
    int32_t m_elementSize = -1;
    // The source length of the current value, found at its first cut part (-1 before).
    int64_t m_sourceLength = -1;
    // The byte at the source offset had its high digit handed out, its low one not yet; the
    // digits of that byte.
    bool m_isLowDigitOwed = false;
    uint8_t m_digits[3 * sizeof(uint32_t)] = {};
    int32_t m_digitUnit = 1;
};

} // namespace ODBC
} // namespace Varav

#endif
