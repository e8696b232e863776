/*
 * Turns interval values, taken from the application's ODBC structure or from an SQL value's
 * consecutive fields, into text, integers, exact numerics or other interval kinds. The entry
 * points bring either source into one common value, indexed by unit from year down to second, and
 * then share the helpers that format, recompose and store it. The two directions differ in the
 * ranges they check, in whether text counts a terminator, and in how lost fraction digits are
 * reported. For numbers, a multi-field kind is refused before NULL is looked at.
 */
#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"

#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/IntervalToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/IntervalToOtherTypesConversion.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <cstring>
#include <limits>
#include <string>

namespace Varav
{
namespace Support
{

namespace
{

typedef IntervalToIntervalTypesConversion Ivl;
typedef Ivl::IntervalKind Kind;
typedef Ivl::IntervalValue Value;

// WriteSqlValue and ValueSize rely on this layout: day to second has four fields, a fraction and
// the flag padded to four bytes, which makes 24. A change to these classes must be matched there.
static_assert(sizeof(ZOVSingleFieldInterval) == 8, "interval values are 32-bit fields and a flag");
static_assert(sizeof(ZOVSecondInterval) == 12, "interval values are 32-bit fields and a flag");
static_assert(sizeof(ZOVDaySecondInterval) == 24, "interval values are 32-bit fields and a flag");

// A fraction never carries more than nine digits.
const int16_t MAX_FRACTION_DIGITS = 9;
const uint32_t MAX_LEADING_DIGITS = 9;

// Finds the shared description of an interval code: its leading and last unit and whether it has a
// fraction.
const Kind& KindOf(int32_t in_type)
{
    return Ivl::GetKind(static_cast<uint32_t>(IntervalKindIndex(in_type)));
}

// The application's structure: the kind decides which members count; the interval code in it
// is not consulted. Only a sign of exactly 1 (SQL_TRUE) makes the value negative.
Value ReadCValue(const Kind& in_kind, const SqlCData& in_source)
{
    // Copying the structure out avoids any demand on the alignment of the application's buffer.
    SQL_INTERVAL_STRUCT in;
    std::memcpy(&in, in_source.GetBuffer(), sizeof(in));
    // The order must follow IntervalUnit, since the loop below indexes by unit. The year-month and
    // day-second structures overlap in a union, so members outside the kind's units hold unrelated
    // bits and are not taken over.
    const uint32_t members[Ivl::UNIT_COUNT] = {in.intval.year_month.year,   in.intval.year_month.month,
                                               in.intval.day_second.day,    in.intval.day_second.hour,
                                               in.intval.day_second.minute, in.intval.day_second.second};
    Value value = {};
    for (uint32_t unit = in_kind.leading; unit <= in_kind.last; ++unit)
    {
        value.fields[unit] = members[unit];
    }
    value.fraction = Ivl::HasFraction(in_kind) ? in.intval.day_second.fraction : 0;
    value.isNegative = (SQL_TRUE == in.interval_sign);
    return value;
}

// The kind's ranges: leading field of nine digits at most, trailing fields below their unit's
// modulus, a fraction of nine digits at most.
bool IsInRange(const Kind& in_kind, const Value& in_value)
{
    if (in_value.fields[in_kind.leading] > Ivl::MAX_LEADING_FIELD)
    {
        return false;
    }
    for (uint32_t unit = in_kind.leading + 1; unit <= in_kind.last; ++unit)
    {
        if (in_value.fields[unit] >= Ivl::UnitModulus(static_cast<Ivl::IntervalUnit>(unit)))
        {
            return false;
        }
    }
    return !Ivl::HasFraction(in_kind) || (in_value.fraction <= Ivl::MAX_LEADING_FIELD);
}

// Four bytes for each field and for the fraction, plus four for the flag with its padding. A
// SECOND value gives 4 * (1 + 1) + 4 = 12.
uint32_t ValueSize(const Kind& in_kind)
{
    return 4 * (Ivl::FieldCount(in_kind) + (Ivl::HasFraction(in_kind) ? 1 : 0)) + 4;
}

// Writes the fields from coarse to fine, then the fraction, then the sign flag. Fields are cut to
// 32 bits here, so the caller must have checked their range first. The padding behind the flag is
// not touched.
void WriteSqlValue(const Kind& in_kind, const Value& in_value, void* out_buffer)
{
    uint8_t* bytes = static_cast<uint8_t*>(out_buffer);
    uint32_t offset = 0;
    for (uint32_t unit = in_kind.leading; unit <= in_kind.last; ++unit, offset += 4)
    {
        const uint32_t field = static_cast<uint32_t>(in_value.fields[unit]);
        std::memcpy(bytes + offset, &field, sizeof(field));
    }
    if (Ivl::HasFraction(in_kind))
    {
        std::memcpy(bytes + offset, &in_value.fraction, sizeof(in_value.fraction));
        offset += 4;
    }
    const bool isNegative = in_value.isNegative;
    std::memcpy(bytes + offset, &isNegative, sizeof(isNegative));
}

// Stores narrow text. The C-to-SQL form keeps a terminator inside the stored length. A target
// that cannot take the whole text receives what fits and a truncation warning, never bytes
// beyond its buffer.
AutoPtr<ConversionResult> StoreNarrow(const std::string& in_text, bool in_withTerminator, SqlData& io_target)
{
    const uint32_t count = static_cast<uint32_t>(in_text.size());
    const uint32_t needed = count + (in_withTerminator ? 1 : 0);
    // The converted length is that of the full text without terminator, even when less is stored.
    io_target.SetConvertedLength(count);
    io_target.SetLength(needed);
    AutoPtr<ConversionResult> result;
    uint32_t kept = count;
    if (io_target.GetLength() < needed)
    {
        // If only the terminator lacks room, the whole text is still kept and the warning still
        // given: five characters with a terminator need 6, and a room of 5 keeps all five.
        kept = (io_target.GetLength() < count) ? io_target.GetLength() : count;
        result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    }
    char* buffer = static_cast<char*>(io_target.GetBuffer());
    if (0 != kept)
    {
        std::memcpy(buffer, in_text.data(), kept);
    }
    // A text that was cut fills the room completely, so the terminator is written just when
    // everything fitted.
    if (in_withTerminator && (kept < io_target.GetLength()))
    {
        buffer[kept] = '\0';
    }
    return result;
}

// Stores wide text in the target's encoding, a terminating unit behind the text. The C-to-SQL
// form keeps the terminator inside the stored length; the SQL-to-SQL form leaves it behind.
AutoPtr<ConversionResult> StoreWide(const std::string& in_text, bool in_terminatorInLength,
                                    SqlData& io_target)
{
    const EncodingType encoding = io_target.GetMetadata()->GetEncoding();
    const uint32_t unit = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding));
    const uint32_t count = static_cast<uint32_t>(in_text.size());
    io_target.SetConvertedLength(count * unit);
    // Room for the terminator is asked for in both directions, because the string converter below
    // is told to write one.
    io_target.SetLength((count + 1) * unit);
    AutoPtr<ConversionResult> result;
    uint32_t kept = count;
    if (io_target.GetLength() < (count + 1) * unit)
    {
        // One unit is set aside for the terminator. With two-byte units, five characters ask for
        // 12 bytes; a target granting 8 has room for 4 units and keeps 3 characters.
        const uint32_t room = io_target.GetLength() / unit;
        kept = (0 == room) ? 0 : (room - 1);
        result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    }
    // Fails when the target has no room for even one unit, and then nothing is written.
    if (io_target.GetLength() >= (kept + 1) * unit)
    {
        Platform::s_platform->GetWStringConverter()->ConvertFromASCIIString(
            in_text.data(), static_cast<int>(kept), io_target.GetBuffer(),
            static_cast<int>((kept + 1) * unit), encoding, true);
    }
    if (!in_terminatorInLength)
    {
        // Takes the terminator out of the stored length once it has been written behind the text.
        io_target.SetLength(kept * unit);
    }
    return result;
}

// Application sources ask for a counted terminator, SQL sources do not.
AutoPtr<ConversionResult> StoreText(const std::string& in_text, ConverterValue in_target, bool in_isCToSql,
                                    SqlData& io_target)
{
    return (CV_WIDE == in_target) ? StoreWide(in_text, in_isCToSql, io_target)
                                  : StoreNarrow(in_text, in_isCToSql, io_target);
}

// The fraction's digits as the precision shows them: clamped to nine, never negative.
int16_t ClampPrecision(int16_t in_precision)
{
    return (in_precision < 0) ? 0
                              : ((in_precision > MAX_FRACTION_DIGITS) ? MAX_FRACTION_DIGITS : in_precision);
}

// Leading precisions beyond nine pad no further: no field has more digits than that.
uint32_t PaddingPrecision(uint32_t in_leadingPrecision)
{
    return (in_leadingPrecision > MAX_LEADING_DIGITS) ? MAX_LEADING_DIGITS : in_leadingPrecision;
}

// Formats the value as text. Whether the leading field is padded to its precision depends on a
// setting shared by the whole process, so the same value can give different text under another
// setting. The fraction's position is not needed here and is dropped.
std::string Format(const Kind& in_kind, const Value& in_value, uint32_t in_leadingPrecision,
                   int16_t in_precision)
{
    size_t fractionStart = 0;
    return IntervalToOtherTypesConversion::FormatInterval(
        in_kind, in_value, PaddingPrecision(in_leadingPrecision), in_precision,
        ConversionUtilities::s_padIntervalLeadingField, fractionStart);
}

// The overflow side follows from the sign: a negative value that does not fit is too small, any
// other is too large.
TypeConversionOverflowSpecifier BySign(bool in_isNegative)
{
    return in_isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;
}

// Cutting digits moves a value toward zero, so the direction depends on the sign: -1.5 becomes -1
// and was rounded up, 1.5 becomes 1 and was rounded down.
TypeConversionFractionalTruncationSpecifier TowardZero(bool in_isNegative)
{
    return in_isNegative ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN;
}

uint32_t IntegerWidth(ConverterValue in_target)
{
    return static_cast<uint32_t>(IntegerValueBits(in_target) / 8);
}

// The converted length reported for a numeric target. What is not an integer is taken as an exact
// numeric, so text targets must not come here.
uint32_t TargetWidth(ConverterValue in_target)
{
    return IsIntegerValue(in_target) ? IntegerWidth(in_target)
                                     : static_cast<uint32_t>(sizeof(ZOVExactNumericType));
}

// Stores the magnitude with its sign at the integer's width, or refuses a value outside the
// integer's range. Zero with a negative sign is refused by unsigned targets.
AutoPtr<ConversionResult> StoreInteger(uint32_t in_magnitude, bool in_isNegative, ConverterValue in_target,
                                       SqlData& io_target)
{
    const int32_t bits = IntegerValueBits(in_target);
    const bool isSigned = IsSignedIntegerValue(in_target);
    if (in_isNegative)
    {
        // The negative side reaches one further than the positive: for a signed 8-bit target the
        // limit is 128, so -128 is stored and -129 refused.
        const uint64_t limit = isSigned ? (static_cast<uint64_t>(1) << (bits - 1)) : 0;
        if (!isSigned || (in_magnitude > limit))
        {
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL);
        }
    }
    else
    {
        // For 8 bits this gives 127 signed and 255 unsigned. The 64-bit case stands apart because
        // a shift by the full width is undefined; a 32-bit magnitude fits there in any case.
        const uint64_t limit = (64 == bits)
                                   ? std::numeric_limits<uint64_t>::max()
                                   : ((static_cast<uint64_t>(1) << (isSigned ? bits - 1 : bits)) - 1);
        if (in_magnitude > limit)
        {
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
        }
    }
    // The magnitude is widened before it is negated, so even the largest 32-bit magnitude keeps
    // its value.
    const int64_t value =
        in_isNegative ? -static_cast<int64_t>(in_magnitude) : static_cast<int64_t>(in_magnitude);
    // In the two's complement pattern the low bytes alone carry a value that passed the range
    // check: -5 becomes 251 in eight bits, which a signed reader sees as -5 again.
    const uint64_t pattern = static_cast<uint64_t>(value);
    void* buffer = io_target.GetBuffer();
    switch (bits)
    {
    case 8:
    {
        const uint8_t narrow = static_cast<uint8_t>(pattern);
        std::memcpy(buffer, &narrow, sizeof(narrow));
        break;
    }
    case 16:
    {
        const uint16_t narrow = static_cast<uint16_t>(pattern);
        std::memcpy(buffer, &narrow, sizeof(narrow));
        break;
    }
    case 32:
    {
        const uint32_t narrow = static_cast<uint32_t>(pattern);
        std::memcpy(buffer, &narrow, sizeof(narrow));
        break;
    }
    // The remaining width is 64 bits, which takes the pattern whole.
    default:
        std::memcpy(buffer, &pattern, sizeof(pattern));
        break;
    }
    return AutoPtr<ConversionResult>();
}

