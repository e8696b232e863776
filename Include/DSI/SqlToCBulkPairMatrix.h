// Which pairs of SQL column type and C buffer type have a bulk converter, and which values the
// pair's conversion functor is built from (the builders copy them by the functor's member
// names). Written as rules over the type groups; GetSqlToCBulkCell gives one cell.
#ifndef VARAV_DSI_SQLTOCBULKPAIRMATRIX_H
#define VARAV_DSI_SQLTOCBULKPAIRMATRIX_H

#include "Support/TypedDataWrapper/ConverterSpec.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{
namespace Impl
{

// A value taken from the two type descriptions when a functor is built.
enum FunctorValue : int32_t
{
    FV_TARGET_CAPACITY = 0,      // the C side's fixed capacity when it has one, else its octet length
    FV_TARGET_ENCODING,          // the C side's encoding
    FV_SOURCE_ENCODING,          // the SQL side's encoding
    FV_DRIVER_MANAGER_ENCODING,  // the driver manager's wide encoding when the builder runs
    FV_SOURCE_LEADING_PRECISION, // the SQL side's length or interval precision
    FV_TARGET_LEADING_PRECISION, // the C side's length or interval precision
    FV_SOURCE_PRECISION,         // the SQL side's precision
    FV_TARGET_PRECISION,         // the C side's precision
    FV_TARGET_SCALE              // the C side's scale
};

enum SqlToCBulkCellKind : int32_t
{
    BULK_EMPTY = 0, // no bulk converter
    BULK_FUNCTOR,   // the converter over the pair's conversion functor
    BULK_CHARACTER  // text to text: a copy or a transcoder, chosen by encodings
};

struct SqlToCBulkCell
{
    SqlToCBulkCellKind kind;
    int32_t count; // of the values
    FunctorValue values[4];
};

constexpr SqlToCBulkCell BulkEmpty()
{
    return SqlToCBulkCell{
        BULK_EMPTY, 0, {FV_TARGET_CAPACITY, FV_TARGET_CAPACITY, FV_TARGET_CAPACITY, FV_TARGET_CAPACITY}};
}

constexpr SqlToCBulkCell BulkFunctor()
{
    return SqlToCBulkCell{
        BULK_FUNCTOR, 0, {FV_TARGET_CAPACITY, FV_TARGET_CAPACITY, FV_TARGET_CAPACITY, FV_TARGET_CAPACITY}};
}

constexpr SqlToCBulkCell BulkFunctor(FunctorValue in_first)
{
    return SqlToCBulkCell{
        BULK_FUNCTOR, 1, {in_first, FV_TARGET_CAPACITY, FV_TARGET_CAPACITY, FV_TARGET_CAPACITY}};
}

constexpr SqlToCBulkCell BulkFunctor(FunctorValue in_first, FunctorValue in_second)
{
    return SqlToCBulkCell{BULK_FUNCTOR, 2, {in_first, in_second, FV_TARGET_CAPACITY, FV_TARGET_CAPACITY}};
}

constexpr SqlToCBulkCell BulkFunctor(FunctorValue in_first, FunctorValue in_second, FunctorValue in_third)
{
    return SqlToCBulkCell{BULK_FUNCTOR, 3, {in_first, in_second, in_third, FV_TARGET_CAPACITY}};
}

constexpr SqlToCBulkCell BulkFunctor(FunctorValue in_first, FunctorValue in_second, FunctorValue in_third,
                                     FunctorValue in_fourth)
{
    return SqlToCBulkCell{BULK_FUNCTOR, 4, {in_first, in_second, in_third, in_fourth}};
}

// The C buffer types an SQL integer converts into: signed and unsigned 8-, 16-, 32- and 64-bit.
constexpr bool IsCIntegerTarget(int32_t in_cType)
{
    return (Support::ZOV_C_STINYINT == in_cType) || (Support::ZOV_C_UTINYINT == in_cType) ||
           (Support::ZOV_C_SBIGINT == in_cType) || (Support::ZOV_C_UBIGINT == in_cType) ||
           (Support::ZOV_C_SSHORT == in_cType) || (Support::ZOV_C_USHORT == in_cType) ||
           (Support::ZOV_C_SLONG == in_cType) || (Support::ZOV_C_ULONG == in_cType);
}

// ZOV_C_TINYINT, ZOV_C_SHORT and ZOV_C_LONG: no application code maps to them, but a data store
// may describe a binding with them; they convert as the signed types of their width.
constexpr bool IsCUnprefixedIntegerTarget(int32_t in_cType)
{
    return (Support::ZOV_C_TINYINT == in_cType) || (Support::ZOV_C_SHORT == in_cType) ||
           (Support::ZOV_C_LONG == in_cType);
}

// The unprefixed integer targets a source serves: all three, except C LONG from the short
// and wide character types, NUMERIC and DECIMAL, and C TINYINT from INTERVAL MINUTE.
constexpr bool IsServedUnprefixedIntegerPair(int32_t in_sqlType, int32_t in_cType)
{
    using namespace Support;
    if (ZOV_C_LONG == in_cType)
    {
        return (ZOV_SQL_CHAR != in_sqlType) && (ZOV_SQL_VARCHAR != in_sqlType) &&
               !IsSqlWideCharacterCode(in_sqlType) && !IsSqlExactNumericCode(in_sqlType);
    }
    return !((ZOV_C_TINYINT == in_cType) && (ZOV_SQL_INTERVAL_MINUTE == in_sqlType));
}

constexpr bool IsCSingleFieldIntervalTarget(int32_t in_cType)
{
    return Support::IsCIntervalCode(in_cType) &&
           (Support::IsSingleFieldIntervalCode(in_cType) || Support::IsSecondIntervalCode(in_cType));
}

// The cell of an SQL type (row, 39 to 79) and a C type (column, 0 to 37).
constexpr SqlToCBulkCell GetSqlToCBulkCell(int32_t in_sqlType, int32_t in_cType)
{
    using namespace Support;
    if ((in_sqlType < ZOV_SQL_CHAR) || (in_sqlType > ZOV_SQL_GUID) || (in_cType < ZOV_C_CHAR) ||
        (in_cType > ZOV_C_GUID))
    {
        return BulkEmpty();
    }
    const bool isInteger =
        IsCIntegerTarget(in_cType) ||
        (IsCUnprefixedIntegerTarget(in_cType) && IsServedUnprefixedIntegerPair(in_sqlType, in_cType));
    const bool isInterval = IsCIntervalCode(in_cType);
    const bool isSingleFieldInterval = IsCSingleFieldIntervalTarget(in_cType);

    if (IsSqlCharacterCode(in_sqlType))
    {
        const bool isWide = IsSqlWideCharacterCode(in_sqlType);
        if ((ZOV_C_CHAR == in_cType) || (ZOV_C_WCHAR == in_cType))
        {
            return SqlToCBulkCell{
                BULK_CHARACTER,
                0,
                {FV_TARGET_CAPACITY, FV_TARGET_CAPACITY, FV_TARGET_CAPACITY, FV_TARGET_CAPACITY}};
        }
        if (ZOV_C_BINARY == in_cType)
        {
            return BulkFunctor(FV_TARGET_CAPACITY);
        }
        if (ZOV_C_NUMERIC == in_cType)
        {
            return isWide ? BulkFunctor(FV_SOURCE_ENCODING, FV_SOURCE_PRECISION, FV_TARGET_SCALE,
                                        FV_TARGET_PRECISION)
                          : BulkFunctor(FV_SOURCE_PRECISION, FV_TARGET_SCALE, FV_TARGET_PRECISION);
        }
        if ((ZOV_C_BIT == in_cType) || isInteger || (ZOV_C_FLOAT == in_cType) || (ZOV_C_DOUBLE == in_cType) ||
            (ZOV_C_TYPE_DATE == in_cType) || (ZOV_C_TYPE_TIME == in_cType) || (ZOV_C_GUID == in_cType))
        {
            return isWide ? BulkFunctor(FV_SOURCE_ENCODING) : BulkFunctor();
        }
        if (ZOV_C_TYPE_TIMESTAMP == in_cType)
        {
            return isWide ? BulkFunctor(FV_SOURCE_ENCODING, FV_TARGET_PRECISION)
                          : BulkFunctor(FV_TARGET_PRECISION);
        }
        if (isInterval)
        {
            return isWide ? BulkFunctor(FV_TARGET_LEADING_PRECISION, FV_SOURCE_ENCODING, FV_TARGET_PRECISION)
                          : BulkFunctor(FV_TARGET_LEADING_PRECISION, FV_TARGET_PRECISION);
        }
        return BulkEmpty();
    }

    if (ZOV_SQL_BIT == in_sqlType)
    {
        return ((ZOV_C_CHAR == in_cType) || (ZOV_C_BINARY == in_cType) || (ZOV_C_NUMERIC == in_cType) ||
                isInteger || (ZOV_C_FLOAT == in_cType) || (ZOV_C_DOUBLE == in_cType))
                   ? BulkFunctor(FV_TARGET_CAPACITY)
               : (ZOV_C_BIT == in_cType)   ? BulkFunctor()
               : (ZOV_C_WCHAR == in_cType) ? BulkFunctor(FV_DRIVER_MANAGER_ENCODING, FV_TARGET_CAPACITY)
               : isSingleFieldInterval     ? BulkFunctor(FV_TARGET_LEADING_PRECISION, FV_TARGET_PRECISION)
               : isInterval                ? BulkFunctor()
                                           : BulkEmpty();
    }

    if (IsSqlBinaryCode(in_sqlType) || (ZOV_SQL_GUID == in_sqlType))
    {
        return ((ZOV_C_CHAR == in_cType) || (ZOV_C_BINARY == in_cType) ||
                ((ZOV_SQL_GUID == in_sqlType) && (ZOV_C_GUID == in_cType)))
                   ? BulkFunctor(FV_TARGET_CAPACITY)
               : (ZOV_C_WCHAR == in_cType) ? BulkFunctor(FV_DRIVER_MANAGER_ENCODING, FV_TARGET_CAPACITY)
                                           : BulkEmpty();
    }

    if (IsSqlExactNumericCode(in_sqlType))
    {
        return ((ZOV_C_CHAR == in_cType) || (ZOV_C_BIT == in_cType)) ? BulkFunctor()
               : ((ZOV_C_WCHAR == in_cType) || isInteger || (ZOV_C_FLOAT == in_cType) ||
                  (ZOV_C_DOUBLE == in_cType))
                   ? BulkFunctor(FV_TARGET_ENCODING)
               : (ZOV_C_BINARY == in_cType) ? BulkFunctor(FV_TARGET_CAPACITY)
               : (ZOV_C_NUMERIC == in_cType)
                   ? BulkFunctor(FV_SOURCE_PRECISION, FV_TARGET_PRECISION, FV_TARGET_SCALE)
               : isSingleFieldInterval ? BulkFunctor(FV_TARGET_LEADING_PRECISION, FV_TARGET_PRECISION)
               : isInterval            ? BulkFunctor()
                                       : BulkEmpty();
    }

    if (IsSqlIntegerCode(in_sqlType))
    {
        return ((ZOV_C_CHAR == in_cType) || (ZOV_C_BINARY == in_cType)) ? BulkFunctor(FV_TARGET_CAPACITY)
               : ((ZOV_C_BIT == in_cType) || isInteger || (ZOV_C_FLOAT == in_cType) ||
                  (ZOV_C_DOUBLE == in_cType))
                   ? BulkFunctor()
               : (ZOV_C_WCHAR == in_cType)   ? BulkFunctor(FV_TARGET_CAPACITY, FV_TARGET_ENCODING)
               : (ZOV_C_NUMERIC == in_cType) ? BulkFunctor(FV_TARGET_PRECISION, FV_TARGET_SCALE)
               : isSingleFieldInterval       ? BulkFunctor(FV_TARGET_LEADING_PRECISION)
               // A signed 32-bit column has no converter into MINUTE TO SECOND.
               : ((ZOV_C_INTERVAL_MINUTE_TO_SECOND == in_cType) && (ZOV_SQL_SINTEGER == in_sqlType))
                   ? BulkEmpty()
               : isInterval ? BulkFunctor()
                            : BulkEmpty();
    }

    if ((ZOV_SQL_REAL == in_sqlType) || IsSqlDoubleCode(in_sqlType))
    {
        return ((ZOV_C_CHAR == in_cType) || (ZOV_C_BIT == in_cType) || isInteger ||
                (ZOV_C_FLOAT == in_cType) || (ZOV_C_DOUBLE == in_cType))
                   ? BulkFunctor()
               : (ZOV_C_WCHAR == in_cType)   ? BulkFunctor(FV_TARGET_ENCODING)
               : (ZOV_C_BINARY == in_cType)  ? BulkFunctor(FV_TARGET_CAPACITY)
               : (ZOV_C_NUMERIC == in_cType) ? BulkFunctor(FV_TARGET_PRECISION, FV_TARGET_SCALE)
               : isSingleFieldInterval       ? BulkFunctor(FV_TARGET_LEADING_PRECISION, FV_TARGET_PRECISION)
               : isInterval                  ? BulkFunctor()
                                             : BulkEmpty();
    }

    if (ZOV_SQL_TYPE_DATE == in_sqlType)
    {
        return ((ZOV_C_CHAR == in_cType) || (ZOV_C_TYPE_DATE == in_cType) ||
                (ZOV_C_TYPE_TIMESTAMP == in_cType))
                   ? BulkFunctor()
               : (ZOV_C_WCHAR == in_cType)  ? BulkFunctor(FV_TARGET_ENCODING)
               : (ZOV_C_BINARY == in_cType) ? BulkFunctor(FV_TARGET_CAPACITY)
                                            : BulkEmpty();
    }

    if (ZOV_SQL_TYPE_TIME == in_sqlType)
    {
        return ((ZOV_C_CHAR == in_cType) || (ZOV_C_TYPE_TIME == in_cType) ||
                (ZOV_C_TYPE_TIMESTAMP == in_cType))
                   ? BulkFunctor(FV_SOURCE_PRECISION, FV_TARGET_PRECISION)
               : (ZOV_C_WCHAR == in_cType)
                   ? BulkFunctor(FV_SOURCE_PRECISION, FV_TARGET_PRECISION, FV_TARGET_ENCODING)
               : (ZOV_C_BINARY == in_cType) ? BulkFunctor(FV_TARGET_CAPACITY)
                                            : BulkEmpty();
    }

    if (ZOV_SQL_TYPE_TIMESTAMP == in_sqlType)
    {
        return ((ZOV_C_CHAR == in_cType) || (ZOV_C_TYPE_DATE == in_cType) || (ZOV_C_TYPE_TIME == in_cType) ||
                (ZOV_C_TYPE_TIMESTAMP == in_cType))
                   ? BulkFunctor(FV_SOURCE_PRECISION, FV_TARGET_PRECISION)
               : (ZOV_C_WCHAR == in_cType)  ? BulkFunctor(FV_SOURCE_PRECISION, FV_TARGET_ENCODING)
               : (ZOV_C_BINARY == in_cType) ? BulkFunctor(FV_TARGET_CAPACITY)
                                            : BulkEmpty();
    }

    // Intervals (65 to 77).
    const bool hasSeconds = IsIntervalWithSecondsCode(in_sqlType);
    const bool isSingleFieldSource =
        IsSingleFieldIntervalCode(in_sqlType) || IsSecondIntervalCode(in_sqlType);
    if (ZOV_C_CHAR == in_cType)
    {
        return hasSeconds ? BulkFunctor(FV_SOURCE_LEADING_PRECISION, FV_SOURCE_PRECISION, FV_TARGET_CAPACITY)
                          : BulkFunctor(FV_SOURCE_LEADING_PRECISION, FV_TARGET_CAPACITY);
    }
    if (ZOV_C_WCHAR == in_cType)
    {
        return hasSeconds
                   ? BulkFunctor(FV_SOURCE_LEADING_PRECISION, FV_SOURCE_PRECISION, FV_TARGET_CAPACITY,
                                 FV_DRIVER_MANAGER_ENCODING)
                   : BulkFunctor(FV_SOURCE_LEADING_PRECISION, FV_TARGET_CAPACITY, FV_DRIVER_MANAGER_ENCODING);
    }
    if (ZOV_C_BINARY == in_cType)
    {
        return BulkFunctor(FV_TARGET_CAPACITY);
    }
    if (isInterval)
    {
        return (IsYearMonthIntervalCode(in_cType) == IsYearMonthIntervalCode(in_sqlType))
                   ? BulkFunctor(FV_SOURCE_LEADING_PRECISION, FV_TARGET_LEADING_PRECISION)
                   : BulkEmpty();
    }
    if (!isSingleFieldSource)
    {
        return BulkEmpty();
    }
    if (ZOV_C_NUMERIC == in_cType)
    {
        return IsSecondIntervalCode(in_sqlType)
                   ? BulkFunctor(FV_SOURCE_PRECISION, FV_TARGET_SCALE, FV_TARGET_PRECISION)
                   : BulkFunctor(FV_TARGET_SCALE, FV_TARGET_PRECISION, FV_SOURCE_LEADING_PRECISION);
    }
    return isInteger ? BulkFunctor(FV_TARGET_CAPACITY) : BulkEmpty();
}

} // namespace Impl
} // namespace DSI
} // namespace Varav

#endif
