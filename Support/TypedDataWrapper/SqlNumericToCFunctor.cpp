/*
 * Converts exact numeric column values to C integers, floating-point numbers, bits, numerics,
 * intervals and text. Most functors view the source bytes as a ZOVExactNumericType, set the
 * reported length, compute the result and post a diagnostic when the value is out of range or
 * loses its fraction. The sign picks the direction reported in many of those diagnostics. The
 * numeric and wide text functors hand the whole job to NumericTypesConversion. Callers learn of a
 * failed or cut conversion through the listener, as the operators return nothing.
 */
#include "Support/TypedDataWrapper/SqlNumericToCFunctor.h"

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/Conversions/NumericTypesConversion.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/numarith.h"

#include "SqlToCFunctorUtilities.h"

#include <cstring>
#include <string>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

// Gives a view of the caller's storage and makes no copy, so in_src must point to a live, properly
// aligned object. The reference must not outlast that storage.
const ZOVExactNumericType& Value(const void* in_src)
{
    return *static_cast<const ZOVExactNumericType*>(in_src);
}

// The topmost word serves as the sign: any non-zero content there means negative, and zero itself
// counts as not negative. The value needs at least one word, or the index would fall before the
// array.
bool IsNegative(const ZOVExactNumericType& in_value)
{
    return 0 != in_value.m_words[in_value.m_wordCount - 1];
}

// The general form has no body, so a target type without a specialization below cannot be built
// into a working functor.
template <typename in_Target> in_Target GetInteger(const ZOVExactNumericType& in_value, bool& out_isOverflow);

template <> int8_t GetInteger<int8_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetInt8(out_isOverflow);
}
template <> uint8_t GetInteger<uint8_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetUInt8(out_isOverflow);
}
template <> int16_t GetInteger<int16_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetInt16(out_isOverflow);
}
template <> uint16_t GetInteger<uint16_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetUInt16(out_isOverflow);
}
template <> int32_t GetInteger<int32_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetInt32(out_isOverflow);
}
template <> uint32_t GetInteger<uint32_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetUInt32(out_isOverflow);
}
template <> int64_t GetInteger<int64_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetInt64(out_isOverflow);
}
// The unsigned 64-bit target cuts the fraction first: a negative value whose integer part is 0
// gives 0 (with the fraction warning), only a negative integer part is out of range.
template <> uint64_t GetInteger<uint64_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    // For example, -0.5 has the integer part 0 and yields 0 without overflow, while -3.2 has the
    // integer part -3 and is marked as overflow. The flag is combined with the one from GetInt64,
    // so values below the 64-bit range stay marked too.
    if (IsNegative(in_value))
    {
        const int64_t integer = in_value.GetInt64(out_isOverflow);
        out_isOverflow = out_isOverflow || (0 != integer);
        return 0;
    }
    return in_value.GetUInt64(out_isOverflow);
}

// The unnamed pointer is never read. Overloads cannot differ by return type alone, so its type
// selects between the float and double versions.
float GetFloating(const ZOVExactNumericType& in_value, bool& out_isOverflow, float*)
{
    return in_value.GetSingle(out_isOverflow);
}

double GetFloating(const ZOVExactNumericType& in_value, bool& out_isOverflow, double*)
{
    return in_value.GetDouble(out_isOverflow);
}

// The first in_precision digits after the point, in units of 10^-in_precision; digits beyond
// are cut. Sets out_isCut when the value has more fraction digits than that.
uint32_t GetSecondsFraction(const ZOVExactNumericType& in_value, int16_t in_precision, bool& out_isCut)
{
    static const uint64_t POWERS[] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL,
                                      10000000000000000000ULL};
    // The fraction field holds at most nine digits; an application may ask for more (or a
    // negative count), which would not fit the field.
    const int32_t precision = (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
    // The exponent is a power of ten, so its negation is the number of fraction digits. The caller
    // has already dealt with exponents of zero or more, so the scale is at least 1 here.
    const int32_t scale = -static_cast<int32_t>(in_value.m_exponent);
    out_isCut = precision < scale;
    const int32_t kept = out_isCut ? precision : scale;

    // The division below changes the register it works on, so it runs on a copy and the source
    // value stays intact.
    ZOVExactNumericType magnitude(in_value);
    // Digits are peeled off as remainders, which needs a positive register. The sign has already
    // gone into the interval header.
    if (IsNegative(magnitude))
    {
        NumNegateRegister(&magnitude);
    }
    // Take 1.2345, held as 12345 with exponent -4. With precision 2, digits 5 and 4 are dropped, 3
    // adds 3 and 2 adds 20, giving 23 and a cut. With precision 6 all four digits are kept and
    // scaled up to 234500.
    uint64_t fraction = 0;
    // From the last fraction digit toward the point; digit i stands at 10^-(i + 1).
    for (int32_t i = scale - 1; i >= 0; --i)
    {
        uint16_t digit = 0;
        // Dropped digits must be divided out too, since only then does the next remainder give the
        // digit before them.
        DivideRegisterByScalar(&magnitude, 10, &digit);
        if (i < kept)
        {
            const int32_t power = precision - 1 - i;
            // With precision limited to nine, the power is between 0 and 8 here, so the upper
            // bound on the index does not come into play.
            fraction += digit * POWERS[(power > 19) ? 19 : power];
        }
    }
    // At most nine digits are gathered, so the largest result is 999999999, which fits in 32 bits.
    return static_cast<uint32_t>(fraction);
}

} // namespace