// The integral digits the exact numeric target allows: precision minus scale.
bool FitsExactNumeric(uint32_t in_magnitude, const SqlData& io_target)
{
    const SqlTypeMetadata* metadata = io_target.GetMetadata();
    // A target of precision 5 and scale 2 leaves room for three integral digits, so 999 fits and
    // 1000 does not.
    const int32_t room = static_cast<int32_t>(metadata->GetPrecision()) - metadata->GetScale();
    return static_cast<int32_t>(NumberConverter::GetNumberOfDigits(in_magnitude)) <= room;
}

// The length is set before the buffer is fetched and written, and both lengths are the size of the
// numeric object, not a count of digits.
void StoreExactNumeric(const ZOVExactNumericType& in_value, SqlData& io_target)
{
    io_target.SetLength(static_cast<uint32_t>(sizeof(ZOVExactNumericType)));
    *static_cast<ZOVExactNumericType*>(io_target.GetBuffer()) = in_value;
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVExactNumericType)));
}

AutoPtr<ConversionResult> SingleFieldToExactNumeric(uint32_t in_magnitude, bool in_isNegative,
                                                    SqlData& io_target)
{
    if (!FitsExactNumeric(in_magnitude, io_target))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(BySign(in_isNegative));
    }
    ZOVExactNumericType value(static_cast<unsigned int>(in_magnitude));
    // Zero is left without a sign, so a negative zero interval is stored as plain zero.
    if (in_isNegative && (0 != in_magnitude))
    {
        value.Negate();
    }
    StoreExactNumeric(value, io_target);
    return AutoPtr<ConversionResult>();
}

