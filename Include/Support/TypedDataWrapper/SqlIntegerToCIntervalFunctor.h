// Conversions of the SQL integer types into the C interval structures: an integer counts the
// single field of a single-field interval; no multi-field interval takes one.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLINTEGERTOCINTERVALFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLINTEGERTOCINTERVALFUNCTOR_H

#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// interval_type and interval_sign (and a zero fraction for SECOND) are written first; then a
// value of more digits than the target's leading precision, or beyond nine digits, is an
// interval field overflow.
template <typename in_Source, ZOVType in_targetType> class IntegerToSingleIntervalFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    uint32_t m_targetLeadingPrecision;
};

// Always the interval field overflow (invalid); nothing written, the length untouched.
class IntegerToMultiIntervalFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

#define VARAV_INTEGER_TO_INTERVALS(in_sourceType, in_Source)                                                 \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_YEAR,                                               \
                           IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_YEAR>);                  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_MONTH,                                              \
                           IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_MONTH>);                 \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY,                                                \
                           IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_DAY>);                   \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_HOUR,                                               \
                           IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_HOUR>);                  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_MINUTE,                                             \
                           IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_MINUTE>);                \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_SECOND,                                             \
                           IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_SECOND>);                \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY_TO_HOUR, IntegerToMultiIntervalFunctor);        \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY_TO_MINUTE, IntegerToMultiIntervalFunctor);      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY_TO_SECOND, IntegerToMultiIntervalFunctor);      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_HOUR_TO_MINUTE, IntegerToMultiIntervalFunctor);     \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_HOUR_TO_SECOND, IntegerToMultiIntervalFunctor);     \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_MINUTE_TO_SECOND, IntegerToMultiIntervalFunctor);   \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_YEAR_TO_MONTH, IntegerToMultiIntervalFunctor)

VARAV_INTEGER_TO_INTERVALS(ZOV_SQL_STINYINT, int8_t);
VARAV_INTEGER_TO_INTERVALS(ZOV_SQL_UTINYINT, uint8_t);
VARAV_INTEGER_TO_INTERVALS(ZOV_SQL_SSMALLINT, int16_t);
VARAV_INTEGER_TO_INTERVALS(ZOV_SQL_USMALLINT, uint16_t);
VARAV_INTEGER_TO_INTERVALS(ZOV_SQL_SINTEGER, int32_t);
VARAV_INTEGER_TO_INTERVALS(ZOV_SQL_UINTEGER, uint32_t);
VARAV_INTEGER_TO_INTERVALS(ZOV_SQL_SBIGINT, int64_t);
VARAV_INTEGER_TO_INTERVALS(ZOV_SQL_UBIGINT, uint64_t);

#undef VARAV_INTEGER_TO_INTERVALS

} // namespace Support
} // namespace Varav

#endif
