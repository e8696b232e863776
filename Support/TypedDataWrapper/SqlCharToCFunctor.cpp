/*
 * Converts character and wide character SQL data into the C values of ODBC: integers, numerics,
 * floating point numbers, bits, dates, times, timestamps, GUIDs and intervals. The narrow functors
 * hand the source text and its length to a conversion helper, which parses it and posts problems
 * to the listener; several then lay the parsed fields out in the target buffer themselves.
 * WCharToFunctor first turns wide text into char text and then runs the narrow functor it derives
 * from. The template bodies live here, so the explicit instantiations at the end decide which
 * versions other translation units can link to.
 */
#include "Support/TypedDataWrapper/SqlCharToCFunctor.h"

#include "Support/TypedDataWrapper/CharToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/NumericTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/UnicodeStringTypesConversion.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include "SqlToCFunctorUtilities.h"

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

const char* Text(const void* in_src)
{
    return static_cast<const char*>(in_src);
}

// Clamps a negative length to 0 before the cast to unsigned. Without the test, -1 would become
// 4294967295 and a reader would run far past the source.
uint32_t Length(int32_t in_srcLen)
{
    return (in_srcLen > 0) ? static_cast<uint32_t>(in_srcLen) : 0;
}

// Runs a reader into a local that starts from what the target holds, and writes the local
// back, so that the target changes only when the reader stored a value.
template <typename T, typename in_Reader> void ReadInto(void* out_dst, in_Reader in_reader)
{
    // With a null target the local starts from T(), which is 0 for the integer types used here.
    // The reader still runs, so it can report to the listener although nothing is stored.
    T value = (nullptr != out_dst) ? ReadAt<T>(out_dst) : T();
    in_reader(value);
    if (nullptr != out_dst)
    {
        WriteAt<T>(out_dst, 0, value);
    }
}

} // namespace

// The length depends on the target type alone and is set before parsing, so it is reported even
// when the text is rejected. ReadInto then keeps the old integer in the target unless the reader
// stores a new one.
template <typename in_Target>
void CharToIntegerFunctor<in_Target>::operator()(const void* in_src, int32_t in_srcLen, void* out_dst,
                                                 int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = static_cast<int32_t>(sizeof(in_Target));
    ReadInto<in_Target>(out_dst,
                        [&](in_Target& io_value)
                        {
                            StringTypesConversion::StringToInteger<in_Target>(Text(in_src), Length(in_srcLen),
                                                                              false, io_value, in_listener);
                        });
}

// Works in two steps: the text becomes a ZOVExactNumericType, which is then fitted to the target
// precision and scale and written as a numeric structure.
void CharToNumericFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst,
                                      int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = NumericTypesConversion::NUMERIC_STRUCT_SIZE;
    ZOVExactNumericType value;
    // A text that does not parse ends the work here, with the target buffer untouched and the
    // length still at the structure size set above.
    if (StringTypesConversion::StringToExactNumeric(Text(in_src), Length(in_srcLen), value, in_listener))
    {
        NumericTypesConversion::ConvertToExactNumeric(&value, m_sourcePrecision, out_dst, io_dstLen,
                                                      m_targetPrecision, m_targetScale, in_listener);
    }
}

// The float and double versions differ only in the flag passed on. Unlike its neighbours, this
// functor passes in_srcLen on unclamped and leaves io_dstLen entirely to the helper.
template <bool in_isDouble>
void CharToApproxNumFunctor<in_isDouble>::operator()(const void* in_src, int32_t in_srcLen, void* out_dst,
                                                     int32_t& io_dstLen, IConversionListener& in_listener)
{
    StringTypesConversion::ConvertCharToApproxNum(Text(in_src), in_srcLen, out_dst, io_dstLen, in_listener,
                                                  in_isDouble);
}

// A bit takes one byte in the target, so both the length and the local are a single uint8_t.
void CharToBitFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                                  IConversionListener& in_listener)
{
    io_dstLen = 1;
    ReadInto<uint8_t>(
        out_dst, [&](uint8_t& io_value)
        { StringTypesConversion::ConvertCharToBit(Text(in_src), Length(in_srcLen), io_value, in_listener); });
}

