/*
 * Text from either a SqlData or a SqlCData source goes to the same ToInteger call with the same
 * flag, so both overloads convert alike; the instance list at the end fixes which integer targets
 * are compiled.
 */
#include "Support/TypedDataWrapper/Conversions/WCharToNumCvt.h"

#include "TextToNumberConversion.h"

namespace Varav
{
namespace Support
{

template <class TTarget> AutoPtr<ConversionResult> WCharToNumCvt<TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    return TextToNumberConversion::ToInteger<TTarget>(in_source, io_target, true);
}

template <class TTarget> AutoPtr<ConversionResult> WCharToNumCvt<TTarget>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return TextToNumberConversion::ToInteger<TTarget>(in_source, io_target, true);
}

#define VARAV_DEFINE_INSTANCE(in_target) template class WCharToNumCvt<in_target>;
VARAV_TEXT_TO_INTEGER_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
