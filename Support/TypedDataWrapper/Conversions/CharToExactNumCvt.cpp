/*
 * Parses narrow or wide text into an exact numeric and fits it to the target's metadata. The text
 * is first parsed into a local value; its count of written digits then goes with that value into
 * the fitting step, which fills the target. SQL text may come back with a warning from that step,
 * while application text is refused on any result.
 */
#include "Support/TypedDataWrapper/Conversions/CharToExactNumCvt.h"

#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "TextSourceAccess.h"

#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

// The digits of the mantissa, leading zeros included: the precision the text claims.
int16_t CountMantissaDigits(const char* in_text, uint32_t in_length)
{
    int16_t digits = 0;
    for (uint32_t i = 0; i < in_length; ++i)
    {
        const char c = in_text[i];
        if (('0' <= c) && (c <= '9'))
        {
            // The count stops at the type's maximum, so very long text cannot wrap it to a
            // negative precision.
            if (digits < INT16_MAX)
            {
                ++digits;
            }
        }
        else if (('+' != c) && ('-' != c) && ('.' != c) && (' ' != c))
        {
            // Signs, points and blanks are passed over, and the first other character ends the
            // mantissa. "-0012.50E3" counts 6 digits: 0, 0, 1, 2, 5, 0.
            break;
        }
    }
    return digits;
}

template <class TSourceHolder>
AutoPtr<ConversionResult> ConvertText(TSourceHolder& in_source, SqlData& io_target, bool in_isWide)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVExactNumericType)));
    const TextSourceAccess::OneByteText text(in_source, in_isWide);
    if (!text.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    SingleRowConversionListener listener;
    ZOVExactNumericType value;
    // A failed parse touches only the local value, so the target buffer keeps its content.
    if (!StringTypesConversion::StringToExactNumeric(text.GetText(), text.GetLength(), value, listener))
    {
        return AutoPtr<ConversionResult>(listener.TakeResult());
    }
    // This call writes the target, even when its result leads to a refusal below.
    AutoPtr<ConversionResult> result = VAZExactNumToVAZExactNumCvt::ConvertNumeric(
        &value, CountMantissaDigits(text.GetText(), text.GetLength()),
        static_cast<ZOVExactNumericType*>(io_target.GetBuffer()), io_target.GetMetadata());
    // The kind of result does not matter here: a fraction cut and an overflow give the same error.
    if (std::is_same<TSourceHolder, SqlCData>::value && !result.IsNull())
    {
        // An application's text that does not fit as written is refused, never cut.
        return ConversionResult::STRING_TRUNCATION_ERR_CONV_RESULT();
    }
    return result;
}

} // namespace

template <class TText>
AutoPtr<ConversionResult> CharToExactNumCvt<TText>::Convert(SqlData& in_source, SqlData& io_target)
{
    // Both overloads share the helper; the holder type it deduces selects the application rule.
    return ConvertText(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template <class TText>
AutoPtr<ConversionResult> CharToExactNumCvt<TText>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertText(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template class CharToExactNumCvt<char*>;
template class CharToExactNumCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
