/*
 * Converts integers to character data by passing either kind of source holder to the shared
 * IntegerToTextConversion::ToChar, with the source type given explicitly.
 */
#include "Support/TypedDataWrapper/Conversions/NumToCharCvt.h"

#include "IntegerToTextConversion.h"

namespace Varav
{
namespace Support
{

template <class TSource> AutoPtr<ConversionResult> NumToCharCvt<TSource>::Convert(SqlData& in_source, SqlData& io_target)
{
    return IntegerToTextConversion::ToChar<TSource>(in_source, io_target);
}

template <class TSource> AutoPtr<ConversionResult> NumToCharCvt<TSource>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return IntegerToTextConversion::ToChar<TSource>(in_source, io_target);
}

// The member bodies are defined here, so the listed source types are instantiated explicitly for
// other translation units to link against.
#define VARAV_DEFINE_INSTANCE(in_source) template class NumToCharCvt<in_source>;
VARAV_NUM_TO_CHAR_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
