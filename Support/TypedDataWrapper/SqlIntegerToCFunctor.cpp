/*
 * Converts integers of 8 to 64 bits, signed and unsigned, into a bit, a floating-point number, an
 * exact numeric or narrow or wide text. The conversions are templates over the source type, and
 * the explicit instantiations at the end provide their code for eight such types. Each conversion
 * sets io_dstLen, and those that check a range or the room post to the listener when the value
 * does not fit.
 */
#include "Support/TypedDataWrapper/SqlIntegerToCFunctor.h"

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/Conversions/NumericTypesConversion.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "SqlToCFunctorUtilities.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <type_traits>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

// The longest text, of -2^63 or 2^64 - 1, has 20 characters.
const int32_t MAX_INTEGER_TEXT = 20;

// Exact comparison with the range in_min to in_max, whatever the two types' widths and signs.
// Posts the outcome and returns false outside it.
template <typename in_Source>
bool IsInRange(in_Source in_value, int64_t in_min, uint64_t in_max, IConversionListener& in_listener)
{
    // Negative values are settled here as signed 64-bit, so the unsigned comparison below does not
    // see them: -1 cast to uint64_t would be 2^64 - 1. in_min is compared only with negative
    // values, so it has to be 0 or less.
    if constexpr (std::is_signed<in_Source>::value)
    {
        if (in_value < 0)
        {
            if (static_cast<int64_t>(in_value) < in_min)
            {
                PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_SMALL);
                return false;
            }
            return true;
        }
    }
    if (static_cast<uint64_t>(in_value) > in_max)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_LARGE);
        return false;
    }
    return true;
}

template <typename in_Source> bool IsNegativeValue(in_Source in_value)
{
    if constexpr (std::is_signed<in_Source>::value)
    {
        return in_value < 0;
    }
    return false;
}

// The magnitude as unsigned, exact for the most negative value too.
template <typename in_Source> uint64_t Magnitude(in_Source in_value)
{
    if constexpr (std::is_signed<in_Source>::value)
    {
        if (in_value < 0)
        {
            // Unsigned subtraction wraps around by definition, where negating the signed 64-bit
            // minimum would overflow. -128 becomes 2^64 - 128, and 0 minus that is 128; -2^63
            // gives 2^63.
            return 0 - static_cast<uint64_t>(static_cast<int64_t>(in_value));
        }
    }
    return static_cast<uint64_t>(in_value);
}

// The text of the value, from the start of the buffer (which takes MAX_INTEGER_TEXT
// characters); returns its length.
template <typename in_Source> int32_t FormatInteger(in_Source in_value, char* out_text)
{
    // to_chars writes no terminator, so callers add their own where they need one. It formats the
    // 8-bit types as numbers, not as characters.
    return static_cast<int32_t>(std::to_chars(out_text, out_text + MAX_INTEGER_TEXT, in_value).ptr -
                                out_text);
}

} // namespace

namespace SqlIntegerConversion
{
void PostOutOfRange(IConversionListener& in_listener, bool in_isTooSmall)
{
    PostNumericOutOfRange(in_listener, in_isTooSmall ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE);
}
} // namespace SqlIntegerConversion

template <typename in_Source>
void IntegerToBitFunctor<in_Source>::operator()(const void* in_src, int32_t, void* out_dst,
                                                int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = 1;
    const in_Source value = ReadAt<in_Source>(in_src);
    // Only 0 and 1 pass: 2 posts too large, -1 too small, and the target stays untouched. The
    // check runs for a null target too.
    if (!IsInRange(value, 0, 1, in_listener))
    {
        return;
    }
    if (nullptr != out_dst)
    {
        WriteAt(out_dst, 0, static_cast<unsigned char>(value));
    }
}

template <typename in_Source, typename in_Target>
void IntegerToFloatFunctor<in_Source, in_Target>::operator()(const void* in_src, int32_t, void* out_dst,
                                                             int32_t& io_dstLen, IConversionListener&)
{
    // Digits the target type cannot hold are lost without a post: 16777217 as a float becomes
    // 16777216, since it needs 25 significant bits and a float has 24.
    io_dstLen = sizeof(in_Target);
    if (nullptr != out_dst)
    {
        // One rounding, to nearest with ties to even; unsigned values stay unsigned.
        WriteAt(out_dst, 0, static_cast<in_Target>(ReadAt<in_Source>(in_src)));
    }
}

