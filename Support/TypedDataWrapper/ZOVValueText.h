// Small text and digit helpers shared by the SQL value types: strict field parsing, right-aligned
// digit writing into '0'-prefilled buffers, and message parameters. Kept private to the value
// types so that their parsers stay allocation-free on success.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVVALUETEXT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVVALUETEXT_H

#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportException.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace Support
{
namespace ZOVValueText
{

inline bool IsDigit(char in_byte)
{
    return 0 != NumberConverter::s_isDigitLookupTable[static_cast<unsigned char>(in_byte)];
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
    try
    {
        out_value = NumberConverter::ConvertStringToUInt32(in_text, in_length, true);
        return true;
    }
    catch (const ErrorException&)
    {
        return false;
    }
}

// An optional sign then at least one digit, within the signed 16-bit range.
inline bool ParseInt16(const char* in_text, uint32_t in_length, int16_t& out_value)
{
    try
    {
        out_value = NumberConverter::ConvertStringToInt16(in_text, in_length, true);
        return true;
    }
    catch (const ErrorException&)
    {
        return false;
    }
}

// Writes the decimal digits of the value right-aligned so that the last one lands just before
// in_end, and a NUL at in_end (the caller writes its separator there afterwards); positions to the
// left keep what the caller prefilled (leading zeros). A value with more digits than in_width
// throws "NumToStrConvFailed".
inline void WriteDigits(uint32_t in_value, char* in_end, uint32_t in_width)
{
    NumberConverter::ConvertUInt32ToString(in_value, static_cast<unsigned short>(in_width + 1),
                                           in_end - in_width);
}

inline uint32_t CountDigits(uint32_t in_value)
{
    return NumberConverter::GetNumberOfDigits(in_value);
}

// The value types' errors that name the offending text or operation as their one parameter.
[[noreturn]] inline void ThrowWithText(SupportErrorType in_type, const varav_wstring& in_param)
{
    throw SupportException(SupportError(in_type), std::vector<varav_wstring>(1, in_param));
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

enum TimeParseOutcome
{
    TIME_PARSE_OK,
    TIME_PARSE_FORMAT_ERROR,
    TIME_PARSE_VALUE_ERROR
};

// HH:MM:SS[.fffffffff], 8 to 18 bytes, nothing trimmed; the fields are read without range checks
// and stored only when the whole text is well formed. The fraction is in nanoseconds.
inline TimeParseOutcome ParseTime(const char* in_text, uint32_t in_length, uint16_t& out_hour,
                                  uint16_t& out_minute, uint16_t& out_second, uint32_t& out_fraction)
{
    if (nullptr == in_text || in_length < 8 || in_length > 18 || ':' != in_text[2] || ':' != in_text[5])
    {
        return TIME_PARSE_FORMAT_ERROR;
    }
    static const uint32_t DIGIT_POSITIONS[6] = {0, 1, 3, 4, 6, 7};
    for (uint32_t position : DIGIT_POSITIONS)
    {
        if (!IsDigit(in_text[position]))
        {
            return TIME_PARSE_VALUE_ERROR;
        }
    }
    uint32_t fraction = 0;
    if (in_length > 8)
    {
        if ('.' != in_text[8] || 9 == in_length)
        {
            return TIME_PARSE_VALUE_ERROR;
        }
        const uint32_t digits = in_length - 9;
        for (uint32_t i = 9; i < in_length; ++i)
        {
            if (!IsDigit(in_text[i]))
            {
                return TIME_PARSE_VALUE_ERROR;
            }
            fraction = fraction * 10 + static_cast<uint32_t>(in_text[i] - '0');
        }
        for (uint32_t i = digits; i < 9; ++i)
        {
            fraction *= 10;
        }
    }
    out_hour = ReadDigits(in_text, 2);
    out_minute = ReadDigits(in_text + 3, 2);
    out_second = ReadDigits(in_text + 6, 2);
    out_fraction = fraction;
    return TIME_PARSE_OK;
}

// Writes HH:MM:SS at out_buffer (8 bytes) and, when the precision and the fraction are not 0, the
// fraction as nine digits cut to the precision (all nine above 9) after a point; returns the end.
// The buffer must hold '0' characters where leading zeros are wanted.
inline char* WriteTime(char* out_buffer, uint16_t in_hour, uint16_t in_minute, uint16_t in_second,
                       uint32_t in_fraction, uint32_t in_precision)
{
    WriteDigits(in_hour, out_buffer + 2, 2);
    out_buffer[2] = ':';
    WriteDigits(in_minute, out_buffer + 5, 2);
    out_buffer[5] = ':';
    WriteDigits(in_second, out_buffer + 8, 2);
    char* end = out_buffer + 8;
    if (0 != in_precision && 0 != in_fraction)
    {
        // Nine digits with leading zeros, of which the first in_precision are kept.
        char digits[10] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '\0'};
        WriteDigits(in_fraction, digits + 9, 9);
        const uint32_t kept = (in_precision > 9) ? 9 : in_precision;
        *end++ = '.';
        for (uint32_t i = 0; i < kept; ++i)
        {
            *end++ = digits[i];
        }
    }
    return end;
}

} // namespace ZOVValueText
} // namespace Support
} // namespace Varav

#endif
