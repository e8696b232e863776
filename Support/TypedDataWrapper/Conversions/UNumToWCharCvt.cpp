/*
 * Writes native numbers as wide text, handing SQL values and application buffers alike to one
 * shared template.
 */
#include "Support/TypedDataWrapper/Conversions/UNumToWCharCvt.h"

#include "IntegerToTextConversion.h"

namespace Varav
{
namespace Support
{

template <class TSource> AutoPtr<ConversionResult> UNumToWCharCvt<TSource>::Convert(SqlData& in_source, SqlData& io_target)
{
    return IntegerToTextConversion::ToWChar<TSource>(in_source, io_target);
}

template <class TSource> AutoPtr<ConversionResult> UNumToWCharCvt<TSource>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return IntegerToTextConversion::ToWChar<TSource>(in_source, io_target);
}

// The member bodies are defined in this source file, so a source type left out of the instance
// list fails at link time in its callers.
#define VARAV_DEFINE_INSTANCE(in_source) template class UNumToWCharCvt<in_source>;
VARAV_UNUM_TO_WCHAR_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
