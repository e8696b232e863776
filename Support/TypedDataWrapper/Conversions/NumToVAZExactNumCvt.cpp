#include "Support/TypedDataWrapper/Conversions/NumToVAZExactNumCvt.h"

#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "ConverterValueAccess.h"
#include "ExactNumericAccess.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

// An integer is held exactly; its digits must fit the places the target's precision leaves
// before its scale, else it is out of range (22003) like any other exact value.
template <class TSource> AutoPtr<ConversionResult> AssignInteger(TSource in_value, SqlData& io_target)
{
    ZOVExactNumericType& target = *static_cast<ZOVExactNumericType*>(io_target.GetBuffer());
    target = in_value;
    const SqlTypeMetadata& metadata = *io_target.GetMetadata();
    const int32_t precision = metadata.GetPrecision();
    const int32_t integralPlaces = precision - metadata.GetScale();
    // No value of the source type has more digits than this, so wider targets need no count.
    const int32_t sourceDigits = std::numeric_limits<TSource>::digits10 + 1;
    if ((0 < precision) && (0 != in_value) && (integralPlaces < sourceDigits) &&
        (static_cast<int32_t>(target.GetPrecision()) > integralPlaces))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT((in_value < 0) ? CONV_OVERFLOW_TOO_SMALL
                                                                                 : CONV_OVERFLOW_TOO_LARGE);
    }
    return AutoPtr<ConversionResult>();
}

// A floating value is cut toward zero at the target's scale (a warning when a non-zero digit
// goes) and must then fit the target's precision, its integer part the places before the
// scale. NaN and the infinities have no exact value at all and are out of range rather than
// passed to the exact numeric, which refuses them.
template <class TSource> AutoPtr<ConversionResult> AssignFloating(TSource in_value, SqlData& io_target)
{
    if (std::isnan(in_value))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    if (std::isinf(in_value))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT((in_value < 0) ? CONV_OVERFLOW_TOO_SMALL
                                                                                 : CONV_OVERFLOW_TOO_LARGE);
    }
    const SqlTypeMetadata& metadata = *io_target.GetMetadata();
    ZOVExactNumericType& target = *static_cast<ZOVExactNumericType*>(io_target.GetBuffer());
    target = in_value;
    const TypeConversionOverflowSpecifier overflow =
        (in_value < 0) ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;

    AutoPtr<ConversionResult> result;
    const int16_t scale = metadata.GetScale();
    if (scale < -target.m_exponent)
    {
        const ZOVExactNumericType whole(target);
        target.SetScale(scale);
        if (target != whole)
        {
            result = ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT((in_value < 0) ? CONV_FRACTION_ROUNDED_UP
                                                                                        : CONV_FRACTION_ROUNDED_DOWN);
        }
    }
    const int16_t precision = metadata.GetPrecision();
    if ((0 < precision) && (target.GetPrecision() > static_cast<uint16_t>(precision)))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(overflow);
    }
    // The integer part must also fit the places the precision leaves before the scale, as an
    // integer source must: 123.0 has no room in DECIMAL(5,3).
    const int32_t digits = target.GetPrecision();
    const int32_t integralDigits =
        (0 <= target.m_exponent) ? digits : std::max<int32_t>(0, digits + target.m_exponent);
    if ((0 < precision) && (target != 0) && (integralDigits > precision - scale))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(overflow);
    }
    return result;
}

template <class TSource, class THolder> AutoPtr<ConversionResult> ConvertNumber(THolder& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const TSource value = ConverterValueAccess::ReadValue<TSource>(ConverterValueAccess::GetSourceBytes(in_source));
    if constexpr (std::is_floating_point<TSource>::value)
    {
        return AssignFloating(value, io_target);
    }
    else
    {
        return AssignInteger(value, io_target);
    }
}

} // namespace

template <class TSource>
AutoPtr<ConversionResult> NumToVAZExactNumCvt<TSource>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource>(in_source, io_target);
}

template <class TSource>
AutoPtr<ConversionResult> NumToVAZExactNumCvt<TSource>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource>(in_source, io_target);
}

#define VARAV_DEFINE_INSTANCE(in_source) template class NumToVAZExactNumCvt<in_source>;
VARAV_EXACT_NUM_NATIVE_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