template <typename in_Target>
void ExactNumericToIntegerFunctor<in_Target>::operator()(const void* in_src, int32_t, void* out_dst,
                                                         int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = sizeof(in_Target);
    const ZOVExactNumericType& value = Value(in_src);
    bool isOverflow = false;
    const in_Target result = GetInteger<in_Target>(value, isOverflow);
    // The result is stored before the overflow flag is looked at, so after an out-of-range
    // diagnostic the target holds whatever GetInteger returned.
    if (nullptr != out_dst)
    {
        WriteAt(out_dst, 0, result);
    }
    const bool isNegative = IsNegative(value);
    // Overflow ends the call, so a value that is both out of range and fractional gets only the
    // range diagnostic.
    if (isOverflow)
    {
        PostNumericOutOfRangeBySign(in_listener, isNegative);
        return;
    }
    if (value.HasFraction())
    {
        PostFractionalTruncationBySign(in_listener, isNegative);
    }
}

// Follows the integer conversion but posts nothing about lost digits, since only overflow is
// reported. Rounding to the nearest representable number passes silently.
template <typename in_Target>
void ExactNumericToFloatFunctor<in_Target>::operator()(const void* in_src, int32_t, void* out_dst,
                                                       int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = sizeof(in_Target);
    const ZOVExactNumericType& value = Value(in_src);
    bool isOverflow = false;
    const in_Target result = GetFloating(value, isOverflow, static_cast<in_Target*>(nullptr));
    if (nullptr != out_dst)
    {
        WriteAt(out_dst, 0, result);
    }
    if (isOverflow)
    {
        PostNumericOutOfRangeBySign(in_listener, IsNegative(value));
    }
}

// Exactly 0 and 1 convert without a diagnostic. Other values between 0 and 2 are cut with a
// warning, so 0.5 gives 0 and 1.7 gives 1. Anything below 0, even -0.5, or from 2 upward is out of
// range and leaves the target unwritten.
void ExactNumericToBitFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                          IConversionListener& in_listener)
{
    io_dstLen = 1;
    const ZOVExactNumericType& value = Value(in_src);
    unsigned char bit = 0;
    if (value == ZOVExactNumericType::s_zeroNumeric)
    {
        bit = 0;
    }
    else if (value == ZOVExactNumericType::s_oneNumeric)
    {
        bit = 1;
    }
    else if (value < ZOVExactNumericType::s_zeroNumeric)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_SMALL);
        return;
    }
    else if (value >= ZOVExactNumericType::s_twoNumeric)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    else
    {
        // Only values strictly between 0 and 2, other than 1, get this far, so one comparison
        // decides the bit. This branch writes the target itself because it returns before the
        // shared write below.
        bit = (value < ZOVExactNumericType::s_oneNumeric) ? 0 : 1;
        if (nullptr != out_dst)
        {
            WriteAt(out_dst, 0, bit);
        }
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
        return;
    }
    if (nullptr != out_dst)
    {
        WriteAt(out_dst, 0, bit);
    }
}

void ExactNumericToNumericFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                              IConversionListener& in_listener)
{
    io_dstLen = NumericTypesConversion::NUMERIC_STRUCT_SIZE;
    NumericTypesConversion::ConvertToExactNumeric(in_src, m_sourcePrecision, out_dst, io_dstLen,
                                                  m_targetPrecision, m_targetScale, in_listener);
}

