/*
 * Converts date, time and timestamp values, from application structures or SQL values, to SQL
 * dates, times, timestamps or text. Both entry points settle null first, then read the source into
 * a common Fields record, so the later steps do not depend on the source's layout. Text targets go
 * to ToText; the others go to ApplicationToValue or SqlToValue, which differ in strictness: the
 * first validates and refuses a value that does not fit, the second stores what fits and reports a
 * truncation. Fractions are held in nanoseconds throughout, and precision counts their leading
 * digits.
 */
#include "Support/TypedDataWrapper/Conversions/DateTimeConverterCore.h"

#include "ConverterValueAccess.h"
#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"

#include <sqltypes.h>

#include <ctime>
#include <string>

namespace Varav
{
namespace Support
{

namespace
{

typedef DateTimeConverterCore Core;

static_assert(sizeof(tagDATE_STRUCT) == sizeof(ZOVDate), "a date structure has the date value's layout");
static_assert(sizeof(tagTIMESTAMP_STRUCT) == sizeof(ZOVTimestamp),
              "a timestamp structure has its value's layout");

// Nanoseconds have nine digits, so this is both the highest precision and the width of the padded
// fraction text.
const int16_t FRACTION_DIGITS = 9;

// Every field of the three kinds; a kind leaves the fields it lacks at 0.
struct Fields
{
    int16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t fraction;
};

Fields ReadApplication(Core::Kind in_kind, const void* in_bytes)
{
    // Zeroing matters beyond tidiness: a date turned into a timestamp gets midnight from these
    // zeros, and the fraction checks treat 0 as nothing to lose.
    Fields f = {};
    switch (in_kind)
    {
    case Core::KIND_DATE:
    {
        const tagDATE_STRUCT d = ConverterValueAccess::ReadValue<tagDATE_STRUCT>(in_bytes);
        f.year = d.year;
        f.month = d.month;
        f.day = d.day;
        break;
    }
    case Core::KIND_TIME:
    {
        // The application's time structure has no fraction field, so a time from this side always
        // has fraction 0.
        const tagTIME_STRUCT t = ConverterValueAccess::ReadValue<tagTIME_STRUCT>(in_bytes);
        f.hour = t.hour;
        f.minute = t.minute;
        f.second = t.second;
        break;
    }
    default:
    {
        const tagTIMESTAMP_STRUCT s = ConverterValueAccess::ReadValue<tagTIMESTAMP_STRUCT>(in_bytes);
        f = Fields{s.year, s.month, s.day, s.hour, s.minute, s.second, s.fraction};
        break;
    }
    }
    return f;
}

// Counterpart of ReadApplication for SQL buffers. These are read in place through the value types
// rather than copied out first, and here a time does bring a fraction.
Fields ReadSql(Core::Kind in_kind, const void* in_bytes)
{
    Fields f = {};
    switch (in_kind)
    {
    case Core::KIND_DATE:
    {
        const ZOVDate& d = *static_cast<const ZOVDate*>(in_bytes);
        f.year = d.year;
        f.month = d.month;
        f.day = d.day;
        break;
    }
    case Core::KIND_TIME:
    {
        const ZOVTime& t = *static_cast<const ZOVTime*>(in_bytes);
        f.hour = t.hour;
        f.minute = t.minute;
        f.second = t.second;
        f.fraction = t.fraction;
        break;
    }
    default:
    {
        const ZOVTimestamp& s = *static_cast<const ZOVTimestamp*>(in_bytes);
        f = Fields{s.year, s.month, s.day, s.hour, s.minute, s.second, s.fraction};
        break;
    }
    }
    return f;
}

bool IsValidDate(const Fields& in_f)
{
    return ZOVDate::Validate(in_f.year, in_f.month, in_f.day);
}

bool IsValidTime(const Fields& in_f)
{
    // The fraction is passed as 0 and so is not judged here; the callers use this check for
    // application times, which have none.
    return ZOVTime::Validate(in_f.hour, in_f.minute, in_f.second, 0);
}

// Validate takes a whole timestamp value, so the fields are first gathered into a temporary one.
bool IsValidTimestamp(const Fields& in_f)
{
    ZOVTimestamp value;
    value.year = in_f.year;
    value.month = in_f.month;
    value.day = in_f.day;
    value.hour = in_f.hour;
    value.minute = in_f.minute;
    value.second = in_f.second;
    value.fraction = in_f.fraction;
    return ZOVTimestamp::Validate(value);
}

int16_t ClampPrecision(int16_t in_precision)
{
    // Keeps the exponent derived from it within 0..9, whatever precision the metadata reports.
    return (in_precision < 0) ? 0 : ((in_precision > FRACTION_DIGITS) ? FRACTION_DIGITS : in_precision);
}

uint32_t PowerOfTen(int in_exponent)
{
    // The largest exponent used is 9, and 1000000000 still fits 32 bits.
    uint32_t value = 1;
    for (int i = 0; i < in_exponent; ++i)
    {
        value *= 10;
    }
    return value;
}

// The nanoseconds beyond the precision's digits.
uint32_t ExcessFraction(uint32_t in_fraction, int16_t in_precision)
{
    // With precision 3 the divisor is 1000000, so 123456789 gives 456789. With precision 9 the
    // divisor is 1 and the excess is 0.
    return in_fraction % PowerOfTen(FRACTION_DIGITS - ClampPrecision(in_precision));
}

// The local calendar date of now.
void FillToday(Fields& io_f)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // This variant fills the caller's structure instead of a shared static one, so concurrent
    // conversions do not disturb each other.
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    io_f.year = static_cast<int16_t>(local.tm_year + 1900);
    io_f.month = static_cast<uint16_t>(local.tm_mon + 1);
    io_f.day = static_cast<uint16_t>(local.tm_mday);
}

// Stores the fields the target has and drops the rest without a report, so callers must deal with
// any loss beforehand or afterwards. The buffer must already have room for the value type.
void WriteValue(ConverterValue in_target, const Fields& in_f, SqlData& io_target)
{
    void* buffer = io_target.GetBuffer();
    switch (in_target)
    {
    case CV_DATE:
    {
        ZOVDate& d = *static_cast<ZOVDate*>(buffer);
        d.year = in_f.year;
        d.month = in_f.month;
        d.day = in_f.day;
        io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVDate)));
        break;
    }
    case CV_TIME:
    {
        ZOVTime& t = *static_cast<ZOVTime*>(buffer);
        t.hour = in_f.hour;
        t.minute = in_f.minute;
        t.second = in_f.second;
        t.fraction = in_f.fraction;
        io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVTime)));
        break;
    }
    // Text targets do not come here, since both entry points send them to ToText; a target that is
    // neither date nor time is written as a timestamp.
    default:
    {
        ZOVTimestamp& s = *static_cast<ZOVTimestamp*>(buffer);
        s.year = in_f.year;
        s.month = in_f.month;
        s.day = in_f.day;
        s.hour = in_f.hour;
        s.minute = in_f.minute;
        s.second = in_f.second;
        s.fraction = in_f.fraction;
        io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVTimestamp)));
        break;
    }
    }
}

