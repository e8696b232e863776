/*
 * Narrows a double to a float, for sources held either by the application or as SQL data. Both
 * Convert overloads run the same template, which passes NULL on, sets the converted length and
 * then checks the range before it writes. A value beyond the float range posts an out-of-range
 * result and leaves the target buffer unwritten.
 */
#include "Support/TypedDataWrapper/Conversions/DoubleToSingleCvt.h"

#include "ConverterValueAccess.h"
#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"

#include <limits>

namespace Varav
{
namespace Support
{

namespace
{

template <class TSource> AutoPtr<ConversionResult> Narrow(TSource& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(float)));
    const double value =
        ConverterValueAccess::ReadValue<double>(ConverterValueAccess::GetSourceBytes(in_source));
    const double largest = static_cast<double>(std::numeric_limits<float>::max());
    SingleRowConversionListener listener;
    // A NaN fails both comparisons and so reaches the cast, which stores it as a NaN.
    if (value > largest)
    {
        listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE));
    }
    else if (value < -largest)
    {
        listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL));
    }
    else
    {
        ConverterValueAccess::WriteValue(io_target.GetBuffer(), static_cast<float>(value));
    }
    return AutoPtr<ConversionResult>(listener.TakeResult());
}

} // namespace

AutoPtr<ConversionResult> DoubleToSingleCvt::Convert(SqlCData& in_source, SqlData& io_target)
{
    return Narrow(in_source, io_target);
}

AutoPtr<ConversionResult> DoubleToSingleCvt::Convert(SqlData& in_source, SqlData& io_target)
{
    return Narrow(in_source, io_target);
}

} // namespace Support
} // namespace Varav
