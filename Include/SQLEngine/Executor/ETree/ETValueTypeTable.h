// The one table from an SQL type (and its unsigned flag) to the native value type that the
// typed execution nodes compute on. Every factory that picks a typed template instance looks
// the type up here and keeps its own allow-list of the kinds it accepts.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETVALUETYPETABLE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETVALUETYPETABLE_H

#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

// A type as a value, for the generic callables handed to ETValueTypeTable::Dispatch:
// [&](auto in_tag) { using T = typename decltype(in_tag)::Type; ... }.
template <class T>
struct ETValueTypeTag
{
    typedef T Type;
};

class ETValueTypeTable
{
public:
    // The 24 native value types, then the SQL types that have none: the character types (by
    // code unit width, compared through a collator), the binary types and every other code.
    enum Kind
    {
        KIND_STINYINT,
        KIND_UTINYINT, // also BIT
        KIND_SSMALLINT,
        KIND_USMALLINT,
        KIND_SINTEGER,
        KIND_UINTEGER,
        KIND_SBIGINT,
        KIND_UBIGINT,
        KIND_REAL,
        KIND_DOUBLE, // FLOAT and DOUBLE
        KIND_EXACT_NUMERIC, // NUMERIC and DECIMAL
        KIND_DATE,
        KIND_TIME,
        KIND_TIMESTAMP,
        KIND_GUID,
        KIND_SINGLE_FIELD_INTERVAL, // YEAR, MONTH, DAY, HOUR, MINUTE
        KIND_SECOND_INTERVAL,
        KIND_YEAR_MONTH_INTERVAL,
        KIND_DAY_HOUR_INTERVAL,
        KIND_DAY_MINUTE_INTERVAL,
        KIND_DAY_SECOND_INTERVAL,
        KIND_HOUR_MINUTE_INTERVAL,
        KIND_HOUR_SECOND_INTERVAL,
        KIND_MINUTE_SECOND_INTERVAL,
        KIND_CHAR, // CHAR, VARCHAR, LONGVARCHAR
        KIND_WCHAR, // WCHAR, WVARCHAR, WLONGVARCHAR
        KIND_BINARY, // BINARY, VARBINARY, LONGVARBINARY
        KIND_UNKNOWN
    };

    // The kind of an ODBC concise SQL type code; the unsigned flag matters for the integers only.
    static Kind Lookup(int16_t in_sqlType, bool in_isUnsigned);

    // True for the 24 kinds that have a native value type.
    static bool HasValueType(Kind in_kind) { return in_kind < KIND_CHAR; }

    // True for the nine interval kinds.
    static bool IsInterval(Kind in_kind)
    {
        return (KIND_SINGLE_FIELD_INTERVAL <= in_kind) && (in_kind <= KIND_MINUTE_SECOND_INTERVAL);
    }

    // True for the integer kinds, BIT's included.
    static bool IsInteger(Kind in_kind) { return in_kind <= KIND_UBIGINT; }

    // Calls in_function(ETValueTypeTag<T>()) with the native value type T of the kind and
    // returns what it returns; in_otherwise() for the kinds without one.
    template <class Function, class Otherwise>
    static auto Dispatch(Kind in_kind, Function&& in_function, Otherwise&& in_otherwise)
        -> decltype(in_otherwise())
    {
        switch (in_kind)
        {
        case KIND_STINYINT: return in_function(ETValueTypeTag<signed char>());
        case KIND_UTINYINT: return in_function(ETValueTypeTag<unsigned char>());
        case KIND_SSMALLINT: return in_function(ETValueTypeTag<short>());
        case KIND_USMALLINT: return in_function(ETValueTypeTag<unsigned short>());
        case KIND_SINTEGER: return in_function(ETValueTypeTag<int>());
        case KIND_UINTEGER: return in_function(ETValueTypeTag<unsigned int>());
        case KIND_SBIGINT: return in_function(ETValueTypeTag<long long>());
        case KIND_UBIGINT: return in_function(ETValueTypeTag<unsigned long long>());
        case KIND_REAL: return in_function(ETValueTypeTag<float>());
        case KIND_DOUBLE: return in_function(ETValueTypeTag<double>());
        case KIND_EXACT_NUMERIC: return in_function(ETValueTypeTag<Support::ZOVExactNumericType>());
        case KIND_DATE: return in_function(ETValueTypeTag<Support::ZOVDate>());
        case KIND_TIME: return in_function(ETValueTypeTag<Support::ZOVTime>());
        case KIND_TIMESTAMP: return in_function(ETValueTypeTag<Support::ZOVTimestamp>());
        case KIND_GUID: return in_function(ETValueTypeTag<Support::ZOVGuid>());
        case KIND_SINGLE_FIELD_INTERVAL: return in_function(ETValueTypeTag<Support::ZOVSingleFieldInterval>());
        case KIND_SECOND_INTERVAL: return in_function(ETValueTypeTag<Support::ZOVSecondInterval>());
        case KIND_YEAR_MONTH_INTERVAL: return in_function(ETValueTypeTag<Support::ZOVYearMonthInterval>());
        case KIND_DAY_HOUR_INTERVAL: return in_function(ETValueTypeTag<Support::ZOVDayHourInterval>());
        case KIND_DAY_MINUTE_INTERVAL: return in_function(ETValueTypeTag<Support::ZOVDayMinuteInterval>());
        case KIND_DAY_SECOND_INTERVAL: return in_function(ETValueTypeTag<Support::ZOVDaySecondInterval>());
        case KIND_HOUR_MINUTE_INTERVAL: return in_function(ETValueTypeTag<Support::ZOVHourMinuteInterval>());
        case KIND_HOUR_SECOND_INTERVAL: return in_function(ETValueTypeTag<Support::ZOVHourSecondInterval>());
        case KIND_MINUTE_SECOND_INTERVAL:
            return in_function(ETValueTypeTag<Support::ZOVMinuteSecondInterval>());
        default: return in_otherwise();
        }
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
