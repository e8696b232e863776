/*
 * Writes float and double sources as wide SQL text; both overloads hand over to the shared
 * ToWChar, which takes the code unit width from the encoding in the target's metadata.
 */
#include "Support/TypedDataWrapper/Conversions/ApproxNumToWCharCvt.h"

#include "ApproxNumToTextConversion.h"

namespace Varav
{
namespace Support
{

template <class TSource>
AutoPtr<ConversionResult> ApproxNumToWCharCvt<TSource>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ApproxNumToTextConversion::ToWChar<TSource>(in_source, io_target);
}

template <class TSource>
AutoPtr<ConversionResult> ApproxNumToWCharCvt<TSource>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ApproxNumToTextConversion::ToWChar<TSource>(in_source, io_target);
}

template class ApproxNumToWCharCvt<float>;
template class ApproxNumToWCharCvt<double>;

} // namespace Support
} // namespace Varav
