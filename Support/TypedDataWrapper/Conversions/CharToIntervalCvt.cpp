/*
 * Converts narrow or wide text to the interval kind K. The text is brought to one-byte form and
 * read by one of two parsers, year-month or day-time. What was read is then composed into the
 * fields of K, with units carried upwards or folded into the leading field. After that come the
 * fraction cut, the check of the leading field's digits and the value's own validity check. The
 * target buffer is assigned last, so a refused text leaves it as it was.
 */
#include "Support/TypedDataWrapper/Conversions/CharToIntervalCvt.h"

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/CharToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include "TextSourceAccess.h"

#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

typedef CharToIntervalTypesConversion CharIvl;

// The value type of each interval kind.
template <int32_t K> struct IntervalValueOf
{
    // Kinds without a specialization below have a single number as their value. SECOND has its own
    // type because it also carries a fraction.
    typedef ZOVSingleFieldInterval Type;
};
template <> struct IntervalValueOf<ZOV_SQL_INTERVAL_DAY_TO_HOUR>
{
    typedef ZOVDayHourInterval Type;
};
template <> struct IntervalValueOf<ZOV_SQL_INTERVAL_DAY_TO_MINUTE>
{
    typedef ZOVDayMinuteInterval Type;
};
template <> struct IntervalValueOf<ZOV_SQL_INTERVAL_DAY_TO_SECOND>
{
    typedef ZOVDaySecondInterval Type;
};
template <> struct IntervalValueOf<ZOV_SQL_INTERVAL_HOUR_TO_MINUTE>
{
    typedef ZOVHourMinuteInterval Type;
};
template <> struct IntervalValueOf<ZOV_SQL_INTERVAL_HOUR_TO_SECOND>
{
    typedef ZOVHourSecondInterval Type;
};
template <> struct IntervalValueOf<ZOV_SQL_INTERVAL_MINUTE_TO_SECOND>
{
    typedef ZOVMinuteSecondInterval Type;
};
template <> struct IntervalValueOf<ZOV_SQL_INTERVAL_SECOND>
{
    typedef ZOVSecondInterval Type;
};
template <> struct IntervalValueOf<ZOV_SQL_INTERVAL_YEAR_TO_MONTH>
{
    typedef ZOVYearMonthInterval Type;
};

constexpr bool HasSeconds(int32_t in_kind)
{
    // These kinds alone take a fraction, so the target's precision matters only for them.
    return (ZOV_SQL_INTERVAL_DAY_TO_SECOND == in_kind) || (ZOV_SQL_INTERVAL_HOUR_TO_SECOND == in_kind) ||
           (ZOV_SQL_INTERVAL_MINUTE_TO_SECOND == in_kind) || (ZOV_SQL_INTERVAL_SECOND == in_kind);
}

constexpr bool IsYearMonth(int32_t in_kind)
{
    // Selects the parser at compile time; a kind not named here is treated as day-time.
    return (ZOV_SQL_INTERVAL_MONTH == in_kind) || (ZOV_SQL_INTERVAL_YEAR == in_kind) ||
           (ZOV_SQL_INTERVAL_YEAR_TO_MONTH == in_kind);
}

// The power fits in 32 bits for exponents up to 9; 10 would already wrap.
uint32_t PowerOfTen(uint32_t in_exponent)
{
    uint32_t power = 1;
    for (uint32_t i = 0; i < in_exponent; ++i)
    {
        power *= 10;
    }
    return power;
}

AutoPtr<ConversionResult> ResultOf(CharIvl::ConversionStatus in_status)
{
    // Only the three overflow states keep their meaning. Everything else, success included, falls
    // to the invalid cast, so callers must test for success first.
    switch (in_status)
    {
    case CharIvl::STATUS_FIELD_OVERFLOW_INVALID:
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
    case CharIvl::STATUS_FIELD_OVERFLOW_TOO_SMALL:
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL);
    case CharIvl::STATUS_FIELD_OVERFLOW_TOO_LARGE:
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
    default:
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
}

