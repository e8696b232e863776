/*
 * Converts float and double values to C integers, floats, bits, numerics, single-field intervals
 * and text. The functors read the source, report problems through the listener and write to
 * out_dst if it is not null. In the text functors io_dstLen first carries the buffer size and then
 * receives the length of the whole text, so it must be read before it is set. These two share
 * FormatApprox and FitApproxText, and thus cut numbers at the same places; NaN and infinities are
 * sorted out by SpecialKind before that.
 */
#include "Support/TypedDataWrapper/SqlApproxNumToCFunctor.h"

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/NumericTypesConversion.h"
#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/modp_numtoa.h"

#include "SqlToCFunctorUtilities.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

// Significant digits of the text: 7 for a single, 15 for a double.
template <typename in_Source> unsigned short TextDigits()
{
    return (sizeof(in_Source) == sizeof(float)) ? 7 : 15;
}

// The special texts, or null for a finite value within the type's range.
template <typename in_Source> const char* SpecialKind(in_Source in_value)
{
    // NaN is tested first because it compares false with everything, so the range tests below
    // would let it pass as an ordinary number. The callers look at the first character of the
    // result alone.
    if (NumberConverter::IsNan(in_value))
    {
        return "nan";
    }
    // No finite value exceeds max(), so this catches infinity. The negative test uses -max(), as
    // min() is the smallest positive normal number of a floating type.
    if (in_value > std::numeric_limits<in_Source>::max())
    {
        return "+inf";
    }
    if (in_value < -std::numeric_limits<in_Source>::max())
    {
        return "-inf";
    }
    return nullptr;
}

// The number's text, split into what may be cut (the mantissa's fraction digits) and what
// may not (sign and integer digits, the exponent).
struct ApproxText
{
    std::string text;
    size_t integralEnd; // index of the mantissa's point, or of the mantissa's end
    size_t mantissaEnd; // index of the 'e', or the text's end
};

// A float is widened to double but formatted with 7 digits, which hides the widening: 0.1f is
// about 0.10000000149 as a double.
template <typename in_Source> ApproxText FormatApprox(in_Source in_value)
{
    char buffer[40];
    size_t length = modp_dtoa3(static_cast<double>(in_value), buffer, TextDigits<in_Source>());
    // Every exponent gets three digits: 1.5e+10 becomes 1.5e+010.
    if ((length > 4) && ('e' == buffer[length - 4]))
    {
        // Runs from the end backwards so that no digit is overwritten before it has been moved. A
        // three-digit exponent has its e one place further left and does not enter here.
        buffer[length + 1] = '\0';
        buffer[length] = buffer[length - 1];
        buffer[length - 1] = buffer[length - 2];
        buffer[length - 2] = '0';
        ++length;
    }
    ApproxText result;
    result.text.assign(buffer, length);
    const size_t exponent = result.text.find('e');
    result.mantissaEnd = (std::string::npos == exponent) ? length : exponent;
    const size_t point = result.text.find('.');
    result.integralEnd =
        (std::string::npos == point || point > result.mantissaEnd) ? result.mantissaEnd : point;
    return result;
}

// The text shortened to at most in_room characters by dropping mantissa fraction digits;
// false when the integer part and the exponent alone do not fit.
bool FitApproxText(const ApproxText& in_text, int32_t in_room, std::string& out_text)
{
    // 1.2345e+010 has integralEnd 1, mantissaEnd 6 and five exponent characters. Room for 9 gives
    // 1.23e+010; room for 7 would give 1.e+010 and so becomes 1e+010; room for 5 fails, as the
    // fixed part needs 6. Digits are cut, not rounded.
    const size_t exponentLength = in_text.text.size() - in_text.mantissaEnd;
    const int64_t fixed = static_cast<int64_t>(in_text.integralEnd + exponentLength);
    // Comparing as signed 64-bit numbers makes a negative room fail here instead of turning into a
    // huge unsigned one.
    if (fixed > in_room)
    {
        return false;
    }
    if (static_cast<int64_t>(in_text.text.size()) <= in_room)
    {
        out_text = in_text.text;
        return true;
    }
    const size_t mantissaKept = static_cast<size_t>(in_room - static_cast<int32_t>(exponentLength));
    out_text = in_text.text.substr(0, mantissaKept);
    // Without an exponent the point stays: 123.45 with room for 4 keeps the three integer digits
    // and the point.
    if ((0 != exponentLength) && ('.' == out_text.back()))
    {
        // 1.e+010 would stand for the same number as 1e+010.
        out_text.pop_back();
    }
    out_text += in_text.text.substr(in_text.mantissaEnd);
    return true;
}

} // namespace

template <typename in_Source, typename in_Target>
void ApproxToIntegerFunctor<in_Source, in_Target>::operator()(const void* in_src, int32_t, void* out_dst,
                                                              int32_t& io_dstLen,
                                                              IConversionListener& in_listener)
{
    io_dstLen = sizeof(in_Target);
    // Starting from the target's present content means that a conversion which leaves value alone
    // writes back the same number. With a null target the conversion still runs for its
    // diagnostics.
    in_Target value = (nullptr == out_dst) ? 0 : ReadAt<in_Target>(out_dst);
    ApproxNumTypesConversion::ConvertToInt(ReadAt<in_Source>(in_src), value, in_listener);
    if (nullptr != out_dst)
    {
        WriteAt(out_dst, 0, value);
    }
}

