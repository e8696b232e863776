/*
 * Converts an interval from a packed SQL-side layout to the ODBC interval structure, possibly with
 * other leading and last units. Convert looks up both kinds in one table, unpacks the source, adds
 * it up in the finer last unit, splits the total into the target's fields and writes them. An
 * overflow is posted alone, without the warning for dropped units or fraction digits. The loops
 * over units rely on the enumeration running from year to second, coarse to fine.
 */
#include "Support/TypedDataWrapper/IntervalToIntervalTypesConversion.h"

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/IntervalToOtherTypesConversion.h"

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

typedef IntervalToIntervalTypesConversion Ivl;

// Each row gives leading unit, last unit and the code that WriteStruct stores first in the
// structure. Rows are found by index, so their order matters.
const Ivl::IntervalKind KINDS[Ivl::KIND_COUNT] = {
    {Ivl::UNIT_DAY, Ivl::UNIT_DAY, 3},        // DAY
    {Ivl::UNIT_DAY, Ivl::UNIT_HOUR, 8},       // DAY TO HOUR
    {Ivl::UNIT_DAY, Ivl::UNIT_MINUTE, 9},     // DAY TO MINUTE
    {Ivl::UNIT_DAY, Ivl::UNIT_SECOND, 10},    // DAY TO SECOND
    {Ivl::UNIT_HOUR, Ivl::UNIT_HOUR, 4},      // HOUR
    {Ivl::UNIT_HOUR, Ivl::UNIT_MINUTE, 11},   // HOUR TO MINUTE
    {Ivl::UNIT_HOUR, Ivl::UNIT_SECOND, 12},   // HOUR TO SECOND
    {Ivl::UNIT_MINUTE, Ivl::UNIT_MINUTE, 5},  // MINUTE
    {Ivl::UNIT_MINUTE, Ivl::UNIT_SECOND, 13}, // MINUTE TO SECOND
    {Ivl::UNIT_MONTH, Ivl::UNIT_MONTH, 2},    // MONTH
    {Ivl::UNIT_SECOND, Ivl::UNIT_SECOND, 6},  // SECOND
    {Ivl::UNIT_YEAR, Ivl::UNIT_YEAR, 1},      // YEAR
    {Ivl::UNIT_YEAR, Ivl::UNIT_MONTH, 7},     // YEAR TO MONTH
};

// Offsets of the fields in SQL_INTERVAL_STRUCT, by unit.
const uint32_t STRUCT_OFFSETS[Ivl::UNIT_COUNT] = {8, 12, 8, 12, 16, 20};
const uint32_t STRUCT_FRACTION_OFFSET = 24;
const uint32_t STRUCT_SIGN_OFFSET = 4;

// A negative precision counts as 0 and 12 counts as 9, the widest fraction whose digits all fit in
// 32 bits.
uint32_t ClampPrecision(int16_t in_precision)
{
    if (in_precision < 0)
    {
        return 0;
    }
    return (in_precision > 9) ? 9 : static_cast<uint32_t>(in_precision);
}

void Store32(unsigned char* out_at, uint32_t in_value)
{
    std::memcpy(out_at, &in_value, sizeof(in_value));
}

} // namespace

const Ivl::IntervalKind& IntervalToIntervalTypesConversion::GetKind(uint32_t in_index)
{
    return KINDS[in_index];
}

// Months for year and month, seconds for the rest. Factors compare only inside one of these two
// groups, so source and target of a conversion must belong to the same one.
uint64_t IntervalToIntervalTypesConversion::UnitFactor(IntervalUnit in_unit)
{
    static const uint64_t FACTORS[UNIT_COUNT] = {12, 1, 86400, 3600, 60, 1};
    return FACTORS[in_unit];
}

// How many of a unit make one of the next coarser. Year and day have 0 because they only lead an
// interval, and Recompose takes no modulus of a leading field.
uint32_t IntervalToIntervalTypesConversion::UnitModulus(IntervalUnit in_unit)
{
    static const uint32_t MODULI[UNIT_COUNT] = {0, 12, 0, 24, 60, 60};
    return MODULI[in_unit];
}

