/*
 * Converts character values to integers by handing both SQL and application sources to
 * TextToNumberConversion::ToInteger with the same arguments.
 */
#include "Support/TypedDataWrapper/Conversions/CharToNumCvt.h"

#include "TextToNumberConversion.h"

namespace Varav
{
namespace Support
{

template <class TTarget> AutoPtr<ConversionResult> CharToNumCvt<TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    return TextToNumberConversion::ToInteger<TTarget>(in_source, io_target, false);
}

template <class TTarget> AutoPtr<ConversionResult> CharToNumCvt<TTarget>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return TextToNumberConversion::ToInteger<TTarget>(in_source, io_target, false);
}

#define VARAV_DEFINE_INSTANCE(in_target) template class CharToNumCvt<in_target>;
// The member templates are defined in this source file, so a target type has to be in this list to
// link.
VARAV_TEXT_TO_INTEGER_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
