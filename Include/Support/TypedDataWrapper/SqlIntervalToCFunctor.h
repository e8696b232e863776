// Conversions of the SQL interval types into the C interval structures of their own family
// (year-month or day-time), into narrow and wide text, and, for the single-unit kinds, into the
// C integers and SQL_C_NUMERIC.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLINTERVALTOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLINTERVALTOCFUNCTOR_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// Re-expresses the value in the target kind; the length argument is left as it arrived. A
// dropped part is a fractional truncation, a leading field beyond 32 bits an interval field
// overflow, and the pairs that test it check the target's leading precision last. The fraction
// is rescaled between the two seconds precisions.
template <ZOVType in_sourceType, ZOVType in_targetType> class IntervalToIntervalFunctor
{
public:
    // Two days become 48 hours; 1 year 6 months becomes 1 year, and the lost 6 months are reported
    // as a fractional truncation. From days to seconds, 49710 days give 4294944000, which still
    // fits 32 bits, while 49711 days give 4295030400 and overflow the leading field.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    uint32_t m_sourceLeadingPrecision;
    // Counted in decimal digits of the leading field: a precision of 2 admits at most 99, so 5
    // days expressed as 120 hours need a precision of 3.
    uint32_t m_targetLeadingPrecision;
    // The two seconds precisions are kept apart because a fraction is an integer counted in units
    // of its own precision: 123456 at precision 6 is 123 at precision 3, and the remaining 456 is
    // a dropped part.
    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
};

// The interval's text; only fraction digits are ever cut.
template <ZOVType in_sourceType> class IntervalToCharFunctor
{
public:
    // For 12.345 seconds the digits after the point may go, but the 12 may not. A kind without a
    // seconds field, such as DAY_TO_HOUR, therefore has nothing that may be cut.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    uint32_t m_sourceLeadingPrecision;
    int16_t m_sourcePrecision;
    // Held apart from io_dstLen, which the call can overwrite through its reference.
    int32_t m_targetLength;
};

// The wide counterpart of IntervalToCharFunctor. The encoding is a member and not a template
// parameter, so one instantiation for an interval kind serves whichever encoding is set at run
// time.
template <ZOVType in_sourceType> class IntervalToWCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    uint32_t m_sourceLeadingPrecision;
    int16_t m_sourcePrecision;
    int32_t m_targetLength;
    // Lengths in bytes and in characters differ by the unit size of this encoding, so the two must
    // not be mixed when the target length is compared with the text.
    EncodingType m_targetEncoding;
};

// The value in its own unit, negative with the interval; SECOND gives its whole seconds.
template <ZOVType in_sourceType, typename in_Target> class IntervalToIntegerFunctor
{
public:
    // An ODBC interval structure holds unsigned fields and a separate sign, which are joined here:
    // 5 days with the negative sign give -5, and minus 12.9 seconds give -12, not -13.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int32_t m_targetLength;
};

// Unlike the integer functor, this one carries the source's seconds precision and a target scale,
// the two numbers needed to place a fraction: 12.345 seconds at scale 3 is the unscaled integer
// 12345.
template <ZOVType in_sourceType> class IntervalToNumericFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetScale;
    // Precision counts all digits and scale only those after the point, so 12.345 needs a
    // precision of 5 with a scale of 3.
    int16_t m_targetPrecision;
    uint32_t m_sourceLeadingPrecision;
};