// second + fraction / 10^precision, exactly, cut toward zero to the target's scale. Whether
// digits were cut is reported through out_isCut.
ZOVExactNumericType SecondsAtScale(uint32_t in_second, uint32_t in_fraction, int16_t in_precision,
                                   int16_t in_scale, bool& out_isCut)
{
    const int16_t precision = ClampPrecision(in_precision);
    // Seconds and fraction are joined into one integer: 12 seconds and a fraction of 345 at
    // precision 3 give 12345. The largest 32-bit second at nine digits is about 4.3 * 10^18, which
    // 64 bits can hold.
    const uint64_t unscaled =
        static_cast<uint64_t>(in_second) * Ivl::PowerOfTen(static_cast<uint32_t>(precision)) + in_fraction;
    ZOVExactNumericType exact(static_cast<unsigned long long>(unscaled));
    // Moves the decimal point back, so 12345 becomes 12.345. Working in exact numerics keeps
    // binary rounding out of the result.
    exact.MultiplyByTenToThePowerOf(static_cast<int16_t>(-precision));
    ZOVExactNumericType scaled(exact);
    scaled.SetScale(in_scale);
    // The rescaled copy differs from the exact value just when non-zero digits were lost: 12.345
    // at scale 2 is cut to 12.34, while 12.340 loses nothing.
    out_isCut = (scaled != exact);
    return scaled;
}