template <typename in_Source>
void IntegerToNumericFunctor<in_Source>::operator()(const void* in_src, int32_t, void* out_dst,
                                                    int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = NumericTypesConversion::NUMERIC_STRUCT_SIZE;
    const in_Source value = ReadAt<in_Source>(in_src);
    // The value is passed on with its digit count; fitting it to m_targetPrecision and
    // m_targetScale is left to ConvertToExactNumeric, with no check made here.
    const ZOVExactNumericType exact(value);
    NumericTypesConversion::ConvertToExactNumeric(
        &exact, NumberConverter::GetNumberOfDigits<in_Source>(value), out_dst, io_dstLen, m_targetPrecision,
        m_targetScale, in_listener);
}

template <typename in_Source>
void IntegerToCharFunctor<in_Source>::operator()(const void* in_src, int32_t, void* out_dst,
                                                 int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = m_targetLength;
    const in_Source value = ReadAt<in_Source>(in_src);
    if (nullptr == out_dst)
    {
        // With no target, the value is formatted into scratch space only to count its characters,
        // the terminator not included.
        char text[MAX_INTEGER_TEXT];
        io_dstLen = FormatInteger(value, text);
        return;
    }
    if (m_targetLength <= 0)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        io_dstLen = 0;
        return;
    }

    char* const target = static_cast<char*>(out_dst);
    if (m_targetLength > MAX_INTEGER_TEXT)
    {
        // Room for any value and its terminator.
        io_dstLen = FormatInteger(value, target);
        target[io_dstLen] = '\0';
        return;
    }

    // Written straight into the buffer, lowest digit first, then turned around in place.
    int32_t written = 0;
    // Working on the magnitude lets the most negative value go through the same digit loop as the
    // others.
    uint64_t rest = Magnitude(value);
    if (IsNegativeValue(value))
    {
        target[written++] = '-';
    }
    // Keeps the minus sign out of the reversal: -45 is stored as '-', '5', '4', and only what
    // follows the sign is turned around.
    const int32_t firstDigit = written;
    bool isComplete = false;
    // A digit is written before rest is tested, so 0 still gives one character. The loop ends with
    // either all digits out or the buffer full.
    while (written < m_targetLength)
    {
        target[written++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
        if (0 == rest)
        {
            isComplete = true;
            break;
        }
    }
    // A complete number may still fill the buffer and leave no place for the terminator: 123
    // passes with a target length of 4 and is refused with 3. io_dstLen then counts the characters
    // written so far.
    if (!isComplete || written >= m_targetLength)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        io_dstLen = written;
        return;
    }
    target[written] = '\0';
    std::reverse(target + firstDigit, target + written);
    io_dstLen = written;
}

template <typename in_Source>
void IntegerToWCharFunctor<in_Source>::operator()(const void* in_src, int32_t, void* out_dst,
                                                  int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = m_targetLength;
    char text[MAX_INTEGER_TEXT + 1];
    const int32_t length = FormatInteger(ReadAt<in_Source>(in_src), text);
    text[length] = '\0';
    const int32_t capacity = CapacityMagnitude(m_targetLength);
    // The length in bytes without the terminator, reported for a null target and for one that is
    // too small as well. WidenAscii does the check for room.
    io_dstLen = length * CodeUnitSize(m_targetEncoding);
    if (nullptr == out_dst)
    {
        return;
    }
    if (!WidenAscii(text, length, out_dst, capacity, m_targetEncoding))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
}

// The member definitions are visible only in this source, so a further source type needs its own
// line below before other code can link against it.
#define VARAV_INTEGER_INSTANCES(in_Source)                                                                   \
    template class IntegerToBitFunctor<in_Source>;                                                           \
    template class IntegerToFloatFunctor<in_Source, float>;                                                  \
    template class IntegerToFloatFunctor<in_Source, double>;                                                 \
    template class IntegerToNumericFunctor<in_Source>;                                                       \
    template class IntegerToCharFunctor<in_Source>;                                                          \
    template class IntegerToWCharFunctor<in_Source>

VARAV_INTEGER_INSTANCES(int8_t);
VARAV_INTEGER_INSTANCES(uint8_t);
VARAV_INTEGER_INSTANCES(int16_t);
VARAV_INTEGER_INSTANCES(uint16_t);
VARAV_INTEGER_INSTANCES(int32_t);
VARAV_INTEGER_INSTANCES(uint32_t);
VARAV_INTEGER_INSTANCES(int64_t);
VARAV_INTEGER_INSTANCES(uint64_t);

#undef VARAV_INTEGER_INSTANCES

} // namespace Support
} // namespace Varav