// Fills the layout of SQL_DATE_STRUCT, three 16-bit fields with the year at byte 0, the month at 2
// and the day at 4, which gives the 6 bytes reported. Only the year is signed.
void CharToDateFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener& in_listener)
{
    io_dstLen = 6;
    // The fields start from the target's present content, so if the reader stores nothing, the
    // writes below put the same date back. A null target starts from 0 and is never written.
    int16_t year = (nullptr != out_dst) ? ReadAt<int16_t>(out_dst, 0) : 0;
    uint16_t month = (nullptr != out_dst) ? ReadAt<uint16_t>(out_dst, 2) : 0;
    uint16_t day = (nullptr != out_dst) ? ReadAt<uint16_t>(out_dst, 4) : 0;
    StringTypesConversion::StringToDate(Text(in_src), Length(in_srcLen), year, month, day, in_listener);
    if (nullptr != out_dst)
    {
        WriteAt<int16_t>(out_dst, 0, year);
        WriteAt<uint16_t>(out_dst, 2, month);
        WriteAt<uint16_t>(out_dst, 4, day);
    }
}

// Follows the same pattern as the date functor, with three unsigned 16-bit fields for
// SQL_TIME_STRUCT at bytes 0, 2 and 4.
void CharToTimeFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener& in_listener)
{
    io_dstLen = 6;
    uint16_t hour = (nullptr != out_dst) ? ReadAt<uint16_t>(out_dst, 0) : 0;
    uint16_t minute = (nullptr != out_dst) ? ReadAt<uint16_t>(out_dst, 2) : 0;
    uint16_t second = (nullptr != out_dst) ? ReadAt<uint16_t>(out_dst, 4) : 0;
    // SQL_TIME_STRUCT has no room for a fraction.
    uint32_t fraction = 0;
    // The reader needs somewhere to put a fraction, but the local is dropped afterwards: only
    // hour, minute and second reach the target.
    StringTypesConversion::StringToTime(Text(in_src), Length(in_srcLen), 0, hour, minute, second, fraction,
                                        in_listener);
    if (nullptr != out_dst)
    {
        WriteAt<uint16_t>(out_dst, 0, hour);
        WriteAt<uint16_t>(out_dst, 2, minute);
        WriteAt<uint16_t>(out_dst, 4, second);
    }
}

// Fills the layout of SQL_TIMESTAMP_STRUCT: six 16-bit fields take bytes 0 to 11 and the 32-bit
// fraction takes 12 to 15, so 16 bytes in all. The target is not read first, unlike for dates and
// times.
void CharToTimestampFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst,
                                        int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = 16;
    ZOVTimestamp value;
    // Must be set before the reader runs, because the test on the year below is the only sign of
    // whether a value was stored.
    value.year = 0;
    StringTypesConversion::StringToTimestamp(Text(in_src), Length(in_srcLen), m_targetPrecision, value,
                                             in_listener);
    // The reader leaves the year 0, which no valid timestamp has, when it stored nothing.
    if ((nullptr != out_dst) && (0 != value.year))
    {
        WriteAt<int16_t>(out_dst, 0, value.year);
        WriteAt<uint16_t>(out_dst, 2, value.month);
        WriteAt<uint16_t>(out_dst, 4, value.day);
        WriteAt<uint16_t>(out_dst, 6, value.hour);
        WriteAt<uint16_t>(out_dst, 8, value.minute);
        WriteAt<uint16_t>(out_dst, 10, value.second);
        WriteAt<uint32_t>(out_dst, 12, value.fraction);
    }
}

// Both the writing and the length are left to the helper, so io_dstLen holds whatever it sets.
void CharToGuidFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener& in_listener)
{
    StringTypesConversion::ConvertCharToGuid(Text(in_src), Length(in_srcLen), out_dst, io_dstLen,
                                             in_listener);
}

// The interval kind is fixed at compile time, while the two precisions come from the functor's
// members. The helper writes the structure and its length.
template <ZOVType in_targetType>
void CharToIntervalFunctor<in_targetType>::operator()(const void* in_src, int32_t in_srcLen, void* out_dst,
                                                      int32_t& io_dstLen, IConversionListener& in_listener)
{
    CharToIntervalTypesConversion::ConvertToCInterval(in_targetType, Text(in_src), Length(in_srcLen), out_dst,
                                                      io_dstLen, m_targetPrecision, m_targetLeadingPrecision,
                                                      in_listener);
}

