// Conversions of NUMERIC and DECIMAL values (ZOVExactNumericType) into the C number types,
// SQL_C_BIT, SQL_C_NUMERIC, the C intervals and decimal text. Fractions are cut toward zero,
// never rounded.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLNUMERICTOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLNUMERICTOCFUNCTOR_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// Integer targets: the integer part, "NumericValOutOfRange" outside the target's range and
// "FractionalTrunc" for a dropped fraction. m_targetEncoding is kept but not used.
template <typename in_Target> class ExactNumericToIntegerFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    EncodingType m_targetEncoding;
};

template <typename in_Target> class ExactNumericToFloatFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    EncodingType m_targetEncoding;
};

class ExactNumericToBitFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

class ExactNumericToNumericFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
    int16_t m_targetScale;
};

// The single-field C intervals; SQL_C_INTERVAL_SECOND also takes the fraction, in units of
// 10^-m_targetPrecision second.
template <ZOVType in_targetType> class ExactNumericToSingleFieldIntervalFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    uint32_t m_targetLeadingPrecision;
    int16_t m_targetPrecision;
};

// A number has no meaning in an interval of several fields: "IntervalFieldOverflow"
// (invalid), nothing written and the length untouched.
class NumberToMultiFieldIntervalFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// Decimal text: "-", the integer digits and, for a positive scale, "." and the fraction
// digits. Fraction digits that do not fit are dropped ("StrRightTrunc"), the point with the
// last of them; a sign and integer part that do not fit before the terminator give
// "NumericValOutOfRange" (invalid). The capacity is io_dstLen on entry; the length returned is
// always the whole text's.
class ExactNumericToCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

class ExactNumericToWCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    EncodingType m_targetEncoding;
};

#define VARAV_EXACT_NUMERIC_TO_C(in_sourceType)                                                              \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_CHAR, ExactNumericToCharFunctor);                            \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_WCHAR, ExactNumericToWCharFunctor);                          \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_BIT, ExactNumericToBitFunctor);                              \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_NUMERIC, ExactNumericToNumericFunctor);                      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_STINYINT, ExactNumericToIntegerFunctor<int8_t>);             \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UTINYINT, ExactNumericToIntegerFunctor<uint8_t>);            \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TINYINT, ExactNumericToIntegerFunctor<int8_t>);              \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SBIGINT, ExactNumericToIntegerFunctor<int64_t>);             \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UBIGINT, ExactNumericToIntegerFunctor<uint64_t>);            \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SSHORT, ExactNumericToIntegerFunctor<int16_t>);              \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_USHORT, ExactNumericToIntegerFunctor<uint16_t>);             \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SHORT, ExactNumericToIntegerFunctor<int16_t>);               \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SLONG, ExactNumericToIntegerFunctor<int32_t>);               \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_ULONG, ExactNumericToIntegerFunctor<uint32_t>);              \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_LONG, ExactNumericToIntegerFunctor<int32_t>);                \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_FLOAT, ExactNumericToFloatFunctor<float>);                   \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_DOUBLE, ExactNumericToFloatFunctor<double>);                 \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY,                                                \
                           ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_DAY>);                    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_HOUR,                                               \
                           ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_HOUR>);                   \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_MINUTE,                                             \
                           ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_MINUTE>);                 \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_MONTH,                                              \
                           ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_MONTH>);                  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_SECOND,                                             \
                           ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_SECOND>);                 \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_YEAR,                                               \
                           ExactNumericToSingleFieldIntervalFunctor<ZOV_C_INTERVAL_YEAR>);                   \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY_TO_HOUR, NumberToMultiFieldIntervalFunctor);    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY_TO_MINUTE, NumberToMultiFieldIntervalFunctor);  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY_TO_SECOND, NumberToMultiFieldIntervalFunctor);  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_HOUR_TO_MINUTE, NumberToMultiFieldIntervalFunctor); \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_HOUR_TO_SECOND, NumberToMultiFieldIntervalFunctor); \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_MINUTE_TO_SECOND,                                   \
                           NumberToMultiFieldIntervalFunctor);                                               \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_YEAR_TO_MONTH, NumberToMultiFieldIntervalFunctor)

VARAV_EXACT_NUMERIC_TO_C(ZOV_SQL_NUMERIC);
VARAV_EXACT_NUMERIC_TO_C(ZOV_SQL_DECIMAL);

#undef VARAV_EXACT_NUMERIC_TO_C

} // namespace Support
} // namespace Varav

#endif
