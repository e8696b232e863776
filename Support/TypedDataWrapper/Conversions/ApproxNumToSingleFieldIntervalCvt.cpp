/*
 * Converts a float or double to an interval with a single leading field, splitting it into a sign,
 * a whole field and, for seconds, a scaled fraction. Both Convert overloads go through
 * ConvertByKind, which picks the interval structure at compile time, to ConvertToInterval, which
 * does the work for either kind of source. Range checks come before the cast to the unsigned
 * field, and the target's metadata supplies the leading and fraction precisions.
 */
#include "Support/TypedDataWrapper/Conversions/ApproxNumToSingleFieldIntervalCvt.h"

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"

#include "ConverterValueAccess.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

// The largest value of an interval field.
constexpr double MAX_FIELD = 999999999.0;

// The magnitude is bounded before it is cut, so 999,999,999.5 is refused; NaN has no field
// value at all and is refused rather than cut. The converted length is set before anything
// else, also for a null source.
template <class TSource, class TInterval, class TSourceHolder>
AutoPtr<ConversionResult> ConvertToInterval(TSourceHolder& in_source, SqlData& io_target)
{
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(TInterval)));
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const TSource value =
        ConverterValueAccess::ReadValue<TSource>(ConverterValueAccess::GetSourceBytes(in_source));
    // NaN must be caught here because it compares false with everything: it would pass the
    // magnitude test below and reach the integer cast.
    if (std::isnan(value))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    const SqlTypeMetadata& metadata = *io_target.GetMetadata();
    // Negative zero compares equal to zero, so it is stored as not negative.
    const bool isNegative = (value < 0);
    const TypeConversionOverflowSpecifier overflow =
        isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;
    TInterval& interval = *static_cast<TInterval*>(io_target.GetBuffer());
    interval.isNegative = isNegative;
    const TSource magnitude = isNegative ? -value : value;
    // Infinity is stopped here too, which keeps the cast to uint32_t below within the range of
    // that type.
    if (magnitude > static_cast<TSource>(MAX_FIELD))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(overflow);
    }
    const TSource whole = std::floor(magnitude);
    const uint32_t field = static_cast<uint32_t>(whole);
    // The leading precision limits the digits of the whole part: 123.0 is refused for a precision
    // of 2, whatever its fraction.
    if (NumberConverter::GetNumberOfDigits(field) > metadata.GetLengthOrIntervalPrecision())
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(overflow);
    }
    const TSource fraction = magnitude - whole;
    if constexpr (std::is_same<TInterval, ZOVSecondInterval>::value)
    {
        // Clamping to 0..9 keeps the scaled fraction below 10^9, which fits uint32_t. With a
        // precision of 3, 1.25 gives second 1 and fraction 250; digits past the precision are cut
        // without a result.
        const int16_t precision = std::min<int16_t>(std::max<int16_t>(metadata.GetPrecision(), 0), 9);
        interval.second = field;
        interval.fraction = static_cast<uint32_t>(fraction * static_cast<TSource>(std::pow(10.0, precision)));
        return AutoPtr<ConversionResult>();
    }
    else
    {
        interval.value = field;
        if (0 != fraction)
        {
            // The field holds a magnitude, so cutting moves the value toward zero: -2.5 becomes
            // -2, which is larger and counts as rounded up, while 2.5 becomes 2 and counts as
            // rounded down.
            return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
                isNegative ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN);
        }
        return AutoPtr<ConversionResult>();
    }
}

// The choice is made with if constexpr because the two interval structures have different members,
// and ConvertToInterval must be instantiated with the one the target buffer holds.
template <class TSource, int32_t TargetType, class TSourceHolder>
AutoPtr<ConversionResult> ConvertByKind(TSourceHolder& in_source, SqlData& io_target)
{
    if constexpr (ZOV_SQL_INTERVAL_SECOND == TargetType)
    {
        return ConvertToInterval<TSource, ZOVSecondInterval>(in_source, io_target);
    }
    else
    {
        return ConvertToInterval<TSource, ZOVSingleFieldInterval>(in_source, io_target);
    }
}

} // namespace

template <class TSource, int32_t TargetType>
AutoPtr<ConversionResult> ApproxNumToSingleFieldIntervalCvt<TSource, TargetType>::Convert(SqlData& in_source,
                                                                                          SqlData& io_target)
{
    return ConvertByKind<TSource, TargetType>(in_source, io_target);
}

template <class TSource, int32_t TargetType>
AutoPtr<ConversionResult> ApproxNumToSingleFieldIntervalCvt<TSource, TargetType>::Convert(SqlCData& in_source,
                                                                                          SqlData& io_target)
{
    return ConvertByKind<TSource, TargetType>(in_source, io_target);
}

#define VARAV_DEFINE_INSTANCE(in_source, in_target)                                                          \
    template class ApproxNumToSingleFieldIntervalCvt<in_source, in_target>;
// The list macro is expanded once per source type, so a target added to it gets both a float and a
// double converter.
VARAV_APPROX_NUM_TO_INTERVAL_TARGETS(VARAV_DEFINE_INSTANCE, float)
VARAV_APPROX_NUM_TO_INTERVAL_TARGETS(VARAV_DEFINE_INSTANCE, double)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
