/*
 * Turns exact numerics into native integers and floating-point numbers. The value is extracted
 * first, and an overflow ends the conversion before anything is written to the buffer. Otherwise
 * the number is stored, and integer targets are then checked for a lost fraction, so that result
 * accompanies a value already in place.
 */
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToNumCvt.h"

#include "Support/TypedDataWrapper/Conversions/NumericTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include "ConverterValueAccess.h"
#include "ExactNumericAccess.h"

#include <type_traits>

namespace Varav
{
namespace Support
{

template <class TTarget>
AutoPtr<ConversionResult> VAZExactNumToNumCvt<TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(TTarget)));

    const ZOVExactNumericType& source = *static_cast<const ZOVExactNumericType*>(in_source.GetBuffer());
    bool isOverflow = false;
    const TTarget value = ExactNumericAccess::Get<TTarget>(source, isOverflow);
    if (isOverflow)
    {
        // The target is already marked not null and has its width here, but its buffer was not
        // written, so its content must not be read as the converted value.
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(ExactNumericAccess::OverflowOf(source));
    }
    ConverterValueAccess::WriteValue(io_target.GetBuffer(), value);
    // Only integer targets go on to the fraction check; a floating-point target can carry a
    // fraction itself.
    if (std::is_floating_point<TTarget>::value)
    {
        return AutoPtr<ConversionResult>();
    }
    SingleRowConversionListener listener;
    // The check looks at the source, since the stored integer no longer shows whether a fraction
    // was there.
    NumericTypesConversion::CheckFractTruncation<TTarget>(source, listener);
    return AutoPtr<ConversionResult>(listener.TakeResult());
}

#define VARAV_DEFINE_INSTANCE(in_target) template class VAZExactNumToNumCvt<in_target>;
VARAV_EXACT_NUM_NATIVE_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