// Writes the header first, then the integer part, and for seconds the fraction as well. On
// overflow the header and length are already set but the field is not written.
template <ZOVType in_targetType>
void ExactNumericToSingleFieldIntervalFunctor<in_targetType>::operator()(const void* in_src, int32_t,
                                                                         void* out_dst, int32_t& io_dstLen,
                                                                         IConversionListener& in_listener)
{
    unsigned char scratch[INTERVAL_STRUCT_SIZE];
    // A null target is replaced by a local buffer, so the writes below need no null checks and the
    // same diagnostics are posted either way.
    void* const target = (nullptr == out_dst) ? scratch : out_dst;
    const ZOVExactNumericType& value = Value(in_src);
    const bool isNegative = IsNegative(value);
    WriteIntervalHeader(target, GetSingleFieldIntervalCode(in_targetType), isNegative);
    io_dstLen = INTERVAL_STRUCT_SIZE;

    bool isOverflow = false;
    const int32_t integer = value.GetInt32(isOverflow);
    // Negating in unsigned arithmetic avoids signed overflow for the lowest 32-bit value. For
    // -5.25 the magnitude is 5, and the sign stays in the header.
    const uint32_t magnitude =
        (integer < 0) ? 0u - static_cast<uint32_t>(integer) : static_cast<uint32_t>(integer);
    // The tests run left to right, so digits are counted only for a magnitude that passed the
    // field limit.
    if (isOverflow || (magnitude > MAX_INTERVAL_FIELD) ||
        (NumberConverter::GetNumberOfDigits<int>(static_cast<int>(magnitude)) > m_targetLeadingPrecision))
    {
        PostIntervalFieldOverflow(in_listener,
                                  isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    WriteAt<uint32_t>(target, GetSingleFieldIntervalOffset(in_targetType), magnitude);

    // Other fields have nowhere to keep a fraction, so 2.5 days is stored as 2 days with a
    // warning.
    if (ZOV_C_INTERVAL_SECOND != in_targetType)
    {
        if (value.HasFraction())
        {
            PostFractionalTruncationBySign(in_listener, isNegative);
        }
        return;
    }
    // Without fraction digits there is nothing to extract, yet the field must be cleared, since
    // the target may hold old bytes.
    if (value.m_exponent >= 0)
    {
        WriteAt<uint32_t>(target, INTERVAL_FRACTION_OFFSET, 0);
        return;
    }
    bool isCut = false;
    const uint32_t fraction = GetSecondsFraction(value, m_targetPrecision, isCut);
    if (isCut)
    {
        PostFractionalTruncationBySign(in_listener, isNegative);
    }
    WriteAt<uint32_t>(target, INTERVAL_FRACTION_OFFSET, fraction);
}

// A single number cannot fill several fields, so this is refused without touching the target or
// its length.
void NumberToMultiFieldIntervalFunctor::operator()(const void*, int32_t, void*, int32_t&,
                                                   IConversionListener& in_listener)
{
    PostIntervalFieldOverflow(in_listener, CONV_OVERFLOW_INVALID);
}

void ExactNumericToCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                           IConversionListener& in_listener)
{
    // One text per thread, kept: its buffer serves the next values without the heap.
    thread_local std::string t_text;
    std::string& text = t_text;
    int32_t fractionDigits = 0;
    if (!NumericTypesConversion::FormatExactNumeric(Value(in_src), text, fractionDigits))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    // On entry io_dstLen carries the buffer's capacity. It must be read before the next statement
    // replaces it with the text length.
    const int32_t room = CapacityMagnitude(io_dstLen);
    // The whole text's length, also when it is cut: what the application needs to fetch it.
    io_dstLen = static_cast<int32_t>(text.size());
    // A null target is a request for the length alone, so no fitting is done and no truncation is
    // posted.
    if (nullptr == out_dst)
    {
        return;
    }
    // Fitting can shorten the text in place, which is why the full length was recorded beforehand.
    const NumericTypesConversion::TextFit fit =
        NumericTypesConversion::FitExactNumericText(text, fractionDigits, room);
    // When the text is refused nothing is copied, but io_dstLen still holds the full length.
    if (NumericTypesConversion::TEXT_REFUSED == fit)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if (NumericTypesConversion::TEXT_CUT == fit)
    {
        PostStringTruncation(in_listener);
    }
    // The extra byte is the terminating null, which the reported length does not count.
    std::memcpy(out_dst, text.c_str(), text.size() + 1);
}

void ExactNumericToWCharFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst,
                                            int32_t& io_dstLen, IConversionListener& in_listener)
{
    NumericTypesConversion::ConvertExactNumericToWChar(in_src, in_srcLen, out_dst, io_dstLen,
                                                       m_targetEncoding, in_listener);
}

// Only the templates need instantiating. The bit, numeric and text functors are ordinary classes
// and link without an entry here.
template class ExactNumericToIntegerFunctor<int8_t>;
template class ExactNumericToIntegerFunctor<uint8_t>;
template class ExactNumericToIntegerFunctor<int16_t>;
template class ExactNumericToIntegerFunctor<uint16_t>;
template class ExactNumericToIntegerFunctor<int32_t>;
template class ExactNumericToIntegerFunctor<uint32_t>;
template class ExactNumericToIntegerFunctor<int64_t>;
template class ExactNumericToIntegerFunctor<uint64_t>;
template class ExactNumericToFloatFunctor<float>;
template class ExactNumericToFloatFunctor<double>;
template class ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_DAY>;
template class ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_HOUR>;
template class ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_MINUTE>;
template class ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_MONTH>;
template class ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_SECOND>;
template class ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_YEAR>;

} // namespace Support
} // namespace Varav
