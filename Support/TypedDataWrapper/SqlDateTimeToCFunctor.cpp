/*
 * Converts date, time and timestamp values into the ODBC date, time and timestamp structures or
 * into narrow or wide text. Each functor reads its source through an untyped pointer, reports a
 * length through io_dstLen, leaves a null target unwritten and posts losses to the listener where
 * it checks for them. For text, io_dstLen arrives as the capacity and leaves as a length, so the
 * capacity has to be read before it is overwritten. The text path works out the full length first,
 * then how many fraction digits fit, and only then builds the text and copies or widens it into
 * the target.
 */
#include "Support/TypedDataWrapper/SqlDateTimeToCFunctor.h"

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include "SqlToCFunctorUtilities.h"

#include <sqltypes.h>

#include <cstring>
#include <ctime>
#include <string>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

// Indexed by a digit count: entry n is 10 to the power n. 10^9 is the largest power of ten that
// fits in 32 bits, so an index must stay within 0 to 9.
const uint32_t POWERS_OF_TEN[] = {1u,      10u,      100u,      1000u,      10000u,
                                  100000u, 1000000u, 10000000u, 100000000u, 1000000000u};

// Fraction digits of a precision; what lies outside 0 to 9 is taken at the nearest end.
int32_t FractionDigits(int16_t in_precision)
{
    return (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
}

// The fraction cut to the precision's digits.
uint32_t CutFraction(uint32_t in_fraction, int16_t in_precision)
{
    // The fraction is held in billionths, so cutting to p digits clears the lowest 9 - p. At
    // precision 3 the divisor is 10^6 and 123456789 becomes 123000000; at 9 it is 1 and nothing
    // changes; at 0 it is 10^9 and a fraction of less than a second becomes 0.
    return in_fraction - in_fraction % POWERS_OF_TEN[9 - FractionDigits(in_precision)];
}

// The text of a date, time or timestamp, built on the stack: the longest, a timestamp of a
// negative year with nine fraction digits, has 30 characters.
class DateTimeText
{
public:
    // No append checks the space left: callers must keep to the 40 characters of m_text, one of
    // them for the terminator.
    void Append(char in_char) { m_text[m_size++] = in_char; }

    void Append(const char* in_chars, size_t in_count)
    {
        std::memcpy(m_text + m_size, in_chars, in_count);
        m_size += in_count;
    }

    // Room for in_count more characters, to be written by the caller.
    char* Extend(size_t in_count)
    {
        char* const room = m_text + m_size;
        m_size += in_count;
        return room;
    }

    const char* Data() const { return m_text; }
    size_t Size() const { return m_size; }

    // The text with its terminator.
    const char* Terminated()
    {
        // The terminator is not counted in m_size, so a later append would simply overwrite it.
        m_text[m_size] = 0;
        return m_text;
    }

private:
    char m_text[40];
    size_t m_size = 0;
};

// A field zero-padded to its width; a wider value throws the number formatter's error.
void AppendField(DateTimeText& io_text, uint32_t in_value, unsigned short in_width)
{
    // The usual case needs no formatter call: the value has at most in_width digits. in_width must
    // not exceed 9, the last index of the table.
    if (in_value < POWERS_OF_TEN[in_width])
    {
        char* const digits = io_text.Extend(in_width);
        // Digits come out lowest first, so they are stored from the right: 7 at width 2 stores
        // '7', then '0' before it, which reads 07.
        for (int i = in_width - 1; i >= 0; --i)
        {
            digits[i] = static_cast<char>('0' + in_value % 10);
            in_value /= 10;
        }
        return;
    }
    char buffer[16];
    std::memset(buffer, '0', sizeof(buffer));
    NumberConverter::ConvertToString<unsigned int>(in_value, static_cast<unsigned short>(in_width + 1),
                                                   buffer);
    io_text.Append(buffer, in_width);
}

// The sign is written apart and the year's magnitude is padded to four digits, so -44 becomes
// -0044. DateTextLength and TimestampTextLength count on this layout.
void AppendDate(DateTimeText& io_text, int16_t in_year, uint16_t in_month, uint16_t in_day)
{
    if (in_year < 0)
    {
        io_text.Append('-');
    }
    // Widened to 32 bits before the sign change, so -32768 gives 32768, which 16 signed bits
    // cannot hold. Its five digits then take the formatter path of AppendField.
    AppendField(io_text, (in_year < 0) ? static_cast<uint32_t>(-static_cast<int32_t>(in_year)) : in_year, 4);
    io_text.Append('-');
    AppendField(io_text, in_month, 2);
    io_text.Append('-');
    AppendField(io_text, in_day, 2);
}

// Eight characters, hh:mm:ss: the 8 in DeliverTimeText and part of the 19 in TimestampTextLength.
void AppendTime(DateTimeText& io_text, uint16_t in_hour, uint16_t in_minute, uint16_t in_second)
{
    AppendField(io_text, in_hour, 2);
    io_text.Append(':');
    AppendField(io_text, in_minute, 2);
    io_text.Append(':');
    AppendField(io_text, in_second, 2);
}

// The fraction digits that fit: all p when the whole text and its terminator fit, fewer
// when at least the point does, -1 when not even the fixed part fits. in_room counts
// characters with the terminator.
int32_t ChooseFractionDigits(int64_t in_room, int32_t in_length, bool in_isFractionShown,
                             int32_t in_precision)
{
    // in_length is the full text without its terminator, hence the + 1. The precision comes back
    // even when no fraction is shown; AppendShownFraction then ignores it.
    if (in_room >= in_length + 1)
    {
        return in_precision;
    }
    if (in_isFractionShown && (in_room >= in_length + 1 - in_precision))
    {
        // Each missing character costs one digit. For 12:34:56.123456 the length is 15 and the
        // precision 6: a room of 12 is 4 short of 16 and leaves 2 digits, 12:34:56.12; a room of
        // 10 leaves 0, and the point is dropped as well.
        return in_precision - static_cast<int32_t>(in_length + 1 - in_room);
    }
    return -1;
}

// Filled in a local structure and copied as bytes, so out_target needs no particular alignment.
// The fields are taken as they are, without a validity check.
void WriteDate(void* out_target, int16_t in_year, uint16_t in_month, uint16_t in_day)
{
    SQL_DATE_STRUCT date;
    date.year = in_year;
    date.month = in_month;
    date.day = in_day;
    std::memcpy(out_target, &date, sizeof(date));
}

void WriteTime(void* out_target, uint16_t in_hour, uint16_t in_minute, uint16_t in_second)
{
    SQL_TIME_STRUCT time;
    time.hour = in_hour;
    time.minute = in_minute;
    time.second = in_second;
    std::memcpy(out_target, &time, sizeof(time));
}

void WriteTimestamp(void* out_target, const SQL_TIMESTAMP_STRUCT& in_timestamp)
{
    std::memcpy(out_target, &in_timestamp, sizeof(in_timestamp));
}

// Clears the whole structure, so the fields a conversion does not set read as 0.
SQL_TIMESTAMP_STRUCT ZeroTimestamp()
{
    SQL_TIMESTAMP_STRUCT timestamp;
    std::memset(&timestamp, 0, sizeof(timestamp));
    return timestamp;
}

const int32_t DATE_STRUCT_SIZE = sizeof(SQL_DATE_STRUCT);
const int32_t TIME_STRUCT_SIZE = sizeof(SQL_TIME_STRUCT);
const int32_t TIMESTAMP_STRUCT_SIZE = sizeof(SQL_TIMESTAMP_STRUCT);

// Has to agree with what AppendDate writes: yyyy-mm-dd, with a minus sign in front for a year
// below 0.
int32_t DateTextLength(const ZOVDate& in_date)
{
    return (in_date.year < 0) ? 11 : 10;
}

// Precision 0 hides the fraction whatever its value. Otherwise a zero fraction shows only when the
// static setting asks for it, so the length of the text depends on the value as well as on the
// precision.
bool IsTimeFractionShown(uint32_t in_fraction, int32_t in_precision)
{
    return (0 != in_precision) && ((0 != in_fraction) || ConversionUtilities::s_keepZeroTimeFraction);
}

// The same rule as for times but with a setting of its own, so the two kinds can differ in whether
// .000 is printed.
bool IsTimestampFractionShown(uint32_t in_fraction, int32_t in_precision)
{
    return (0 != in_precision) && ((0 != in_fraction) || ConversionUtilities::s_keepZeroTimestampFraction);
}

// 19 is yyyy-mm-dd hh:mm:ss, and the point counts with the digits. A value in 2024 with three
// digits shown takes 19 + 0 + 4 = 23 characters, a year below 0 one more.
int32_t TimestampTextLength(const ZOVTimestamp& in_value, bool in_isFractionShown, int32_t in_precision)
{
    return 19 + ((in_value.year < 0) ? 1 : 0) + (in_isFractionShown ? 1 + in_precision : 0);
}

// The time text with up to in_digits fraction digits; posts "StrRightTrunc" once when a
// non-zero fraction digit is left out.
// The point and the first in_digits fraction digits, when the fraction part is shown. Returns
// whether a digit other than 0 was left out; with no room for a digit the point goes too, and
// then every digit of a fraction other than 0 is lost.
bool AppendShownFraction(DateTimeText& io_text, uint32_t in_fraction, bool in_isFractionShown,
                         int32_t in_digits)
{
    if (!in_isFractionShown)
    {
        return false;
    }
    if (in_digits < 1)
    {
        return 0 != in_fraction;
    }
    // All nine digits are laid out first so that leading zeros count: 5000000 becomes 005000000,
    // and its first two digits are 00, with the 5 left out.
    DateTimeText nine;
    AppendField(nine, in_fraction, 9);
    io_text.Append('.');
    io_text.Append(nine.Data(), static_cast<size_t>(in_digits));
    // Dropped zeros are no loss: 120000000 cut to two digits returns false, 123000000 returns true
    // because of the 3.
    for (size_t i = static_cast<size_t>(in_digits); i < nine.Size(); ++i)
    {
        if ('0' != nine.Data()[i])
        {
            return true;
        }
    }
    return false;
}

// The precision is not known here, so a digit other than 0 that lies beyond it counts as truncated
// too, unlike in TimestampText.
DateTimeText TimeText(const ZOVTime& in_time, bool in_isFractionShown, int32_t in_digits,
                      IConversionListener& in_listener)
{
    DateTimeText text;
    AppendTime(text, in_time.hour, in_time.minute, in_time.second);
    if (AppendShownFraction(text, in_time.fraction, in_isFractionShown, in_digits))
    {
        PostStringTruncation(in_listener);
    }
    return text;
}

// Digits beyond the column's precision are not part of the value: only a cut below it is a
// string truncation.
DateTimeText TimestampText(const ZOVTimestamp& in_value, bool in_isFractionShown, int32_t in_digits,
                           int32_t in_precision, IConversionListener& in_listener)
{
    DateTimeText text;
    AppendDate(text, in_value.year, in_value.month, in_value.day);
    text.Append(' ');
    AppendTime(text, in_value.hour, in_value.minute, in_value.second);
    // At precision 3, a fraction of 123456789 written with 3 digits loses 456789 without a post;
    // written with 2 it posts.
    if (AppendShownFraction(text, in_value.fraction, in_isFractionShown, in_digits) &&
        (in_digits < in_precision))
    {
        PostStringTruncation(in_listener);
    }
    return text;
}

// The time structure: a fraction has no place in it, so any is lost.
void DeliverTimeStruct(uint16_t in_hour, uint16_t in_minute, uint16_t in_second, uint32_t in_fraction,
                       void* out_dst, int32_t& io_dstLen, IConversionListener& in_listener)
{
    // The size, and any loss below, are reported even when there is no target to write to.
    io_dstLen = TIME_STRUCT_SIZE;
    if (nullptr != out_dst)
    {
        WriteTime(out_dst, in_hour, in_minute, in_second);
    }
    if (0 != in_fraction)
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

// Text and its terminator into the target: byte for byte into narrow text (in_unit 1), widened
// into code units of in_encoding otherwise. False when the widening finds too little room.
bool WriteText(DateTimeText& in_text, void* out_dst, int32_t in_room, int32_t in_unit,
               EncodingType in_encoding)
{
    // The narrow copy does not look at in_room, so the caller must already have checked that the
    // text and its terminator fit. The wide path leaves that check to WidenAscii.
    if (1 == in_unit)
    {
        std::memcpy(out_dst, in_text.Terminated(), in_text.Size() + 1);
        return true;
    }
    return WidenAscii(in_text.Data(), static_cast<int32_t>(in_text.Size()), out_dst, in_room, in_encoding);
}

// A date as narrow (in_unit 1) or wide text: whole or not at all.
void DeliverDateText(const ZOVDate& in_date, void* out_dst, int32_t& io_dstLen, int32_t in_unit,
                     EncodingType in_encoding, IConversionListener& in_listener)
{
    // An invalid date posts an overflow, and there is no return after it: the length and the text
    // are still worked out below.
    if (!ZOVDate::Validate(in_date.year, in_date.month, in_date.day))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
    }
    const int32_t length = DateTextLength(in_date);
    // Read before the next line replaces io_dstLen with the text's length in bytes, which is
    // reported even when the text does not fit.
    const int32_t capacity = CapacityMagnitude(io_dstLen);
    io_dstLen = in_unit * length;
    if (nullptr == out_dst)
    {
        return;
    }
    // The capacity is in bytes and must cover the terminator: ten characters of 2 bytes need 22,
    // though io_dstLen reports 20.
    if (in_unit * (length + 1) > capacity)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    DateTimeText text;
    AppendDate(text, in_date.year, in_date.month, in_date.day);
    if (!WriteText(text, out_dst, in_unit * (length + 1), in_unit, in_encoding))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
}

// A time as narrow (in_unit 1) or wide text, fraction digits cut to the whole code units that fit.
void DeliverTimeText(const ZOVTime& in_time, int16_t in_sourcePrecision, void* out_dst, int32_t& io_dstLen,
                     int32_t in_unit, EncodingType in_encoding, IConversionListener& in_listener)
{
    const int32_t precision = FractionDigits(in_sourcePrecision);
    const bool isShown = IsTimeFractionShown(in_time.fraction, precision);
    // 8 is hh:mm:ss alone; 9 adds the point in front of the precision's digits.
    const int32_t length = isShown ? 9 + precision : 8;
    const int32_t capacity = CapacityMagnitude(io_dstLen);
    io_dstLen = in_unit * length;
    if (nullptr == out_dst)
    {
        return;
    }
    // The division drops an incomplete code unit: 25 bytes at 2 per unit give room for 12.
    // io_dstLen keeps the uncut length set above, so a caller can tell that digits are missing.
    const int32_t digits = ChooseFractionDigits(capacity / in_unit, length, isShown, precision);
    if (digits < 0)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    DateTimeText text = TimeText(in_time, isShown, digits, in_listener);
    if (!WriteText(text, out_dst, capacity, in_unit, in_encoding))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
}

} // namespace

void DateToDateFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener&)
{
    io_dstLen = DATE_STRUCT_SIZE;
    const ZOVDate& date = *static_cast<const ZOVDate*>(in_src);
    if (nullptr != out_dst)
    {
        WriteDate(out_dst, date.year, date.month, date.day);
    }
}

void DateToTimestampFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                        IConversionListener&)
{
    io_dstLen = TIMESTAMP_STRUCT_SIZE;
    const ZOVDate& date = *static_cast<const ZOVDate*>(in_src);
    if (nullptr != out_dst)
    {
        // Only the date fields are set afterwards, so the result is midnight with a zero fraction.
        SQL_TIMESTAMP_STRUCT timestamp = ZeroTimestamp();
        timestamp.year = date.year;
        timestamp.month = date.month;
        timestamp.day = date.day;
        WriteTimestamp(out_dst, timestamp);
    }
}

void DateToCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener& in_listener)
{
    // With a unit of 1 the characters are copied as they are, and WriteText does not consult the
    // encoding.
    DeliverDateText(*static_cast<const ZOVDate*>(in_src), out_dst, io_dstLen, 1, ENC_UNSPECIFIED,
                    in_listener);
}

void DateToWCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                    IConversionListener& in_listener)
{
    // The same path as for narrow text; the unit size turns its character counts into byte counts.
    DeliverDateText(*static_cast<const ZOVDate*>(in_src), out_dst, io_dstLen, CodeUnitSize(m_targetEncoding),
                    m_targetEncoding, in_listener);
}

void TimeToTimeFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener& in_listener)
{
    const ZOVTime& time = *static_cast<const ZOVTime*>(in_src);
    DeliverTimeStruct(time.hour, time.minute, time.second, time.fraction, out_dst, io_dstLen, in_listener);
}

void TimeToTimestampFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                        IConversionListener& in_listener)
{
    io_dstLen = TIMESTAMP_STRUCT_SIZE;
    const ZOVTime& time = *static_cast<const ZOVTime*>(in_src);
    // The cut follows the target's precision here, while TimestampToTimestampFunctor uses the
    // source's. The loss is posted before the null check, so a call that only asks for the length
    // reports it as well.
    const uint32_t fraction = CutFraction(time.fraction, m_targetPrecision);
    if (fraction != time.fraction)
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
    if (nullptr == out_dst)
    {
        return;
    }
    SQL_TIMESTAMP_STRUCT timestamp = ZeroTimestamp();
    timestamp.hour = time.hour;
    timestamp.minute = time.minute;
    timestamp.second = time.second;
    timestamp.fraction = fraction;
    // A timestamp needs a date and a time has none, so today's local date is filled in. The result
    // therefore depends on the day of the call and on the process's time zone.
    const std::time_t now = std::time(nullptr);
    std::tm today;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024. If the local
    // time cannot be had, the date fields stay 0.
    if (nullptr != localtime_r(&now, &today))
    {
        timestamp.year = static_cast<SQLSMALLINT>(today.tm_year + 1900);
        timestamp.month = static_cast<SQLUSMALLINT>(today.tm_mon + 1);
        timestamp.day = static_cast<SQLUSMALLINT>(today.tm_mday);
    }
    WriteTimestamp(out_dst, timestamp);
}

void TimeToCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener& in_listener)
{
    DeliverTimeText(*static_cast<const ZOVTime*>(in_src), m_sourcePrecision, out_dst, io_dstLen, 1,
                    ENC_UNSPECIFIED, in_listener);
}

void TimeToWCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                    IConversionListener& in_listener)
{
    DeliverTimeText(*static_cast<const ZOVTime*>(in_src), m_sourcePrecision, out_dst, io_dstLen,
                    CodeUnitSize(m_targetEncoding), m_targetEncoding, in_listener);
}

void TimestampToDateFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                        IConversionListener& in_listener)
{
    io_dstLen = DATE_STRUCT_SIZE;
    const ZOVTimestamp& value = *static_cast<const ZOVTimestamp*>(in_src);
    if (nullptr != out_dst)
    {
        WriteDate(out_dst, value.year, value.month, value.day);
    }
    // A date has no place for the time of day, so one post covers all four fields. The date itself
    // has already been written by then.
    if ((0 != value.hour) || (0 != value.minute) || (0 != value.second) || (0 != value.fraction))
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

void TimestampToTimeFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                        IConversionListener& in_listener)
{
    const ZOVTimestamp& value = *static_cast<const ZOVTimestamp*>(in_src);
    // The date part is dropped without a post; only a fraction other than 0 is reported.
    DeliverTimeStruct(value.hour, value.minute, value.second, value.fraction, out_dst, io_dstLen,
                      in_listener);
}

void TimestampToTimestampFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                             IConversionListener& in_listener)
{
    io_dstLen = TIMESTAMP_STRUCT_SIZE;
    const ZOVTimestamp& value = *static_cast<const ZOVTimestamp*>(in_src);
    // Cut to the column's own precision: more digits than it declares are not part of the value.
    const uint32_t fraction = CutFraction(value.fraction, m_sourcePrecision);
    if (nullptr != out_dst)
    {
        SQL_TIMESTAMP_STRUCT timestamp = ZeroTimestamp();
        timestamp.year = value.year;
        timestamp.month = value.month;
        timestamp.day = value.day;
        timestamp.hour = value.hour;
        timestamp.minute = value.minute;
        timestamp.second = value.second;
        timestamp.fraction = fraction;
        WriteTimestamp(out_dst, timestamp);
    }
    // Only digits beyond m_sourcePrecision lead here: at precision 2, 120000000 passes and
    // 123000000 posts.
    if (fraction != value.fraction)
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

void TimestampToCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                        IConversionListener& in_listener)
{
    const ZOVTimestamp& value = *static_cast<const ZOVTimestamp*>(in_src);
    const int32_t precision = FractionDigits(m_sourcePrecision);
    const bool isShown = IsTimestampFractionShown(value.fraction, precision);
    const int32_t length = TimestampTextLength(value, isShown, precision);
    const int32_t capacity = io_dstLen;
    // The full length is reported even when fewer digits are written or nothing fits. For 26
    // characters at precision 6, a capacity of 24 leaves 6 - (27 - 24) = 3 digits.
    io_dstLen = length;
    const int32_t digits = ChooseFractionDigits(capacity, length, isShown, precision);
    if (digits < 0)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if (nullptr == out_dst)
    {
        return;
    }
    DateTimeText text = TimestampText(value, isShown, digits, precision, in_listener);
    // The digit count was chosen so that this text and its terminator fit in the capacity, so the
    // copy needs no check of its own.
    std::memcpy(out_dst, text.Terminated(), text.Size() + 1);
}

void TimestampToWCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                         IConversionListener& in_listener)
{
    const ZOVTimestamp& value = *static_cast<const ZOVTimestamp*>(in_src);
    const int32_t precision = FractionDigits(m_sourcePrecision);
    const bool isShown = IsTimestampFractionShown(value.fraction, precision);
    const int32_t length = TimestampTextLength(value, isShown, precision);
    const int32_t capacity = io_dstLen;
    const int32_t unit = CodeUnitSize(m_targetEncoding);
    // One value gets one outcome: a buffer too small for the seconds is not reported twice.
    if ((ChooseFractionDigits(capacity, length, isShown, precision) < 0) || (capacity < unit * (length + 1)))
    {
        // Unlike the narrow conversion, this one does not shorten the fraction: the text goes in
        // whole or not at all. The length reported here counts the terminator, the one below does
        // not: 26 characters of 2 bytes give 54 here and 52 there.
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        io_dstLen = unit * (length + 1);
        return;
    }
    io_dstLen = unit * length;
    if (nullptr == out_dst)
    {
        return;
    }
    // The full precision is passed as the digit count, so TimestampText finds no cut to post.
    DateTimeText text = TimestampText(value, isShown, precision, precision, in_listener);
    if (!WidenAscii(text.Data(), length, out_dst, capacity, m_targetEncoding))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
}

} // namespace Support
} // namespace Varav
