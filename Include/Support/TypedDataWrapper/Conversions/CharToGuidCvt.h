// Reads a GUID from narrow (char*) or wide (wchar_t*) text: the 36-character form, the same in
// braces, or either inside the escape "{guid '...'}", with blanks around them.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOGUIDCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOGUIDCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class TText> class CharToGuidCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    // Text that is no GUID is an invalid character value from an application and a numeric
    // value out of range (no direction) from an SQL value; a wide character above U+00FF is an
    // invalid character value from either.
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

extern template class CharToGuidCvt<char*>;
extern template class CharToGuidCvt<wchar_t*>;

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CHAR_TO_GUID, First, Second, Code>
{
    static CharToGuidCvt<ConverterValueTypeT<First>>* Create()
    {
        return new CharToGuidCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
