// Converts date text, narrow or wide, plain or in the {d '...'} or {ts '...'} escape, into an SQL date; a
// time of day that is not zero is lost with an error from an application buffer and a warning between SQL
// values.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTODATECVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTODATECVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class TText> class CharToDateCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

extern template class CharToDateCvt<char*>;
extern template class CharToDateCvt<wchar_t*>;

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CHAR_TO_DATE, First, Second, Code>
{
    static CharToDateCvt<ConverterValueTypeT<First>>* Create()
    {
        return new CharToDateCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