// A signed seconds value into an exact numeric target; a fraction cut to the target's scale
// is a truncation toward zero.
AutoPtr<ConversionResult> SecondsToExactNumeric(uint32_t in_second, uint32_t in_fraction, int16_t in_precision,
                                                bool in_isNegative, SqlData& io_target)
{
    bool isCut = false;
    ZOVExactNumericType number =
        SecondsAtScale(in_second, in_fraction, in_precision, io_target.GetMetadata()->GetScale(), isCut);
    // The cut comes before the sign, so a value such as -0.004 at scale 2 is zero by now and stays
    // unsigned. The cut is still reported below, with the direction of the original sign.
    if (in_isNegative && (number != ZOVExactNumericType::s_zeroNumeric))
    {
        number.Negate();
    }
    StoreExactNumeric(number, io_target);
    return isCut ? ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(TowardZero(in_isNegative))
                 : AutoPtr<ConversionResult>();
}

// Fields of in_to from a value of in_from, unit by unit: the leading field summed down from a
// coarser source or split from a finer one, the other fields copied where the source has them.
// Source fields are taken as they are, not normalised. out_isDropped tells that a non-zero
// part below the target's last field was lost; the fraction is the caller's.
Value Recompose(const Kind& in_from, const Value& in_value, const Kind& in_to, bool& out_isDropped)
{
    Value result = {};
    result.isNegative = in_value.isNegative;
    out_isDropped = false;
    const uint32_t fromLeading = in_from.leading;
    const uint32_t toLeading = in_to.leading;
    // Units are numbered from coarse to fine, so a larger number means a finer leading unit in the
    // target.
    if (toLeading >= fromLeading)
    {
        // Summed: each source field from the leading one down to the target's leading unit.
        const uint64_t targetUnit = Ivl::UnitFactor(static_cast<Ivl::IntervalUnit>(toLeading));
        uint64_t sum = 0;
        // For 2 hours, 3 minutes and 4 seconds into SECOND the sum is 7200 + 180 + 4 = 7384. The
        // loop also stops at the source's last field: 1 day and 2 hours into MINUTE give 1440 +
        // 120 = 1560.
        for (uint32_t unit = fromLeading; (unit <= toLeading) && (unit <= in_from.last); ++unit)
        {
            sum +=
                in_value.fields[unit] * (Ivl::UnitFactor(static_cast<Ivl::IntervalUnit>(unit)) / targetUnit);
        }
        result.fields[toLeading] = sum;
    }
    else
    {
        // Split from the top, down to the source's leading unit or the target's last one.
        const uint64_t sourceUnit = Ivl::UnitFactor(static_cast<Ivl::IntervalUnit>(fromLeading));
        uint64_t rest = in_value.fields[fromLeading];
        // 3725 seconds into HOUR TO SECOND split into 1, 2 and 5 with nothing left. Into HOUR TO
        // MINUTE they give 1 and 2, and the 5 seconds left over are reported as dropped.
        for (uint32_t unit = toLeading; (unit <= in_to.last) && (unit <= fromLeading); ++unit)
        {
            const uint64_t ratio = Ivl::UnitFactor(static_cast<Ivl::IntervalUnit>(unit)) / sourceUnit;
            result.fields[unit] = rest / ratio;
            rest %= ratio;
        }
        out_isDropped = (0 != rest);
    }
    for (uint32_t unit = toLeading + 1; unit <= in_to.last; ++unit)
    {
        // Fields finer than the source's leading one were not touched by the split: 90 minutes 30
        // seconds into HOUR TO SECOND give 1 and 30 from the split and copy the 30 seconds. Target
        // fields that the source lacks stay zero.
        if ((unit > fromLeading) && (unit <= in_from.last))
        {
            result.fields[unit] = in_value.fields[unit];
        }
    }
    for (uint32_t unit = in_to.last + 1; unit <= in_from.last; ++unit)
    {
        // The source's leading field is left out here, because what it lost in a split is already
        // known from the remainder.
        if ((unit > fromLeading) && (0 != in_value.fields[unit]))
        {
            out_isDropped = true;
        }
    }
    // A fraction is lost as a whole when the target has none; a change of precision between two
    // kinds with fractions is handled by the caller.
    if (Ivl::HasFraction(in_from) && !Ivl::HasFraction(in_to) && (0 != in_value.fraction))
    {
        out_isDropped = true;
    }
    return result;
}

