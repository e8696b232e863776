// Reads narrow (char*) or wide (wchar_t*) text as an SQL TIMESTAMP: blanks around it are
// dropped, the ODBC escape {ts '...'} is unwrapped, and the fraction is fitted to the target's
// precision.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOTIMESTAMPCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOTIMESTAMPCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class CharToTimestampCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    // Empty or malformed escape text is out of range (invalid) between SQL values and an
    // invalid character value for a parameter. Fraction digits beyond the precision are cut
    // with a warning between SQL values and refused as a datetime field overflow for a
    // parameter.
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

extern template class CharToTimestampCvt<char*>;
extern template class CharToTimestampCvt<wchar_t*>;

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CHAR_TO_TIMESTAMP, First, Second, Code>
{
    static CharToTimestampCvt<ConverterValueTypeT<First>>* Create()
    {
        return new CharToTimestampCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
