/*
 * Turns packed SQL intervals into text, integers and the ODBC numeric structure. The conversions
 * unpack their source with ReadValue of IntervalToIntervalTypesConversion, so the byte layout is
 * known in one place. The integer and numeric paths take just the leading field and the fraction,
 * which suits single-unit intervals; the text path handles multi-field kinds too. Results are
 * reported through io_dstLen and the listener, and a null target buffer suppresses the write but
 * not the diagnostics. FormatInterval reports fields it cannot show by throwing instead.
 */
#include "Support/TypedDataWrapper/IntervalToOtherTypesConversion.h"

#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

typedef IntervalToIntervalTypesConversion Ivl;

const int32_t NUMERIC_STRUCT_SIZE = 19;

// Digits come out lowest first, so they wait in a buffer that holds the 20 digits of the largest
// 64-bit value and are then appended in reverse. The do-while makes 0 yield one digit; 7 with a
// minimum of 2 becomes 07.
void AppendDigits(std::string& io_text, uint64_t in_value, uint32_t in_minDigits)
{
    char digits[24];
    uint32_t count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + (in_value % 10));
        in_value /= 10;
    } while (0 != in_value);
    for (uint32_t pad = count; pad < in_minDigits; ++pad)
    {
        io_text.push_back('0');
    }
    while (0 != count)
    {
        io_text.push_back(digits[--count]);
    }
}

// The value of a single-unit interval: whole units, and for SECOND the fraction.
void ReadSingleUnit(ZOVType in_source, const void* in_src, uint32_t& out_value, uint32_t& out_fraction,
                    bool& out_isNegative)
{
    const Ivl::IntervalKind& kind = Ivl::GetKind(Ivl::SqlKindIndex(in_source));
    const Ivl::IntervalValue value = Ivl::ReadValue(kind, in_src);
    out_value = static_cast<uint32_t>(value.fields[kind.leading]);
    out_fraction = value.fraction;
    out_isNegative = value.isNegative;
}

void PostOutOfRange(TypeConversionOverflowSpecifier in_specifier, IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_specifier));
}

// Tests by division before multiplying, because the product itself would wrap unnoticed. On
// failure io_value is unchanged; the zero test guards the division.
bool MultiplyChecked(uint64_t& io_value, uint64_t in_factor)
{
    if ((0 != io_value) && (in_factor > (std::numeric_limits<uint64_t>::max() / io_value)))
    {
        return false;
    }
    io_value *= in_factor;
    return true;
}

} // namespace

// Cutting the fraction moves a number toward zero: -1.7 becomes -1, which is up, while 1.7 becomes
// 1, which is down.
void IntervalToOtherTypesConversion::PostFractionalTruncationWarning(bool in_isNegative,
                                                                     IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(
        in_isNegative ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN));
}

// Three days, 4:05:06 and a fraction of 78 at precision 3 give 3 04:05:06.078, with
// out_fractionStart at 10, the index of the point. ConvertToChar uses that index to know how far
// it may cut. Without a written fraction it equals the text length.
std::string IntervalToOtherTypesConversion::FormatInterval(const Ivl::IntervalKind& in_kind,
                                                           const Ivl::IntervalValue& in_value,
                                                           uint32_t in_leadingPrecision,
                                                           int16_t in_secondsPrecision, bool in_padLeading,
                                                           size_t& out_fractionStart)
{
    std::string text;
    if (in_value.isNegative)
    {
        text.push_back('-');
    }
    // The text is built to its own length, so a leading value of any width keeps its sign.
    AppendDigits(text, in_value.fields[in_kind.leading], in_padLeading ? in_leadingPrecision : 1);
    for (uint32_t unit = in_kind.leading + 1; unit <= in_kind.last; ++unit)
    {
        const uint64_t field = in_value.fields[unit];
        if (field >= 100)
        {
            throw NumberConversionInvalidDataException(varav_wstring("NumToStrConvFailed"));
        }
        // A space separates days from hours; an interval that leads with hours starts this loop at
        // minutes and so gets colons alone.
        text.push_back(Ivl::IsYearMonth(in_kind) ? '-' : ((Ivl::UNIT_HOUR == unit) ? ' ' : ':'));
        AppendDigits(text, field, 2);
    }
    out_fractionStart = text.size();
    if (Ivl::HasFraction(in_kind) && (in_secondsPrecision > 0))
    {
        const uint32_t digits = (in_secondsPrecision > 9) ? 9 : static_cast<uint32_t>(in_secondsPrecision);
        // The fraction counts units of the last digit place, so at precision 3 the largest valid
        // one is 999. Leading zeros matter: 78 must be written as 078.
        if (in_value.fraction >= Ivl::PowerOfTen(digits))
        {
            throw NumberConversionInvalidDataException(varav_wstring("NumToStrConvFailed"));
        }
        text.push_back('.');
        AppendDigits(text, in_value.fraction, digits);
    }
    return text;
}