// How the two directions treat fraction digits lost to a smaller target precision: the
// application's value loses them silently, an SQL value reports them.
enum FractionRule
{
    FRACTION_FROM_APPLICATION,
    FRACTION_FROM_SQL
};

// Recomposes the fields, rescales the fraction, checks both against the target and then writes. A
// lost field or lost fraction digits are kept as a pending result, and the value is still stored.
// A leading field or fraction that cannot be held returns at once and leaves the buffer unwritten.
AutoPtr<ConversionResult> ConvertToInterval(const Kind& in_from, const Value& in_value,
                                            int16_t in_sourcePrecision, const Kind& in_to,
                                            FractionRule in_rule, SqlData& io_target)
{
    const SqlTypeMetadata* metadata = io_target.GetMetadata();
    const uint32_t leadingPrecision = metadata->GetLengthOrIntervalPrecision();
    const int16_t targetPrecision = ClampPrecision(metadata->GetPrecision());

    bool isDropped = false;
    Value result = Recompose(in_from, in_value, in_to, isDropped);
    AutoPtr<ConversionResult> pending;
    if (isDropped)
    {
        // Held back rather than returned, because an overflow of the leading field found further
        // down takes precedence.
        pending = ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }

    uint64_t fraction = 0;
    if (Ivl::HasFraction(in_from) && Ivl::HasFraction(in_to))
    {
        fraction = in_value.fraction;
        int16_t sourcePrecision = (in_sourcePrecision < 0) ? 0 : in_sourcePrecision;
        // Brings the fraction down to nine digits, one for each step: a precision of 11 divides it
        // by 100. The powers of ten below then stay at nine or under.
        while (sourcePrecision > MAX_FRACTION_DIGITS)
        {
            fraction /= 10;
            --sourcePrecision;
        }
        if (sourcePrecision > targetPrecision)
        {
            const uint64_t divisor =
                Ivl::PowerOfTen(static_cast<uint32_t>(sourcePrecision - targetPrecision));
            // From precision 6 to 3, a fraction of 123456 leaves a remainder of 456 and is
            // reported, while 123000 loses nothing. An earlier dropped field keeps its place as
            // the result.
            if ((FRACTION_FROM_SQL == in_rule) && (0 != (fraction % divisor)) && pending.IsNull())
            {
                pending =
                    ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(TowardZero(in_value.isNegative));
            }
            fraction /= divisor;
        }
        else
        {
            // A finer target appends zeros: 123 at precision 3 becomes 123000 at precision 6. In
            // 64 bits this cannot overflow, as a 32-bit fraction grows by at most 10^9.
            fraction *= Ivl::PowerOfTen(static_cast<uint32_t>(targetPrecision - sourcePrecision));
        }
    }
    // Set before the checks, so it is also there when the conversion fails.
    io_target.SetConvertedLength(ValueSize(in_to));

    const uint64_t leading = result.fields[in_to.leading];
    // With a leading precision of 2, a recomposed 100 is refused. The second test covers sums that
    // pass a larger precision but would lose bits in the 32-bit field.
    if ((NumberConverter::GetNumberOfDigits(leading) > leadingPrecision) ||
        (leading > std::numeric_limits<uint32_t>::max()))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(BySign(in_value.isNegative));
    }
    // A fraction that its 32-bit field cannot hold would be stored as another number.
    if (fraction > std::numeric_limits<uint32_t>::max())
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    result.fraction = static_cast<uint32_t>(fraction);
    WriteSqlValue(in_to, result, io_target.GetBuffer());

    // A source fraction can have more digits than its own precision states: 5000 at precision 3
    // stays 5000 for a target of precision 3, whose limit is 1000. It has been stored as it is,
    // and the result reports it.
    const bool isOversized =
        (0 != fraction) && (fraction >= Ivl::PowerOfTen(static_cast<uint32_t>(targetPrecision)));
    if (Ivl::HasFraction(in_to) && isOversized &&
        ((FRACTION_FROM_APPLICATION == in_rule) || pending.IsNull()))
    {
        return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(TowardZero(in_value.isNegative));
    }
    return pending;
}

} // namespace

