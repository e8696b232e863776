#include "Support/TypedDataWrapper/Conversions/NumericTypesConversion.h"

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/numarith.h"

#include "../SqlToCFunctorUtilities.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

const uint16_t POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000};

// Word index of the sign word: the register's integer stands below it.
bool IsNegative(const ZOVExactNumericType& in_value)
{
    return 0 != in_value.m_words[in_value.m_wordCount - 1];
}

// Whether the non-negative register's integer needs more than 128 bits.
bool ExceedsMagnitudeBytes(const ZOVExactNumericType& in_value)
{
    const uint16_t magnitudeWords = 8;
    for (uint16_t i = magnitudeWords; i < in_value.m_wordCount; ++i)
    {
        if (0 != in_value.m_words[i])
        {
            return true;
        }
    }
    return false;
}

// Decimal digits of the non-negative register's integer; 0 for zero. The register is read as
// an integer in place, without a copy, and keeps its exponent.
uint16_t CountIntegerDigits(ZOVExactNumericType& io_value)
{
    const int16_t exponent = io_value.m_exponent;
    io_value.m_exponent = 0;
    const uint16_t digits = io_value.GetPrecision();
    io_value.m_exponent = exponent;
    return digits;
}

} // namespace

void NumericTypesConversion::CheckFraction(const ZOVExactNumericType& in_value, IConversionListener& in_listener)
{
    if (in_value.HasFraction())
    {
        in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(
            (in_value < 0) ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN));
    }
}