void IntervalToOtherTypesConversion::ConvertToChar(ZOVType in_source, const void* in_src, void* out_dst,
                                                   int32_t& io_dstLen, uint32_t in_leadingPrecision,
                                                   int16_t in_secondsPrecision, int32_t in_targetLength,
                                                   EncodingType in_encoding, bool in_padLeading,
                                                   IConversionListener& in_listener)
{
    io_dstLen = in_targetLength;
    const Ivl::IntervalKind& kind = Ivl::GetKind(Ivl::SqlKindIndex(in_source));
    const Ivl::IntervalValue value = Ivl::ReadValue(kind, in_src);
    size_t fractionStart = 0;
    const std::string text =
        FormatInterval(kind, value, in_leadingPrecision, in_secondsPrecision, in_padLeading, fractionStart);

    const bool isWide = (ENC_UNSPECIFIED != in_encoding);
    const int32_t unitSize = isWide ? EncodingInfo::GetNumBytesInCodeUnit(in_encoding) : 1;
    // Code units the buffer holds, terminator included. A partial unit at the end is not counted,
    // and a length of zero or less gives no room.
    const size_t capacity = (in_targetLength > 0) ? static_cast<size_t>(in_targetLength / unitSize) : 0;

    size_t count = text.size();
    if (count + 1 > capacity)
    {
        // Only fraction digits may go; the "." goes with the last of them.
        const size_t room = (capacity > 0) ? (capacity - 1) : 0;
        // Sign, leading field and the other whole fields may not be cut, since a shortened one
        // would read as another value. An interval without a fraction has fractionStart at its end
        // and thus fits whole or is refused.
        if ((0 == capacity) || (room < fractionStart))
        {
            PostOutOfRange(CONV_OVERFLOW_INVALID, in_listener);
            io_dstLen = static_cast<int32_t>(text.size()) * unitSize;
            return;
        }
        // For the 14 characters of 3 04:05:06.078, room for 12 keeps 3 04:05:06.0, while room for
        // 11 would end in the point and so drops to 10.
        count = (room == fractionStart + 1) ? fractionStart : room;
        // Cutting zeros leaves the value unchanged, so it brings no warning.
        if (std::string::npos != text.find_first_not_of("0.", count))
        {
            PostFractionalTruncationWarning(value.isNegative, in_listener);
        }
    }
    if (nullptr != out_dst)
    {
        if (isWide)
        {
            Platform::s_platform->GetWStringConverter()->ConvertFromASCIIString(
                text.data(), static_cast<int>(count), out_dst, static_cast<int>((count + 1) * unitSize),
                in_encoding, true);
        }
        else
        {
            std::memcpy(out_dst, text.data(), count);
            static_cast<char*>(out_dst)[count] = '\0';
        }
    }
    // The whole text's length, also when the fraction was cut, so that the application can
    // size a buffer for it.
    io_dstLen = static_cast<int32_t>(text.size()) * unitSize;
}

// io_dstLen is read here as the size of the target. An out-of-range value still fills out_target
// with its low bits before the listener is told: 200 as int8_t becomes -56. The return value is
// true just for a value in range.
template <typename T>
bool IntervalToOtherTypesConversion::ConvertToIntegerHelper(uint32_t in_value, bool in_isNegative,
                                                            T& out_target, int32_t& io_dstLen,
                                                            IConversionListener& in_listener)
{
    static_assert(std::is_signed<T>::value, "signed targets only");
    typedef typename std::make_unsigned<T>::type U;
    if (io_dstLen < static_cast<int32_t>(sizeof(T)))
    {
        PostOutOfRange(CONV_OVERFLOW_INVALID, in_listener);
        return false;
    }
    const uint32_t maximum = static_cast<uint32_t>(std::numeric_limits<T>::max());
    if (!in_isNegative)
    {
        out_target = static_cast<T>(static_cast<U>(in_value));
        if (in_value > maximum)
        {
            PostOutOfRange(CONV_OVERFLOW_TOO_LARGE, in_listener);
            return false;
        }
        return true;
    }
    out_target = static_cast<T>(static_cast<U>(0U - in_value));
    // The negative range reaches one further than the positive one, hence the + 1: int8_t takes
    // 128 here as -128 and refuses 129.
    if (in_value > maximum + 1U)
    {
        PostOutOfRange(CONV_OVERFLOW_TOO_SMALL, in_listener);
        return false;
    }
    return true;
}