// Converts an application interval to text or to a number. The order of checks decides which error
// a caller sees: multi-field kinds first, then NULL, then the ranges of the chosen target.
AutoPtr<ConversionResult> IntervalConverterCore::ConvertCInterval(int32_t in_cType, ConverterValue in_target,
                                                                  SqlCData& in_source, SqlData& io_target)
{
    const Kind& kind = KindOf(in_cType);
    const bool isNumber = (CV_NARROW != in_target) && (CV_WIDE != in_target);
    if (isNumber && IsMultiFieldIntervalCode(in_cType))
    {
        // One number cannot stand for several fields, whatever the value, NULL included.
        io_target.SetConvertedLength(TargetWidth(in_target));
        return ConversionResult::INVALID_MULTI_FIELD_INTERVAL_CONVERSION();
    }
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const SqlCTypeMetadata* metadata = in_source.GetMetadata();
    Value value = ReadCValue(kind, in_source);
    // The fields come from 32-bit members, so the cast loses nothing.
    const uint32_t leading = static_cast<uint32_t>(value.fields[kind.leading]);

    if (!isNumber)
    {
        if (!IsInRange(kind, value))
        {
            return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
        }
        // The source's own leading precision is the limit: 100 days declared with precision 2 are
        // refused, even though the text could hold them.
        if (NumberConverter::GetNumberOfDigits(leading) > metadata->GetLengthOrIntervalPrecision())
        {
            return ConversionResult::INVALID_LEADING_PRECISION_CONV_RESULT();
        }
        const int16_t precision = ClampPrecision(metadata->GetPrecision());
        if (Ivl::HasFraction(kind) && (precision > 0))
        {
            // Digits beyond the precision are cut, keeping the leading ones.
            const uint32_t digits = NumberConverter::GetNumberOfDigits(value.fraction);
            if (digits > static_cast<uint32_t>(precision))
            {
                // A fraction of 123456 at precision 3 has three digits too many and is divided by
                // 1000, which leaves 123.
                value.fraction = static_cast<uint32_t>(
                    value.fraction / Ivl::PowerOfTen(digits - static_cast<uint32_t>(precision)));
            }
        }
        return StoreText(Format(kind, value, metadata->GetLengthOrIntervalPrecision(), precision), in_target,
                         true, io_target);
    }

    if (IsIntegerValue(in_target))
    {
        // The fraction of a SECOND value does not reach an integer.
        io_target.SetConvertedLength(IntegerWidth(in_target));
        return StoreInteger(leading, value.isNegative, in_target, io_target);
    }
    if (!Ivl::HasFraction(kind))
    {
        // Kinds without a fraction need no scaling: the leading field is the whole number.
        return SingleFieldToExactNumeric(leading, value.isNegative, io_target);
    }

    if (!ZOVSecondInterval::Validate(leading, value.fraction))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    // The whole seconds must fit the target's integral digits before the fraction is joined to
    // them; excess fraction digits are cut later with a warning instead.
    if (!FitsExactNumeric(leading, io_target))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(BySign(value.isNegative));
    }
    const int16_t precision = ClampPrecision(metadata->GetPrecision());
    // A fraction with more digits than its precision would carry into the seconds.
    if (value.fraction >= Ivl::PowerOfTen(static_cast<uint32_t>(precision)))
    {
        // At precision 3 a fraction of 1000 would turn 12 seconds into 13, so it is refused.
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    return SecondsToExactNumeric(leading, value.fraction, precision, value.isNegative, io_target);
}

