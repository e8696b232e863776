/*
 * Turns a floating-point value into an integer through ApproxNumTypesConversion::ConvertToInt,
 * with a listener collecting the outcome. Both overloads pass a null on and stop there. They part
 * ways on a lost fraction: an SQL source stores the cut integer and returns the truncation result,
 * while an application source stores nothing and returns an error.
 */
#include "Support/TypedDataWrapper/Conversions/ApproxNumToNumCvt.h"

#include "Support/TypedDataWrapper/Conversions/ApproxNumTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include "ConverterValueAccess.h"

namespace Varav
{
namespace Support
{

template <class TSource, class TTarget>
AutoPtr<ConversionResult> ApproxNumToNumCvt<TSource, TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(TTarget)));
    const TSource value = ConverterValueAccess::ReadValue<TSource>(in_source.GetBuffer());
    SingleRowConversionListener listener;
    // ConvertToInt leaves its output alone when the value is NaN or out of range, so number must
    // start with the target's present bytes.
    TTarget number = ConverterValueAccess::ReadValue<TTarget>(io_target.GetBuffer());
    ApproxNumTypesConversion::ConvertToInt(value, number, listener);
    // After a refused value this puts back the bytes read above, so the write needs no look at the
    // listener.
    ConverterValueAccess::WriteValue(io_target.GetBuffer(), number);
    return AutoPtr<ConversionResult>(listener.TakeResult());
}

template <class TSource, class TTarget>
AutoPtr<ConversionResult> ApproxNumToNumCvt<TSource, TTarget>::Convert(SqlCData& in_source,
                                                                       SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const TSource value = ConverterValueAccess::ReadValue<TSource>(in_source.GetBuffer());
    SingleRowConversionListener listener;
    TTarget number = ConverterValueAccess::ReadValue<TTarget>(io_target.GetBuffer());
    ApproxNumTypesConversion::ConvertToInt(value, number, listener);
    AutoPtr<ConversionResult> result(listener.TakeResult());
    if (!result.IsNull() && (CONV_FRACTIONAL_TRUNCATION == result->GetConversionState()))
    {
        // An application's fraction is never lost without a word: the value is refused (22001)
        // and the target keeps what it had.
        result = ConversionResult::FRACTIONAL_TRUNCATION_ERR_CONV_RESULT();
    }
    // Only an exact conversion gets here without a result: 7.0 is stored, 7.5 and an out-of-range
    // value are not. The null flag has been cleared in either case.
    if (result.IsNull())
    {
        ConverterValueAccess::WriteValue(io_target.GetBuffer(), number);
    }
    return result;
}

#define VARAV_DEFINE_INSTANCE(in_source, in_target) template class ApproxNumToNumCvt<in_source, in_target>;
VARAV_APPROX_NUM_TO_NUM_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
