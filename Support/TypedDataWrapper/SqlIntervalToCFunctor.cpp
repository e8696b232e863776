/*
 * Connects interval column values to the shared conversion routines, one functor template for each
 * kind of C target: interval, narrow text, wide text, integer and numeric. Each call operator
 * passes its compile-time types and the precisions or lengths stored in the functor to a static
 * routine, which receives the listener for its diagnostics. The macros at the end decide which
 * source and target pairs exist for the linker. A pair that is not listed there has no definition
 * to link to.
 */
#include "Support/TypedDataWrapper/SqlIntervalToCFunctor.h"

#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/IntervalToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/IntervalToOtherTypesConversion.h"

namespace Varav
{
namespace Support
{

// The length parameter is unnamed because it is neither read nor set here. A caller that needs a
// length for an interval target cannot rely on this operator to update it.
template <ZOVType in_sourceType, ZOVType in_targetType>
void IntervalToIntervalFunctor<in_sourceType, in_targetType>::operator()(const void* in_src, int32_t,
                                                                         void* out_dst, int32_t&,
                                                                         IConversionListener& in_listener)
{
    // Whether the leading field is checked depends on the pair of types alone, not on the value,
    // so it is worked out from the two template arguments and passed in as a flag.
    IntervalToIntervalTypesConversion::Convert(
        in_sourceType, in_targetType,
        IntervalToIntervalTypesConversion::ChecksLeading(in_sourceType, in_targetType), in_src, out_dst,
        m_targetLeadingPrecision, m_sourcePrecision, m_targetPrecision, in_listener);
}

// Narrow and wide text share one routine. ENC_UNSPECIFIED takes the place of the target encoding
// here, while the wide functor passes its own. The padding of the leading field comes from a
// static setting shared by both, so a change to it affects both kinds of text.
template <ZOVType in_sourceType>
void IntervalToCharFunctor<in_sourceType>::operator()(const void* in_src, int32_t, void* out_dst,
                                                      int32_t& io_dstLen, IConversionListener& in_listener)
{
    IntervalToOtherTypesConversion::ConvertToChar(
        in_sourceType, in_src, out_dst, io_dstLen, m_sourceLeadingPrecision, m_sourcePrecision,
        m_targetLength, ENC_UNSPECIFIED, ConversionUtilities::s_padIntervalLeadingField, in_listener);
}

// Apart from m_targetEncoding, the arguments match those of the narrow functor. A change to the
// argument list of ConvertToChar has to be made in both places.
template <ZOVType in_sourceType>
void IntervalToWCharFunctor<in_sourceType>::operator()(const void* in_src, int32_t, void* out_dst,
                                                       int32_t& io_dstLen, IConversionListener& in_listener)
{
    IntervalToOtherTypesConversion::ConvertToChar(
        in_sourceType, in_src, out_dst, io_dstLen, m_sourceLeadingPrecision, m_sourcePrecision,
        m_targetLength, m_targetEncoding, ConversionUtilities::s_padIntervalLeadingField, in_listener);
}

// The target type is named explicitly in the call because out_dst is an untyped pointer, from
// which the compiler could not deduce it.
template <ZOVType in_sourceType, typename in_Target>
void IntervalToIntegerFunctor<in_sourceType, in_Target>::operator()(const void* in_src, int32_t,
                                                                    void* out_dst, int32_t& io_dstLen,
                                                                    IConversionListener& in_listener)
{
    IntervalToOtherTypesConversion::ConvertToInteger<in_Target>(in_sourceType, in_src, out_dst, io_dstLen,
                                                                m_targetLength, in_listener);
}

// Here the source precision comes before the source leading precision, the reverse of the order
// used for text. Keep to each routine's own order when editing these calls.
template <ZOVType in_sourceType>
void IntervalToNumericFunctor<in_sourceType>::operator()(const void* in_src, int32_t, void* out_dst,
                                                         int32_t& io_dstLen, IConversionListener& in_listener)
{
    IntervalToOtherTypesConversion::ConvertToNumeric(in_sourceType, in_src, out_dst, io_dstLen,
                                                     m_sourcePrecision, m_sourceLeadingPrecision,
                                                     m_targetPrecision, m_targetScale, in_listener);
}

// Day-time sources pair only with day-time targets. Months and years are absent because a month
// has no fixed number of days. Each use creates ten interval functors and two text functors.
#define VARAV_DAY_TIME_INSTANCES(in_source)                                                                  \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_DAY>;                                 \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_DAY_TO_HOUR>;                         \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_DAY_TO_MINUTE>;                       \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_DAY_TO_SECOND>;                       \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_HOUR>;                                \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_HOUR_TO_MINUTE>;                      \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_HOUR_TO_SECOND>;                      \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_MINUTE>;                              \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_MINUTE_TO_SECOND>;                    \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_SECOND>;                              \
    template class IntervalToCharFunctor<in_source>;                                                         \
    template class IntervalToWCharFunctor<in_source>

// Year-month sources likewise stay within their own family, since twelve months always make a
// year. Each use creates three interval functors and two text functors.
#define VARAV_YEAR_MONTH_INSTANCES(in_source)                                                                \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_YEAR>;                                \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_YEAR_TO_MONTH>;                       \
    template class IntervalToIntervalFunctor<in_source, ZOV_C_INTERVAL_MONTH>;                               \
    template class IntervalToCharFunctor<in_source>;                                                         \
    template class IntervalToWCharFunctor<in_source>

// Used only for sources with a single field, whose value can be given as one number. Each use
// creates eight integer functors and one numeric functor.
#define VARAV_NUMBER_INSTANCES(in_source)                                                                    \
    template class IntervalToIntegerFunctor<in_source, int8_t>;                                              \
    template class IntervalToIntegerFunctor<in_source, uint8_t>;                                             \
    template class IntervalToIntegerFunctor<in_source, int16_t>;                                             \
    template class IntervalToIntegerFunctor<in_source, uint16_t>;                                            \
    template class IntervalToIntegerFunctor<in_source, int32_t>;                                             \
    template class IntervalToIntegerFunctor<in_source, uint32_t>;                                            \
    template class IntervalToIntegerFunctor<in_source, int64_t>;                                             \
    template class IntervalToIntegerFunctor<in_source, uint64_t>;                                            \
    template class IntervalToNumericFunctor<in_source>

// Ten sources with ten targets each give 100 day-time interval pairs. A new day-time type needs a
// line here and also an entry in the macro's target list.
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_DAY);
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_DAY_TO_HOUR);
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_DAY_TO_MINUTE);
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_DAY_TO_SECOND);
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_HOUR);
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_HOUR_TO_MINUTE);
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_HOUR_TO_SECOND);
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_MINUTE);
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND);
VARAV_DAY_TIME_INSTANCES(ZOV_SQL_INTERVAL_SECOND);
// Three sources with three targets give nine year-month interval pairs.
VARAV_YEAR_MONTH_INSTANCES(ZOV_SQL_INTERVAL_YEAR);
VARAV_YEAR_MONTH_INSTANCES(ZOV_SQL_INTERVAL_YEAR_TO_MONTH);
VARAV_YEAR_MONTH_INSTANCES(ZOV_SQL_INTERVAL_MONTH);
// Sources such as DAY_TO_HOUR are left out on purpose of the number conversions, so using one of
// them there fails at link time.
VARAV_NUMBER_INSTANCES(ZOV_SQL_INTERVAL_DAY);
VARAV_NUMBER_INSTANCES(ZOV_SQL_INTERVAL_HOUR);
VARAV_NUMBER_INSTANCES(ZOV_SQL_INTERVAL_MINUTE);
VARAV_NUMBER_INSTANCES(ZOV_SQL_INTERVAL_MONTH);
VARAV_NUMBER_INSTANCES(ZOV_SQL_INTERVAL_SECOND);
VARAV_NUMBER_INSTANCES(ZOV_SQL_INTERVAL_YEAR);

#undef VARAV_NUMBER_INSTANCES
#undef VARAV_YEAR_MONTH_INSTANCES
#undef VARAV_DAY_TIME_INSTANCES

} // namespace Support
} // namespace Varav