void NumericTypesConversion::ConvertToExactNumeric(const void* in_value, int16_t, void* out_target, int32_t&,
                                                   int16_t in_targetPrecision, int16_t in_targetScale,
                                                   IConversionListener& in_listener)
{
    unsigned char scratch[NUMERIC_STRUCT_SIZE];
    unsigned char* target = (nullptr == out_target) ? scratch : static_cast<unsigned char*>(out_target);

    target[0] = static_cast<unsigned char>(in_targetPrecision);
    target[1] = static_cast<unsigned char>(in_targetScale);
    std::memset(target + 3, 0, 16);

    ZOVExactNumericType value(*static_cast<const ZOVExactNumericType*>(in_value));
    const bool isNegative = IsNegative(value);
    if (isNegative)
    {
        NumNegateRegister(&value);
    }
    target[2] = isNegative ? 0 : 1;

    // The structure states its scale in a signed byte: a magnitude counted in units of a scale
    // past it would read as another number (1 at scale 200 as 1E56).
    if ((in_targetScale < SCHAR_MIN) || (in_targetScale > SCHAR_MAX))
    {
        PostNumericOutOfRangeBySign(in_listener, isNegative);
        return;
    }

    // Rescale the magnitude to the target's fraction digits.
    const int32_t fractionDigits = -static_cast<int32_t>(value.m_exponent);
    bool lostDigits = false;
    if (fractionDigits > in_targetScale)
    {
        int32_t toDrop = fractionDigits - in_targetScale;
        value.m_exponent = static_cast<int16_t>(-in_targetScale);
        uint16_t remainder = 0;
        while (toDrop > 4)
        {
            DivideRegisterByScalar(&value, POWERS_OF_TEN[4], &remainder);
            lostDigits = lostDigits || (0 != remainder);
            toDrop -= 4;
        }
        DivideRegisterByScalar(&value, POWERS_OF_TEN[toDrop], &remainder);
        lostDigits = lostDigits || (0 != remainder);
    }
    else if (fractionDigits < in_targetScale)
    {
        ExpandRegisterScale(&value, static_cast<uint16_t>(in_targetScale - fractionDigits));
        if (!value.IsValid())
        {
            PostNumericOutOfRangeBySign(in_listener, isNegative);
            return;
        }
    }

    // The scaled magnitude is what the structure holds: it must fit its 128 bits and the
    // target's precision, whatever precision the caller counted for the source.
    if (ExceedsMagnitudeBytes(value) || CountIntegerDigits(value) > in_targetPrecision)
    {
        PostNumericOutOfRangeBySign(in_listener, isNegative);
        return;
    }

    for (uint16_t i = 0; i < 8 && i < value.m_wordCount; ++i)
    {
        target[3 + 2 * i] = static_cast<unsigned char>(value.m_words[i] & 0xFF);
        target[4 + 2 * i] = static_cast<unsigned char>(value.m_words[i] >> 8);
    }

    if (lostDigits)
    {
        // The magnitude was cut, so the specifier is rounded down for negative values too.
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

namespace
{
const int32_t STACK_DIGITS = 160;
}

bool NumericTypesConversion::FormatExactNumeric(const ZOVExactNumericType& in_value, std::string& out_text,
                                                int32_t& out_fractionDigits)
{
    out_text.clear();
    out_fractionDigits = 0;
    if (std::abs(static_cast<int32_t>(in_value.m_exponent)) > MAX_TEXT_EXPONENT)
    {
        return false;
    }
    // Room for every digit of the register with the zeros that the exponent adds on either
    // side, counted in 32 bits.
    const int32_t exponent = in_value.m_exponent;
    const int32_t digitCount = std::abs(exponent) + 80;
    // Digits of the usual exponents stay on the stack.
    char stackDigits[STACK_DIGITS];
    std::vector<char> heapDigits;
    char* const digits = (digitCount <= STACK_DIGITS)
                             ? stackDigits
                             : (heapDigits.resize(static_cast<size_t>(digitCount)), heapDigits.data());
    int32_t first = 0;
    NumConvertRegisterToDigitString(&in_value, static_cast<uint16_t>(digitCount), digits, &first);
    const int32_t significant = digitCount - first;

    if (ConversionUtilities::s_numstringTruncateZero && (1 == significant) && ('0' == digits[first]))
    {
        out_text = "0";
        return true;
    }

    const int32_t scale = -exponent;
    const bool keepLeadingZero = ConversionUtilities::s_keepNumstringLeadingZero;
    int32_t start = first;
    if (scale <= significant)
    {
        if (keepLeadingZero && (significant == scale))
        {
            start = first - 1;
        }
    }
    else
    {
        // A value below 1: its fraction starts with zeros of the fill.
        start = digitCount - scale - (keepLeadingZero ? 1 : 0);
    }

    if (IsNegative(in_value))
    {
        out_text += '-';
    }
    if (scale > 0)
    {
        out_text.append(digits + start, static_cast<size_t>(digitCount - scale - start));
        out_text += '.';
        out_text.append(digits + digitCount - scale, static_cast<size_t>(scale));
        out_fractionDigits = scale;
    }
    else
    {
        out_text.append(digits + start, static_cast<size_t>(digitCount - start));
    }
    return true;
}

NumericTypesConversion::TextFit
NumericTypesConversion::FitExactNumericText(std::string& io_text, int32_t in_fractionDigits, int32_t in_room)
{
    const int32_t length = static_cast<int32_t>(io_text.size());
    if (in_room > length)
    {
        return TEXT_WHOLE;
    }
    // Everything before the point: the sign and the whole digits.
    const int32_t fixed = length - in_fractionDigits - ((in_fractionDigits > 0) ? 1 : 0);
    if (in_room <= fixed)
    {
        return TEXT_REFUSED;
    }
    io_text.resize(static_cast<size_t>(in_room - 1));
    if (!io_text.empty() && ('.' == io_text.back()))
    {
        io_text.pop_back();
    }
    return TEXT_CUT;
}

void NumericTypesConversion::ConvertExactNumericToWChar(const void* in_value, int32_t, void* out_target,
                                                        int32_t& io_length, EncodingType in_encoding,
                                                        IConversionListener& in_listener)
{
    // One text per thread, kept: its buffer serves the next values without the heap.
    thread_local std::string t_text;
    std::string& text = t_text;
    int32_t fractionDigits = 0;
    if (!FormatExactNumeric(*static_cast<const ZOVExactNumericType*>(in_value), text, fractionDigits))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    const int32_t unit = CodeUnitSize(in_encoding);
    const int32_t wholeLength = unit * static_cast<int32_t>(text.size());
    if (nullptr == out_target)
    {
        io_length = wholeLength;
        return;
    }

    const int32_t room = CapacityMagnitude(io_length);
    const TextFit fit = FitExactNumericText(text, fractionDigits, room / unit);
    if (TEXT_REFUSED == fit)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    // The whole text's length, also after a cut: what the application needs to fetch it all.
    io_length = wholeLength;
    if (!WidenAscii(text.data(), static_cast<int32_t>(text.size()), out_target, room, in_encoding))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if (TEXT_CUT == fit)
    {
        PostStringTruncation(in_listener);
    }
}

} // namespace Support
} // namespace Varav
