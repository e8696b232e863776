// The parts of the SQL-to-C table fill, one per group of source rows, each in its own unit so
// that the hundreds of builder instances compile side by side.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERTABLEROWS_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERTABLEROWS_H

#include "Support/TypedDataWrapper/ConverterBuilderFuncs.h"
#include "Support/TypedDataWrapper/SqlApproxNumToCFunctor.h"
#include "Support/TypedDataWrapper/SqlBitToCFunctor.h"
#include "Support/TypedDataWrapper/SqlCharToCFunctor.h"
#include "Support/TypedDataWrapper/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/SqlGuidToCFunctor.h"
#include "Support/TypedDataWrapper/SqlIntegerToCFunctor.h"
#include "Support/TypedDataWrapper/SqlIntegerToCIntervalFunctor.h"
#include "Support/TypedDataWrapper/SqlIntervalToCFunctor.h"
#include "Support/TypedDataWrapper/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/SqlToCBinaryFunctor.h"
#include "Support/TypedDataWrapper/SqlToCConverterTableBuilder.h"
#include "Support/TypedDataWrapper/VazSqlToCDefaultBuilder.h"

#include <type_traits>
#include <utility>

namespace Varav
{
namespace Support
{
namespace SqlToCConverterTableRows
{

// Target groups, as bits by C type code.
constexpr uint64_t Bit(int32_t in_target)
{
    return uint64_t(1) << in_target;
}
constexpr uint64_t Range(int32_t in_first, int32_t in_last)
{
    return (in_first > in_last) ? 0 : (Bit(in_first) | Range(in_first + 1, in_last));
}
constexpr uint64_t CHARACTER = Bit(ZOV_C_CHAR) | Bit(ZOV_C_WCHAR);
constexpr uint64_t BINARY = Bit(ZOV_C_BINARY);
constexpr uint64_t INTEGER = Range(ZOV_C_STINYINT, ZOV_C_LONG);
constexpr uint64_t NUMBERS =
    Bit(ZOV_C_BIT) | Bit(ZOV_C_NUMERIC) | INTEGER | Bit(ZOV_C_FLOAT) | Bit(ZOV_C_DOUBLE);
constexpr uint64_t DATE_TIME = Range(ZOV_C_TYPE_DATE, ZOV_C_TYPE_TIMESTAMP);
constexpr uint64_t YEAR_MONTH =
    Bit(ZOV_C_INTERVAL_MONTH) | Bit(ZOV_C_INTERVAL_YEAR) | Bit(ZOV_C_INTERVAL_YEAR_TO_MONTH);
constexpr uint64_t DAY_TIME = Range(ZOV_C_INTERVAL_DAY, ZOV_C_INTERVAL_YEAR_TO_MONTH) & ~YEAR_MONTH;
constexpr uint64_t ALL = Range(ZOV_C_CHAR, ZOV_C_GUID);
constexpr uint64_t AS_BIT = CHARACTER | BINARY | NUMBERS | DAY_TIME | YEAR_MONTH;
constexpr uint64_t DAY_TIME_INTERVAL = CHARACTER | BINARY | DAY_TIME;
constexpr uint64_t SINGLE_DAY_TIME = DAY_TIME_INTERVAL | Bit(ZOV_C_NUMERIC) | INTEGER;
constexpr uint64_t SINGLE_YEAR_MONTH = CHARACTER | BINARY | Bit(ZOV_C_NUMERIC) | INTEGER | YEAR_MONTH;

// The C targets of each SQL source, in the order of the codes 39 to 78. SQL_C_LONG from
// VARCHAR and the wide types, SQL_C_TINYINT from INTERVAL_MINUTE and SQL_C_INTERVAL_MINUTE_TO_SECOND
// from SINTEGER have no converter.
constexpr uint64_t TARGETS_BY_SOURCE[ZOV_SQL_GUID - ZOV_SQL_CHAR + 1] = {
    ALL,                                                                   // CHAR
    ALL & ~Bit(ZOV_C_LONG),                                                // VARCHAR
    ALL,                                                                   // LONGVARCHAR
    ALL & ~Bit(ZOV_C_LONG),                                                // WCHAR
    ALL & ~Bit(ZOV_C_LONG),                                                // WVARCHAR
    ALL & ~Bit(ZOV_C_LONG),                                                // WLONGVARCHAR
    AS_BIT,                                                                // BIT
    CHARACTER | BINARY,                                                    // BINARY
    CHARACTER | BINARY,                                                    // VARBINARY
    CHARACTER | BINARY,                                                    // LONGVARBINARY
    AS_BIT,                                                                // NUMERIC
    AS_BIT,                                                                // DECIMAL
    AS_BIT,                                                                // STINYINT
    AS_BIT,                                                                // UTINYINT
    AS_BIT,                                                                // SSMALLINT
    AS_BIT,                                                                // USMALLINT
    AS_BIT & ~Bit(ZOV_C_INTERVAL_MINUTE_TO_SECOND),                        // SINTEGER
    AS_BIT,                                                                // UINTEGER
    AS_BIT,                                                                // SBIGINT
    AS_BIT,                                                                // UBIGINT
    AS_BIT,                                                                // REAL
    AS_BIT,                                                                // FLOAT
    AS_BIT,                                                                // DOUBLE
    CHARACTER | BINARY | Bit(ZOV_C_TYPE_DATE) | Bit(ZOV_C_TYPE_TIMESTAMP), // TYPE_DATE
    CHARACTER | BINARY | Bit(ZOV_C_TYPE_TIME) | Bit(ZOV_C_TYPE_TIMESTAMP), // TYPE_TIME
    CHARACTER | BINARY | DATE_TIME,                                        // TYPE_TIMESTAMP
    SINGLE_DAY_TIME,                                                       // INTERVAL_DAY
    DAY_TIME_INTERVAL,                                                     // INTERVAL_DAY_TO_HOUR
    DAY_TIME_INTERVAL,                                                     // INTERVAL_DAY_TO_MINUTE
    DAY_TIME_INTERVAL,                                                     // INTERVAL_DAY_TO_SECOND
    SINGLE_DAY_TIME,                                                       // INTERVAL_HOUR
    DAY_TIME_INTERVAL,                                                     // INTERVAL_HOUR_TO_MINUTE
    DAY_TIME_INTERVAL,                                                     // INTERVAL_HOUR_TO_SECOND
    SINGLE_DAY_TIME & ~Bit(ZOV_C_TINYINT),                                 // INTERVAL_MINUTE
    DAY_TIME_INTERVAL,                                                     // INTERVAL_MINUTE_TO_SECOND
    SINGLE_YEAR_MONTH,                                                     // INTERVAL_MONTH
    SINGLE_DAY_TIME,                                                       // INTERVAL_SECOND
    SINGLE_YEAR_MONTH,                                                     // INTERVAL_YEAR
    CHARACTER | BINARY | YEAR_MONTH,                                       // INTERVAL_YEAR_TO_MONTH
    CHARACTER | BINARY | Bit(ZOV_C_GUID),                                  // GUID
};

constexpr uint64_t TargetMask(int32_t in_source)
{
    return ((in_source >= ZOV_SQL_CHAR) && (in_source <= ZOV_SQL_GUID))
               ? TARGETS_BY_SOURCE[in_source - ZOV_SQL_CHAR]
               : 0;
}

// Whether the pair's routine is defined in this build.
template <typename T, typename = void> struct IsDefined : std::false_type
{
};
template <typename T> struct IsDefined<T, decltype(void(sizeof(T)))> : std::true_type
{
};

constexpr bool IsIdentCharCell(int32_t in_source, int32_t in_target)
{
    return (in_source >= ZOV_SQL_CHAR) && (in_source <= ZOV_SQL_WLONGVARCHAR) &&
           ((ZOV_C_CHAR == in_target) || (ZOV_C_WCHAR == in_target));
}

// The default builder of every pair of the row whose mask bit is set; the character cells are
// the identity builder's and are left to the caller.
template <int32_t in_source, int32_t... in_targets>
void FillRow(SqlToCBuilderRow* io_table, std::integer_sequence<int32_t, in_targets...>)
{
    constexpr uint64_t mask = TargetMask(in_source);
    auto fill = [io_table](auto in_target)
    {
        constexpr int32_t target = decltype(in_target)::value;
        typedef SqlToCFunctor<static_cast<ZOVType>(in_source), static_cast<ZOVType>(target)> Functor;
        if constexpr ((0 != (mask & (uint64_t(1) << target))) && !IsIdentCharCell(in_source, target) &&
                      IsDefined<Functor>::value)
        {
            io_table[in_source][target] = &VazSqlToCDefaultBuilder<static_cast<ZOVType>(in_source),
                                                                   static_cast<ZOVType>(target)>::Builder;
        }
    };
    (fill(std::integral_constant<int32_t, in_targets>()), ...);
}

// The C targets 0 to 34.
typedef std::make_integer_sequence<int32_t, ZOV_C_GUID + 1> CTargets;

template <int32_t... in_sources> void FillRows(SqlToCBuilderRow* io_table)
{
    (FillRow<in_sources>(io_table, CTargets()), ...);
}

void FillCharacterRows(SqlToCBuilderRow* io_table);
void FillNumberRows(SqlToCBuilderRow* io_table);
void FillOtherRows(SqlToCBuilderRow* io_table);

} // namespace SqlToCConverterTableRows
} // namespace Support
} // namespace Varav

#endif
