/*
 * Hands text from SQL values and application values alike to one shared text-to-number routine,
 * which also receives null sources unchecked.
 */
#include "Support/TypedDataWrapper/Conversions/CharToApproxNumCvt.h"

#include "TextToNumberConversion.h"

namespace Varav
{
namespace Support
{

template <class TTarget> AutoPtr<ConversionResult> CharToApproxNumCvt<TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    return TextToNumberConversion::ToApproxNum<TTarget>(in_source, io_target, false);
}

template <class TTarget> AutoPtr<ConversionResult> CharToApproxNumCvt<TTarget>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return TextToNumberConversion::ToApproxNum<TTarget>(in_source, io_target, false);
}

#define VARAV_DEFINE_INSTANCE(in_target) template class CharToApproxNumCvt<in_target>;
// Instantiates the template for each listed target type; the method bodies are visible only in
// this source.
VARAV_TEXT_TO_APPROX_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