// Cuts the fraction to the target's precision; a cut reports a fractional truncation.
AutoPtr<ConversionResult> CutFraction(Fields& io_f, const SqlData& in_target)
{
    const uint32_t excess = ExcessFraction(io_f.fraction, in_target.GetMetadata()->GetPrecision());
    if (0 == excess)
    {
        return AutoPtr<ConversionResult>();
    }
    // Subtracting the excess sets the surplus digits to zero: at precision 3, 123456789 becomes
    // 123000000.
    io_f.fraction -= excess;
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_ROUNDED_DOWN);
}

// Strict path for application values. The fields are taken by value because a time may have
// today's date filled in, which must not reach the caller's copy.
AutoPtr<ConversionResult> ApplicationToValue(Core::Kind in_source, ConverterValue in_target, Fields in_f,
                                             SqlData& io_target)
{
    const int16_t precision = io_target.GetMetadata()->GetPrecision();
    switch (in_source)
    {
    case Core::KIND_DATE:
        if (!IsValidDate(in_f))
        {
            return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
        }
        break;
    case Core::KIND_TIME:
        if (!IsValidTime(in_f))
        {
            return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
        }
        if (CV_TIMESTAMP == in_target)
        {
            // A time alone has no date, so a timestamp made from it gets the current local one.
            // This follows validation, which looks at the time fields only.
            FillToday(in_f);
        }
        break;
    default:
        // An impossible timestamp is refused whatever the target, so no such value is stored.
        if (!IsValidTimestamp(in_f))
        {
            return (CV_TIMESTAMP == in_target) ? ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT()
                                               : ConversionResult::INVALID_DATETIME_VALUE_CONV_RESULT();
        }
        if (CV_DATE == in_target)
        {
            // A date target accepts a timestamp only at exact midnight: 2024-05-01 00:00:00
            // passes, 2024-05-01 12:30:00 is refused and nothing is written.
            if ((0 != in_f.hour) || (0 != in_f.minute) || (0 != in_f.second) || (0 != in_f.fraction))
            {
                return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
            }
            break;
        }
        // Written with its whole fraction before the precision check, so when the overflow is
        // returned the buffer already holds the uncut value.
        WriteValue(in_target, in_f, io_target);
        return (0 != ExcessFraction(in_f.fraction, precision))
                   ? ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT()
                   : AutoPtr<ConversionResult>();
    }
    WriteValue(in_target, in_f, io_target);
    return AutoPtr<ConversionResult>();
}

