// Small text and digit helpers shared by the SQL value types: strict field parsing, right-aligned
// digit writing into '0'-prefilled buffers, and message parameters. Kept private to the value
// types so that their parsers stay allocation-free on success.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVVALUETEXT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVVALUETEXT_H

#include "Support/NumberConversionInvalidDataException.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{
namespace ZOVValueText
{

inline bool IsDigit(char in_byte)
{
    return in_byte >= '0' && in_byte <= '9';
}

// Value of two (or four) ASCII digits at a fixed position; the caller checked them.
inline uint16_t ReadDigits(const char* in_text, uint32_t in_count)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < in_count; ++i)
    {
        value = value * 10 + static_cast<uint32_t>(in_text[i] - '0');
    }
    return static_cast<uint16_t>(value);
}

// An optional '+' then at least one digit, at most 4,294,967,295; nothing else.
inline bool ParseUInt32(const char* in_text, uint32_t in_length, uint32_t& out_value)
{
    uint32_t pos = 0;
    if (in_length > 0 && '+' == in_text[0])
    {
        pos = 1;
    }
    if (pos == in_length)
    {
        return false;
    }
    uint64_t value = 0;
    for (; pos < in_length; ++pos)
    {
        if (!IsDigit(in_text[pos]))
        {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(in_text[pos] - '0');
        if (value > UINT32_MAX)
        {
            return false;
        }
    }
    out_value = static_cast<uint32_t>(value);
    return true;
}

// An optional sign then at least one digit, within the signed 16-bit range.
inline bool ParseInt16(const char* in_text, uint32_t in_length, int16_t& out_value)
{
    uint32_t pos = 0;
    bool isNegative = false;
    if (in_length > 0 && ('+' == in_text[0] || '-' == in_text[0]))
    {
        isNegative = ('-' == in_text[0]);
        pos = 1;
    }
    if (pos == in_length)
    {
        return false;
    }
    int32_t value = 0;
    for (; pos < in_length; ++pos)
    {
        if (!IsDigit(in_text[pos]))
        {
            return false;
        }
        value = value * 10 + (in_text[pos] - '0');
        if (value > 32768)
        {
            return false;
        }
    }
    if (isNegative)
    {
        value = -value;
    }
    if (value > INT16_MAX)
    {
        return false;
    }
    out_value = static_cast<int16_t>(value);
    return true;
}

// Writes the decimal digits of the value right-aligned so that the last one lands just before
// in_end; positions to the left keep what the caller prefilled (leading zeros). A value with
// more digits than in_width cannot be written.
inline void WriteDigits(uint32_t in_value, char* in_end, uint32_t in_width)
{
    char* pos = in_end;
    uint32_t written = 0;
    do
    {
        if (written == in_width)
        {
            throw NumberConversionInvalidDataException(varav_wstring("NumToStrConvFailed"));
        }
        *--pos = static_cast<char>('0' + in_value % 10);
        in_value /= 10;
        ++written;
    } while (0 != in_value);
}

inline uint32_t CountDigits(uint64_t in_value)
{
    uint32_t digits = 1;
    while (in_value >= 10)
    {
        in_value /= 10;
        ++digits;
    }
    return digits;
}

inline varav_wstring ToWString(uint64_t in_value)
{
    return varav_wstring(std::to_string(in_value));
}

// The caller's text as a message parameter; a null pointer gives the null string.
inline varav_wstring TextParam(const char* in_text, uint32_t in_length)
{
    if (nullptr == in_text)
    {
        return varav_wstring();
    }
    return varav_wstring(std::string(in_text, in_length));
}

} // namespace ZOVValueText
} // namespace Support
} // namespace Varav

#endif