// Builds both type codes from the short kind names by token pasting. The comma between the two
// template arguments also separates macro arguments, so VARAV_SQL_TO_C_FUNCTOR receives four of
// them here and has to accept more than three.
#define VARAV_INTERVAL_PAIR(in_source, in_target)                                                            \
    VARAV_SQL_TO_C_FUNCTOR(                                                                                  \
        ZOV_SQL_INTERVAL_##in_source, ZOV_C_INTERVAL_##in_target,                                            \
        IntervalToIntervalFunctor<ZOV_SQL_INTERVAL_##in_source, ZOV_C_INTERVAL_##in_target>)

// Pairs one source with the ten day-time targets. The last entry has no semicolon because the line
// that uses the macro supplies it.
#define VARAV_INTERVAL_TO_DAY_TIME(in_source)                                                                \
    VARAV_INTERVAL_PAIR(in_source, DAY);                                                                     \
    VARAV_INTERVAL_PAIR(in_source, DAY_TO_HOUR);                                                             \
    VARAV_INTERVAL_PAIR(in_source, DAY_TO_MINUTE);                                                           \
    VARAV_INTERVAL_PAIR(in_source, DAY_TO_SECOND);                                                           \
    VARAV_INTERVAL_PAIR(in_source, HOUR);                                                                    \
    VARAV_INTERVAL_PAIR(in_source, HOUR_TO_MINUTE);                                                          \
    VARAV_INTERVAL_PAIR(in_source, HOUR_TO_SECOND);                                                          \
    VARAV_INTERVAL_PAIR(in_source, MINUTE);                                                                  \
    VARAV_INTERVAL_PAIR(in_source, MINUTE_TO_SECOND);                                                        \
    VARAV_INTERVAL_PAIR(in_source, SECOND)

// The year-month kinds have their own list because a month has no fixed number of days; a source
// must be passed to the macro of its own family, or it would be paired with targets it cannot be
// expressed in.
#define VARAV_INTERVAL_TO_YEAR_MONTH(in_source)                                                              \
    VARAV_INTERVAL_PAIR(in_source, YEAR);                                                                    \
    VARAV_INTERVAL_PAIR(in_source, YEAR_TO_MONTH);                                                           \
    VARAV_INTERVAL_PAIR(in_source, MONTH)

#define VARAV_INTERVAL_TO_TEXT(in_source)                                                                    \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_CHAR,                                         \
                           IntervalToCharFunctor<ZOV_SQL_INTERVAL_##in_source>);                             \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_WCHAR,                                        \
                           IntervalToWCharFunctor<ZOV_SQL_INTERVAL_##in_source>)

// The plain and the signed C codes share a target type (TINYINT and STINYINT are both int8_t), so
// the eleven integer codes need only eight functor instantiations for a source. SQL_C_BIT and the
// floating-point types are not among the targets.
#define VARAV_INTERVAL_TO_NUMBERS(in_source)                                                                 \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_STINYINT,                                     \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, int8_t>);                  \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_UTINYINT,                                     \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, uint8_t>);                 \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_TINYINT,                                      \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, int8_t>);                  \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_SBIGINT,                                      \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, int64_t>);                 \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_UBIGINT,                                      \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, uint64_t>);                \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_SSHORT,                                       \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, int16_t>);                 \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_USHORT,                                       \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, uint16_t>);                \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_SHORT,                                        \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, int16_t>);                 \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_SLONG,                                        \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, int32_t>);                 \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_ULONG,                                        \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, uint32_t>);                \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_LONG,                                         \
                           IntervalToIntegerFunctor<ZOV_SQL_INTERVAL_##in_source, int32_t>);                 \
    VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_INTERVAL_##in_source, ZOV_C_NUMERIC,                                      \
                           IntervalToNumericFunctor<ZOV_SQL_INTERVAL_##in_source>)

// Ten sources with ten targets give 100 pairs. Each kind is also paired with itself, where the
// precisions of the two sides can still differ.
VARAV_INTERVAL_TO_DAY_TIME(DAY);
VARAV_INTERVAL_TO_DAY_TIME(DAY_TO_HOUR);
VARAV_INTERVAL_TO_DAY_TIME(DAY_TO_MINUTE);
VARAV_INTERVAL_TO_DAY_TIME(DAY_TO_SECOND);
VARAV_INTERVAL_TO_DAY_TIME(HOUR);
VARAV_INTERVAL_TO_DAY_TIME(HOUR_TO_MINUTE);
VARAV_INTERVAL_TO_DAY_TIME(HOUR_TO_SECOND);
VARAV_INTERVAL_TO_DAY_TIME(MINUTE);
VARAV_INTERVAL_TO_DAY_TIME(MINUTE_TO_SECOND);
VARAV_INTERVAL_TO_DAY_TIME(SECOND);
// Three sources with three targets give nine pairs, again including each kind with itself.
VARAV_INTERVAL_TO_YEAR_MONTH(YEAR);
VARAV_INTERVAL_TO_YEAR_MONTH(YEAR_TO_MONTH);
VARAV_INTERVAL_TO_YEAR_MONTH(MONTH);

// Text is the one target group open to both families: all 13 kinds are listed, each with a narrow
// and a wide functor. A new kind needs a line here as well as in its family's list above.
VARAV_INTERVAL_TO_TEXT(DAY);
VARAV_INTERVAL_TO_TEXT(DAY_TO_HOUR);
VARAV_INTERVAL_TO_TEXT(DAY_TO_MINUTE);
VARAV_INTERVAL_TO_TEXT(DAY_TO_SECOND);
VARAV_INTERVAL_TO_TEXT(HOUR);
VARAV_INTERVAL_TO_TEXT(HOUR_TO_MINUTE);
VARAV_INTERVAL_TO_TEXT(HOUR_TO_SECOND);
VARAV_INTERVAL_TO_TEXT(MINUTE);
VARAV_INTERVAL_TO_TEXT(MINUTE_TO_SECOND);
VARAV_INTERVAL_TO_TEXT(MONTH);
VARAV_INTERVAL_TO_TEXT(SECOND);
VARAV_INTERVAL_TO_TEXT(YEAR);
VARAV_INTERVAL_TO_TEXT(YEAR_TO_MONTH);

// Only the six single-field kinds appear, as a value such as 1 day 5 hours has no one unit to
// count in. Each gets twelve number targets, 72 pairs in all.
VARAV_INTERVAL_TO_NUMBERS(DAY);
VARAV_INTERVAL_TO_NUMBERS(HOUR);
VARAV_INTERVAL_TO_NUMBERS(MINUTE);
VARAV_INTERVAL_TO_NUMBERS(MONTH);
VARAV_INTERVAL_TO_NUMBERS(SECOND);
VARAV_INTERVAL_TO_NUMBERS(YEAR);

#undef VARAV_INTERVAL_TO_NUMBERS
#undef VARAV_INTERVAL_TO_TEXT
#undef VARAV_INTERVAL_TO_YEAR_MONTH
#undef VARAV_INTERVAL_TO_DAY_TIME
#undef VARAV_INTERVAL_PAIR

} // namespace Support
} // namespace Varav

#endif
