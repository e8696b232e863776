/*
 * Converts an application's exact numeric to a native number type in two steps: the structure
 * becomes a ZOVExactNumericType, from which the native value is then taken.
 */
#include "Support/TypedDataWrapper/Conversions/CExactNumToNumCvt.h"

#include "Support/TypedDataWrapper/Conversions/CExactNumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "ConverterValueAccess.h"
#include "ExactNumericAccess.h"

namespace Varav
{
namespace Support
{

template <class TTarget>
AutoPtr<ConversionResult> CExactNumToNumCvt<TTarget>::Convert(SqlCData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(TTarget)));

    const SQL_NUMERIC_STRUCT source = ConverterValueAccess::ReadValue<SQL_NUMERIC_STRUCT>(in_source.GetBuffer());
    ZOVExactNumericType value;
    // Without target metadata the value is not fitted to a precision or scale, so the range of
    // TTarget alone decides about overflow.
    CExactNumToVAZExactNumCvt::ConvertNumeric(&source, in_source.GetMetadata()->GetScale(), &value, nullptr);
    bool isOverflow = false;
    const TTarget number = ExactNumericAccess::Get<TTarget>(value, isOverflow);
    if (isOverflow)
    {
        // The buffer is not written on overflow, though the converted length is already set.
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(ExactNumericAccess::OverflowOf(value));
    }
    ConverterValueAccess::WriteValue(io_target.GetBuffer(), number);
    return AutoPtr<ConversionResult>();
}

#define VARAV_DEFINE_INSTANCE(in_target) template class CExactNumToNumCvt<in_target>;
// The template body is visible only here, so a target type missing from this list has no Convert
// to link against.
VARAV_EXACT_NUM_NATIVE_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