// Lenient path for SQL values: the fields are not validated, and a loss gives a truncation result
// alongside the stored value instead of a refusal.
AutoPtr<ConversionResult> SqlToValue(Core::Kind in_source, ConverterValue in_target, Fields in_f,
                                     SqlData& io_target)
{
    if (Core::KIND_DATE == in_source)
    {
        // A date has only zeros in its time fields, so there is no fraction to cut and a timestamp
        // target gets midnight.
        WriteValue(in_target, in_f, io_target);
        return AutoPtr<ConversionResult>();
    }
    if ((Core::KIND_TIMESTAMP == in_source) && (CV_DATE == in_target))
    {
        WriteValue(in_target, in_f, io_target);
        // The date is stored either way; a time part other than midnight only adds the truncation
        // report, whereas ApplicationToValue refuses such a value.
        const bool hasTime =
            (0 != in_f.hour) || (0 != in_f.minute) || (0 != in_f.second) || (0 != in_f.fraction);
        return hasTime ? ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_ROUNDED_DOWN)
                       : AutoPtr<ConversionResult>();
    }
    if ((Core::KIND_TIME == in_source) && (CV_TIMESTAMP == in_target))
    {
        FillToday(in_f);
    }
    // Must run before the write, because it shortens the fraction in the local fields that
    // WriteValue then stores.
    AutoPtr<ConversionResult> result = CutFraction(in_f, io_target);
    WriteValue(in_target, in_f, io_target);
    return result;
}

// Appends the number zero-padded to the width; a number wider than that is no value of its
// field.
void AppendPadded(std::string& io_text, uint32_t in_value, uint32_t in_width)
{
    const std::string digits = std::to_string(in_value);
    // Besides refusing the number, this check keeps the unsigned subtraction below from wrapping.
    // With width 2, 7 becomes 07 and 123 throws.
    if (digits.size() > in_width)
    {
        throw NumberConversionInvalidDataException(varav_wstring("NumToStrConvFailed"));
    }
    io_text.append(in_width - digits.size(), '0');
    io_text.append(digits);
}

