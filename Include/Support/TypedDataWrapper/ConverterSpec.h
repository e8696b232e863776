// Names a converter class instance by its class and template arguments, so that the C-to-SQL
// and SQL-to-SQL tables can be written as data: each cell names the instance it creates, and
// cells naming the same instance share one builder (ConverterInstance makes the object).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERTERSPEC_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERTERSPEC_H

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Varav
{
namespace Support
{

// The converter class templates of the C-to-SQL and SQL-to-SQL conversions.
enum ConverterKind : int32_t
{
    CK_NONE = 0,
    CK_IDENT_FIXED_LEN,      // IdentFixedLenCvt (value)
    CK_IDENT_VAR_LEN,        // IdentVarLenCvt
    CK_CHAR_TO_CHAR,         // CharToCharCvt (narrow)
    CK_WCHAR_TO_WCHAR,       // WCharToWCharCvt (wide)
    CK_CHAR_TO_BIT,          // CharToBitCvt (narrow or wide)
    CK_CHAR_TO_EXACT_NUM,    // CharToExactNumCvt (narrow or wide)
    CK_CHAR_TO_DATE,         // CharToDateCvt (narrow or wide)
    CK_CHAR_TO_TIME,         // CharToTimeCvt (narrow or wide)
    CK_CHAR_TO_TIMESTAMP,    // CharToTimestampCvt (narrow or wide)
    CK_CHAR_TO_GUID,         // CharToGuidCvt (narrow or wide)
    CK_VAR_LEN_TO_BIN,       // VarLenToBinCvt (narrow or wide)
    CK_CHAR_TO_NUM,          // CharToNumCvt (target integer)
    CK_WCHAR_TO_NUM,         // WCharToNumCvt (target integer)
    CK_CHAR_TO_APPROX_NUM,   // CharToApproxNumCvt (target float or double)
    CK_WCHAR_TO_APPROX_NUM,  // WCharToApproxNumCvt (target float or double)
    CK_CHAR_TO_INTERVAL,     // CharToIntervalCvt (narrow or wide, target code)
    CK_C_BIN_TO_FIXED_LEN,   // CBinToFixedLenCvt (target value)
    CK_C_BIN_TO_VAR_LEN,     // CBinToVarLenCvt
    CK_FIXED_TO_BINARY,      // FixedToBinaryCvt (source value)
    CK_BINARY,               // BinaryCvt (narrow or wide)
    CK_BIT,                  // BitCvt (target representation)
    CK_NUM_TO_NUM,           // NumToNumCvt (source, target)
    CK_NUM_TO_NUM_MAX,       // NumToNumMaxCvt (source, target)
    CK_NUM_TO_NUM_MIN,       // NumToNumMinCvt (source, target)
    CK_NUM_TO_NUM_RANGE,     // NumToNumRangeCvt (source, target)
    CK_APPROX_NUM_TO_NUM,    // ApproxNumToNumCvt (source, target)
    CK_DOUBLE_TO_SINGLE,     // DoubleToSingleCvt
    CK_NUM_TO_BIT,           // NumToBitCvt (source)
    CK_APPROX_NUM_TO_BIT,    // ApproxNumToBitCvt (source)
    CK_NUM_TO_CHAR,          // NumToCharCvt (signed source)
    CK_NUM_TO_WCHAR,         // NumToWCharCvt (signed source)
    CK_UNUM_TO_CHAR,         // UNumToCharCvt (unsigned source)
    CK_UNUM_TO_WCHAR,        // UNumToWCharCvt (unsigned source)
    CK_APPROX_NUM_TO_CHAR,   // ApproxNumToCharCvt (source)
    CK_APPROX_NUM_TO_WCHAR,  // ApproxNumToWCharCvt (source)
    CK_NUM_TO_VAZ_EXACT_NUM, // NumToVAZExactNumCvt (source)
    CK_C_EXACT_NUM_TO_VAZ_EXACT_NUM,
    CK_C_EXACT_NUM_TO_NUM, // CExactNumToNumCvt (target)
    CK_C_EXACT_NUM_TO_CHAR,
    CK_C_EXACT_NUM_TO_WCHAR,
    CK_VAZ_EXACT_NUM_TO_VAZ_EXACT_NUM,
    CK_VAZ_EXACT_NUM_TO_NUM, // VAZExactNumToNumCvt (target)
    CK_VAZ_EXACT_NUM_TO_CHAR,
    CK_VAZ_EXACT_NUM_TO_WCHAR,
    CK_NUM_TO_INTERVAL,                     // NumToIntervalCvt
    CK_NUM_TO_SINGLE_FIELD_INTERVAL,        // NumToSingleFieldIntervalCvt (source, target code)
    CK_NUM_TO_SECOND_INTERVAL,              // NumToSecondIntervalCvt (source)
    CK_APPROX_NUM_TO_SINGLE_FIELD_INTERVAL, // ApproxNumToSingleFieldIntervalCvt (source, target code)
    CK_CTS_INTERVAL_SINGLE_FIELD,           // CTSIntervalSingleFieldCvt (C kind code, target)
    CK_CTS_INTERVAL_SECOND,                 // CTSIntervalSecondCvt (target)
    CK_CTS_INTERVAL_YEAR_MONTH,             // the other C interval families (target)
    CK_CTS_INTERVAL_DAY_HOUR,
    CK_CTS_INTERVAL_DAY_MINUTE,
    CK_CTS_INTERVAL_DAY_SECOND,
    CK_CTS_INTERVAL_HOUR_MINUTE,
    CK_CTS_INTERVAL_HOUR_SECOND,
    CK_CTS_INTERVAL_MINUTE_SECOND,
    CK_CTS_INTERVAL_DAY_TO_INTERVAL, // C interval kind to SQL interval (target code), in kind order
    CK_CTS_INTERVAL_DAY_HOUR_TO_INTERVAL,
    CK_CTS_INTERVAL_DAY_MINUTE_TO_INTERVAL,
    CK_CTS_INTERVAL_DAY_SECOND_TO_INTERVAL,
    CK_CTS_INTERVAL_HOUR_TO_INTERVAL,
    CK_CTS_INTERVAL_HOUR_MINUTE_TO_INTERVAL,
    CK_CTS_INTERVAL_HOUR_SECOND_TO_INTERVAL,
    CK_CTS_INTERVAL_MINUTE_TO_INTERVAL,
    CK_CTS_INTERVAL_MINUTE_SECOND_TO_INTERVAL,
    CK_CTS_INTERVAL_MONTH_TO_INTERVAL,
    CK_CTS_INTERVAL_SECOND_TO_INTERVAL,
    CK_CTS_INTERVAL_YEAR_TO_INTERVAL,
    CK_CTS_INTERVAL_YEAR_MONTH_TO_INTERVAL,
    CK_STS_INTERVAL_SINGLE_FIELD, // SQL interval families (target)
    CK_STS_INTERVAL_SECOND,
    CK_STS_INTERVAL_YEAR_MONTH,
    CK_STS_INTERVAL_DAY_HOUR,
    CK_STS_INTERVAL_DAY_MINUTE,
    CK_STS_INTERVAL_DAY_SECOND,
    CK_STS_INTERVAL_HOUR_MINUTE,
    CK_STS_INTERVAL_HOUR_SECOND,
    CK_STS_INTERVAL_MINUTE_SECOND,
    CK_STS_INTERVAL_DAY_TO_INTERVAL, // SQL interval kind to SQL interval (target code), in kind order
    CK_STS_INTERVAL_DAY_HOUR_TO_INTERVAL,
    CK_STS_INTERVAL_DAY_MINUTE_TO_INTERVAL,
    CK_STS_INTERVAL_DAY_SECOND_TO_INTERVAL,
    CK_STS_INTERVAL_HOUR_TO_INTERVAL,
    CK_STS_INTERVAL_HOUR_MINUTE_TO_INTERVAL,
    CK_STS_INTERVAL_HOUR_SECOND_TO_INTERVAL,
    CK_STS_INTERVAL_MINUTE_TO_INTERVAL,
    CK_STS_INTERVAL_MINUTE_SECOND_TO_INTERVAL,
    CK_STS_INTERVAL_MONTH_TO_INTERVAL,
    CK_STS_INTERVAL_SECOND_TO_INTERVAL,
    CK_STS_INTERVAL_YEAR_TO_INTERVAL,
    CK_STS_INTERVAL_YEAR_MONTH_TO_INTERVAL,
    CK_DATE,         // DateCvt (target)
    CK_TIME,         // TimeCvt (target)
    CK_TIMESTAMP,    // TimestampCvt (target)
    CK_GUID_TO_CHAR, // GuidToCharCvt (narrow or wide)
    CK_GUID_TO_GUID  // GuidToGuidCvt
};

// A template argument of a converter class: a text width, or the representation of a value.
enum ConverterValue : int32_t
{
    CV_NONE = 0,
    CV_NARROW,
    CV_WIDE,
    CV_BYTES,
    CV_SINT8,
    CV_UINT8,
    CV_SINT16,
    CV_UINT16,
    CV_SINT32,
    CV_UINT32,
    CV_SINT64,
    CV_UINT64,
    CV_FLOAT32,
    CV_FLOAT64,
    CV_EXACT_NUMERIC,  // ZOVExactNumericType
    CV_NUMERIC_STRUCT, // SQL_NUMERIC_STRUCT
    CV_DATE_STRUCT,
    CV_TIME_STRUCT,
    CV_TIMESTAMP_STRUCT,
    CV_GUID_STRUCT,
    CV_DATE, // ZOVDate
    CV_TIME, // ZOVTime
    CV_TIMESTAMP,
    CV_GUID,
    CV_SINGLE_FIELD_INTERVAL,
    CV_YEAR_MONTH_INTERVAL,
    CV_DAY_HOUR_INTERVAL,
    CV_DAY_MINUTE_INTERVAL,
    CV_DAY_SECOND_INTERVAL,
    CV_HOUR_MINUTE_INTERVAL,
    CV_HOUR_SECOND_INTERVAL,
    CV_MINUTE_SECOND_INTERVAL,
    CV_SECOND_INTERVAL
};

// The code argument of a converter that takes none.
constexpr int32_t CONVERTER_NO_CODE = -1;

struct ConverterSpec
{
    ConverterKind kind;
    ConverterValue first;
    ConverterValue second;
    int32_t code;

    constexpr bool operator==(const ConverterSpec& in_other) const
    {
        return (kind == in_other.kind) && (first == in_other.first) && (second == in_other.second) &&
               (code == in_other.code);
    }
    constexpr bool operator!=(const ConverterSpec& in_other) const { return !(*this == in_other); }
    constexpr bool operator<(const ConverterSpec& in_other) const
    {
        return (kind != in_other.kind)       ? (kind < in_other.kind)
               : (first != in_other.first)   ? (first < in_other.first)
               : (second != in_other.second) ? (second < in_other.second)
                                             : (code < in_other.code);
    }
};

constexpr ConverterSpec MakeConverterSpec(ConverterKind in_kind, ConverterValue in_first = CV_NONE,
                                          ConverterValue in_second = CV_NONE,
                                          int32_t in_code = CONVERTER_NO_CODE)
{
    return ConverterSpec{in_kind, in_first, in_second, in_code};
}

// Type-code groups shared by the tables.
constexpr bool IsSqlCharacterCode(int32_t in_type)
{
    return (ZOV_SQL_CHAR <= in_type) && (in_type <= ZOV_SQL_WLONGVARCHAR);
}
constexpr bool IsSqlWideCharacterCode(int32_t in_type)
{
    return (ZOV_SQL_WCHAR <= in_type) && (in_type <= ZOV_SQL_WLONGVARCHAR);
}
constexpr bool IsSqlBinaryCode(int32_t in_type)
{
    return (ZOV_SQL_BINARY <= in_type) && (in_type <= ZOV_SQL_LONGVARBINARY);
}
constexpr bool IsSqlExactNumericCode(int32_t in_type)
{
    return (ZOV_SQL_NUMERIC == in_type) || (ZOV_SQL_DECIMAL == in_type);
}
constexpr bool IsSqlIntegerCode(int32_t in_type)
{
    return (ZOV_SQL_STINYINT <= in_type) && (in_type <= ZOV_SQL_UBIGINT);
}
constexpr bool IsSqlDoubleCode(int32_t in_type)
{
    return (ZOV_SQL_FLOAT == in_type) || (ZOV_SQL_DOUBLE == in_type);
}
constexpr bool IsSqlIntervalCode(int32_t in_type)
{
    return (ZOV_SQL_INTERVAL_DAY <= in_type) && (in_type <= ZOV_SQL_INTERVAL_YEAR_TO_MONTH);
}
constexpr bool IsCIntervalCode(int32_t in_type)
{
    return (ZOV_C_INTERVAL_DAY <= in_type) && (in_type <= ZOV_C_INTERVAL_YEAR_TO_MONTH);
}
constexpr bool IsCIntegerCode(int32_t in_type)
{
    return (ZOV_C_STINYINT <= in_type) && (in_type <= ZOV_C_LONG);
}

// The thirteen interval kinds stand in the same order among the C codes (21 to 33) and the SQL
// codes (65 to 77); this is a kind's place in that order, or -1.
constexpr int32_t IntervalKindIndex(int32_t in_type)
{
    return IsCIntervalCode(in_type)     ? (in_type - ZOV_C_INTERVAL_DAY)
           : IsSqlIntervalCode(in_type) ? (in_type - ZOV_SQL_INTERVAL_DAY)
                                        : -1;
}

// Year-month kinds: MONTH, YEAR, YEAR TO MONTH; every other interval kind is day-time.
constexpr bool IsYearMonthIntervalCode(int32_t in_type)
{
    return (9 == IntervalKindIndex(in_type)) || (11 == IntervalKindIndex(in_type)) ||
           (12 == IntervalKindIndex(in_type));
}

// DAY, HOUR, MINUTE, MONTH and YEAR; SECOND is apart.
constexpr bool IsSingleFieldIntervalCode(int32_t in_type)
{
    return (0 == IntervalKindIndex(in_type)) || (4 == IntervalKindIndex(in_type)) ||
           (7 == IntervalKindIndex(in_type)) || (9 == IntervalKindIndex(in_type)) ||
           (11 == IntervalKindIndex(in_type));
}

constexpr bool IsSecondIntervalCode(int32_t in_type)
{
    return 10 == IntervalKindIndex(in_type);
}

// The kinds with a seconds field: DAY TO SECOND, HOUR TO SECOND, MINUTE TO SECOND, SECOND.
constexpr bool IsIntervalWithSecondsCode(int32_t in_type)
{
    return (3 == IntervalKindIndex(in_type)) || (6 == IntervalKindIndex(in_type)) ||
           (8 == IntervalKindIndex(in_type)) || (10 == IntervalKindIndex(in_type));
}

constexpr bool IsMultiFieldIntervalCode(int32_t in_type)
{
    return (0 <= IntervalKindIndex(in_type)) && !IsSingleFieldIntervalCode(in_type) &&
           !IsSecondIntervalCode(in_type);
}

// The value an SQL type holds; CV_NONE for character types and codes that are no SQL type.
constexpr ConverterValue SqlValueOf(int32_t in_type)
{
    switch (in_type)
    {
    case ZOV_SQL_BIT:
        return CV_UINT8;
    case ZOV_SQL_BINARY:
    case ZOV_SQL_VARBINARY:
    case ZOV_SQL_LONGVARBINARY:
        return CV_BYTES;
    case ZOV_SQL_NUMERIC:
    case ZOV_SQL_DECIMAL:
        return CV_EXACT_NUMERIC;
    case ZOV_SQL_STINYINT:
        return CV_SINT8;
    case ZOV_SQL_UTINYINT:
        return CV_UINT8;
    case ZOV_SQL_SSMALLINT:
        return CV_SINT16;
    case ZOV_SQL_USMALLINT:
        return CV_UINT16;
    case ZOV_SQL_SINTEGER:
        return CV_SINT32;
    case ZOV_SQL_UINTEGER:
        return CV_UINT32;
    case ZOV_SQL_SBIGINT:
        return CV_SINT64;
    case ZOV_SQL_UBIGINT:
        return CV_UINT64;
    case ZOV_SQL_REAL:
        return CV_FLOAT32;
    case ZOV_SQL_FLOAT:
    case ZOV_SQL_DOUBLE:
        return CV_FLOAT64;
    case ZOV_SQL_TYPE_DATE:
        return CV_DATE;
    case ZOV_SQL_TYPE_TIME:
        return CV_TIME;
    case ZOV_SQL_TYPE_TIMESTAMP:
        return CV_TIMESTAMP;
    case ZOV_SQL_INTERVAL_DAY:
    case ZOV_SQL_INTERVAL_HOUR:
    case ZOV_SQL_INTERVAL_MINUTE:
    case ZOV_SQL_INTERVAL_MONTH:
    case ZOV_SQL_INTERVAL_YEAR:
        return CV_SINGLE_FIELD_INTERVAL;
    case ZOV_SQL_INTERVAL_DAY_TO_HOUR:
        return CV_DAY_HOUR_INTERVAL;
    case ZOV_SQL_INTERVAL_DAY_TO_MINUTE:
        return CV_DAY_MINUTE_INTERVAL;
    case ZOV_SQL_INTERVAL_DAY_TO_SECOND:
        return CV_DAY_SECOND_INTERVAL;
    case ZOV_SQL_INTERVAL_HOUR_TO_MINUTE:
        return CV_HOUR_MINUTE_INTERVAL;
    case ZOV_SQL_INTERVAL_HOUR_TO_SECOND:
        return CV_HOUR_SECOND_INTERVAL;
    case ZOV_SQL_INTERVAL_MINUTE_TO_SECOND:
        return CV_MINUTE_SECOND_INTERVAL;
    case ZOV_SQL_INTERVAL_SECOND:
        return CV_SECOND_INTERVAL;
    case ZOV_SQL_INTERVAL_YEAR_TO_MONTH:
        return CV_YEAR_MONTH_INTERVAL;
    case ZOV_SQL_GUID:
        return CV_GUID;
    default:
        return CV_NONE;
    }
}

// The value an application buffer of a fixed-size C type holds; CV_NONE for the others.
// ZOV_C_TINYINT, ZOV_C_SHORT and ZOV_C_LONG hold what their signed twins hold (SQL_C_TINYINT is
// signed).
constexpr ConverterValue CValueOf(int32_t in_type)
{
    switch (in_type)
    {
    case ZOV_C_BIT:
    case ZOV_C_UTINYINT:
        return CV_UINT8;
    case ZOV_C_NUMERIC:
        return CV_NUMERIC_STRUCT;
    case ZOV_C_STINYINT:
    case ZOV_C_TINYINT:
        return CV_SINT8;
    case ZOV_C_SBIGINT:
        return CV_SINT64;
    case ZOV_C_UBIGINT:
        return CV_UINT64;
    case ZOV_C_SSHORT:
    case ZOV_C_SHORT:
        return CV_SINT16;
    case ZOV_C_USHORT:
        return CV_UINT16;
    case ZOV_C_SLONG:
    case ZOV_C_LONG:
        return CV_SINT32;
    case ZOV_C_ULONG:
        return CV_UINT32;
    case ZOV_C_FLOAT:
        return CV_FLOAT32;
    case ZOV_C_DOUBLE:
        return CV_FLOAT64;
    case ZOV_C_TYPE_DATE:
        return CV_DATE_STRUCT;
    case ZOV_C_TYPE_TIME:
        return CV_TIME_STRUCT;
    case ZOV_C_TYPE_TIMESTAMP:
        return CV_TIMESTAMP_STRUCT;
    case ZOV_C_GUID:
        return CV_GUID_STRUCT;
    default:
        return CV_NONE;
    }
}

constexpr bool IsIntegerValue(ConverterValue in_value)
{
    return (CV_SINT8 <= in_value) && (in_value <= CV_UINT64);
}

constexpr bool IsSignedIntegerValue(ConverterValue in_value)
{
    return (CV_SINT8 == in_value) || (CV_SINT16 == in_value) || (CV_SINT32 == in_value) ||
           (CV_SINT64 == in_value);
}

constexpr int32_t IntegerValueBits(ConverterValue in_value)
{
    return ((CV_SINT8 == in_value) || (CV_UINT8 == in_value))     ? 8
           : ((CV_SINT16 == in_value) || (CV_UINT16 == in_value)) ? 16
           : ((CV_SINT32 == in_value) || (CV_UINT32 == in_value)) ? 32
                                                                  : 64;
}

// Between two different integer representations: no test when the target's range holds the
// source's, else a test of the bound(s) the source can cross.
constexpr ConverterSpec IntegerToIntegerConverter(ConverterValue in_source, ConverterValue in_target)
{
    const bool sourceSigned = IsSignedIntegerValue(in_source);
    const bool targetSigned = IsSignedIntegerValue(in_target);
    const int32_t sourceBits = IntegerValueBits(in_source);
    const int32_t targetBits = IntegerValueBits(in_target);
    const bool belowMinimum = sourceSigned && (!targetSigned || (targetBits < sourceBits));
    const bool aboveMaximum = sourceSigned
                                  ? (targetBits < sourceBits)
                                  : (targetSigned ? (targetBits <= sourceBits) : (targetBits < sourceBits));
    const ConverterKind kind = (belowMinimum && aboveMaximum) ? CK_NUM_TO_NUM_RANGE
                               : belowMinimum                 ? CK_NUM_TO_NUM_MIN
                               : aboveMaximum                 ? CK_NUM_TO_NUM_MAX
                                                              : CK_NUM_TO_NUM;
    return MakeConverterSpec(kind, in_source, in_target);
}

// Number of the given representation to an SQL interval: single-field kinds keep their code,
// SECOND has its own converter, multi-field kinds cannot be reached from one number.
constexpr ConverterSpec NumberToIntervalConverter(ConverterValue in_source, int32_t in_target)
{
    return IsSingleFieldIntervalCode(in_target)
               ? MakeConverterSpec(CK_NUM_TO_SINGLE_FIELD_INTERVAL, in_source, CV_NONE, in_target)
           : IsSecondIntervalCode(in_target) ? MakeConverterSpec(CK_NUM_TO_SECOND_INTERVAL, in_source)
                                             : MakeConverterSpec(CK_NUM_TO_INTERVAL);
}

// Narrow or wide text to a non-character SQL type; the same in the C-to-SQL and SQL-to-SQL
// tables. CK_NONE for character targets, which choose by encoding instead.
constexpr ConverterSpec TextToSqlConverter(bool in_isWide, int32_t in_target)
{
    const ConverterValue width = in_isWide ? CV_WIDE : CV_NARROW;
    return (ZOV_SQL_BIT == in_target)         ? MakeConverterSpec(CK_CHAR_TO_BIT, width)
           : IsSqlBinaryCode(in_target)       ? MakeConverterSpec(CK_VAR_LEN_TO_BIN, width)
           : IsSqlExactNumericCode(in_target) ? MakeConverterSpec(CK_CHAR_TO_EXACT_NUM, width)
           : IsSqlIntegerCode(in_target)
               ? MakeConverterSpec(in_isWide ? CK_WCHAR_TO_NUM : CK_CHAR_TO_NUM, SqlValueOf(in_target))
           : ((ZOV_SQL_REAL == in_target) || IsSqlDoubleCode(in_target))
               ? MakeConverterSpec(in_isWide ? CK_WCHAR_TO_APPROX_NUM : CK_CHAR_TO_APPROX_NUM,
                                   SqlValueOf(in_target))
           : (ZOV_SQL_TYPE_DATE == in_target)      ? MakeConverterSpec(CK_CHAR_TO_DATE, width)
           : (ZOV_SQL_TYPE_TIME == in_target)      ? MakeConverterSpec(CK_CHAR_TO_TIME, width)
           : (ZOV_SQL_TYPE_TIMESTAMP == in_target) ? MakeConverterSpec(CK_CHAR_TO_TIMESTAMP, width)
           : IsSqlIntervalCode(in_target) ? MakeConverterSpec(CK_CHAR_TO_INTERVAL, width, CV_NONE, in_target)
           : (ZOV_SQL_GUID == in_target)  ? MakeConverterSpec(CK_CHAR_TO_GUID, width)
                                          : MakeConverterSpec(CK_NONE);
}

} // namespace Support
} // namespace Varav

#endif
