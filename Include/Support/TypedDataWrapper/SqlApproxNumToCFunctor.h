// Conversions of REAL, FLOAT and DOUBLE values into the C number types, SQL_C_BIT,
// SQL_C_NUMERIC, the C intervals and decimal text. Every test on a value is made in the
// source's own floating type; FLOAT behaves as DOUBLE.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLAPPROXNUMTOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLAPPROXNUMTOCFUNCTOR_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// Gives each pair of a floating-point SQL type and a C type the functor class that converts it.
// The functors share one call shape: they read the source through an untyped pointer, write to an
// untyped destination, use io_dstLen as an in-out length and report outcomes to the listener, as
// the call returns nothing. Those that depend on settings of the target hold them in public
// fields, which must be filled before the call. The macro near the end ties the functors to the
// type codes, once for each source code.
template <typename in_Source, typename in_Target> class ApproxToIntegerFunctor
{
public:
    // in_Target fixes the width and signedness of the result. Limits need care when compared in
    // the source's type: the int32_t maximum 2147483647 has no exact float form and rounds to
    // 2147483648, which is already out of range.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// Into float or double: copies and widenings post nothing; a double beyond the largest float
// stores the infinity and posts "NumericValOutOfRange".
template <typename in_Source, typename in_Target> class ApproxToFloatFunctor
{
public:
    // Of the four pairings only double into float can leave the target's range. A source of 1e39
    // lies above the largest float, about 3.4e38, so it takes the infinity path; float into double
    // is exact for every finite value.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// Has no fields, so unlike the numeric and interval functors it needs no setup before the call.
template <typename in_Source> class ApproxToBitFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// With no constructor and only public fields this is an aggregate: brace initialization fills the
// fields in declaration order. Both are int16_t, so swapping them would exchange precision and
// scale without a compile error.
template <typename in_Source> class ApproxToNumericFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // Indeterminate in a default-initialized functor, so it must be set before the call.
    int16_t m_targetPrecision;
    // Read together with the precision: precision 5 and scale 2 leave three integer digits, so
    // 999.99 is the largest magnitude they describe.
    int16_t m_targetScale;
};

// The target is a type code and not a C++ type because the single-field kinds are all delivered in
// the same ODBC interval structure, so the structure's type could not tell DAY from HOUR.
template <typename in_Source, ZOVType in_targetType> class ApproxToSingleFieldIntervalFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // Counts the decimal digits allowed in the leading field: with 2, 99 fits and 100 does not.
    uint32_t m_targetLeadingPrecision;
    // Present in every instantiation, although SECOND is the only one of the six single-field
    // kinds that has a fraction.
    int16_t m_targetPrecision;
};

// Text with 7 (REAL) or 15 significant digits, exponents of three digits, "NaN", "INFINITY"
// and "-INFINITY". Only mantissa fraction digits are ever cut ("FractionalTrunc"); text whose
// integer part or exponent does not fit gives "NumericValOutOfRange" (invalid). The capacity
// is io_dstLen on entry; the length returned is the whole text's.
template <typename in_Source> class ApproxToCharFunctor
{
public:
    // Because io_dstLen goes in as the capacity and comes back as the full text length, a caller
    // converting several rows must reset it to the buffer size before each call. After a cut it is
    // larger than what was stored, so it is no count of the characters written.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

template <typename in_Source> class ApproxToWCharFunctor
{
public:
    // The same in-out use of io_dstLen means the capacity has to be set again for each value.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // Must be set before the call, since it decides the size of the code units written: the same
    // digits take twice as many bytes in UTF-32 as in UTF-16.
    EncodingType m_targetEncoding;
};

// The two arguments must agree: in_Source is the type the bytes behind in_src are read as, so
// pairing a four-byte REAL with double would read past the value. TINYINT, SHORT and LONG without
// a sign prefix use the signed functors. The multi-field intervals share one functor that does not
// depend on in_Source. The last entry has no semicolon, so each use supplies it. A target added
// here is added for all the source codes below.
#define VARAV_APPROX_TO_C(in_sourceType, in_Source)                                                          \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_CHAR, ApproxToCharFunctor<in_Source>);                       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_WCHAR, ApproxToWCharFunctor<in_Source>);                     \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_BIT, ApproxToBitFunctor<in_Source>);                         \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_NUMERIC, ApproxToNumericFunctor<in_Source>);                 \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_STINYINT, ApproxToIntegerFunctor<in_Source, int8_t>);        \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UTINYINT, ApproxToIntegerFunctor<in_Source, uint8_t>);       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TINYINT, ApproxToIntegerFunctor<in_Source, int8_t>);         \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SBIGINT, ApproxToIntegerFunctor<in_Source, int64_t>);        \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UBIGINT, ApproxToIntegerFunctor<in_Source, uint64_t>);       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SSHORT, ApproxToIntegerFunctor<in_Source, int16_t>);         \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_USHORT, ApproxToIntegerFunctor<in_Source, uint16_t>);        \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SHORT, ApproxToIntegerFunctor<in_Source, int16_t>);          \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SLONG, ApproxToIntegerFunctor<in_Source, int32_t>);          \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_ULONG, ApproxToIntegerFunctor<in_Source, uint32_t>);         \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_LONG, ApproxToIntegerFunctor<in_Source, int32_t>);           \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_FLOAT, ApproxToFloatFunctor<in_Source, float>);              \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_DOUBLE, ApproxToFloatFunctor<in_Source, double>);            \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY,                                                \
                           ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_DAY>);               \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_HOUR,                                               \
                           ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_HOUR>);              \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_MINUTE,                                             \
                           ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_MINUTE>);            \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_MONTH,                                              \
                           ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_MONTH>);             \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_SECOND,                                             \
                           ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_SECOND>);            \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_YEAR,                                               \
                           ApproxToSingleFieldIntervalFunctor<in_Source, ZOV_C_INTERVAL_YEAR>);              \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY_TO_HOUR, NumberToMultiFieldIntervalFunctor);    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY_TO_MINUTE, NumberToMultiFieldIntervalFunctor);  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_DAY_TO_SECOND, NumberToMultiFieldIntervalFunctor);  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_HOUR_TO_MINUTE, NumberToMultiFieldIntervalFunctor); \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_HOUR_TO_SECOND, NumberToMultiFieldIntervalFunctor); \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_MINUTE_TO_SECOND,                                   \
                           NumberToMultiFieldIntervalFunctor);                                               \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_YEAR_TO_MONTH, NumberToMultiFieldIntervalFunctor)

VARAV_APPROX_TO_C(ZOV_SQL_REAL, float);
// Passing double here as well as for DOUBLE makes both codes use the very same functor
// instantiations, so a change to one changes the other.
VARAV_APPROX_TO_C(ZOV_SQL_FLOAT, double);
VARAV_APPROX_TO_C(ZOV_SQL_DOUBLE, double);

#undef VARAV_APPROX_TO_C

} // namespace Support
} // namespace Varav

#endif
