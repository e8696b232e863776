#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"

#include "Support/IWStreamConverterFactory.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_strtod.h"

#include "../SqlToCFunctorUtilities.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace Varav
{
namespace Support
{

namespace
{

// Measures what did not fit without touching the heap.
const int32_t MEASURE_BUFFER_SIZE = 1024;

// Halfway between the largest float and 2^128: every smaller magnitude rounds to a finite float,
// so the usual printed forms of the largest float ("3.40282347e+38", "3.4028235E38") stay in
// range although, read as doubles, they lie just above it. The tie rounds to even, to infinity.
const double FLOAT_ROUNDS_TO_INFINITY = 0x1.ffffffp+127;

} // namespace

void StringTypesConversion::ConvertCharHelper(
    const void* in_source, int32_t in_sourceLength, EncodingType in_sourceEncoding, void* out_target,
    int32_t in_targetLength, EncodingType in_targetEncoding, int32_t* out_written, int32_t* out_wholeLength,
    bool in_terminate, AutoPtr<IWStreamConverter>& io_streamConverter, IConversionListener& in_listener)
{
    if (!io_streamConverter.IsNull() && io_streamConverter->CanConvert(in_sourceEncoding, in_targetEncoding))
    {
        io_streamConverter->ReInitialize();
    }
    else
    {
        io_streamConverter = Platform::s_platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(
            in_sourceEncoding, in_targetEncoding, in_terminate);
    }
    IWStreamConverter& converter = *io_streamConverter;
    converter.SetSource(static_cast<const unsigned char*>(in_source), in_sourceLength);

    if (nullptr != out_target)
    {
        // An application length below zero gives no room at all.
        converter.SetTarget(static_cast<unsigned char*>(out_target),
                            (in_targetLength < 0) ? 0 : in_targetLength);
        *out_written = converter.Convert(true);
        if (converter.HasTargetDataLeft())
        {
            SqlToCFunctorUtilities::PostStringTruncation(in_listener);
        }
        if (nullptr == out_wholeLength)
        {
            return;
        }
        *out_wholeLength = *out_written;
    }
    else
    {
        *out_written = 0;
        if (nullptr == out_wholeLength)
        {
            return;
        }
        *out_wholeLength = 0;
    }

    if (!converter.HasTargetDataLeft())
    {
        return;
    }
    unsigned char scratch[MEASURE_BUFFER_SIZE];
    for (;;)
    {
        converter.SetTarget(scratch, MEASURE_BUFFER_SIZE);
        const int32_t produced = converter.Convert(false);
        if (-1 == produced)
        {
            break;
        }
        if (0 == produced)
        {
            // A whole chunk took nothing: the source cannot be read as its encoding.
            throw SupportException(SupportError(SI_ERR_INVALID_CHAR_VAL_FOR_CAST));
        }
        *out_wholeLength += produced;
    }
    *out_wholeLength += converter.Convert(true);
}

using namespace SqlToCFunctorUtilities;

namespace
{

enum SpecialWord
{
    WORD_NONE,
    WORD_POSITIVE_INFINITY,
    WORD_NEGATIVE_INFINITY,
    WORD_NAN
};

struct Token
{
    const char* begin;
    uint32_t length;
};

Token Trim(const char* in_text, uint32_t in_length)
{
    uint32_t first = 0;
    while ((first < in_length) && (' ' == in_text[first]))
    {
        ++first;
    }
    uint32_t last = in_length;
    while ((last > first) && (' ' == in_text[last - 1]))
    {
        --last;
    }
    return Token{in_text + first, last - first};
}

bool IsPrefixIgnoringCase(const Token& in_token, const char* in_word)
{
    for (uint32_t i = 0; i < in_token.length; ++i)
    {
        const char c = in_token.begin[i];
        const char upper = ((c >= 'a') && (c <= 'z')) ? static_cast<char>(c - 'a' + 'A') : c;
        if ((0 == in_word[i]) || (upper != in_word[i]))
        {
            return false;
        }
    }
    return true;
}

SpecialWord FindSpecialWord(const Token& in_token)
{
    if ((in_token.length >= 3) && (in_token.length <= 8) && IsPrefixIgnoringCase(in_token, "INFINITY"))
    {
        return WORD_POSITIVE_INFINITY;
    }
    if ((in_token.length >= 4) && (in_token.length <= 9) && IsPrefixIgnoringCase(in_token, "-INFINITY"))
    {
        return WORD_NEGATIVE_INFINITY;
    }
    if ((3 == in_token.length) && IsPrefixIgnoringCase(in_token, "NAN"))
    {
        return WORD_NAN;
    }
    return WORD_NONE;
}

void PostSpecialWordOutOfRange(SpecialWord in_word, IConversionListener& in_listener)
{
    PostNumericOutOfRange(in_listener, (WORD_POSITIVE_INFINITY == in_word)
                                           ? CONV_OVERFLOW_TOO_LARGE
                                           : ((WORD_NEGATIVE_INFINITY == in_word) ? CONV_OVERFLOW_TOO_SMALL
                                                                                  : CONV_OVERFLOW_INVALID));
}

void PostInvalidCharValForCast(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
}

int8_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, int8_t*)
{
    return in_value.GetInt8(out_overflow);
}
uint8_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, uint8_t*)
{
    return in_value.GetUInt8(out_overflow);
}
int16_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, int16_t*)
{
    return in_value.GetInt16(out_overflow);
}
uint16_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, uint16_t*)
{
    return in_value.GetUInt16(out_overflow);
}
int32_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, int32_t*)
{
    return in_value.GetInt32(out_overflow);
}
uint32_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, uint32_t*)
{
    return in_value.GetUInt32(out_overflow);
}
int64_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, int64_t*)
{
    return in_value.GetInt64(out_overflow);
}
uint64_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, uint64_t*)
{
    return in_value.GetUInt64(out_overflow);
}

