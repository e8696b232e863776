// The conversions of text into native numbers shared by the narrow and wide converters: the
// target is marked not null and given its width before the text is read, whatever the outcome.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_TEXTTONUMBERCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_TEXTTONUMBERCONVERSION_H

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"

#include "TextSourceAccess.h"

#include <type_traits>

namespace Varav
{
namespace Support
{
namespace TextToNumberConversion
{

// An application's text loses no fraction silently: a dropped non-zero fraction is an error
// from an application buffer and a warning between SQL values.
template <class T, class TSourceHolder>
AutoPtr<ConversionResult> ToInteger(TSourceHolder& in_source, SqlData& io_target, bool in_isWide)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(T)));
    const TextSourceAccess::OneByteText text(in_source, in_isWide);
    if (!text.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    SingleRowConversionListener listener;
    T value = ConverterValueAccess::ReadValue<T>(io_target.GetBuffer());
    StringTypesConversion::StringToInteger<T>(text.GetText(), text.GetLength(),
                                              std::is_same<TSourceHolder, SqlCData>::value, value, listener);
    ConverterValueAccess::WriteValue(io_target.GetBuffer(), value);
    return AutoPtr<ConversionResult>(listener.TakeResult());
}

template <class T, class TSourceHolder>
AutoPtr<ConversionResult> ToApproxNum(TSourceHolder& in_source, SqlData& io_target, bool in_isWide)
{
    static_assert(std::is_floating_point<T>::value, "float or double targets only");
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(T)));
    const TextSourceAccess::OneByteText text(in_source, in_isWide);
    if (!text.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    SingleRowConversionListener listener;
    int32_t length = static_cast<int32_t>(sizeof(T));
    StringTypesConversion::ConvertCharToApproxNum(text.GetText(), static_cast<int32_t>(text.GetLength()),
                                                  io_target.GetBuffer(), length, listener,
                                                  std::is_same<T, double>::value);
    return AutoPtr<ConversionResult>(listener.TakeResult());
}

} // namespace TextToNumberConversion
} // namespace Support
} // namespace Varav

#endif