// Converts an application interval to another interval kind; fraction digits lost to a smaller
// target precision go unreported.
AutoPtr<ConversionResult> IntervalConverterCore::ConvertCIntervalToInterval(int32_t in_cType,
                                                                            int32_t in_targetType,
                                                                            SqlCData& in_source,
                                                                            SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const Kind& from = KindOf(in_cType);
    // The precision is passed without clamping, because ConvertToInterval needs the real digit
    // count to scale a longer fraction down.
    return ConvertToInterval(from, ReadCValue(from, in_source), in_source.GetMetadata()->GetPrecision(),
                             KindOf(in_targetType), FRACTION_FROM_APPLICATION, io_target);
}

// Converts an SQL interval to text or to a number. It follows the order of ConvertCInterval, but
// text carries no counted terminator, single-field kinds have their own digit rule, and an integer
// target reports a lost fraction.
AutoPtr<ConversionResult> IntervalConverterCore::ConvertSqlInterval(int32_t in_sqlType,
                                                                    ConverterValue in_target,
                                                                    SqlData& in_source, SqlData& io_target)
{
    const Kind& kind = KindOf(in_sqlType);
    const bool isNumber = (CV_NARROW != in_target) && (CV_WIDE != in_target);
    if (isNumber && IsMultiFieldIntervalCode(in_sqlType))
    {
        // The target's width is reported even though the conversion is refused.
        io_target.SetConvertedLength(TargetWidth(in_target));
        return ConversionResult::INVALID_MULTI_FIELD_INTERVAL_CONVERSION();
    }
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const SqlTypeMetadata* metadata = in_source.GetMetadata();
    const Value value = Ivl::ReadValue(kind, in_source.GetBuffer());
    const uint32_t leading = static_cast<uint32_t>(value.fields[kind.leading]);
    const uint32_t leadingPrecision = metadata->GetLengthOrIntervalPrecision();

    if (!isNumber)
    {
        const uint32_t digits = NumberConverter::GetNumberOfDigits(leading);
        // With a leading precision of 2, a single field of 100 is still formatted, -100 returns
        // the leading precision error, and 1000 throws. Callers must therefore expect an exception
        // as well as a result.
        if (IsSingleFieldIntervalCode(in_sqlType))
        {
            // The single-field text holds one digit beyond the precision, but not with a sign.
            if (digits > leadingPrecision + 1)
            {
                throw NumberConversionInvalidDataException(varav_wstring("NumToStrConvFailed"));
            }
            if ((digits > leadingPrecision) && value.isNegative)
            {
                return ConversionResult::INVALID_LEADING_PRECISION_CONV_RESULT();
            }
        }
        else
        {
            // Multi-field values get no extra digit, and their trailing fields must lie below
            // their unit's modulus.
            if (!IsInRange(kind, value))
            {
                return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
            }
            if (digits > leadingPrecision)
            {
                return ConversionResult::INVALID_LEADING_PRECISION_CONV_RESULT();
            }
        }
        // A fraction longer than the precision makes the formatter throw NumToStrConvFailed.
        return StoreText(Format(kind, value, leadingPrecision, ClampPrecision(metadata->GetPrecision())),
                         in_target, false, io_target);
    }

    if (IsIntegerValue(in_target))
    {
        io_target.SetConvertedLength(IntegerWidth(in_target));
        AutoPtr<ConversionResult> result = StoreInteger(leading, value.isNegative, in_target, io_target);
        // An integer that did not fit keeps its own error. Otherwise the whole seconds are stored
        // and the lost fraction is reported: -5.5 stores -5, rounded up.
        if (result.IsNull() && Ivl::HasFraction(kind) && (0 != value.fraction))
        {
            result = ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(TowardZero(value.isNegative));
        }
        return result;
    }
    if (!Ivl::HasFraction(kind))
    {
        return SingleFieldToExactNumeric(leading, value.isNegative, io_target);
    }

    // Limits the seconds to nine digits before they are compared with the target's precision and
    // scale.
    if (leading > Ivl::MAX_LEADING_FIELD)
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    if (!FitsExactNumeric(leading, io_target))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(BySign(value.isNegative));
    }
    return SecondsToExactNumeric(leading, value.fraction, metadata->GetPrecision(), value.isNegative, io_target);
}

// Converts one SQL interval kind to another through the same steps as the application form, but
// with the rule that reports non-zero fraction digits lost to a smaller target precision.
AutoPtr<ConversionResult> IntervalConverterCore::ConvertSqlIntervalToInterval(int32_t in_sourceType,
                                                                              int32_t in_targetType,
                                                                              SqlData& in_source,
                                                                              SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const Kind& from = KindOf(in_sourceType);
    return ConvertToInterval(from, Ivl::ReadValue(from, in_source.GetBuffer()),
                             in_source.GetMetadata()->GetPrecision(), KindOf(in_targetType),
                             FRACTION_FROM_SQL, io_target);
}

} // namespace Support
} // namespace Varav
