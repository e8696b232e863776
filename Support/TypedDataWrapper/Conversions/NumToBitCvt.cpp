/*
 * Converts numeric source values to a one-byte bit holding 0 or 1. Both Convert overloads hand
 * their source holder to one ConvertNumber template, which deals with null, prepares the target
 * and then picks a path by source type at compile time. Integers are range-checked directly, while
 * the other types go through an exact-numeric comparison that also reports a lost fraction. An
 * empty AutoPtr is returned for a null source or an exact conversion.
 */
#include "Support/TypedDataWrapper/Conversions/NumToBitCvt.h"

#include "Support/TypedDataWrapper/Conversions/CExactNumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "ConverterValueAccess.h"

#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

AutoPtr<ConversionResult> NumToBitHelper(const ZOVExactNumericType& in_value, uint8_t& out_bit)
{
    // The order of the tests matters: range errors leave first with out_bit unwritten, then exact
    // 0 and 1, so what remains has a fraction and lies between 0 and 2.
    if (in_value < 0)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL);
    }
    // The limit is 2 and not 1 because 1.5 still yields a bit, with its fraction reported as
    // truncated.
    if (in_value >= 2)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
    }
    if ((in_value == 0) || (in_value == 1))
    {
        out_bit = (in_value == 0) ? 0 : 1;
        return AutoPtr<ConversionResult>();
    }
    if (in_value < 1)
    {
        out_bit = 0;
        return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_ROUNDED_UP);
    }
    out_bit = 1;
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTION_ROUNDED_DOWN);
}

// The structure is read at its own scale.
AutoPtr<ConversionResult> NumToBitHelper(const tagSQL_NUMERIC_STRUCT& in_value, uint8_t& out_bit)
{
    ZOVExactNumericType value;
    CExactNumToVAZExactNumCvt::ConvertNumeric(&in_value, static_cast<SQLSCHAR>(in_value.scale), &value,
                                              nullptr);
    return NumToBitHelper(value, out_bit);
}

template <class TSource, class TSourceHolder>
AutoPtr<ConversionResult> ConvertNumber(TSourceHolder& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    // Null flag and length are set before the range checks, so a refused value leaves the target
    // non-null with length 1 and its byte unwritten.
    io_target.SetNull(false);
    io_target.SetConvertedLength(1);
    uint8_t* const bit = static_cast<uint8_t*>(io_target.GetBuffer());
    const uint8_t* const bytes = ConverterValueAccess::GetSourceBytes(in_source);
    if constexpr (std::is_integral<TSource>::value)
    {
        const TSource value = ConverterValueAccess::ReadValue<TSource>(bytes);
        // An integer has no fraction to lose, so 2 is already too large here. For unsigned sources
        // the negative test below is never true.
        if (value > 1)
        {
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
        }
        if (value < 0)
        {
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL);
        }
        *bit = static_cast<uint8_t>(value);
        return AutoPtr<ConversionResult>();
    }
    else if constexpr (std::is_same<TSource, ZOVExactNumericType>::value)
    {
        return NumToBitHelper(*reinterpret_cast<const ZOVExactNumericType*>(bytes), *bit);
    }
    else
    {
        return NumToBitHelper(ConverterValueAccess::ReadValue<TSource>(bytes), *bit);
    }
}

} // namespace

template <class TSource>
AutoPtr<ConversionResult> NumToBitCvt<TSource>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource>(in_source, io_target);
}

template <class TSource>
AutoPtr<ConversionResult> NumToBitCvt<TSource>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertNumber<TSource>(in_source, io_target);
}

#define VARAV_DEFINE_INSTANCE(in_source) template class NumToBitCvt<in_source>;
VARAV_NUM_TO_BIT_CVT_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