// A year-month text: an optional "-", a leading field of up to nine digits and optionally "-"
// and a month of one or two digits, 0 to 11; trailing blanks are dropped.
struct YearMonthValueStruct
{
    // The leading field of the text, whatever its unit: for a MONTH target a lone number here is a
    // count of months.
    uint64_t year;
    uint64_t month;
    // Has to start as true; the parser only clears it, once a month has been read.
    bool isSingleField;
    bool isNegative;
};

CharIvl::ConversionStatus CharToYearMonthInterval(const char* in_text, uint32_t in_length,
                                                  YearMonthValueStruct& io_value)
{
    const char* position = in_text;
    const char* end = in_text + in_length;
    // The bound stops the loop on empty or blank text, which then reaches the field parser as an
    // empty range.
    while ((end > position) && (' ' == end[-1]))
    {
        --end;
    }
    io_value.isNegative = (position < end) && ('-' == *position);
    if (io_value.isNegative)
    {
        ++position;
    }
    uint32_t year = 0;
    // The field parser moves position past what it read. In "-3-07 " the blank and the sign are
    // gone by now; this call reads 3 and stops at the second "-".
    CharIvl::ConversionStatus status =
        CharIvl::ParseIntervalField(position, end, true, io_value.isNegative, year);
    if (CharIvl::STATUS_SUCCESS != status)
    {
        // The leading field's status is passed on as it is, so an overflow can be told from
        // malformed text. In the month part below each failure becomes an invalid cast.
        return status;
    }
    io_value.year = year;
    // A lone number leaves month and isSingleField as the caller set them.
    if (position == end)
    {
        return CharIvl::STATUS_SUCCESS;
    }
    if ('-' != *position)
    {
        return CharIvl::STATUS_INVALID_CHAR_VAL_FOR_CAST;
    }
    ++position;
    uint32_t month = 0;
    status = CharIvl::ParseIntervalField(position, end, false, io_value.isNegative, month);
    // Characters left after the month refuse the text, as in "3-7x", and so does a month of 12.
    if ((CharIvl::STATUS_SUCCESS != status) || (position != end) || (month > 11))
    {
        return CharIvl::STATUS_INVALID_CHAR_VAL_FOR_CAST;
    }
    io_value.month = month;
    io_value.isSingleField = false;
    return CharIvl::STATUS_SUCCESS;
}

// The composed fields of a target value, each wide enough never to wrap.
struct Composed
{
    // The fields follow the order of the kind, largest unit first: for HOUR TO SECOND first is the
    // hour, second the minute and third the second. Fields a kind lacks stay 0.
    uint64_t first;
    uint64_t second;
    uint64_t third;
    uint64_t fourth;
    uint32_t fraction;
    bool isNegative;
};

