/*
 * Converts narrow or wide text, plain or in the {ts '...'} escape form, to a timestamp. Convert
 * picks the encoding and the direction, ConvertSource settles null, and one of two ConvertText
 * overloads supplies one-byte text to ParseTimestamp, which does the trimming, unwrapping, parsing
 * and precision check. Fraction digits beyond the target's precision are an error for an
 * application's value, but are cut with a warning result for an SQL value.
 */
#include "Support/TypedDataWrapper/Conversions/CharToTimestampCvt.h"

#include "ConverterValueAccess.h"
#include "Support/AutoArrayPtr.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/Conversions/ToAsciiString.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"

#include <cstring>
#include <string>

namespace Varav
{
namespace Support
{

namespace
{

const char ESCAPE_PREFIX[] = "{ts '";
const char ESCAPE_SUFFIX[] = "'}";
// Shorter escape texts go to the parser as they are.
const size_t ESCAPE_MIN_END = 25;

// Callers must keep the exponent at 9 or less, as 10 to the 10th no longer fits 32 bits.
uint32_t PowerOfTen(int in_exponent)
{
    uint32_t value = 1;
    for (int i = 0; i < in_exponent; ++i)
    {
        value *= 10;
    }
    return value;
}

AutoPtr<ConversionResult> ParseTimestamp(const char* in_text, size_t in_length, bool in_isApplication,
                                         SqlData& io_target)
{
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVTimestamp)));
    int16_t precision = io_target.GetMetadata()->GetPrecision();
    // Clamped to 0..9 so that 9 - precision below is a valid exponent for PowerOfTen.
    precision = (precision < 0) ? 0 : ((precision > 9) ? 9 : precision);

    // Empty or malformed escape text: the two directions answer differently.
    auto malformed = [in_isApplication]()
    {
        return in_isApplication ? ConversionResult::INVALID_CHAR_VAL_FOR_CAST()
                                : ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    };
    size_t first = 0;
    while ((first < in_length) && (' ' == in_text[first]))
    {
        ++first;
    }
    if (first == in_length)
    {
        return malformed();
    }
    size_t last = in_length - 1;
    // Needs no lower bound: the check above proved that a character other than a blank exists, and
    // the loop stops there at the latest.
    while (' ' == in_text[last])
    {
        --last;
    }
    size_t start = first;
    size_t end = last + 1;
    // With '{' at index 0 no blank was skipped, so start moves from 0 to 5. The text {ts
    // '2024-01-02 03:04:05'} has 26 characters: last is 25, end goes from 26 to 24, and the 19
    // characters between the quotes remain.
    if (('{' == in_text[0]) && (last >= ESCAPE_MIN_END))
    {
        const size_t prefix = sizeof(ESCAPE_PREFIX) - 1;
        const size_t suffix = sizeof(ESCAPE_SUFFIX) - 1;
        if ((0 != std::strncmp(in_text, ESCAPE_PREFIX, prefix)) ||
            (0 != std::strncmp(in_text + end - suffix, ESCAPE_SUFFIX, suffix)))
        {
            return malformed();
        }
        start += prefix;
        end -= suffix;
    }

    const std::string text(in_text + start, end - start);
    ZOVTimestamp value(text.data(), static_cast<uint32_t>(text.size()), false);
    ZOVTimestamp& target = *static_cast<ZOVTimestamp*>(io_target.GetBuffer());
    // Stored before the validity check, so the buffer has been overwritten even when an error is
    // returned.
    target = value;
    if (!value.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    if (0 == value.fraction)
    {
        return AutoPtr<ConversionResult>();
    }
    const size_t point = text.rfind('.');
    const size_t digits = (std::string::npos == point) ? 0 : (text.size() - point - 1);
    // With precision 3, fraction 123456789 is divided by 1000000 and leaves an excess of 456789.
    const uint32_t excess = value.fraction % PowerOfTen(9 - precision);
    if ((digits <= static_cast<size_t>(precision)) || (0 == excess))
    {
        return AutoPtr<ConversionResult>();
    }
    if (in_isApplication)
    {
        return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    }
    // Continuing the example, 123456789 becomes 123000000: the fraction is cut towards zero, not
    // rounded to nearest.
    target.fraction -= excess;
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_ROUNDED_DOWN);
}

// The unnamed pointer parameter only selects the overload by type. Narrow text is parsed in place,
// without regard to the encoding.
template <class TSource>
AutoPtr<ConversionResult> ConvertText(TSource& in_source, SqlData& io_target, EncodingType,
                                      bool in_isApplication, char*)
{
    return ParseTimestamp(reinterpret_cast<const char*>(ConverterValueAccess::GetSourceBytes(in_source)),
                          ConverterValueAccess::GetSourceLength(in_source), in_isApplication, io_target);
}

template <class TSource>
AutoPtr<ConversionResult> ConvertText(TSource& in_source, SqlData& io_target, EncodingType in_encoding,
                                      bool in_isApplication, wchar_t*)
{
    const uint32_t length = ConverterValueAccess::GetSourceLength(in_source);
    AutoArrayPtr<char> text =
        ToAsciiString(ConverterValueAccess::GetSourceBytes(in_source), length, in_encoding);
    if (text.IsNull())
    {
        // ParseTimestamp, which otherwise sets this length, is not reached on this path.
        io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVTimestamp)));
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // The source length is in bytes, while the parser counts characters: 38 bytes of two-byte
    // units are 19 characters.
    const uint32_t units = length / static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(in_encoding));
    return ParseTimestamp(text.Get(), units, in_isApplication, io_target);
}

template <class T, class TSource>
AutoPtr<ConversionResult> ConvertSource(TSource& in_source, SqlData& io_target, EncodingType in_encoding,
                                        bool in_isApplication)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    // The null pointer carries no data; its type T chooses between the narrow and the wide
    // ConvertText.
    return ConvertText(in_source, io_target, in_encoding, in_isApplication, static_cast<T>(nullptr));
}

} // namespace

template <class T>
AutoPtr<ConversionResult> CharToTimestampCvt<T>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertSource<T>(in_source, io_target, in_source.GetMetadata()->GetEncoding(), false);
}

template <class T>
AutoPtr<ConversionResult> CharToTimestampCvt<T>::Convert(SqlCData& in_source, SqlData& io_target)
{
    // An application's wide text comes in the driver manager's encoding, whereas an SQL value
    // names its encoding in its metadata.
    return ConvertSource<T>(in_source, io_target, varav_wstring::s_driverManagerEncoding, true);
}

template class CharToTimestampCvt<char*>;
template class CharToTimestampCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
