/*
 * Narrows a signed source number to a smaller numeric type, refusing values beyond the target's
 * bounds. Both Convert overloads, one for each kind of source holder, reach one template that
 * hands NumberToNumberConversion a range test. That shared step deals with NULL, sets the
 * converted length and stores the value.
 */
#include "Support/TypedDataWrapper/Conversions/NumToNumRangeCvt.h"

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
    static_assert(std::is_signed<TSource>::value && sizeof(TTarget) < sizeof(TSource),
                  "both bounds of the target must be source values");

    // Both bounds are taken into the (wider, signed) source representation, so the whole
    // source value is compared; the lower bound is tested first.
    return NumberToNumberConversion::Convert<TSource, TTarget>(
        in_source, io_target,
        [](TSource in_value)
        {
            // For an int16_t source and int8_t target, -129 is below -128 and stops here, while
            // 200 passes on and exceeds 127 below.
            if (in_value < static_cast<TSource>(std::numeric_limits<TTarget>::min()))
            {
                return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL);
            }
            if (in_value > static_cast<TSource>(std::numeric_limits<TTarget>::max()))
            {
                return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
            }
            // The empty result tells the shared step to store the value.
            return AutoPtr<ConversionResult>();
        });
}

} // namespace

template <class TSource, class TTarget>
AutoPtr<ConversionResult> NumToNumRangeCvt<TSource, TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource, TTarget>(in_source, io_target);
}

template <class TSource, class TTarget>
AutoPtr<ConversionResult> NumToNumRangeCvt<TSource, TTarget>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource, TTarget>(in_source, io_target);
}

// The template bodies live in this source file, so a type pair needs an entry in the instance list
// to link elsewhere.
#define VARAV_DEFINE_INSTANCE(in_source, in_target) template class NumToNumRangeCvt<in_source, in_target>;
VARAV_NUM_TO_NUM_RANGE_CVT_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