template <int32_t K> void Store(const Composed& in_value, typename IntervalValueOf<K>::Type& out_interval)
{
    typedef typename IntervalValueOf<K>::Type Value;
    // Narrowing to 32 bits relies on earlier steps: the leading field has passed the digit check,
    // and the later ones were reduced below 60, 24 or 12 when composed.
    out_interval.isNegative = in_value.isNegative;
    // The value types have different members, so the branches must be resolved at compile time; a
    // plain if would not compile.
    if constexpr (std::is_same<Value, ZOVSingleFieldInterval>::value)
    {
        out_interval.value = static_cast<uint32_t>(in_value.first);
    }
    else if constexpr (std::is_same<Value, ZOVDayHourInterval>::value)
    {
        out_interval.day = static_cast<uint32_t>(in_value.first);
        out_interval.hour = static_cast<uint32_t>(in_value.second);
    }
    else if constexpr (std::is_same<Value, ZOVDayMinuteInterval>::value)
    {
        out_interval.day = static_cast<uint32_t>(in_value.first);
        out_interval.hour = static_cast<uint32_t>(in_value.second);
        out_interval.minute = static_cast<uint32_t>(in_value.third);
    }
    else if constexpr (std::is_same<Value, ZOVDaySecondInterval>::value)
    {
        out_interval.day = static_cast<uint32_t>(in_value.first);
        out_interval.hour = static_cast<uint32_t>(in_value.second);
        out_interval.minute = static_cast<uint32_t>(in_value.third);
        out_interval.second = static_cast<uint32_t>(in_value.fourth);
        out_interval.fraction = in_value.fraction;
    }
    else if constexpr (std::is_same<Value, ZOVHourMinuteInterval>::value)
    {
        out_interval.hour = static_cast<uint32_t>(in_value.first);
        out_interval.minute = static_cast<uint32_t>(in_value.second);
    }
    else if constexpr (std::is_same<Value, ZOVHourSecondInterval>::value)
    {
        out_interval.hour = static_cast<uint32_t>(in_value.first);
        out_interval.minute = static_cast<uint32_t>(in_value.second);
        out_interval.second = static_cast<uint32_t>(in_value.third);
        out_interval.fraction = in_value.fraction;
    }
    else if constexpr (std::is_same<Value, ZOVMinuteSecondInterval>::value)
    {
        out_interval.minute = static_cast<uint32_t>(in_value.first);
        out_interval.second = static_cast<uint32_t>(in_value.second);
        out_interval.fraction = in_value.fraction;
    }
    else if constexpr (std::is_same<Value, ZOVSecondInterval>::value)
    {
        out_interval.second = static_cast<uint32_t>(in_value.first);
        out_interval.fraction = in_value.fraction;
    }
    else
    {
        // The year-month type is the one left, so a new value type needs its own branch above.
        out_interval.year = static_cast<uint32_t>(in_value.first);
        out_interval.month = static_cast<uint32_t>(in_value.second);
    }
}

