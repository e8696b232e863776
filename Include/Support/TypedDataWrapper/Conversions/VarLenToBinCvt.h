// Reads hexadecimal text, narrow (char*) or wide (wchar_t*), as binary data: two digits a byte,
// high nibble first, upper or lower case, no prefix. The text, an application's (the C value) or an
// SQL value (CAST, CONVERT, text stored into a binary column), must hold whole pairs of digits in
// whole code units.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VARLENTOBINCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VARLENTOBINCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class VarLenToBinCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    // A character that is no hexadecimal digit (or, in wide text, no ASCII character), an odd
    // count of digits or half a code unit gives the invalid-character result; a target that
    // cannot grow to the bytes gives the string truncation error.
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

extern template class VarLenToBinCvt<char*>;
extern template class VarLenToBinCvt<wchar_t*>;

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_VAR_LEN_TO_BIN, First, Second, Code>
{
    static VarLenToBinCvt<ConverterValueTypeT<First>>* Create()
    {
        return new VarLenToBinCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
