/*
 * Converts unsigned numbers to types with a maximum no larger than the source's, so only the upper
 * bound needs checking. Both Convert overloads share one template that gives
 * NumberToNumberConversion::Convert that check.
 */
#include "Support/TypedDataWrapper/Conversions/NumToNumMaxCvt.h"

#include "NumberToNumberConversion.h"

#include <limits>
#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

template <class TSource, class TTarget, class TSourceHolder>
AutoPtr<ConversionResult> ConvertNumber(TSourceHolder& in_source, SqlData& io_target)
{
    // A signed source would break the single check: -1 is not above the maximum, so it would pass
    // even for an unsigned target.
    static_assert(std::is_unsigned<TSource>::value, "an unsigned source never falls below the target");
    // This keeps the cast of the target's maximum to TSource in the check below from losing bits.
    static_assert(static_cast<uint64_t>(std::numeric_limits<TTarget>::max()) <=
                      static_cast<uint64_t>(std::numeric_limits<TSource>::max()),
                  "the target's maximum must be a source value");

    // Compared in the source's own (unsigned) representation, so no value wraps on the way.
    return NumberToNumberConversion::Convert<TSource, TTarget>(
        in_source, io_target,
        [](TSource in_value)
        {
            // The maximum itself is accepted. From uint16_t to int16_t, 32767 passes and 32768 is
            // too large.
            return (in_value > static_cast<TSource>(std::numeric_limits<TTarget>::max()))
                       ? ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE)
                       : AutoPtr<ConversionResult>();
        });
}

} // namespace

template <class TSource, class TTarget>
AutoPtr<ConversionResult> NumToNumMaxCvt<TSource, TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource, TTarget>(in_source, io_target);
}

template <class TSource, class TTarget>
AutoPtr<ConversionResult> NumToNumMaxCvt<TSource, TTarget>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource, TTarget>(in_source, io_target);
}

#define VARAV_DEFINE_INSTANCE(in_source, in_target) template class NumToNumMaxCvt<in_source, in_target>;
VARAV_NUM_TO_NUM_MAX_CVT_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