// The day-time fields read from the text composed into kind K; false when components finer
// than the kind's last field are not whole units of it.
template <int32_t K> bool ComposeDaySecond(const CharIvl::DaySecondValueStruct& in_read, Composed& out_value)
{
    // 64 bits keep the products below from wrapping: 999999999 days are about 8.6e13 seconds.
    const uint64_t d = in_read.day;
    const uint64_t h = in_read.hour;
    const uint64_t m = in_read.minute;
    const uint64_t s = in_read.second;
    const uint64_t f = in_read.fraction;
    // A lone number is held in day but counts in the leading unit of K: 5 means 5 hours for HOUR
    // and 5 minutes for MINUTE TO SECOND.
    const bool isBare = (1 == in_read.fieldCount);
    // Two numbers held as hour and minute, which the kinds ending in seconds from MINUTE TO SECOND
    // down read one unit lower.
    const bool isTwoNumbers = (2 == in_read.fieldCount) && (0 == d) && (0 == s) && (0 == f);
    switch (K)
    {
    case ZOV_SQL_INTERVAL_DAY:
        // Each component is tested by itself: 24 hours make a day, but 12 hours with 720 minutes
        // are refused.
        if ((0 != h % 24) || (0 != m % 1440) || (0 != s % 86400) || (0 != f))
        {
            return false;
        }
        out_value.first = d + h / 24 + m / 1440 + s / 86400;
        return true;
    case ZOV_SQL_INTERVAL_DAY_TO_HOUR:
    {
        if ((0 != m % 60) || (0 != s % 3600) || (0 != f))
        {
            return false;
        }
        // Day 1, hour 25 and minute 120 make 27 hours, stored as 2 days and 3 hours.
        const uint64_t hours = h + m / 60 + s / 3600;
        out_value.second = hours % 24;
        out_value.first = d + hours / 24;
        return true;
    }
    case ZOV_SQL_INTERVAL_DAY_TO_MINUTE:
    {
        if ((0 != s % 60) || (0 != f))
        {
            return false;
        }
        // Carries run from the smallest unit up, so each step needs the one before it: 23 hours,
        // 59 minutes and 60 seconds become 60 minutes, then 24 hours, then 1 day with 0 hours and
        // 0 minutes.
        const uint64_t minutes = m + s / 60;
        const uint64_t hours = h + minutes / 60;
        out_value.third = minutes % 60;
        out_value.second = hours % 24;
        out_value.first = d + hours / 24;
        return true;
    }
    case ZOV_SQL_INTERVAL_DAY_TO_SECOND:
    {
        // Seconds are the last field here, so nothing finer can be lost and no text is refused.
        const uint64_t minutes = m + s / 60;
        const uint64_t hours = h + minutes / 60;
        out_value.fourth = s % 60;
        out_value.third = minutes % 60;
        out_value.second = hours % 24;
        out_value.first = d + hours / 24;
        return true;
    }
    case ZOV_SQL_INTERVAL_HOUR:
        if ((0 != m % 60) || (0 != s % 3600) || (0 != f))
        {
            return false;
        }
        // Days are folded into the leading field, which has no upper unit to carry into: 2 days
        // and 3 hours give 51.
        out_value.first = isBare ? d : (d * 24 + h + m / 60 + s / 3600);
        return true;
    case ZOV_SQL_INTERVAL_HOUR_TO_MINUTE:
    {
        if ((0 != s % 60) || (0 != f))
        {
            return false;
        }
        const uint64_t minutes = m + s / 60;
        out_value.first = isBare ? d : (d * 24 + h + minutes / 60);
        // The bare number was taken as hours, so no minutes remain.
        out_value.second = isBare ? 0 : (minutes % 60);
        return true;
    }
    case ZOV_SQL_INTERVAL_HOUR_TO_SECOND:
    {
        if (isBare)
        {
            // The minute and second keep the zeros the caller put there.
            out_value.first = d;
            return true;
        }
        const uint64_t minutes = m + s / 60;
        out_value.third = s % 60;
        out_value.second = minutes % 60;
        out_value.first = d * 24 + h + minutes / 60;
        return true;
    }
    case ZOV_SQL_INTERVAL_MINUTE:
        if ((0 != s % 60) || (0 != f))
        {
            return false;
        }
        // Day 1, hour 2 and minute 3 give 1440 + 120 + 3 = 1563 minutes.
        out_value.first = isBare ? d : (d * 1440 + h * 60 + m + s / 60);
        return true;
    case ZOV_SQL_INTERVAL_MINUTE_TO_SECOND:
        if (isBare)
        {
            out_value.first = d;
        }
        else if (isTwoNumbers)
        {
            // Two numbers read as hours and minutes are minutes and seconds here.
            out_value.first = h + m / 60;
            out_value.second = m % 60;
        }
        else
        {
            out_value.first = d * 1440 + h * 60 + m + s / 60;
            // Hour 1, minute 2 and second 3 give 62 minutes and 3 seconds.
            out_value.second = s % 60;
        }
        return true;
    // A day-time kind without a case above would also land here and be composed as seconds.
    default: // SECOND
        if (isBare)
        {
            out_value.first = d;
        }
        else if (isTwoNumbers)
        {
            // The pair is minutes and seconds: 5 and 30 give 330.
            out_value.first = h * 60 + m;
        }
        else
        {
            // With three numbers the units are as read: 1, 2 and 3 give 3600 + 120 + 3 = 3723
            // seconds.
            out_value.first = d * 86400 + h * 3600 + m * 60 + s;
        }
        return true;
    }
}