// Signed types under 64 bits go through the helper; unsigned types and int64_t are handled below
// it. An out-of-range value is written in wrapped form and posted, without a truncation warning in
// addition.
template <typename T>
void IntervalToOtherTypesConversion::ConvertToInteger(ZOVType in_source, const void* in_src, void* out_dst,
                                                      int32_t& io_dstLen, int32_t in_targetLength,
                                                      IConversionListener& in_listener)
{
    uint32_t value = 0;
    uint32_t fraction = 0;
    bool isNegative = false;
    ReadSingleUnit(in_source, in_src, value, fraction, isNegative);
    const bool hasDroppedFraction = (ZOV_SQL_INTERVAL_SECOND == in_source) && (0 != fraction);
    io_dstLen = in_targetLength;
    T result = 0;

    if (std::is_signed<T>::value && (sizeof(T) < 8))
    {
        // This branch is compiled for every T, even where it cannot run, so S picks a signed type
        // of matching size, or int32_t for 64 bits, to satisfy the helper's assertion.
        typedef
            typename std::conditional<sizeof(T) == 1, int8_t,
                                      typename std::conditional<sizeof(T) == 2, int16_t, int32_t>::type>::type
                S;
        S narrow = 0;
        const bool isStored = ConvertToIntegerHelper<S>(value, isNegative, narrow, io_dstLen, in_listener);
        // The helper leaves narrow at 0 when the buffer is too small, so the length is tested
        // again before memcpy.
        if ((nullptr != out_dst) && (io_dstLen >= static_cast<int32_t>(sizeof(T))))
        {
            result = static_cast<T>(narrow);
            std::memcpy(out_dst, &result, sizeof(T));
        }
        if (isStored && hasDroppedFraction)
        {
            PostFractionalTruncationWarning(isNegative, in_listener);
        }
        return;
    }
    if (in_targetLength < static_cast<int32_t>(sizeof(T)))
    {
        PostOutOfRange(CONV_OVERFLOW_INVALID, in_listener);
        return;
    }
    if (std::is_signed<T>::value)
    {
        // 64 bits take every value of a 32-bit field, either sign.
        const int64_t wide = isNegative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        result = static_cast<T>(wide);
    }
    else if (isNegative)
    {
        // The sign alone decides: a negative zero is below the range as well.
        result = static_cast<T>(0U - static_cast<T>(value));
        if (nullptr != out_dst)
        {
            std::memcpy(out_dst, &result, sizeof(T));
        }
        PostOutOfRange(CONV_OVERFLOW_TOO_SMALL, in_listener);
        return;
    }
    else
    {
        result = static_cast<T>(value);
    }
    if (nullptr != out_dst)
    {
        std::memcpy(out_dst, &result, sizeof(T));
    }
    // Can be true just for 8 and 16 bits, as value has 32: 300 as uint8_t is stored as 44 and
    // reported as too large.
    if (!std::is_signed<T>::value && (value > static_cast<uint64_t>(std::numeric_limits<T>::max())))
    {
        PostOutOfRange(CONV_OVERFLOW_TOO_LARGE, in_listener);
        return;
    }
    if (hasDroppedFraction)
    {
        PostFractionalTruncationWarning(isNegative, in_listener);
    }
}