uint32_t IntervalToIntervalTypesConversion::StructFieldOffset(IntervalUnit in_unit)
{
    return STRUCT_OFFSETS[in_unit];
}

// Stops at 10^19, the largest power of ten that 64 bits hold; a larger exponent returns that same
// value.
uint64_t IntervalToIntervalTypesConversion::PowerOfTen(uint32_t in_exponent)
{
    uint64_t result = 1;
    for (uint32_t i = 0; (i < in_exponent) && (i < 19); ++i)
    {
        result *= 10;
    }
    return result;
}

// The packed source has one 32-bit number per unit of the kind, then the fraction if there is one,
// then a sign byte. For DAY TO SECOND the fraction is at 16 and the sign at 20. Units outside the
// kind stay 0.
Ivl::IntervalValue IntervalToIntervalTypesConversion::ReadValue(const IntervalKind& in_kind,
                                                                const void* in_src)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(in_src);
    IntervalValue value = {};
    uint32_t offset = 0;
    for (uint32_t unit = in_kind.leading; unit <= in_kind.last; ++unit, offset += 4)
    {
        uint32_t field = 0;
        std::memcpy(&field, bytes + offset, sizeof(field));
        value.fields[unit] = field;
    }
    if (HasFraction(in_kind))
    {
        std::memcpy(&value.fraction, bytes + offset, sizeof(value.fraction));
        offset += 4;
    }
    value.isNegative = (0 != bytes[offset]);
    return value;
}

void IntervalToIntervalTypesConversion::WriteStruct(const IntervalKind& in_kind,
                                                    const IntervalValue& in_value, void* out_dst)
{
    unsigned char* bytes = static_cast<unsigned char*>(out_dst);
    const int32_t type = in_kind.intervalType;
    std::memcpy(bytes, &type, sizeof(type));
    const int16_t sign = in_value.isNegative ? 1 : 0;
    std::memcpy(bytes + STRUCT_SIGN_OFFSET, &sign, sizeof(sign));
    for (uint32_t unit = in_kind.leading; unit <= in_kind.last; ++unit)
    {
        // Day and year share offset 8, hour and month offset 12, so writing just the kind's own
        // units keeps one group from overwriting the other. Struct members outside the kind are
        // left as they were.
        Store32(bytes + STRUCT_OFFSETS[unit], static_cast<uint32_t>(in_value.fields[unit]));
    }
    if (HasFraction(in_kind))
    {
        Store32(bytes + STRUCT_FRACTION_OFFSET, in_value.fraction);
    }
}