template <int32_t K>
AutoPtr<ConversionResult> ConvertToInterval(const char* in_text, uint32_t in_length, SqlData& io_target)
{
    typedef typename IntervalValueOf<K>::Type Value;
    Value& interval = *static_cast<Value*>(io_target.GetBuffer());
    // Set before the first check, so the length is reported for refused text as well.
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(Value)));
    const SqlTypeMetadata& metadata = *io_target.GetMetadata();
    Composed value = {0, 0, 0, 0, 0, false};
    AutoPtr<ConversionResult> warning;

    if constexpr (IsYearMonth(K))
    {
        // Starts as a single field with month 0, as the parser requires.
        YearMonthValueStruct read = {0, 0, true, false};
        const CharIvl::ConversionStatus status = CharToYearMonthInterval(in_text, in_length, read);
        if (CharIvl::STATUS_SUCCESS != status)
        {
            return ResultOf(status);
        }
        // A YEAR target refuses text with a month part even when that month is 0, as in "3-0".
        if ((ZOV_SQL_INTERVAL_YEAR == K) && !read.isSingleField)
        {
            return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
        }
        // For MONTH, "2-3" becomes 2 * 12 + 3 = 27 and a lone "27" stays 27. For the other kinds
        // the leading number is the year.
        value.first = ((ZOV_SQL_INTERVAL_MONTH == K) && !read.isSingleField) ? (read.year * 12 + read.month)
                                                                             : read.year;
        value.second = read.month;
        value.isNegative = read.isNegative;
    }
    else
    {
        // The metadata's precision counts fraction digits only for kinds with seconds; the others
        // pass 0.
        const int16_t precision = HasSeconds(K) ? metadata.GetPrecision() : 0;
        CharIvl::DaySecondValueStruct read = {};
        const CharIvl::ConversionStatus status =
            CharIvl::CharToDaySecondInterval(in_text, in_length, read, precision);
        if (CharIvl::STATUS_SUCCESS != status)
        {
            return ResultOf(status);
        }
        // A false return means the text holds parts finer than K can store.
        if (!ComposeDaySecond<K>(read, value))
        {
            return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
        }
        value.isNegative = read.isNegative;
        if (HasSeconds(K))
        {
            // Precision outside 0 to 9 is clamped, which also keeps a negative one from turning
            // into a huge unsigned count.
            const uint32_t places =
                (precision < 0) ? 0 : ((precision > 9) ? 9 : static_cast<uint32_t>(precision));
            value.fraction = read.fraction;
            if (read.fractionDigits > places)
            {
                // Surplus digits are cut, not rounded: 123456 with 6 digits and 3 places is
                // divided by 1000 and gives 123.
                value.fraction = read.fraction / PowerOfTen(read.fractionDigits - places);
                // A fraction of 0 loses nothing, so it gives no warning.
                if (0 != read.fraction)
                {
                    // Cutting moves the value towards zero, which is up for a negative interval
                    // and down for a positive one.
                    warning = ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
                        value.isNegative ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN);
                }
            }
        }
    }

    // The check comes after composing, so folded units count: 4 days and 4 hours are 100 hours and
    // do not fit a leading precision of 2.
    if (NumberConverter::GetNumberOfDigits(value.first) > metadata.GetLengthOrIntervalPrecision())
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(
            value.isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE);
    }
    Value composed;
    Store<K>(value, composed);
    // The value type has the last word on the fields. A refusal here drops a truncation warning
    // gathered above.
    if (!composed.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // The first write to the target's value.
    interval = composed;
    // Empty when nothing was cut; otherwise the value is stored and the warning goes with it.
    return warning;
}

template <int32_t K, class TSourceHolder>
AutoPtr<ConversionResult> ConvertText(TSourceHolder& in_source, SqlData& io_target, bool in_isWide)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    // Holds the one-byte text and must stay alive through the conversion below.
    const TextSourceAccess::OneByteText text(in_source, in_isWide);
    if (!text.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    return ConvertToInterval<K>(text.GetText(), text.GetLength(), io_target);
}

} // namespace

template <class TText, int32_t K>
AutoPtr<ConversionResult> CharToIntervalCvt<TText, K>::Convert(SqlData& in_source, SqlData& io_target)
{
    // K is given explicitly, while the holder type is deduced from the source.
    return ConvertText<K>(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template <class TText, int32_t K>
AutoPtr<ConversionResult> CharToIntervalCvt<TText, K>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertText<K>(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

#define VARAV_DEFINE_INSTANCE(in_text, in_kind) template class CharToIntervalCvt<in_text, in_kind>;
// Each listed kind is instantiated once for narrow and once for wide text; a kind missing from the
// list has no converter.
VARAV_CHAR_TO_INTERVAL_KINDS(VARAV_DEFINE_INSTANCE, char*)
VARAV_CHAR_TO_INTERVAL_KINDS(VARAV_DEFINE_INSTANCE, wchar_t*)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