// A SECOND value is delivered with the target's scale; other units are delivered as whole numbers
// with scale 0 and the source's leading precision. A refused value leaves out_dst untouched.
void IntervalToOtherTypesConversion::ConvertToNumeric(ZOVType in_source, const void* in_src, void* out_dst,
                                                      int32_t& io_dstLen, int16_t in_sourcePrecision,
                                                      uint32_t in_sourceLeadingPrecision,
                                                      int16_t in_targetPrecision, int16_t in_targetScale,
                                                      IConversionListener& in_listener)
{
    uint32_t value = 0;
    uint32_t fraction = 0;
    bool isNegative = false;
    ReadSingleUnit(in_source, in_src, value, fraction, isNegative);
    const TypeConversionOverflowSpecifier outOfRange =
        isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;
    const bool isSecond = (ZOV_SQL_INTERVAL_SECOND == in_source);
    if (!isSecond)
    {
        io_dstLen = NUMERIC_STRUCT_SIZE;
    }
    // Precision 5 with scale 2 leaves three places before the point, so 1234 is refused.
    if (static_cast<int32_t>(NumberConverter::GetNumberOfDigits(value)) >
        (in_targetPrecision - in_targetScale))
    {
        PostOutOfRange(outOfRange, in_listener);
        return;
    }

    unsigned char numeric[NUMERIC_STRUCT_SIZE] = {};
    uint64_t magnitude = value;
    if (isSecond)
    {
        const int32_t sourceDigits = (in_sourcePrecision < 0) ? 0 : in_sourcePrecision;
        const int32_t scale = (in_targetScale < 0) ? 0 : in_targetScale;
        uint64_t kept = fraction;
        int32_t exponent = sourceDigits;
        // Six source digits, scale 2 and a fraction of 123456: 123456 / 10000 keeps 12, and two
        // digits remain to be joined to the seconds.
        if (sourceDigits > scale)
        {
            kept = fraction / Ivl::PowerOfTen(static_cast<uint32_t>(sourceDigits - scale));
            exponent = scale;
            PostFractionalTruncationWarning(isNegative, in_listener);
        }
        // 64 bits hold the unscaled number for every scale up to 19 digits; beyond that the
        // number cannot be delivered and is refused rather than wrapped.
        bool fits =
            (scale <= 19) && MultiplyChecked(magnitude, Ivl::PowerOfTen(static_cast<uint32_t>(exponent)));
        if (fits)
        {
            // An unsigned sum smaller than one of its parts has wrapped.
            fits = (magnitude + kept >= magnitude);
            magnitude += kept;
        }
        // 12.345 seconds with scale 6: 12 * 1000 + 345 = 12345, then times 1000 for the missing
        // three digits gives 12345000. A failed earlier step skips this multiplication.
        if (!fits || !MultiplyChecked(magnitude, Ivl::PowerOfTen(static_cast<uint32_t>(scale - exponent))))
        {
            PostOutOfRange(outOfRange, in_listener);
            return;
        }
        numeric[0] = static_cast<unsigned char>(in_targetPrecision);
        numeric[1] = static_cast<unsigned char>(in_targetScale);
        io_dstLen = NUMERIC_STRUCT_SIZE;
    }
    else
    {
        numeric[0] = static_cast<unsigned char>(in_sourceLeadingPrecision);
        numeric[1] = 0;
    }
    // In the ODBC structure 1 means positive and 0 negative.
    numeric[2] = isNegative ? 0 : 1;
    // The magnitude goes lowest byte first into bytes 3 to 10; the upper eight of its 16 bytes
    // stay 0 from the initializer.
    for (uint32_t i = 0; i < 8; ++i)
    {
        numeric[3 + i] = static_cast<unsigned char>(magnitude >> (8 * i));
    }
    if (nullptr != out_dst)
    {
        std::memcpy(out_dst, numeric, sizeof(numeric));
    }
}

// The templates are defined here, so these explicit instances are what other translation units
// link against. The helper exists for the three signed types that ConvertToInteger sends to it.
template bool IntervalToOtherTypesConversion::ConvertToIntegerHelper<int8_t>(uint32_t, bool, int8_t&,
                                                                             int32_t&, IConversionListener&);
template bool IntervalToOtherTypesConversion::ConvertToIntegerHelper<int16_t>(uint32_t, bool, int16_t&,
                                                                              int32_t&, IConversionListener&);
template bool IntervalToOtherTypesConversion::ConvertToIntegerHelper<int32_t>(uint32_t, bool, int32_t&,
                                                                              int32_t&, IConversionListener&);
template void IntervalToOtherTypesConversion::ConvertToInteger<int8_t>(ZOVType, const void*, void*, int32_t&,
                                                                       int32_t, IConversionListener&);
template void IntervalToOtherTypesConversion::ConvertToInteger<uint8_t>(ZOVType, const void*, void*, int32_t&,
                                                                        int32_t, IConversionListener&);
template void IntervalToOtherTypesConversion::ConvertToInteger<int16_t>(ZOVType, const void*, void*, int32_t&,
                                                                        int32_t, IConversionListener&);
template void IntervalToOtherTypesConversion::ConvertToInteger<uint16_t>(ZOVType, const void*, void*,
                                                                         int32_t&, int32_t,
                                                                         IConversionListener&);
template void IntervalToOtherTypesConversion::ConvertToInteger<int32_t>(ZOVType, const void*, void*, int32_t&,
                                                                        int32_t, IConversionListener&);
template void IntervalToOtherTypesConversion::ConvertToInteger<uint32_t>(ZOVType, const void*, void*,
                                                                         int32_t&, int32_t,
                                                                         IConversionListener&);
template void IntervalToOtherTypesConversion::ConvertToInteger<int64_t>(ZOVType, const void*, void*, int32_t&,
                                                                        int32_t, IConversionListener&);
template void IntervalToOtherTypesConversion::ConvertToInteger<uint64_t>(ZOVType, const void*, void*,
                                                                         int32_t&, int32_t,
                                                                         IConversionListener&);

} // namespace Support
} // namespace Varav
