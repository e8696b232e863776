// The integer-to-text conversions shared by the signed and unsigned, narrow and wide
// converters. Every integer fits the fixed text capacity, so only a target that offers no
// room at all fails.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_INTEGERTOTEXTCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_INTEGERTOTEXTCONVERSION_H

#include "ConverterValueAccess.h"
#include "NumberTextWriter.h"

namespace Varav
{
namespace Support
{
namespace IntegerToTextConversion
{

// Application values end with a terminator, which the target's length counts; SQL values
// carry none.
template <class T, class TSourceHolder> AutoPtr<ConversionResult> ToChar(TSourceHolder& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const bool terminate = std::is_same<TSourceHolder, SqlCData>::value;
    uint32_t written = 0;
    io_target.SetLength(NumberTextWriter::INTEGER_TEXT_CAPACITY);
    const T value = ConverterValueAccess::ReadValue<T>(ConverterValueAccess::GetSourceBytes(in_source));
    AutoPtr<ConversionResult> result =
        NumberTextWriter::ConvertHelper(value, io_target.GetBuffer(), io_target.GetLength(), written, terminate);
    if (!result.IsNull())
    {
        // Nothing usable was written.
        written = 0;
    }
    io_target.SetLength(written + (terminate ? 1 : 0));
    io_target.SetConvertedLength(written);
    return result;
}

template <class T, class TSourceHolder> AutoPtr<ConversionResult> ToWChar(TSourceHolder& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    char text[NumberTextWriter::INTEGER_TEXT_CAPACITY];
    uint32_t written = 0;
    const T value = ConverterValueAccess::ReadValue<T>(ConverterValueAccess::GetSourceBytes(in_source));
    AutoPtr<ConversionResult> result =
        NumberTextWriter::ConvertHelper(value, text, NumberTextWriter::INTEGER_TEXT_CAPACITY, written, true);
    if (!result.IsNull())
    {
        return result;
    }
    if (NumberTextWriter::ToUnicodeString(text, written, io_target, std::is_same<TSourceHolder, SqlCData>::value))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    return AutoPtr<ConversionResult>();
}

} // namespace IntegerToTextConversion
} // namespace Support
} // namespace Varav

#endif