// Example: 1 day 5 hours to HOUR gives a total of 24 + 5 = 29 hours. The way back gives 29 / 24 =
// 1 day and 29 % 24 = 5 hours. MINUTE TO SECOND 5:30 to MINUTE totals 330 seconds, yields 5 and
// reports the remaining 30 as dropped.
void IntervalToIntervalTypesConversion::Recompose(const IntervalKind& in_from, const IntervalValue& in_value,
                                                  int16_t in_fromPrecision, const IntervalKind& in_to,
                                                  int16_t in_toPrecision, IntervalValue& out_value,
                                                  bool& out_isDropped)
{
    // Everything is counted in the finer of the two last units, in 64 bits: the largest day
    // count times 86,400 stays far below 2^64.
    const IntervalUnit fine = (in_from.last > in_to.last) ? in_from.last : in_to.last;
    const uint64_t fineFactor = UnitFactor(fine);
    uint64_t total = 0;
    for (uint32_t unit = in_from.leading; unit <= in_from.last; ++unit)
    {
        total += in_value.fields[unit] * (UnitFactor(static_cast<IntervalUnit>(unit)) / fineFactor);
    }

    IntervalValue result = {};
    result.isNegative = in_value.isNegative;
    for (uint32_t unit = in_to.leading; unit <= in_to.last; ++unit)
    {
        const uint64_t quotient = total / (UnitFactor(static_cast<IntervalUnit>(unit)) / fineFactor);
        result.fields[unit] =
            (unit == in_to.leading) ? quotient : (quotient % UnitModulus(static_cast<IntervalUnit>(unit)));
    }
    out_isDropped = (0 != (total % (UnitFactor(in_to.last) / fineFactor)));

    if (HasFraction(in_from))
    {
        if (HasFraction(in_to))
        {
            // The two sides may count the fraction in different units.
            const uint32_t fromDigits = ClampPrecision(in_fromPrecision);
            const uint32_t toDigits = ClampPrecision(in_toPrecision);
            // With 3 source digits and 6 target digits, 125 becomes 125 * 1000 = 125000; with 2
            // target digits it becomes 12 and the lost 5 sets the dropped flag.
            if (toDigits >= fromDigits)
            {
                result.fraction =
                    static_cast<uint32_t>(in_value.fraction * PowerOfTen(toDigits - fromDigits));
            }
            else
            {
                const uint64_t divisor = PowerOfTen(fromDigits - toDigits);
                result.fraction = static_cast<uint32_t>(in_value.fraction / divisor);
                out_isDropped = out_isDropped || (0 != (in_value.fraction % divisor));
            }
        }
        else if (0 != in_value.fraction)
        {
            out_isDropped = true;
        }
    }
    out_value = result;
}

// Counts decimal digits, with 0 counting as one. 120 against a leading precision of 2 has three
// digits, so it posts the overflow and returns true, which tells Convert to stop.
bool IntervalToIntervalTypesConversion::CheckTruncation(bool in_isNegative, uint64_t in_leadingValue,
                                                        uint32_t in_leadingPrecision,
                                                        IConversionListener& in_listener)
{
    uint32_t digits = 1;
    for (uint64_t rest = in_leadingValue / 10; 0 != rest; rest /= 10)
    {
        ++digits;
    }
    if (digits <= in_leadingPrecision)
    {
        return false;
    }
    in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(in_isNegative ? CONV_OVERFLOW_TOO_SMALL
                                                                                  : CONV_OVERFLOW_TOO_LARGE));
    return true;
}

void IntervalToIntervalTypesConversion::Convert(ZOVType in_source, ZOVType in_target, bool in_checkLeading,
                                                const void* in_src, void* out_dst,
                                                uint32_t in_targetLeadingPrecision,
                                                int16_t in_sourcePrecision, int16_t in_targetPrecision,
                                                IConversionListener& in_listener)
{
    const IntervalKind& from = GetKind(SqlKindIndex(in_source));
    const IntervalKind& to = GetKind(CKindIndex(in_target));
    const IntervalValue value = ReadValue(from, in_src);
    IntervalValue result;
    bool isDropped = false;
    Recompose(from, value, in_sourcePrecision, to, in_targetPrecision, result, isDropped);

    // A leading field that a 32-bit member cannot hold would be delivered as a different
    // number: refuse it.
    if (result.fields[to.leading] > UINT32_MAX)
    {
        // 49,711 days in seconds are 4,295,030,400, just past the 32-bit limit. Nothing has been
        // written to the target at this point.
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(
            value.isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE));
        return;
    }
    // The struct is filled before the precision check, so a caller that gets the leading precision
    // overflow still finds the value there. A null target skips the write but keeps the
    // diagnostics.
    if (nullptr != out_dst)
    {
        WriteStruct(to, result, out_dst);
    }
    // A value that does not fit the leading precision is an error alone: no truncation warning
    // goes with it, whichever path (one row or a block) converts it.
    if (in_checkLeading &&
        CheckTruncation(value.isNegative, result.fields[to.leading], in_targetLeadingPrecision, in_listener))
    {
        return;
    }
    if (isDropped)
    {
        IntervalToOtherTypesConversion::PostFractionalTruncationWarning(value.isNegative, in_listener);
    }
}

} // namespace Support
} // namespace Varav