bool StartsWith(const Token& in_token, const char* in_prefix)
{
    const size_t length = std::strlen(in_prefix);
    return (in_token.length >= length) && (0 == std::memcmp(in_token.begin, in_prefix, length));
}

bool EndsWith(const Token& in_token, const char* in_suffix)
{
    const size_t length = std::strlen(in_suffix);
    return (in_token.length >= length) &&
           (0 == std::memcmp(in_token.begin + in_token.length - length, in_suffix, length));
}

// The text between an escape's opening and "'}", when the token has both.
bool Unescape(const Token& in_token, const char* in_opening, Token& out_inner)
{
    const uint32_t openingLength = static_cast<uint32_t>(std::strlen(in_opening));
    if (!StartsWith(in_token, in_opening) || !EndsWith(in_token, "'}") ||
        (in_token.length < openingLength + 2))
    {
        return false;
    }
    out_inner = Token{in_token.begin + openingLength, in_token.length - openingLength - 2};
    return true;
}

// Drops the fraction digits beyond in_precision from a fraction in nanoseconds read from
// in_text; "FractionalTrunc" when one of them was not 0.
void CutFraction(const Token& in_text, int16_t in_precision, uint32_t& io_fraction,
                 IConversionListener& in_listener)
{
    uint32_t digits = 0;
    for (uint32_t i = in_text.length; i > 1; --i)
    {
        if ('.' == in_text.begin[i - 1])
        {
            digits = in_text.length - i;
            break;
        }
    }
    const uint32_t precision = (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
    if (digits <= precision)
    {
        return;
    }
    uint32_t divisor = 1;
    for (uint32_t i = precision; i < 9; ++i)
    {
        divisor *= 10;
    }
    const uint32_t rest = io_fraction % divisor;
    if (0 != rest)
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
        io_fraction -= rest;
    }
}

} // namespace

