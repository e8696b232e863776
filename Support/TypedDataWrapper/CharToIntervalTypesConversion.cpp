/*
 * Reads interval literals from text and writes them as C interval structs. ConvertToCInterval
 * sends year-month and day-time targets down separate paths, which share the trimming of the
 * literal and the reading of digit fields. Day-time text is first parsed by its separators alone,
 * without regard to the target, and then fitted to the target's units by Recompose. Outcomes
 * travel as a ConversionStatus until ConvertErrorPosting turns them into posts to the listener; a
 * truncation status is posted but the value is still written.
 */
#include "Support/TypedDataWrapper/CharToIntervalTypesConversion.h"

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

namespace Varav
{
namespace Support
{

namespace
{

typedef IntervalToIntervalTypesConversion Ivl;
typedef CharToIntervalTypesConversion CharIvl;

bool IsDigit(char in_char)
{
    return (in_char >= '0') && (in_char <= '9');
}

// Nine digits fit a uint32_t whatever they are, since 999999999 is below 4294967295; a tenth could
// overflow it.
const uint32_t MAX_LEADING_DIGITS = 9;
const uint32_t MAX_FRACTION_DIGITS = 9;

// Drops a leading "-" (setting the flag) and the trailing spaces.
void TrimLiteral(const char*& io_begin, const char*& io_end, bool& out_isNegative)
{
    // Only a minus sign is taken off. A plus sign or a leading space stays and fails the digit
    // test that both parsers make next, as does a literal with nothing left after trimming.
    out_isNegative = (io_begin < io_end) && ('-' == *io_begin);
    if (out_isNegative)
    {
        ++io_begin;
    }
    while ((io_end > io_begin) && (' ' == io_end[-1]))
    {
        --io_end;
    }
}

// The direction is that of the signed value: cutting 1.5 to 1 rounds down, while cutting -1.5 to
// -1 rounds up.
CharIvl::ConversionStatus TruncationStatus(bool in_isNegative)
{
    return in_isNegative ? CharIvl::STATUS_FRACTION_ROUNDED_UP : CharIvl::STATUS_FRACTION_ROUNDED_DOWN;
}

} // namespace

// Reads one run of digits and leaves io_position on the first character not taken, so the caller
// can check the separator. At least one digit is required. The leading field may have nine digits,
// later ones two. out_value is also set when there are too many digits, but then holds just the
// first ones.
CharIvl::ConversionStatus
CharToIntervalTypesConversion::ParseIntervalField(const char*& io_position, const char* in_end,
                                                  bool in_isLeading, bool in_isNegative, uint32_t& out_value)
{
    if ((io_position >= in_end) || !IsDigit(*io_position))
    {
        return STATUS_INVALID_CHAR_VAL_FOR_CAST;
    }
    const uint32_t maxDigits = in_isLeading ? MAX_LEADING_DIGITS : 2;
    uint32_t value = 0;
    uint32_t count = 0;
    while ((io_position < in_end) && IsDigit(*io_position) && (count < maxDigits))
    {
        value = value * 10 + static_cast<uint32_t>(*io_position - '0');
        ++io_position;
        ++count;
    }
    out_value = value;
    // A digit left over means the field was too long. A leading field is then a number out of
    // range, on the side its sign gives; a later field is malformed text, as with "123" for
    // minutes, where 12 is read and 3 remains.
    if ((io_position < in_end) && IsDigit(*io_position))
    {
        if (!in_isLeading)
        {
            return STATUS_INVALID_CHAR_VAL_FOR_CAST;
        }
        return in_isNegative ? STATUS_FIELD_OVERFLOW_TOO_SMALL : STATUS_FIELD_OVERFLOW_TOO_LARGE;
    }
    return STATUS_SUCCESS;
}

// Fills io_value with the fields as written and the unit they start at. The struct must come in
// zeroed, because fieldCount is only incremented and absent fields are not touched.
CharIvl::ConversionStatus
CharToIntervalTypesConversion::CharToDaySecondInterval(const char* in_text, uint32_t in_length,
                                                       DaySecondValueStruct& io_value, int16_t in_precision)
{
    const char* position = in_text;
    const char* end = in_text + in_length;
    TrimLiteral(position, end, io_value.isNegative);
    if ((position == end) || !IsDigit(*position))
    {
        return STATUS_INVALID_CHAR_VAL_FOR_CAST;
    }

    // The separator after the first number tells where the literal starts.
    const char* afterFirst = position;
    // This only looks ahead; position stays on the first digit for the field loop below.
    while ((afterFirst < end) && IsDigit(*afterFirst))
    {
        ++afterFirst;
    }
    Ivl::IntervalUnit unit;
    if ((afterFirst == end) || (' ' == *afterFirst))
    {
        unit = Ivl::UNIT_DAY;
    }
    else if (':' == *afterFirst)
    {
        // Two numbers joined by a colon are ambiguous until the next character is seen. "12:30.5"
        // has a fraction, so 30 are seconds and the literal starts at the minute; "12:30" and
        // "12:30:15" start at the hour.
        const char* next = afterFirst + 1;
        while ((next < end) && IsDigit(*next))
        {
            ++next;
        }
        unit =
            ((next > afterFirst + 1) && (next < end) && ('.' == *next)) ? Ivl::UNIT_MINUTE : Ivl::UNIT_HOUR;
    }
    else if ('.' == *afterFirst)
    {
        unit = Ivl::UNIT_SECOND;
    }
    else
    {
        return STATUS_INVALID_CHAR_VAL_FOR_CAST;
    }
    io_value.startUnit = unit;

    // Indexed by IntervalUnit, so the order must follow that enum. The two null slots are never
    // reached, since the start unit is the day or smaller and only grows.
    uint32_t* const fields[] = {nullptr,        nullptr,          &io_value.day,
                                &io_value.hour, &io_value.minute, &io_value.second};
    // Each pass reads one field and the separator after it, then moves to the next smaller unit.
    // "3 04:05:06.7" gives day 3, hour 4, minute 5, second 6 and a fraction, five fields in all.
    for (bool isLeading = true;; isLeading = false)
    {
        const ConversionStatus status =
            ParseIntervalField(position, end, isLeading, io_value.isNegative, *fields[unit]);
        if (STATUS_SUCCESS != status)
        {
            return status;
        }
        ++io_value.fieldCount;
        // A literal may end after any complete field.
        if (position == end)
        {
            return STATUS_SUCCESS;
        }
        const char separator = (Ivl::UNIT_DAY == unit) ? ' ' : ((Ivl::UNIT_SECOND == unit) ? '.' : ':');
        if (separator != *position)
        {
            return STATUS_INVALID_CHAR_VAL_FOR_CAST;
        }
        ++position;
        // A literal that stops right after a separator is left unfinished.
        if (position == end)
        {
            return STATUS_INVALID_CHAR_VAL_FOR_CAST;
        }
        if (Ivl::UNIT_SECOND != unit)
        {
            unit = static_cast<Ivl::IntervalUnit>(unit + 1);
            continue;
        }

        uint32_t digits = 0;
        uint32_t fraction = 0;
        // Digits beyond the ninth are counted but not added, so the fraction cannot overflow and
        // the excess can still be reported.
        for (; (position < end) && IsDigit(*position); ++position, ++digits)
        {
            if (digits < MAX_FRACTION_DIGITS)
            {
                fraction = fraction * 10 + static_cast<uint32_t>(*position - '0');
            }
        }
        if (position != end)
        {
            return STATUS_INVALID_CHAR_VAL_FOR_CAST;
        }
        if (digits > MAX_FRACTION_DIGITS)
        {
            return STATUS_FIELD_OVERFLOW_INVALID;
        }
        const uint32_t scale = (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
        // A short fraction is padded to the wanted precision: ".5" at precision 3 becomes 5 * 100
        // = 500 with 3 digits. A longer one is kept whole, with its digit count, so that Recompose
        // can tell what gets dropped.
        if (digits < scale)
        {
            fraction *= static_cast<uint32_t>(Ivl::PowerOfTen(scale - digits));
            digits = scale;
        }
        io_value.fraction = fraction;
        io_value.fractionDigits = static_cast<uint8_t>(digits);
        // The fraction counts as a field of its own, which ConvertToDayTimeInterval has to allow
        // for.
        ++io_value.fieldCount;
        return STATUS_SUCCESS;
    }
}

void CharToIntervalTypesConversion::ConvertErrorPosting(ConversionStatus in_status,
                                                        IConversionListener& in_listener)
{
    switch (in_status)
    {
    case STATUS_INVALID_CHAR_VAL_FOR_CAST:
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        break;
    case STATUS_FIELD_OVERFLOW_INVALID:
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_INVALID));
        break;
    case STATUS_FIELD_OVERFLOW_TOO_SMALL:
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_TOO_SMALL));
        break;
    case STATUS_FIELD_OVERFLOW_TOO_LARGE:
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_TOO_LARGE));
        break;
    case STATUS_FRACTION_ROUNDED_UP:
        in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTION_ROUNDED_UP));
        break;
    case STATUS_FRACTION_ROUNDED_DOWN:
        in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTION_ROUNDED_DOWN));
        break;
    // Success lands here and posts nothing, so callers may pass a status without testing it first.
    default:
        break;
    }
}

