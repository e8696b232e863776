// The steps the number-to-number converters share, whichever bound they test: a NULL source
// marks the target NULL and nothing else; otherwise the target is not NULL, its converted length
// is the target representation's width, and the value is stored unless the converter's test
// refuses it, in which case the target keeps the value it held.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMBERTONUMBERCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMBERTONUMBERCONVERSION_H

#include "ConverterValueAccess.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
namespace NumberToNumberConversion
{

// in_test takes the source value in its own representation and returns the out-of-range
// outcome for it, or none when the value fits the target.
template <class TSource, class TTarget, class TSourceHolder, class TRangeTest>
AutoPtr<ConversionResult> Convert(TSourceHolder& in_source, SqlData& io_target, TRangeTest in_test)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(TTarget)));

    const TSource value =
        ConverterValueAccess::ReadValue<TSource>(ConverterValueAccess::GetSourceBytes(in_source));
    AutoPtr<ConversionResult> result = in_test(value);
    if (result.IsNull())
    {
        ConverterValueAccess::WriteValue(io_target.GetBuffer(), static_cast<TTarget>(value));
    }
    return result;
}

} // namespace NumberToNumberConversion
} // namespace Support
} // namespace Varav

#endif