template <typename T>
void StringTypesConversion::StringToInteger(const char* in_text, uint32_t in_length, bool in_fractionIsError,
                                            T& out_value, IConversionListener& in_listener)
{
    const Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    const SpecialWord word = FindSpecialWord(token);
    if (WORD_NONE != word)
    {
        PostSpecialWordOutOfRange(word, in_listener);
        return;
    }
    const ZOVExactNumericType number(token.begin, token.length, false);
    if (!number.IsValid())
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    bool isOverflow = false;
    out_value = Extract(number, isOverflow, static_cast<T*>(nullptr));
    const bool isNegative = (number < 0);
    if (isOverflow)
    {
        PostNumericOutOfRange(in_listener, isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    if (number.HasFraction())
    {
        if (in_fractionIsError)
        {
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
        }
        else
        {
            PostFractionalTruncationBySign(in_listener, isNegative);
        }
    }
}

bool StringTypesConversion::StringToExactNumeric(const char* in_text, uint32_t in_length,
                                                 ZOVExactNumericType& out_value,
                                                 IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    while ((token.length > 0) && ('\0' == token.begin[token.length - 1]))
    {
        --token.length;
    }
    if (0 == token.length)
    {
        PostInvalidCharValForCast(in_listener);
        return false;
    }
    const SpecialWord word = FindSpecialWord(token);
    if (WORD_NONE != word)
    {
        PostSpecialWordOutOfRange(word, in_listener);
        return false;
    }
    out_value.Set(token.begin, token.length, false);
    if (!out_value.IsValid())
    {
        PostInvalidCharValForCast(in_listener);
        return false;
    }
    return true;
}

void StringTypesConversion::ConvertCharToApproxNum(const char* in_text, int32_t in_length, void* out_dst,
                                                   int32_t&, IConversionListener& in_listener,
                                                   bool in_isDouble)
{
    uint32_t first = 0;
    const uint32_t length = (in_length > 0) ? static_cast<uint32_t>(in_length) : 0;
    while ((first < length) && (' ' == in_text[first]))
    {
        ++first;
    }
    if (first == length)
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    // Trailing spaces stay part of the token here.
    const Token token{in_text + first, length - first};
    double value = 0.0;
    const SpecialWord word = FindSpecialWord(token);
    if (WORD_POSITIVE_INFINITY == word)
    {
        value = std::numeric_limits<double>::infinity();
    }
    else if (WORD_NEGATIVE_INFINITY == word)
    {
        value = -std::numeric_limits<double>::infinity();
    }
    else if (WORD_NAN == word)
    {
        value = std::numeric_limits<double>::quiet_NaN();
    }
    else
    {
        const std::string text(token.begin, token.length);
        char* end = nullptr;
        value = varav_strtod(text.c_str(), &end);
        const size_t used = static_cast<size_t>(end - text.c_str());
        if ((0 == used) || (std::string::npos != text.find_first_not_of(' ', used)))
        {
            PostInvalidCharValForCast(in_listener);
            return;
        }
        const TypeConversionOverflowSpecifier direction =
            ('-' == token.begin[0]) ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;
        const double magnitude = std::fabs(value);
        if (in_isDouble)
        {
            if (std::isinf(value))
            {
                PostNumericOutOfRange(in_listener, direction);
                return;
            }
            if (magnitude < DBL_MIN)
            {
                value = 0.0;
            }
        }
        else
        {
            // The largest float itself is in range, however it is written.
            if (magnitude >= FLOAT_ROUNDS_TO_INFINITY)
            {
                PostNumericOutOfRange(in_listener, direction);
                return;
            }
            if (magnitude < static_cast<double>(FLT_MIN))
            {
                value = 0.0;
            }
        }
    }
    if (nullptr == out_dst)
    {
        return;
    }
    if (in_isDouble)
    {
        WriteAt<double>(out_dst, 0, value);
    }
    else
    {
        WriteAt<float>(out_dst, 0, static_cast<float>(value));
    }
}

void StringTypesConversion::ConvertCharToBit(const char* in_text, uint32_t in_length, uint8_t& out_value,
                                             IConversionListener& in_listener)
{
    const Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if ((1 == token.length) && (('0' == token.begin[0]) || ('1' == token.begin[0])))
    {
        out_value = static_cast<uint8_t>(token.begin[0] - '0');
        return;
    }
    if (WORD_NONE != FindSpecialWord(token))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    const ZOVExactNumericType number(token.begin, token.length, false);
    if (!number.IsValid())
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    if (number == 0)
    {
        out_value = 0;
    }
    else if (number == 1)
    {
        out_value = 1;
    }
    else if (number < 0)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_SMALL);
    }
    else if (number >= 2)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_LARGE);
    }
    else if (number < 1)
    {
        out_value = 0;
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_UP);
    }
    else
    {
        out_value = 1;
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

void StringTypesConversion::StringToDate(const char* in_text, uint32_t in_length, int16_t& out_year,
                                         uint16_t& out_month, uint16_t& out_day,
                                         IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if ((in_length > 0) && ('{' == in_text[0]))
    {
        Token inner = token;
        if ((token.length <= 15) ||
            (!Unescape(token, "{d '", inner) && ((token.length <= 25) || !Unescape(token, "{ts '", inner))))
        {
            PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
            return;
        }
        token = inner;
    }
    const ZOVTimestamp value(token.begin, token.length, false);
    // A time alone would be completed with today's date: the year's digits must be followed
    // by the date's "-".
    const uint32_t separator = ((token.length > 0) && ('-' == token.begin[0])) ? 5 : 4;
    if (!value.IsValid() || (token.length <= separator) || ('-' != token.begin[separator]))
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    out_year = value.year;
    out_month = value.month;
    out_day = value.day;
    if ((0 != value.hour) || (0 != value.minute) || (0 != value.second) || (0 != value.fraction))
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

void StringTypesConversion::StringToTime(const char* in_text, uint32_t in_length, int16_t in_precision,
                                         uint16_t& out_hour, uint16_t& out_minute, uint16_t& out_second,
                                         uint32_t& out_fraction, IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    if ('{' == token.begin[0])
    {
        Token inner = token;
        if ((token.length <= 13) ||
            (!Unescape(token, "{t '", inner) && ((token.length <= 25) || !Unescape(token, "{ts '", inner))))
        {
            PostInvalidCharValForCast(in_listener);
            return;
        }
        token = inner;
    }
    const ZOVTimestamp value(token.begin, token.length, false);
    const bool hasColon = (nullptr != std::memchr(token.begin, ':', token.length));
    if (!value.IsValid() || ((0 == value.hour) && (0 == value.minute) && (0 == value.second) && !hasColon))
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    out_hour = value.hour;
    out_minute = value.minute;
    out_second = value.second;
    out_fraction = value.fraction;
    CutFraction(token, in_precision, out_fraction, in_listener);
}

void StringTypesConversion::StringToTimestamp(const char* in_text, uint32_t in_length, int16_t in_precision,
                                              ZOVTimestamp& out_value, IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if ((in_length > 0) && ('{' == in_text[0]) && (token.length > 25))
    {
        Token inner = token;
        if (!Unescape(token, "{ts '", inner))
        {
            PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
            return;
        }
        token = inner;
    }
    ZOVTimestamp value(token.begin, token.length, false);
    if (!value.IsValid())
    {
        // Nothing is delivered from a text that is no timestamp.
        PostInvalidCharValForCast(in_listener);
        return;
    }
    if (0 != value.fraction)
    {
        CutFraction(token, in_precision, value.fraction, in_listener);
    }
    out_value = value;
}

void StringTypesConversion::ConvertCharToGuid(const char* in_text, uint32_t in_length, void* out_dst,
                                              int32_t& io_dstLen, IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if ((token.length > 44) && ('{' == token.begin[0]))
    {
        Token inner = token;
        if (!Unescape(token, "{guid '", inner))
        {
            PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
            return;
        }
        token = inner;
    }
    ZOVGuid guid;
    guid.Set(token.begin, token.length, false);
    if (!guid.isValid)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
    else if (nullptr != out_dst)
    {
        WriteAt<uint32_t>(out_dst, 0, guid.Data1);
        WriteAt<uint16_t>(out_dst, 4, guid.Data2);
        WriteAt<uint16_t>(out_dst, 6, guid.Data3);
        std::memcpy(static_cast<unsigned char*>(out_dst) + 8, guid.Data4, sizeof(guid.Data4));
    }
    io_dstLen = 16;
}

template void StringTypesConversion::StringToInteger<int8_t>(const char*, uint32_t, bool, int8_t&,
                                                             IConversionListener&);
template void StringTypesConversion::StringToInteger<uint8_t>(const char*, uint32_t, bool, uint8_t&,
                                                              IConversionListener&);
template void StringTypesConversion::StringToInteger<int16_t>(const char*, uint32_t, bool, int16_t&,
                                                              IConversionListener&);
template void StringTypesConversion::StringToInteger<uint16_t>(const char*, uint32_t, bool, uint16_t&,
                                                               IConversionListener&);
template void StringTypesConversion::StringToInteger<int32_t>(const char*, uint32_t, bool, int32_t&,
                                                              IConversionListener&);
template void StringTypesConversion::StringToInteger<uint32_t>(const char*, uint32_t, bool, uint32_t&,
                                                               IConversionListener&);
template void StringTypesConversion::StringToInteger<int64_t>(const char*, uint32_t, bool, int64_t&,
                                                              IConversionListener&);
template void StringTypesConversion::StringToInteger<uint64_t>(const char*, uint32_t, bool, uint64_t&,
                                                               IConversionListener&);

} // namespace Support
} // namespace Varav