void CharToIntervalTypesConversion::ConvertToCInterval(ZOVType in_target, const char* in_text,
                                                       uint32_t in_length, void* out_dst, int32_t& io_dstLen,
                                                       int16_t in_precision, uint32_t in_leadingPrecision,
                                                       IConversionListener& in_listener)
{
    // Set before any parsing, so a failed conversion reports the struct's size too.
    io_dstLen = Ivl::INTERVAL_STRUCT_SIZE;
    const Ivl::IntervalKind& kind = Ivl::GetKind(Ivl::CKindIndex(in_target));
    if (Ivl::IsYearMonth(kind))
    {
        ConvertToYearMonthInterval(kind, in_text, in_length, out_dst, in_leadingPrecision, in_listener);
    }
    else
    {
        ConvertToDayTimeInterval(kind, in_text, in_length, out_dst, in_precision, in_leadingPrecision,
                                 in_listener);
    }
}

void CharToIntervalTypesConversion::ConvertToDayTimeInterval(const Ivl::IntervalKind& in_kind,
                                                             const char* in_text, uint32_t in_length,
                                                             void* out_dst, int16_t in_precision,
                                                             uint32_t in_leadingPrecision,
                                                             IConversionListener& in_listener)
{
    const bool hasSeconds = Ivl::HasFraction(in_kind);
    const int16_t precision = hasSeconds ? in_precision : 0;
    DaySecondValueStruct literal = {};
    const ConversionStatus status = CharToDaySecondInterval(in_text, in_length, literal, precision);
    if (STATUS_SUCCESS != status)
    {
        ConvertErrorPosting(status, in_listener);
        // The kinds without seconds deliver a zero interval with the outcome.
        if (!hasSeconds && (nullptr != out_dst))
        {
            const Ivl::IntervalValue zero = {};
            Ivl::WriteStruct(in_kind, zero, out_dst);
        }
        return;
    }

    // What the literal holds, as a value of the kind its separators describe.
    Ivl::IntervalKind from = {literal.startUnit, literal.startUnit, 0};
    // Starts at zero so that units the literal does not mention count as nothing.
    Ivl::IntervalValue value = {};
    value.isNegative = literal.isNegative;
    if ((Ivl::UNIT_DAY == literal.startUnit) && (1 == literal.fieldCount))
    {
        // A number alone counts the target's leading unit.
        from.leading = from.last = in_kind.leading;
        // The parser files a bare number under the day, whatever the target: "90" for a kind that
        // leads with minutes is moved from there and means 90 minutes.
        value.fields[in_kind.leading] = literal.day;
    }
    else if ((Ivl::UNIT_HOUR == literal.startUnit) && (2 == literal.fieldCount) && hasSeconds &&
             (Ivl::UNIT_MINUTE <= in_kind.leading))
    {
        // a:b read into a kind that starts below the hour counts minutes and seconds.
        from.leading = Ivl::UNIT_MINUTE;
        from.last = Ivl::UNIT_SECOND;
        // The parser took "12:30" for hour 12 and minute 30, so both move down one unit to 12
        // minutes and 30 seconds.
        value.fields[Ivl::UNIT_MINUTE] = literal.hour;
        value.fields[Ivl::UNIT_SECOND] = literal.minute;
    }
    else
    {
        // Follows the unit numbers: "3 04:05" starts at the day (2) with three fields and ends at
        // 2 + 3 - 1 = 4, the minute. With a fraction the sum goes one past the second, as in "6.7"
        // with 5 + 2 - 1 = 6, and is capped there.
        const uint32_t last = literal.startUnit + literal.fieldCount - 1;
        from.last =
            static_cast<Ivl::IntervalUnit>((last > Ivl::UNIT_SECOND) ? uint32_t(Ivl::UNIT_SECOND) : last);
        value.fields[Ivl::UNIT_DAY] = literal.day;
        value.fields[Ivl::UNIT_HOUR] = literal.hour;
        value.fields[Ivl::UNIT_MINUTE] = literal.minute;
        value.fields[Ivl::UNIT_SECOND] = literal.second;
        value.fraction = literal.fraction;
    }

    Ivl::IntervalValue result;
    bool isDropped = false;
    Ivl::Recompose(from, value, static_cast<int16_t>(literal.fractionDigits), in_kind, precision, result,
                   isDropped);

    // The leading precision is tested whatever was dropped below it.
    const uint64_t leading = result.fields[in_kind.leading];
    // A true result ends the conversion with out_dst untouched.
    if (Ivl::CheckTruncation(literal.isNegative, leading, in_leadingPrecision, in_listener))
    {
        return;
    }
    if (leading > Ivl::MAX_LEADING_FIELD)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    // Posted only once the leading field has passed both tests, so a rejected value does not
    // report a lost fraction as well.
    if (isDropped)
    {
        ConvertErrorPosting(TruncationStatus(literal.isNegative), in_listener);
    }
    if (nullptr != out_dst)
    {
        Ivl::WriteStruct(in_kind, result, out_dst);
    }
}

