/*
 * Converts integers to wide-character text by handing both kinds of source holder to
 * IntegerToTextConversion::ToWChar, whose result is returned unchanged.
 */
#include "Support/TypedDataWrapper/Conversions/NumToWCharCvt.h"

#include "IntegerToTextConversion.h"

namespace Varav
{
namespace Support
{

template <class TSource> AutoPtr<ConversionResult> NumToWCharCvt<TSource>::Convert(SqlData& in_source, SqlData& io_target)
{
    return IntegerToTextConversion::ToWChar<TSource>(in_source, io_target);
}

template <class TSource> AutoPtr<ConversionResult> NumToWCharCvt<TSource>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return IntegerToTextConversion::ToWChar<TSource>(in_source, io_target);
}

// The member bodies are defined only here, so a source type must be in the list to link.
#define VARAV_DEFINE_INSTANCE(in_source) template class NumToWCharCvt<in_source>;
VARAV_NUM_TO_WCHAR_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
