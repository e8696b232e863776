// Byte copies of SQL values into SQL_C_BINARY buffers: the application receives the value in
// the driver's own storage form. Fixed-size values are copied whole or not at all; character
// and binary values are cut at the buffer's end.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBINARYFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBINARYFUNCTOR_H

#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// The bytes a fixed-size SQL value gives in a binary buffer; 0 for a type that has no fixed
// size. A time gives its four fields without the alignment gap of its storage.
constexpr int32_t GetBinaryCopySize(ZOVType in_sourceType)
{
    // The sizes are literals, not sizeof expressions, so nothing here ties them to the storage
    // types: a change to a value's layout has to be matched by hand.
    switch (in_sourceType)
    {
    case ZOV_SQL_NUMERIC:
    case ZOV_SQL_DECIMAL:
        // Only the type code is passed in, so the size is the same whatever the column's precision
        // or scale.
        return 38;
    case ZOV_SQL_STINYINT:
    case ZOV_SQL_UTINYINT:
        return 1;
    case ZOV_SQL_SSMALLINT:
    case ZOV_SQL_USMALLINT:
        return 2;
    case ZOV_SQL_SINTEGER:
    case ZOV_SQL_UINTEGER:
    case ZOV_SQL_REAL:
        return 4;
    case ZOV_SQL_SBIGINT:
    case ZOV_SQL_UBIGINT:
    // In ODBC, FLOAT is a double-precision type, so it goes with DOUBLE here and not with the
    // 4-byte REAL.
    case ZOV_SQL_FLOAT:
    case ZOV_SQL_DOUBLE:
        return 8;
    case ZOV_SQL_TYPE_DATE:
        return 6;
    case ZOV_SQL_TYPE_TIME:
        return 10;
    case ZOV_SQL_TYPE_TIMESTAMP:
        return 16;
    // The interval sizes follow one pattern: four bytes per field, counting the fraction of a
    // second as a field, plus four. DAY gives 4 + 4 = 8, SECOND 2 * 4 + 4 = 12 and DAY_TO_SECOND 5
    // * 4 + 4 = 24.
    case ZOV_SQL_INTERVAL_DAY:
    case ZOV_SQL_INTERVAL_HOUR:
    case ZOV_SQL_INTERVAL_MINUTE:
    case ZOV_SQL_INTERVAL_MONTH:
    case ZOV_SQL_INTERVAL_YEAR:
        return 8;
    case ZOV_SQL_INTERVAL_DAY_TO_HOUR:
    case ZOV_SQL_INTERVAL_HOUR_TO_MINUTE:
    case ZOV_SQL_INTERVAL_YEAR_TO_MONTH:
    case ZOV_SQL_INTERVAL_SECOND:
        return 12;
    case ZOV_SQL_INTERVAL_DAY_TO_MINUTE:
    case ZOV_SQL_INTERVAL_MINUTE_TO_SECOND:
        return 16;
    case ZOV_SQL_INTERVAL_HOUR_TO_SECOND:
    case ZOV_SQL_GUID:
        return 20;
    case ZOV_SQL_INTERVAL_DAY_TO_SECOND:
        return 24;
    default:
        // Reached by the character and binary types too; the zero is what
        // FixedLengthToBinaryFunctor's static_assert rejects.
        return 0;
    }
}

template <ZOVType in_sourceType> class FixedLengthToBinaryFunctor
{
public:
    static constexpr int32_t COPY_SIZE = GetBinaryCopySize(in_sourceType);
    // Turns a type without a case in the switch into a compile error instead of a functor with a
    // copy size of 0.
    static_assert(COPY_SIZE > 0, "not a fixed-size SQL type");

    // SqlToCBulkConverter resets io_dstLen to the capacity before each call, since the previous
    // row's slot holds a returned length, and handles NULL rows itself.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // The generic builder fills this by name, so it must stay public and keep its spelling.
    int32_t m_targetLength;
};

// Not a template: the length varies by value and comes in through in_srcLen, so one class serves
// every source type.
class VarLengthToBinaryFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int32_t m_targetLength;
};

// The source type is used twice, for the pair and for the copy size, so the two cannot disagree.
#define VARAV_FIXED_TO_BINARY(in_sourceType)                                                                 \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_BINARY, FixedLengthToBinaryFunctor<in_sourceType>)

// Each line defines a class derived from the functor, which instantiates it and checks its size at
// once. Listing a pair twice is a redefinition error.
VARAV_FIXED_TO_BINARY(ZOV_SQL_NUMERIC);
VARAV_FIXED_TO_BINARY(ZOV_SQL_DECIMAL);
VARAV_FIXED_TO_BINARY(ZOV_SQL_STINYINT);
VARAV_FIXED_TO_BINARY(ZOV_SQL_UTINYINT);
VARAV_FIXED_TO_BINARY(ZOV_SQL_SSMALLINT);
VARAV_FIXED_TO_BINARY(ZOV_SQL_USMALLINT);
VARAV_FIXED_TO_BINARY(ZOV_SQL_SINTEGER);
VARAV_FIXED_TO_BINARY(ZOV_SQL_UINTEGER);
VARAV_FIXED_TO_BINARY(ZOV_SQL_SBIGINT);
VARAV_FIXED_TO_BINARY(ZOV_SQL_UBIGINT);
VARAV_FIXED_TO_BINARY(ZOV_SQL_REAL);
VARAV_FIXED_TO_BINARY(ZOV_SQL_FLOAT);
VARAV_FIXED_TO_BINARY(ZOV_SQL_DOUBLE);
VARAV_FIXED_TO_BINARY(ZOV_SQL_TYPE_DATE);
VARAV_FIXED_TO_BINARY(ZOV_SQL_TYPE_TIME);
VARAV_FIXED_TO_BINARY(ZOV_SQL_TYPE_TIMESTAMP);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_DAY);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_DAY_TO_HOUR);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_DAY_TO_MINUTE);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_DAY_TO_SECOND);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_HOUR);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_HOUR_TO_MINUTE);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_HOUR_TO_SECOND);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_MINUTE);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_MONTH);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_SECOND);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_YEAR);
VARAV_FIXED_TO_BINARY(ZOV_SQL_INTERVAL_YEAR_TO_MONTH);
VARAV_FIXED_TO_BINARY(ZOV_SQL_GUID);

#undef VARAV_FIXED_TO_BINARY

VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_CHAR, ZOV_C_BINARY, VarLengthToBinaryFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_VARCHAR, ZOV_C_BINARY, VarLengthToBinaryFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_LONGVARCHAR, ZOV_C_BINARY, VarLengthToBinaryFunctor);
// Wide text takes the same routine as narrow text; the functor has no encoding member, so the
// bytes keep the source's encoding.
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_WCHAR, ZOV_C_BINARY, VarLengthToBinaryFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_WVARCHAR, ZOV_C_BINARY, VarLengthToBinaryFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_WLONGVARCHAR, ZOV_C_BINARY, VarLengthToBinaryFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BINARY, ZOV_C_BINARY, VarLengthToBinaryFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_VARBINARY, ZOV_C_BINARY, VarLengthToBinaryFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_LONGVARBINARY, ZOV_C_BINARY, VarLengthToBinaryFunctor);

} // namespace Support
} // namespace Varav

#endif
