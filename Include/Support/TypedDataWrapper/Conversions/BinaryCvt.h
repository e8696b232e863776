// Writes an SQL binary value as upper-case hexadecimal text, two digits per byte, into a narrow
// character value (char*) or a wide one in the target's encoding (wchar_t*).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BINARYCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BINARYCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class TText> class BinaryCvt : public ISqlToSqlConverter
{
public:
    // A target that does not grow to the whole text receives whole bytes' digits only, one
    // character short of its room, and the string-truncation warning is returned.
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
};

extern template class BinaryCvt<char*>;
extern template class BinaryCvt<wchar_t*>;

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_BINARY, First, Second, Code>
{
    static BinaryCvt<ConverterValueTypeT<First>>* Create()
    {
        return new BinaryCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
