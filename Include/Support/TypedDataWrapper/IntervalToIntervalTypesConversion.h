// The interval model every interval conversion shares: the thirteen kinds described by their
// leading and last unit, the SQL value layout and the ODBC interval structure, and the
// re-expression of a value of one kind in another kind with its range, precision and
// truncation outcomes.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_INTERVALTOINTERVALTYPESCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_INTERVALTOINTERVALTYPESCONVERSION_H

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class IConversionListener;

class IntervalToIntervalTypesConversion
{
public:
    // Coarsest first; a kind spans the units from its leading unit to its last one.
    enum IntervalUnit : uint8_t
    {
        UNIT_YEAR = 0,
        UNIT_MONTH = 1,
        UNIT_DAY = 2,
        UNIT_HOUR = 3,
        UNIT_MINUTE = 4,
        UNIT_SECOND = 5
    };
    static const uint32_t UNIT_COUNT = 6;

    struct IntervalKind
    {
        IntervalUnit leading;
        IntervalUnit last;
        // The ODBC interval_type code (SQL_IS_YEAR ... SQL_IS_MINUTE_TO_SECOND).
        int32_t intervalType;
    };

    // A value spread over units. The leading field may exceed 32 bits while it is being
    // computed; every other field is below its unit's modulus once recomposed.
    struct IntervalValue
    {
        uint64_t fields[UNIT_COUNT];
        // In units of 10^-precision seconds.
        uint32_t fraction;
        bool isNegative;
    };

    // Size of SQL_INTERVAL_STRUCT.
    static const int32_t INTERVAL_STRUCT_SIZE = 28;
    // Largest leading field an interval value may hold.
    static const uint32_t MAX_LEADING_FIELD = 999999999;
    static const uint32_t KIND_COUNT = 13;

    // The kinds stand in the order of the type codes: index i is ZOV_SQL_INTERVAL_DAY + i and
    // ZOV_C_INTERVAL_DAY + i.
    static const IntervalKind& GetKind(uint32_t in_index);
    static constexpr uint32_t SqlKindIndex(ZOVType in_type) { return in_type - ZOV_SQL_INTERVAL_DAY; }
    static constexpr uint32_t CKindIndex(ZOVType in_type) { return in_type - ZOV_C_INTERVAL_DAY; }

    static bool HasFraction(const IntervalKind& in_kind) { return UNIT_SECOND == in_kind.last; }
    static bool IsYearMonth(const IntervalKind& in_kind) { return in_kind.leading <= UNIT_MONTH; }
    static uint32_t FieldCount(const IntervalKind& in_kind) { return in_kind.last - in_kind.leading + 1; }

    // Units of the kind's smallest unit (months or seconds) in one in_unit.
    static uint64_t UnitFactor(IntervalUnit in_unit);

    // One above the largest value of a trailing field of this unit.
    static uint32_t UnitModulus(IntervalUnit in_unit);

    // 10^in_exponent for 0 to 19.
    static uint64_t PowerOfTen(uint32_t in_exponent);

    // The SQL value: the kind's fields as unsigned 32-bit numbers from the leading one, the
    // fraction when the kind ends in seconds, then the one-byte negative flag.
    static IntervalValue ReadValue(const IntervalKind& in_kind, const void* in_src);

    // Offset of the unit's member in SQL_INTERVAL_STRUCT.
    static uint32_t StructFieldOffset(IntervalUnit in_unit);

    // SQL_INTERVAL_STRUCT: interval_type, interval_sign and every field of the kind (the
    // fraction included when the kind ends in seconds); the other bytes keep what they held.
    static void WriteStruct(const IntervalKind& in_kind, const IntervalValue& in_value, void* out_dst);

    // Re-expresses in_value, read as kind in_from with seconds precision in_fromPrecision, in
    // kind in_to with in_toPrecision. out_isDropped tells that a non-zero part (a trailing unit
    // or fraction digits) did not survive. Both kinds must be of the same family.
    static void Recompose(const IntervalKind& in_from, const IntervalValue& in_value,
                          int16_t in_fromPrecision, const IntervalKind& in_to, int16_t in_toPrecision,
                          IntervalValue& out_value, bool& out_isDropped);

    // Posts the interval field overflow (too small when negative, too large otherwise) when the
    // leading value has more digits than the leading precision; returns whether it did.
    static bool CheckTruncation(bool in_isNegative, uint64_t in_leadingValue, uint32_t in_leadingPrecision,
                                IConversionListener& in_listener);

    // The routine of every pair from an SQL interval to a C interval of the same family. The
    // length argument is left as it arrived. A leading field beyond 32 bits posts the interval
    // field overflow and writes nothing; otherwise the structure is written, a dropped part is
    // a fractional truncation, and with in_checkLeading the leading precision is tested last.
    static void Convert(ZOVType in_source, ZOVType in_target, bool in_checkLeading, const void* in_src,
                        void* out_dst, uint32_t in_targetLeadingPrecision, int16_t in_sourcePrecision,
                        int16_t in_targetPrecision, IConversionListener& in_listener);

    // The leading unit of the kind at in_index (see GetKind).
    static constexpr IntervalUnit LeadingUnitOfKind(uint32_t in_index)
    {
        return (in_index <= 3)    ? UNIT_DAY
               : (in_index <= 6)  ? UNIT_HOUR
               : (in_index <= 8)  ? UNIT_MINUTE
               : (in_index == 9)  ? UNIT_MONTH
               : (in_index == 10) ? UNIT_SECOND
                                  : UNIT_YEAR;
    }

    // Whether the pair tests the target's leading precision: every day-time source into SECOND,
    // DAY TO HOUR into the day kinds that keep its hours, and every pair whose target leads
    // with a finer unit than the source (days as hours, years as months), where the leading
    // value grows past what the source's precision held.
    static constexpr bool ChecksLeading(ZOVType in_source, ZOVType in_target)
    {
        return ((ZOV_C_INTERVAL_SECOND == in_target) && (ZOV_SQL_INTERVAL_MONTH != in_source) &&
                (ZOV_SQL_INTERVAL_YEAR != in_source) && (ZOV_SQL_INTERVAL_YEAR_TO_MONTH != in_source)) ||
               ((ZOV_SQL_INTERVAL_DAY_TO_HOUR == in_source) &&
                ((ZOV_C_INTERVAL_DAY_TO_HOUR == in_target) || (ZOV_C_INTERVAL_DAY_TO_MINUTE == in_target) ||
                 (ZOV_C_INTERVAL_DAY_TO_SECOND == in_target))) ||
               (LeadingUnitOfKind(CKindIndex(in_target)) > LeadingUnitOfKind(SqlKindIndex(in_source)));
    }
};

} // namespace Support
} // namespace Varav

#endif
