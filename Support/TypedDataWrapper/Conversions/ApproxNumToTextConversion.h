// Writing a REAL, FLOAT or DOUBLE value as narrow or wide SQL text, shared by the two text
// converters. A finite value is written with the type's significant digits and a three-digit
// exponent; a NaN and the infinities as their words, which are never cut. A target too short
// for the text loses fraction digits with a warning; one too short for the integer part, for a
// special word or for any part of a text with an exponent (whose digits cannot be cut without
// changing the value's magnitude) refuses the value.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOTEXTCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOTEXTCONVERSION_H

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"

#include "ConverterValueAccess.h"
#include "NumberTextWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace Varav
{
namespace Support
{
namespace ApproxNumToTextConversion
{

// Enough for the longest text the formatter writes and its terminator.
constexpr uint32_t TEXT_CAPACITY = 32;

struct ApproxText
{
    char text[TEXT_CAPACITY];
    uint32_t length;
    // The characters that may not be cut: up to the point, or the whole text when it is a
    // special word or has an exponent.
    uint32_t fixedLength;
    bool isSpecial;
    bool isNegative;
};

template <class TSource> ApproxText Format(TSource in_value)
{
    ApproxText text;
    text.isNegative = std::signbit(in_value);
    const std::string* special = nullptr;
    if (NumberConverter::IsNan(in_value))
    {
        special = &NAN_STR();
    }
    else if (in_value > std::numeric_limits<TSource>::max())
    {
        special = &POS_INF_STR();
    }
    else if (in_value < -std::numeric_limits<TSource>::max())
    {
        special = &NEG_INF_STR();
    }
    if (nullptr != special)
    {
        text.length = static_cast<uint32_t>(special->size());
        std::memcpy(text.text, special->data(), text.length);
        text.fixedLength = text.length;
        text.isSpecial = true;
        return text;
    }
    text.isSpecial = false;
    text.length =
        static_cast<uint32_t>(std::is_same<TSource, float>::value
                                  ? NumberConverter::ConvertDouble32ToCharArray(in_value, text.text)
                                  : NumberConverter::ConvertDouble64ToCharArray(in_value, text.text));
    const char* const point = static_cast<const char*>(std::memchr(text.text, '.', text.length));
    const bool hasExponent = (nullptr != std::memchr(text.text, 'e', text.length));
    text.fixedLength =
        (hasExponent || (nullptr == point)) ? text.length : static_cast<uint32_t>(point - text.text);
    return text;
}

inline AutoPtr<ConversionResult> CutResult(const ApproxText& in_text)
{
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
        in_text.isNegative ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN);
}

// Application values end with a terminator; SQL values carry none.
template <class TSource, class TSourceHolder>
AutoPtr<ConversionResult> ToChar(TSourceHolder& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const bool terminate = std::is_same<TSourceHolder, SqlCData>::value;
    const ApproxText text =
        Format(ConverterValueAccess::ReadValue<TSource>(ConverterValueAccess::GetSourceBytes(in_source)));

    io_target.SetConvertedLength(text.length);
    io_target.SetLength(text.length + (terminate ? 1 : 0));
    const int64_t room = static_cast<int64_t>(io_target.GetLength()) - (terminate ? 1 : 0);
    if (room < static_cast<int64_t>(text.fixedLength))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    char* const target = static_cast<char*>(io_target.GetBuffer());
    if (static_cast<int64_t>(text.length) > room)
    {
        // Only fraction digits go, and a cut text has no terminator, so an application value
        // keeps as many characters as its whole room holds; the stored length is what was kept.
        const uint32_t kept = std::min(text.length, io_target.GetLength());
        std::memcpy(target, text.text, kept);
        io_target.SetLength(kept);
        return CutResult(text);
    }
    std::memcpy(target, text.text, text.length);
    if (terminate)
    {
        target[text.length] = '\0';
    }
    return AutoPtr<ConversionResult>();
}

template <class TSource, class TSourceHolder>
AutoPtr<ConversionResult> ToWChar(TSourceHolder& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const bool terminate = std::is_same<TSourceHolder, SqlCData>::value;
    const ApproxText text =
        Format(ConverterValueAccess::ReadValue<TSource>(ConverterValueAccess::GetSourceBytes(in_source)));
    const uint32_t unit =
        static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(io_target.GetMetadata()->GetEncoding()));

    io_target.SetConvertedLength(text.length * unit);
    io_target.SetLength((text.length + (terminate ? 1 : 0)) * unit);
    const int64_t room = static_cast<int64_t>(io_target.GetLength()) - (terminate ? unit : 0);
    if (room < static_cast<int64_t>(text.fixedLength * unit))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    AutoPtr<ConversionResult> result;
    uint32_t kept = text.length;
    if (static_cast<int64_t>(text.length * unit) > room)
    {
        result = CutResult(text);
        kept = static_cast<uint32_t>(room / unit);
    }
    if (NumberTextWriter::ToUnicodeString(text.text, kept, io_target, terminate))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    return result;
}

} // namespace ApproxNumToTextConversion
} // namespace Support
} // namespace Varav

#endif
