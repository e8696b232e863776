/*
 * Writes float and double sources as narrow SQL text; both overloads hand over to the shared
 * ToChar, which tells an application source from an SQL one by the holder type it is instantiated
 * with.
 */
#include "Support/TypedDataWrapper/Conversions/ApproxNumToCharCvt.h"

#include "ApproxNumToTextConversion.h"

namespace Varav
{
namespace Support
{

template <class TSource>
AutoPtr<ConversionResult> ApproxNumToCharCvt<TSource>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ApproxNumToTextConversion::ToChar<TSource>(in_source, io_target);
}

template <class TSource>
AutoPtr<ConversionResult> ApproxNumToCharCvt<TSource>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ApproxNumToTextConversion::ToChar<TSource>(in_source, io_target);
}

template class ApproxNumToCharCvt<float>;
template class ApproxNumToCharCvt<double>;

} // namespace Support
} // namespace Varav