// A parse failure does not return at once. The status is carried along while the result is built
// from the fields read so far, and unless a range test below stops it, the struct is written along
// with the post.
void CharToIntervalTypesConversion::ConvertToYearMonthInterval(const Ivl::IntervalKind& in_kind,
                                                               const char* in_text, uint32_t in_length,
                                                               void* out_dst, uint32_t in_leadingPrecision,
                                                               IConversionListener& in_listener)
{
    const char* position = in_text;
    const char* end = in_text + in_length;
    bool isNegative = false;
    TrimLiteral(position, end, isNegative);

    ConversionStatus status = STATUS_SUCCESS;
    uint32_t years = 0;
    uint32_t months = 0;
    bool hasMonth = false;
    if ((position == end) || !IsDigit(*position))
    {
        status = STATUS_INVALID_CHAR_VAL_FOR_CAST;
    }
    else
    {
        status = ParseIntervalField(position, end, true, isNegative, years);
    }
    if ((STATUS_SUCCESS == status) && (position != end))
    {
        if ('-' != *position)
        {
            status = STATUS_INVALID_CHAR_VAL_FOR_CAST;
        }
        else
        {
            ++position;
            hasMonth = true;
            status = ParseIntervalField(position, end, false, isNegative, months);
            // The month must end the text and stay below 12, so "2-12" is invalid.
            if ((STATUS_SUCCESS == status) && ((position != end) || (months > 11)))
            {
                status = STATUS_INVALID_CHAR_VAL_FOR_CAST;
            }
        }
    }

    Ivl::IntervalValue result = {};
    result.isNegative = isNegative;
    if (Ivl::UNIT_MONTH == in_kind.leading)
    {
        // A month target takes "2-03" as 2 * 12 + 3 = 27 months, while "27" alone already counts
        // months. The cast is needed because 999999999 years come to more months than 32 bits
        // hold.
        result.fields[Ivl::UNIT_MONTH] = hasMonth ? (static_cast<uint64_t>(years) * 12 + months) : years;
    }
    else
    {
        result.fields[Ivl::UNIT_YEAR] = years;
        if (Ivl::UNIT_MONTH == in_kind.last)
        {
            result.fields[Ivl::UNIT_MONTH] = months;
        }
        else if (hasMonth && (STATUS_SUCCESS == status))
        {
            // A target of years alone cannot keep the months, so "2-03" becomes 2 years with a
            // truncation status.
            status = TruncationStatus(isNegative);
        }
    }

    const uint64_t leading = result.fields[in_kind.leading];
    const bool isReadWhole = (STATUS_SUCCESS == status) || (STATUS_FRACTION_ROUNDED_UP == status) ||
                             (STATUS_FRACTION_ROUNDED_DOWN == status);
    // The precision is tested only for text that was read to its end; otherwise malformed text
    // could be reported as an overflow instead.
    if (isReadWhole && Ivl::CheckTruncation(isNegative, leading, in_leadingPrecision, in_listener))
    {
        return;
    }
    // Returning here skips the status post below, so "2-12" for a year-to-month target is posted
    // as invalid once, not twice, and nothing is written.
    if ((leading > Ivl::MAX_LEADING_FIELD) ||
        ((Ivl::UNIT_YEAR == in_kind.leading) && (result.fields[Ivl::UNIT_MONTH] > 11)))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    ConvertErrorPosting(status, in_listener);
    if (nullptr != out_dst)
    {
        Ivl::WriteStruct(in_kind, result, out_dst);
    }
}

} // namespace Support
} // namespace Varav
