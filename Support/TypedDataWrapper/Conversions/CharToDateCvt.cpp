/*
 * Parses narrow or wide text into a ZOVDate. A shared helper serves both Convert overloads and
 * differs by source in one point: results for application text are turned into stricter errors,
 * while those for SQL text are returned as the parser posted them.
 */
#include "Support/TypedDataWrapper/Conversions/CharToDateCvt.h"

#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"
#include "Support/TypedDataWrapper/ZOVDate.h"

#include "TextSourceAccess.h"

#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

template <class TSourceHolder>
AutoPtr<ConversionResult> ConvertText(TSourceHolder& in_source, SqlData& io_target, bool in_isWide)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVDate)));
    const TextSourceAccess::OneByteText text(in_source, in_isWide);
    if (!text.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // The parser writes the fields straight into the target buffer; there is no local copy, so the
    // buffer cannot be relied on to keep its earlier value after a failed parse.
    ZOVDate& date = *static_cast<ZOVDate*>(io_target.GetBuffer());
    SingleRowConversionListener listener;
    StringTypesConversion::StringToDate(text.GetText(), text.GetLength(), date.year, date.month, date.day,
                                        listener);
    AutoPtr<ConversionResult> result(listener.TakeResult());
    // The type test is fixed for each instance, so SQL sources never enter this block.
    if (std::is_same<TSourceHolder, SqlCData>::value && !result.IsNull())
    {
        // An application's text that is no date, or whose time of day would be lost, is an error.
        if (CONV_NUMERIC_OUT_OF_RANGE == result->GetConversionState())
        {
            // Out of range becomes an invalid cast.
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        }
        if (CONV_FRACTIONAL_TRUNCATION == result->GetConversionState())
        {
            // What is a mere truncation for SQL text becomes a field overflow here.
            return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
        }
    }
    // Results with another state, and an empty result, pass through unchanged.
    return result;
}

} // namespace

template <class TText>
AutoPtr<ConversionResult> CharToDateCvt<TText>::Convert(SqlData& in_source, SqlData& io_target)
{
    // The wide flag follows from TText alone: true for wchar_t*, false for char*.
    return ConvertText(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template <class TText>
AutoPtr<ConversionResult> CharToDateCvt<TText>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertText(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template class CharToDateCvt<char*>;
template class CharToDateCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