// The text without its fraction digits.
std::string BaseText(Core::Kind in_kind, const Fields& in_f)
{
    std::string text;
    if (Core::KIND_TIME != in_kind)
    {
        if (in_f.year < 0)
        {
            text.push_back('-');
        }
        // The sign is written apart from the digits, so the padding applies to the magnitude: year
        // -44 becomes -0044. A year of five digits throws.
        AppendPadded(
            text, static_cast<uint32_t>((in_f.year < 0) ? -static_cast<int32_t>(in_f.year) : in_f.year), 4);
        text.push_back('-');
        AppendPadded(text, in_f.month, 2);
        text.push_back('-');
        AppendPadded(text, in_f.day, 2);
    }
    if (Core::KIND_DATE != in_kind)
    {
        // The blank separates date and time, so a time on its own does not start with one.
        if (Core::KIND_TIMESTAMP == in_kind)
        {
            text.push_back(' ');
        }
        AppendPadded(text, in_f.hour, 2);
        text.push_back(':');
        AppendPadded(text, in_f.minute, 2);
        text.push_back(':');
        AppendPadded(text, in_f.second, 2);
    }
    return text;
}

// Builds the text in three stages: choose how many fraction digits to show, fit that to the room
// the target grants, then write and report lost digits. Lengths are counted in characters first
// and multiplied by the unit size for the target.
AutoPtr<ConversionResult> ToText(Core::Kind in_kind, bool in_isApplication, bool in_isWide,
                                 const Fields& in_f, int16_t in_sourcePrecision, SqlData& io_target)
{
    // SQL times and timestamps skip validation; for them a field too wide for its place still
    // throws in AppendPadded.
    if (in_isApplication || (Core::KIND_DATE == in_kind))
    {
        const bool isValid = (Core::KIND_DATE == in_kind)   ? IsValidDate(in_f)
                             : (Core::KIND_TIME == in_kind) ? IsValidTime(in_f)
                                                            : IsValidTimestamp(in_f);
        if (!isValid)
        {
            return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
        }
    }

    // The fraction digits the text shows.
    int16_t digits = 0;
    const int16_t precision = ClampPrecision(in_sourcePrecision);
    if (Core::KIND_TIME == in_kind)
    {
        // An SQL time with fraction 500000000 and precision 3 ends in .500. With fraction 0 it
        // shows no point at all, unless the setting asks for the zeros. An application time has no
        // fraction, so the setting alone decides.
        const bool keepZero = ConversionUtilities::s_keepZeroTimeFraction;
        digits = in_isApplication                     ? (keepZero ? precision : 0)
                 : ((0 != in_f.fraction) || keepZero) ? precision
                                                      : 0;
    }
    else if (Core::KIND_TIMESTAMP == in_kind)
    {
        // An application timestamp starts out with all nine digits whatever its precision; an SQL
        // one shows as many as its precision.
        const bool shown = (0 != in_f.fraction) || ConversionUtilities::s_keepZeroTimestampFraction;
        digits = !shown ? 0 : (in_isApplication ? FRACTION_DIGITS : precision);
    }

    const std::string base = BaseText(in_kind, in_f);
    std::string nanoseconds;
    // Padding keeps leading zeros, so 5000000 becomes 005000000 and a prefix of it is a correct
    // fraction. The remainder keeps the number within nine digits, so this call cannot throw.
    AppendPadded(nanoseconds, in_f.fraction % 1000000000u, FRACTION_DIGITS);

    const EncodingType encoding = io_target.GetMetadata()->GetEncoding();
    const uint32_t unit =
        in_isWide ? static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding)) : 1;
    uint32_t count = static_cast<uint32_t>(base.size()) + ((0 != digits) ? 1 + digits : 0);
    io_target.SetConvertedLength(count * unit);
    // Asks for room for the terminator too, while the converted length leaves it out. A timestamp
    // with three digits counts 19 + 1 + 3 = 23 characters: in two-byte units, 46 bytes converted
    // and 48 requested. Reading the length back shows what was granted.
    io_target.SetLength((count + 1) * unit);
    if (io_target.GetLength() < (count + 1) * unit)
    {
        // A target that cannot grow keeps the date and time whole and loses fraction digits.
        const uint32_t room = (io_target.GetLength() / unit > 0) ? (io_target.GetLength() / unit - 1) : 0;
        if (room < base.size())
        {
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
        }
        // The point takes one place itself. With 19 base characters, room 22 keeps two digits,
        // while room 20 would hold only the point, so both point and digits are dropped.
        const int16_t kept = (room > base.size() + 1) ? static_cast<int16_t>(room - base.size() - 1) : 0;
        // Narrow text of an application timestamp gives up no more digits than its precision.
        if (in_isApplication && (Core::KIND_TIMESTAMP == in_kind) && !in_isWide &&
            (digits - kept > precision))
        {
            // With nine digits and precision 6, keeping two gives up seven and is refused; keeping
            // three gives up six and passes.
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
        }
        digits = kept;
        // Recounted because the writing below takes exactly this many characters from the text,
        // and both lengths must match the shortened form.
        count = static_cast<uint32_t>(base.size()) + ((0 != digits) ? 1 + digits : 0);
        io_target.SetLength((count + 1) * unit);
        io_target.SetConvertedLength(count * unit);
    }
    std::string text = base;
    if (0 != digits)
    {
        text.push_back('.');
        text.append(nanoseconds, 0, static_cast<size_t>(digits));
    }

    if (in_isWide)
    {
        Platform::s_platform->GetWStringConverter()->ConvertFromASCIIString(
            text.data(), static_cast<int>(count), io_target.GetBuffer(), static_cast<int>((count + 1) * unit),
            encoding, true);
    }
    else
    {
        char* buffer = static_cast<char*>(io_target.GetBuffer());
        text.copy(buffer, count);
        // std::string::copy adds no terminator; its place is the extra unit included in the
        // requested length.
        buffer[count] = '\0';
    }
    if (!in_isApplication)
    {
        // For an SQL target the terminator was needed only while writing, so the length is reduced
        // to the text itself once that is done.
        io_target.SetLength(count * unit);
    }

    // Digits left out of the text.
    const std::string dropped = nanoseconds.substr(static_cast<size_t>(digits));
    // Only digits other than zero count as a loss: with two digits shown, 120000000 drops nothing
    // but zeros, while 123000000 loses the 3.
    const bool isLost = (0 != in_f.fraction) && (std::string::npos != dropped.find_first_not_of('0'));
    if (!isLost || (in_isApplication && (Core::KIND_TIMESTAMP == in_kind)))
    {
        return AutoPtr<ConversionResult>();
    }
    // Only SQL times and timestamps get this far: dates and application times have fraction 0, and
    // application timestamps have returned above.
    return (Core::KIND_TIME == in_kind)
               ? ConversionResult::STRING_TRUNCATION_CONV_RESULT()
               : ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_INVALID);
}

} // namespace