// Derives from the narrow functor, so precisions and similar settings held there apply to wide
// text too. A nonzero in_lengthFirst is the target length to report before the text is even
// converted.
template <class in_Narrow, int32_t in_lengthFirst>
void WCharToFunctor<in_Narrow, in_lengthFirst>::operator()(const void* in_src, int32_t in_srcLen,
                                                           void* out_dst, int32_t& io_dstLen,
                                                           IConversionListener& in_listener)
{
    // With 0 the caller's io_dstLen stays as it is until the narrow functor runs, and on the early
    // return below it is not changed at all.
    if (0 != in_lengthFirst)
    {
        io_dstLen = in_lengthFirst;
    }
    const AutoArrayPtr<char> text =
        UnicodeStringTypesConversion::ConvertToChar(in_src, in_srcLen, m_sourceEncoding);
    // An array without elements has no text to pass on, and the subtraction further down would
    // start from 0, so the cast error is posted and the target left alone.
    if (0 == text.GetLength())
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    // The last element of the array is the terminator and not part of the text: an array of 3
    // elements is passed on with length 2. The qualified call selects the base class operator and
    // keeps this one from calling itself.
    in_Narrow::operator()(text.Get(), static_cast<int32_t>(text.GetLength() - 1), out_dst, io_dstLen,
                          in_listener);
}

// A new target type needs a line here as well as in the wide list below, or its users fail to
// link.
template class CharToIntegerFunctor<int8_t>;
template class CharToIntegerFunctor<uint8_t>;
template class CharToIntegerFunctor<int16_t>;
template class CharToIntegerFunctor<uint16_t>;
template class CharToIntegerFunctor<int32_t>;
template class CharToIntegerFunctor<uint32_t>;
template class CharToIntegerFunctor<int64_t>;
template class CharToIntegerFunctor<uint64_t>;
template class CharToApproxNumFunctor<false>;
template class CharToApproxNumFunctor<true>;

template class WCharToFunctor<CharToIntegerFunctor<int8_t>, 0>;
template class WCharToFunctor<CharToIntegerFunctor<uint8_t>, 0>;
template class WCharToFunctor<CharToIntegerFunctor<int16_t>, 0>;
template class WCharToFunctor<CharToIntegerFunctor<uint16_t>, 0>;
template class WCharToFunctor<CharToIntegerFunctor<int32_t>, 0>;
template class WCharToFunctor<CharToIntegerFunctor<uint32_t>, 0>;
template class WCharToFunctor<CharToIntegerFunctor<int64_t>, 0>;
template class WCharToFunctor<CharToIntegerFunctor<uint64_t>, 0>;
// The nonzero lengths match the ODBC structures: 19 bytes for SQL_NUMERIC_STRUCT, 6 for a date or
// a time and 16 for a timestamp. They must agree with what the narrow functor reports.
template class WCharToFunctor<CharToNumericFunctor, 19>;
template class WCharToFunctor<CharToApproxNumFunctor<false>, 0>;
template class WCharToFunctor<CharToApproxNumFunctor<true>, 0>;
template class WCharToFunctor<CharToBitFunctor, 1>;
template class WCharToFunctor<CharToDateFunctor, 6>;
template class WCharToFunctor<CharToTimeFunctor, 6>;
template class WCharToFunctor<CharToTimestampFunctor, 16>;
template class WCharToFunctor<CharToGuidFunctor, 0>;

// Creates the narrow and the wide functor for one interval kind. 28 is the size of
// SQL_INTERVAL_STRUCT, and the last line has no semicolon because each use supplies it.
#define VARAV_INTERVAL_INSTANCES(in_target)                                                                  \
    template class CharToIntervalFunctor<ZOV_C_INTERVAL_##in_target>;                                        \
    template class WCharToFunctor<CharToIntervalFunctor<ZOV_C_INTERVAL_##in_target>, 28>

VARAV_INTERVAL_INSTANCES(DAY);
VARAV_INTERVAL_INSTANCES(DAY_TO_HOUR);
VARAV_INTERVAL_INSTANCES(DAY_TO_MINUTE);
VARAV_INTERVAL_INSTANCES(DAY_TO_SECOND);
VARAV_INTERVAL_INSTANCES(HOUR);
VARAV_INTERVAL_INSTANCES(HOUR_TO_MINUTE);
VARAV_INTERVAL_INSTANCES(HOUR_TO_SECOND);
VARAV_INTERVAL_INSTANCES(MINUTE);
VARAV_INTERVAL_INSTANCES(MINUTE_TO_SECOND);
VARAV_INTERVAL_INSTANCES(MONTH);
VARAV_INTERVAL_INSTANCES(SECOND);
VARAV_INTERVAL_INSTANCES(YEAR);
VARAV_INTERVAL_INSTANCES(YEAR_TO_MONTH);

#undef VARAV_INTERVAL_INSTANCES

} // namespace Support
} // namespace Varav
