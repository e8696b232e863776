/*
 * Converts narrow or wide text to a time value, for SQL and application sources alike. Both
 * Convert overloads go to one template, which settles null, gets the text in one-byte form and
 * lets the parser write straight into the target's buffer. The source type then decides how
 * surplus fraction digits are treated: the parser gets the target's precision for SQL text, but
 * the full nine digits for an application's text, which is checked afterwards.
 */
#include "Support/TypedDataWrapper/Conversions/CharToTimeCvt.h"

#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"
#include "Support/TypedDataWrapper/ZOVTime.h"

#include "TextSourceAccess.h"

#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

// Every fraction digit a time can hold: nanoseconds.
constexpr int16_t FULL_PRECISION = 9;

template <class TSourceHolder>
AutoPtr<ConversionResult> ConvertText(TSourceHolder& in_source, SqlData& io_target, bool in_isWide)
{
    const bool isApplicationValue = std::is_same<TSourceHolder, SqlCData>::value;
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    // Set before the text is examined, so the length is in place even when the conversion is
    // refused.
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVTime)));
    const TextSourceAccess::OneByteText text(in_source, in_isWide);
    if (!text.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    const int16_t precision = io_target.GetMetadata()->GetPrecision();
    ZOVTime& time = *static_cast<ZOVTime*>(io_target.GetBuffer());
    SingleRowConversionListener listener;
    // An application's value keeps its full fraction: digits beyond the precision refuse it
    // rather than being cut.
    StringTypesConversion::StringToTime(text.GetText(), text.GetLength(),
                                        isApplicationValue ? FULL_PRECISION : precision, time.hour,
                                        time.minute, time.second, time.fraction, listener);
    AutoPtr<ConversionResult> result(listener.TakeResult());
    if (isApplicationValue && result.IsNull() && (precision < FULL_PRECISION))
    {
        uint32_t unit = 1;
        // Precision 2 gives a unit of 10000000: fraction 120000000 leaves no remainder and passes,
        // 123000000 leaves 3000000 and is refused. Precision 0 gives 1000000000, which still fits
        // 32 bits.
        for (int16_t digit = (precision < 0) ? 0 : precision; digit < FULL_PRECISION; ++digit)
        {
            unit *= 10;
        }
        if (0 != (time.fraction % unit))
        {
            return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
        }
    }
    return result;
}

} // namespace

template <class TText>
AutoPtr<ConversionResult> CharToTimeCvt<TText>::Convert(SqlData& in_source, SqlData& io_target)
{
    // TText alone decides whether the bytes are read as wide text.
    return ConvertText(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template <class TText>
AutoPtr<ConversionResult> CharToTimeCvt<TText>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertText(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template class CharToTimeCvt<char*>;
template class CharToTimeCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