template <typename in_Source, typename in_Target>
void ApproxToFloatFunctor<in_Source, in_Target>::operator()(const void* in_src, int32_t, void* out_dst,
                                                            int32_t& io_dstLen,
                                                            IConversionListener& in_listener)
{
    io_dstLen = sizeof(in_Target);
    const in_Source value = ReadAt<in_Source>(in_src);
    if (nullptr != out_dst)
    {
        WriteAt(out_dst, 0, static_cast<in_Target>(value));
    }
    // Only double to float can leave the range: 1e39 is above the float maximum of about 3.4e38.
    // The target has been written by then. A NaN fails both comparisons and passes without a
    // diagnostic.
    if (sizeof(in_Target) < sizeof(in_Source))
    {
        if (value > std::numeric_limits<in_Target>::max())
        {
            PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_LARGE);
        }
        else if (value < -std::numeric_limits<in_Target>::max())
        {
            PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_SMALL);
        }
    }
}

// Values from 0 up to but not including 2 are accepted: 0.5 gives 0 and 1.7 gives 1, both with a
// truncation warning. -0.5 is refused, yet -0.0 is not below 0 and gives 0. A refusal leaves the
// target untouched.
template <typename in_Source>
void ApproxToBitFunctor<in_Source>::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                               IConversionListener& in_listener)
{
    io_dstLen = 1;
    const in_Source value = ReadAt<in_Source>(in_src);
    if (NumberConverter::IsNan(value))
    {
        // No bit stands for a NaN.
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if (value >= 2)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    if (value < 0)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_SMALL);
        return;
    }
    const unsigned char bit = (value < 1) ? 0 : 1;
    if (nullptr != out_dst)
    {
        WriteAt(out_dst, 0, bit);
    }
    if ((0 != value) && (1 != value))
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

// Goes through a decimal number: the source becomes a ZOVExactNumericType, whose own precision is
// passed on with the precision and scale wanted by the target.
template <typename in_Source>
void ApproxToNumericFunctor<in_Source>::operator()(const void* in_src, int32_t, void* out_dst,
                                                   int32_t& io_dstLen, IConversionListener& in_listener)
{
    // NaN and the infinities throw from the exact numeric type, before the length is set.
    const ZOVExactNumericType exact(ReadAt<in_Source>(in_src));
    io_dstLen = NumericTypesConversion::NUMERIC_STRUCT_SIZE;
    NumericTypesConversion::ConvertToExactNumeric(&exact, static_cast<int16_t>(exact.GetPrecision()), out_dst,
                                                  io_dstLen, m_targetPrecision, m_targetScale, in_listener);
}

