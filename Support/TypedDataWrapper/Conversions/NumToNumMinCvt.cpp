/*
 * Converts signed integers to unsigned types at least as wide, so only negative values are
 * refused. Both Convert overloads share one template that gives NumberToNumberConversion::Convert
 * that check.
 */
#include "Support/TypedDataWrapper/Conversions/NumToNumMinCvt.h"

#include "NumberToNumberConversion.h"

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
    // Equal width is enough: int16_t ends at 32767 and uint16_t at 65535. With a narrower target,
    // such as int32_t to uint16_t, 70000 would pass the sign check although it does not fit.
    static_assert(std::is_signed<TSource>::value && std::is_unsigned<TTarget>::value &&
                      sizeof(TTarget) >= sizeof(TSource),
                  "every non-negative source value must fit the target");

    return NumberToNumberConversion::Convert<TSource, TTarget>(
        in_source, io_target,
        [](TSource in_value)
        {
            // Zero is accepted; -1 is reported as too small, where a plain cast to uint16_t would
            // turn it into 65535.
            return (in_value < 0)
                       ? ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL)
                       : AutoPtr<ConversionResult>();
        });
}

} // namespace

template <class TSource, class TTarget>
AutoPtr<ConversionResult> NumToNumMinCvt<TSource, TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource, TTarget>(in_source, io_target);
}

template <class TSource, class TTarget>
AutoPtr<ConversionResult> NumToNumMinCvt<TSource, TTarget>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource, TTarget>(in_source, io_target);
}

#define VARAV_DEFINE_INSTANCE(in_source, in_target) template class NumToNumMinCvt<in_source, in_target>;
VARAV_NUM_TO_NUM_MIN_CVT_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
