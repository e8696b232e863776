// Conversions of the SQL integer types into the C number types, SQL_C_BIT, SQL_C_NUMERIC and
// decimal text. Range tests are exact integer comparisons; SQL_C_TINYINT, SQL_C_SHORT and
// SQL_C_LONG are signed, and the C long types are 32 bits wide.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLINTEGERTOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLINTEGERTOCFUNCTOR_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Varav
{
namespace Support
{

namespace SqlIntegerConversion
{
// Posts "NumericValOutOfRange", too small or too large: compiled once, off the copy path.
void PostOutOfRange(IConversionListener& in_listener, bool in_isTooSmall);

// Whether the value lies in the target's range, compared exactly whatever the two types' widths
// and signs; a target that holds every source value needs no comparison at all.
template <typename in_Target, typename in_Source> constexpr bool IsInTargetRange(in_Source in_value)
{
    if constexpr (std::is_signed<in_Source>::value)
    {
        if (in_value < 0)
        {
            return static_cast<int64_t>(in_value) >=
                   static_cast<int64_t>(std::numeric_limits<in_Target>::min());
        }
    }
    return static_cast<uint64_t>(in_value) <= static_cast<uint64_t>(std::numeric_limits<in_Target>::max());
}

template <typename in_Source> constexpr bool IsNegative(in_Source in_value)
{
    if constexpr (std::is_signed<in_Source>::value)
    {
        return in_value < 0;
    }
    return false;
}
} // namespace SqlIntegerConversion

// Into an integer of another width or sign: "NumericValOutOfRange" (too large or too small)
// outside the target's range, nothing written. Defined here so that a bulk loop inlines the
// copy: a widening pair is a load and a store.
template <typename in_Source, typename in_Target> class IntegerToIntegerFunctor
{
public:
    // A target that holds every source value has nothing to report (see SqlToCBulkConverter).
    static constexpr bool IS_SILENT =
        SqlIntegerConversion::IsInTargetRange<in_Target>(std::numeric_limits<in_Source>::min()) &&
        SqlIntegerConversion::IsInTargetRange<in_Target>(std::numeric_limits<in_Source>::max());

    using SourceValue = in_Source;
    using TargetValue = in_Target;

    void operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener)
    {
        io_dstLen = sizeof(in_Target);
        in_Source value;
        std::memcpy(&value, in_src, sizeof(value));
        if (!SqlIntegerConversion::IsInTargetRange<in_Target>(value))
        {
            SqlIntegerConversion::PostOutOfRange(in_listener, SqlIntegerConversion::IsNegative(value));
            return;
        }
        if (nullptr != out_dst)
        {
            const in_Target target = static_cast<in_Target>(value);
            std::memcpy(out_dst, &target, sizeof(target));
        }
    }
};

// 0 and 1 only; anything else is out of range.
template <typename in_Source> class IntegerToBitFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// Rounded once to the nearest float or double; loss of precision is not reported.
template <typename in_Source, typename in_Target> class IntegerToFloatFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

template <typename in_Source> class IntegerToNumericFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_targetPrecision;
    int16_t m_targetScale;
};

// Decimal text, never cut: a buffer that cannot take the text and its terminator gets
// "NumericValOutOfRange" (invalid).
template <typename in_Source> class IntegerToCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int32_t m_targetLength;
};

template <typename in_Source> class IntegerToWCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int32_t m_targetLength;
    EncodingType m_targetEncoding;
};

#define VARAV_INTEGER_TO_C(in_sourceType, in_Source)                                                         \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_STINYINT, IntegerToIntegerFunctor<in_Source, int8_t>);       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UTINYINT, IntegerToIntegerFunctor<in_Source, uint8_t>);      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TINYINT, IntegerToIntegerFunctor<in_Source, int8_t>);        \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SBIGINT, IntegerToIntegerFunctor<in_Source, int64_t>);       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UBIGINT, IntegerToIntegerFunctor<in_Source, uint64_t>);      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SSHORT, IntegerToIntegerFunctor<in_Source, int16_t>);        \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_USHORT, IntegerToIntegerFunctor<in_Source, uint16_t>);       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SHORT, IntegerToIntegerFunctor<in_Source, int16_t>);         \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SLONG, IntegerToIntegerFunctor<in_Source, int32_t>);         \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_ULONG, IntegerToIntegerFunctor<in_Source, uint32_t>);        \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_LONG, IntegerToIntegerFunctor<in_Source, int32_t>);          \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_BIT, IntegerToBitFunctor<in_Source>);                        \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_FLOAT, IntegerToFloatFunctor<in_Source, float>);             \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_DOUBLE, IntegerToFloatFunctor<in_Source, double>);           \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_NUMERIC, IntegerToNumericFunctor<in_Source>);                \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_CHAR, IntegerToCharFunctor<in_Source>);                      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_WCHAR, IntegerToWCharFunctor<in_Source>)

VARAV_INTEGER_TO_C(ZOV_SQL_STINYINT, int8_t);
VARAV_INTEGER_TO_C(ZOV_SQL_UTINYINT, uint8_t);
VARAV_INTEGER_TO_C(ZOV_SQL_SSMALLINT, int16_t);
VARAV_INTEGER_TO_C(ZOV_SQL_USMALLINT, uint16_t);
VARAV_INTEGER_TO_C(ZOV_SQL_SINTEGER, int32_t);
VARAV_INTEGER_TO_C(ZOV_SQL_UINTEGER, uint32_t);
VARAV_INTEGER_TO_C(ZOV_SQL_SBIGINT, int64_t);
VARAV_INTEGER_TO_C(ZOV_SQL_UBIGINT, uint64_t);

#undef VARAV_INTEGER_TO_C

} // namespace Support
} // namespace Varav

#endif
