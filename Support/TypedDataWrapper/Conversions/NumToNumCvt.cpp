/*
 * Converts between numeric types where the target can hold each source value. Both Convert
 * overloads reach the shared NumberToNumberConversion::Convert through one local template, which
 * supplies a range check that accepts everything.
 */
#include "Support/TypedDataWrapper/Conversions/NumToNumCvt.h"

#include "NumberToNumberConversion.h"

namespace Varav
{
namespace Support
{

namespace
{

// Every source value fits the target, so nothing is refused.
template <class TSource, class TTarget, class TSourceHolder>
AutoPtr<ConversionResult> ConvertNumber(TSourceHolder& in_source, SqlData& io_target)
{
    // The lambda is the range check the shared routine takes; its empty result means no objection.
    // A type pair that can overflow must not be instantiated here, since nothing would report it.
    return NumberToNumberConversion::Convert<TSource, TTarget>(in_source, io_target, [](TSource)
                                                               { return AutoPtr<ConversionResult>(); });
}

} // namespace

template <class TSource, class TTarget>
AutoPtr<ConversionResult> NumToNumCvt<TSource, TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource, TTarget>(in_source, io_target);
}

template <class TSource, class TTarget>
AutoPtr<ConversionResult> NumToNumCvt<TSource, TTarget>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource, TTarget>(in_source, io_target);
}

#define VARAV_DEFINE_INSTANCE(in_source, in_target) template class NumToNumCvt<in_source, in_target>;
VARAV_NUM_TO_NUM_CVT_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
