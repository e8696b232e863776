// Converts decimal text, narrow or wide, into an exact-numeric SQL value fitted to the
// target's precision and scale. From an application buffer any loss is an error; between SQL
// values dropped decimal places are a warning.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOEXACTNUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOEXACTNUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class TText> class CharToExactNumCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

extern template class CharToExactNumCvt<char*>;
extern template class CharToExactNumCvt<wchar_t*>;

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CHAR_TO_EXACT_NUM, First, Second, Code>
{
    static CharToExactNumCvt<ConverterValueTypeT<First>>* Create()
    {
        return new CharToExactNumCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