AutoPtr<ConversionResult> DateTimeConverterCore::ConvertApplicationValue(Kind in_source,
                                                                         ConverterValue in_target,
                                                                         SqlCData& in_sourceValue,
                                                                         SqlData& io_target)
{
    if (in_sourceValue.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const Fields fields = ReadApplication(in_source, in_sourceValue.GetBuffer());
    if ((CV_NARROW == in_target) || (CV_WIDE == in_target))
    {
        // The precision comes from the source's metadata, as it says how many fraction digits the
        // value has; the conversions to date and time values use the target's.
        return ToText(in_source, true, CV_WIDE == in_target, fields,
                      in_sourceValue.GetMetadata()->GetPrecision(), io_target);
    }
    return ApplicationToValue(in_source, in_target, fields, io_target);
}

AutoPtr<ConversionResult> DateTimeConverterCore::ConvertSqlValue(Kind in_source, ConverterValue in_target,
                                                                 SqlData& in_sourceValue, SqlData& io_target)
{
    if (in_sourceValue.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    // Read only after the null check, so a null value's buffer is not touched.
    const Fields fields = ReadSql(in_source, in_sourceValue.GetBuffer());
    if ((CV_NARROW == in_target) || (CV_WIDE == in_target))
    {
        return ToText(in_source, false, CV_WIDE == in_target, fields,
                      in_sourceValue.GetMetadata()->GetPrecision(), io_target);
    }
    return SqlToValue(in_source, in_target, fields, io_target);
}

} // namespace Support
} // namespace Varav
