// Writing numbers as SQL text, shared by the integer, floating and numeric-structure text
// converters: the digits of an integer, and the widening of ASCII text into the code units of
// a wide target.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMBERTEXTWRITER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMBERTEXTWRITER_H

#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace Varav
{
namespace Support
{
namespace NumberTextWriter
{

// Room for the longest integer text of any width (-9223372036854775808 and
// 18446744073709551615 have 20 characters) and a terminator.
constexpr uint32_t INTEGER_TEXT_CAPACITY = 21;

// Writes the decimal text of the value, most significant digit first, with "-" for a negative
// value, then a NUL with in_terminate. Digits of a negative value come from the value itself
// (each remainder is 0 or negative), so the most negative value of a width needs no negation.
// A missing buffer, or one too short for the text (and its terminator), gives
// "NumericValOutOfRange" (invalid); out_written is set only when something was written.
template <class T>
AutoPtr<ConversionResult> ConvertHelper(T in_value, void* out_buffer, uint32_t in_capacity, uint32_t& out_written,
                                        bool in_terminate)
{
    static_assert(std::is_integral<T>::value, "integers only");
    if ((nullptr == out_buffer) || (0 == in_capacity))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    char* const text = static_cast<char*>(out_buffer);
    uint32_t length = 0;
    uint32_t firstDigit = 0;
    T value = in_value;
    if (0 == value)
    {
        text[length++] = '0';
    }
    else if (value < 0)
    {
        text[length++] = '-';
        firstDigit = 1;
        while ((0 != value) && (length < in_capacity))
        {
            text[length++] = static_cast<char>('0' - static_cast<int>(value % 10));
            value = static_cast<T>(value / 10);
        }
    }
    else
    {
        while ((0 != value) && (length < in_capacity))
        {
            text[length++] = static_cast<char>('0' + static_cast<int>(value % 10));
            value = static_cast<T>(value / 10);
        }
    }
    out_written = length;
    if ((0 != value) || (in_terminate && (length >= in_capacity)))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    if (in_terminate)
    {
        text[length] = '\0';
    }
    std::reverse(text + firstDigit, text + length);
    return AutoPtr<ConversionResult>();
}

// Stores in_count ASCII characters in the target as code units of its type's encoding, with
// a zero unit after them when in_terminate; the target is sized to the units and its
// converted length is the text's units. True when the target could not take them.
inline bool ToUnicodeString(const char* in_text, uint32_t in_count, SqlData& io_target, bool in_terminate)
{
    const EncodingType encoding = io_target.GetMetadata()->GetEncoding();
    const uint32_t unit = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding));
    io_target.SetConvertedLength(in_count * unit);
    io_target.SetLength((in_count + (in_terminate ? 1 : 0)) * unit);
    return !Platform::s_platform->GetWStringConverter()->ConvertFromASCIIString(
        in_text, static_cast<int>(in_count), io_target.GetBuffer(), static_cast<int>(io_target.GetLength()), encoding,
        in_terminate);
}

} // namespace NumberTextWriter
} // namespace Support
} // namespace Varav

#endif
