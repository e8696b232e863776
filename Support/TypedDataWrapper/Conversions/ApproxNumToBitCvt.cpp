/*
 * Converts a float or double, from either kind of source holder, to a one-byte bit value. Values
 * from 0 up to but not including 2 are stored with the fraction cut off; the rest yield an
 * out-of-range result. An empty AutoPtr means the conversion was exact or the source was null.
 */
#include "Support/TypedDataWrapper/Conversions/ApproxNumToBitCvt.h"

#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include "ConverterValueAccess.h"

#include <cmath>

namespace Varav
{
namespace Support
{

namespace
{

// A NaN is no bit value at all: it is refused rather than stored as 1.
template <class TSource, class TSourceHolder>
AutoPtr<ConversionResult> ConvertToBit(TSourceHolder& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    // Set before the value is examined, so an out-of-range result leaves the target non-null with
    // length 1 and its buffer unwritten.
    io_target.SetConvertedLength(1);
    const TSource value =
        ConverterValueAccess::ReadValue<TSource>(ConverterValueAccess::GetSourceBytes(in_source));
    // Has to come first: comparisons with NaN are false, so it would pass both range checks.
    if (std::isnan(value))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    if (value >= 2)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
    }
    // -0.5 is refused and not cut to 0, while -0.0 compares equal to 0 and is stored as 0.
    if (value < 0)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL);
    }
    uint8_t* const bit = static_cast<uint8_t*>(io_target.GetBuffer());
    if ((0 == value) || (1 == value))
    {
        *bit = (0 == value) ? 0 : 1;
        return AutoPtr<ConversionResult>();
    }
    *bit = (value < 1) ? 0 : 1;
    // 0.7 stores 0 and 1.5 stores 1, both reported as rounded down.
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_ROUNDED_DOWN);
}

} // namespace

template <class TSource>
AutoPtr<ConversionResult> ApproxNumToBitCvt<TSource>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertToBit<TSource>(in_source, io_target);
}

template <class TSource>
AutoPtr<ConversionResult> ApproxNumToBitCvt<TSource>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertToBit<TSource>(in_source, io_target);
}

// The template bodies live in this source file, so another source type needs its own instantiation
// here to link.
template class ApproxNumToBitCvt<float>;
template class ApproxNumToBitCvt<double>;

} // namespace Support
} // namespace Varav