template <typename in_Source, ZOVType in_targetType>
void ApproxToSingleFieldIntervalFunctor<in_Source, in_targetType>::operator()(
    const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen, IConversionListener& in_listener)
{
    // The scratch structure stands in for a null target, so the checks and their diagnostics run
    // the same way without null tests at each write.
    unsigned char scratch[INTERVAL_STRUCT_SIZE];
    void* const target = (nullptr == out_dst) ? scratch : out_dst;
    io_dstLen = INTERVAL_STRUCT_SIZE;
    const in_Source value = ReadAt<in_Source>(in_src);
    const bool isNegative = value < 0;
    const in_Source magnitude = isNegative ? -value : value;
    // The header goes out before the checks, so a refused value leaves type and sign in the target
    // but no field.
    WriteIntervalHeader(target, GetSingleFieldIntervalCode(in_targetType), isNegative);
    if (NumberConverter::IsNan(value))
    {
        // A NaN has no number of days or seconds.
        PostIntervalFieldOverflow(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    // Compared in double: a float cannot hold the largest field value exactly.
    if (static_cast<double>(magnitude) > static_cast<double>(MAX_INTERVAL_FIELD))
    {
        PostIntervalFieldOverflow(in_listener, CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    // The range test above makes this cast defined; infinities have been refused there too.
    const uint32_t whole = static_cast<uint32_t>(std::trunc(magnitude));
    // 123.7 has a whole part of three digits and is refused when the leading precision is 2.
    if (NumberConverter::GetNumberOfDigits<uint32_t>(whole) > m_targetLeadingPrecision)
    {
        PostIntervalFieldOverflow(in_listener, CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    WriteAt<uint32_t>(target, GetSingleFieldIntervalOffset(in_targetType), whole);
    // Seconds have a fraction member, filled according to m_targetPrecision. The other units have
    // no place for one: 1.5 days become 1 day and a truncation warning.
    if (ZOV_C_INTERVAL_SECOND == in_targetType)
    {
        const uint32_t fraction =
            ApproxNumTypesConversion::CheckFraction(magnitude, m_targetPrecision, in_listener);
        WriteAt<uint32_t>(target, INTERVAL_FRACTION_OFFSET, fraction);
    }
    else if (magnitude != std::floor(magnitude))
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

template <typename in_Source>
void ApproxToCharFunctor<in_Source>::operator()(const void* in_src, int32_t, void* out_dst,
                                                int32_t& io_dstLen, IConversionListener& in_listener)
{
    const in_Source value = ReadAt<in_Source>(in_src);
    // The first character tells the three special texts apart. io_dstLen still holds the buffer
    // size here, and ConvertSpecialToChar receives it that way.
    if (const char* special = SpecialKind(value))
    {
        const std::string& text = ('n' == special[0])   ? NAN_STR()
                                  : ('+' == special[0]) ? POS_INF_STR()
                                                        : NEG_INF_STR();
        ApproxNumTypesConversion::ConvertSpecialToChar(text, out_dst, io_dstLen, in_listener);
        return;
    }
    const int32_t capacity = io_dstLen;
    const ApproxText text = FormatApprox(value);
    io_dstLen = static_cast<int32_t>(text.text.size());
    if (nullptr == out_dst)
    {
        return;
    }
    // One character is kept back for the terminator: a buffer of 10 leaves 9 for the text. A room
    // of -1 cannot hold even an empty fixed part, so it is refused.
    std::string fitted;
    // No capacity, a negative one included, leaves no room even for the terminator.
    if (!FitApproxText(text, (capacity > 0) ? (capacity - 1) : -1, fitted))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    // A shorter text means that fraction digits were dropped; the sign decides in which direction
    // that moved the value.
    if (fitted.size() < text.text.size())
    {
        PostFractionalTruncationBySign(in_listener, value < 0);
    }
    std::memcpy(out_dst, fitted.c_str(), fitted.size() + 1);
}

template <typename in_Source>
void ApproxToWCharFunctor<in_Source>::operator()(const void* in_src, int32_t, void* out_dst,
                                                 int32_t& io_dstLen, IConversionListener& in_listener)
{
    const in_Source value = ReadAt<in_Source>(in_src);
    if (const char* special = SpecialKind(value))
    {
        const varav_wstring& text = ('n' == special[0])   ? NAN_WSTR()
                                    : ('+' == special[0]) ? POS_INF_WSTR()
                                                          : NEG_INF_WSTR();
        ApproxNumTypesConversion::ConvertSpecialToWChar(text, out_dst, io_dstLen, m_targetEncoding,
                                                        in_listener);
        return;
    }
    const int32_t capacity = CapacityMagnitude(io_dstLen);
    const int32_t unit = CodeUnitSize(m_targetEncoding);
    const ApproxText text = FormatApprox(value);
    // The whole text's length, also when it is cut: what the application needs to fetch it.
    io_dstLen = unit * static_cast<int32_t>(text.text.size());
    if (nullptr == out_dst)
    {
        return;
    }
    std::string fitted;
    // Room is counted in code units after one is set aside for the terminator: 20 bytes of
    // two-byte units leave (20 - 2) / 2 = 9. WidenAscii runs just when the text fits, and its
    // failure is reported the same way.
    if (!FitApproxText(text, (capacity - unit) / unit, fitted) ||
        !WidenAscii(fitted.data(), static_cast<int32_t>(fitted.size()), out_dst, capacity, m_targetEncoding))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if (fitted.size() < text.text.size())
    {
        PostFractionalTruncationBySign(in_listener, value < 0);
    }
}

// Twenty instances per source type. The macro leaves off the last semicolon, which the two uses
// below supply.
#define VARAV_APPROX_INSTANCES(in_Source)                                                                    \
    template class ApproxToIntegerFunctor<in_Source, int8_t>;                                                \
    template class ApproxToIntegerFunctor<in_Source, uint8_t>;                                               \
    template class ApproxToIntegerFunctor<in_Source, int16_t>;                                               \
    template class ApproxToIntegerFunctor<in_Source, uint16_t>;                                              \
    template class ApproxToIntegerFunctor<in_Source, int32_t>;                                               \
    template class ApproxToIntegerFunctor<in_Source, uint32_t>;                                              \
    template class ApproxToIntegerFunctor<in_Source, int64_t>;                                               \
    template class ApproxToIntegerFunctor<in_Source, uint64_t>;                                              \
    template class ApproxToFloatFunctor<in_Source, float>;                                                   \
    template class ApproxToFloatFunctor<in_Source, double>;                                                  \
    template class ApproxToBitFunctor<in_Source>;                                                            \
    template class ApproxToNumericFunctor<in_Source>;                                                        \
    template class ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_DAY>;                        \
    template class ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_HOUR>;                       \
    template class ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_MINUTE>;                     \
    template class ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_MONTH>;                      \
    template class ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_SECOND>;                     \
    template class ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_YEAR>;                       \
    template class ApproxToCharFunctor<in_Source>;                                                           \
    template class ApproxToWCharFunctor<in_Source>

VARAV_APPROX_INSTANCES(float);
VARAV_APPROX_INSTANCES(double);

#undef VARAV_APPROX_INSTANCES

} // namespace Support
} // namespace Varav
