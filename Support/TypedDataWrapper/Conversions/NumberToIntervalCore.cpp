/*
 * Turns integers and exact numerics into a seconds interval or a single-field interval. Each
 * Convert overload first refuses the representation its direction never carries; ConvertNumber
 * then settles NULL, reads the value by its tag and passes it to FromInteger or FromExact. Both
 * work on a magnitude with the sign kept apart, test the leading field, and store through
 * WriteInterval. On a field overflow the interval itself is not written, although the null flag
 * and converted length are already set.
 */
#include "Support/TypedDataWrapper/Conversions/NumberToIntervalCore.h"

#include "ConverterValueAccess.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// Nine digits at most, so an accepted magnitude always fits the uint32_t fields of the interval.
const uint64_t MAX_LEADING_FIELD = 999999999;

// A representation that one direction never carries: an SQL exact numeric in an application
// buffer, or an application NUMERIC structure in an SQL value.
[[noreturn]] void ThrowRefused(bool in_isSecond, int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(L"Convert"));
    params.push_back(varav_wstring(in_isSecond
                                       ? L"TypedDataWrapper/Conversions/NumToSecondIntervalCvt"
                                       : L"TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt"));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
}

// A magnitude that is too big lies below the range when the number is negative: with a leading
// precision of 2, -100 is too small and 100 too large.
TypeConversionOverflowSpecifier BySign(bool in_isNegative)
{
    return in_isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;
}

// The leading field fits the value type and the target's leading precision.
bool FitsLeading(uint64_t in_magnitude, const SqlData& in_target)
{
    // With a leading precision of 2, 99 passes and 100 is refused for its three digits.
    return (in_magnitude <= MAX_LEADING_FIELD) && (NumberConverter::GetNumberOfDigits(in_magnitude) <=
                                                   in_target.GetMetadata()->GetLengthOrIntervalPrecision());
}

// The flag in_isSecond alone decides how the target buffer is cast, so it must match the target's
// real type. A single-field interval has no place for in_fraction, and the caller must report any
// loss itself.
void WriteInterval(uint32_t in_value, uint32_t in_fraction, bool in_isNegative, bool in_isSecond,
                   SqlData& io_target)
{
    if (in_isSecond)
    {
        ZOVSecondInterval& target = *static_cast<ZOVSecondInterval*>(io_target.GetBuffer());
        target.second = in_value;
        target.fraction = in_fraction;
        target.isNegative = in_isNegative;
    }
    else
    {
        ZOVSingleFieldInterval& target = *static_cast<ZOVSingleFieldInterval*>(io_target.GetBuffer());
        target.value = in_value;
        target.isNegative = in_isNegative;
    }
}

AutoPtr<ConversionResult> FromInteger(uint64_t in_magnitude, bool in_isNegative, bool in_isSecond,
                                      SqlData& io_target)
{
    if (!FitsLeading(in_magnitude, io_target))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(BySign(in_isNegative));
    }
    // The cast loses nothing, because the check above bounds the magnitude.
    WriteInterval(static_cast<uint32_t>(in_magnitude), 0, in_isNegative, in_isSecond, io_target);
    return AutoPtr<ConversionResult>();
}

AutoPtr<ConversionResult> FromExact(const ZOVExactNumericType& in_value, bool in_isSecond, SqlData& io_target)
{
    const bool isNegative = in_value < 0;
    // Negate changes its object, so the work is done on a copy and the source stays as it was.
    ZOVExactNumericType magnitude(in_value);
    if (isNegative)
    {
        magnitude.Negate();
    }
    bool isOverflow = false;
    const uint32_t integral = magnitude.GetUInt32(isOverflow);
    // The overflow flag is tested first, so an integer part too big for 32 bits is refused without
    // counting its digits.
    if (isOverflow || !FitsLeading(integral, io_target))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(BySign(isNegative));
    }
    // Dropping a fraction moves the value toward zero: -1.5 becomes -1, which is rounded up, and
    // 1.5 becomes 1, rounded down.
    const TypeConversionFractionalTruncationSpecifier towardZero =
        isNegative ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN;
    if (!in_isSecond)
    {
        // The whole part is stored even when a fraction is lost; the result returned next is then
        // a truncation, not a refusal.
        WriteInterval(integral, 0, isNegative, false, io_target);
        return magnitude.HasFraction() ? ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(towardZero)
                                       : AutoPtr<ConversionResult>();
    }
    // An exponent of zero or more means a whole number, so the text route below is not needed.
    if (magnitude.m_exponent >= 0)
    {
        WriteInterval(integral, 0, isNegative, true, io_target);
        return AutoPtr<ConversionResult>();
    }

    // The fraction digits from the most significant down, as many as the precision keeps,
    // padded with zeros to it.
    int16_t precision = io_target.GetMetadata()->GetPrecision();
    // The upper limit of nine digits keeps the parsed fraction within 999999999, which fits
    // uint32_t; a negative precision counts as zero.
    precision = (precision < 0) ? 0 : ((precision > 9) ? 9 : precision);
    const std::string text = magnitude.ToString(false);
    const size_t point = text.find('.');
    std::string digits = (std::string::npos == point) ? std::string() : text.substr(point + 1);
    // The count must be compared before the resize, which hides the loss. At precision 2, 12.345
    // has digits "345", is marked as cut and stores 34; at precision 6 the digits become "345000"
    // and nothing is cut.
    const bool isCut = digits.size() > static_cast<size_t>(precision);
    digits.resize(static_cast<size_t>(precision), '0');
    // At precision 0 the string is empty, and std::stoul would throw on it. Leading zeros are
    // harmless as the base is ten: "05" gives 5.
    const uint32_t fraction = digits.empty() ? 0 : static_cast<uint32_t>(std::stoul(digits));
    WriteInterval(integral, fraction, isNegative, true, io_target);
    return isCut ? ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(towardZero)
                 : AutoPtr<ConversionResult>();
}

template <class TSource>
AutoPtr<ConversionResult> ConvertNumber(ConverterValue in_source, bool in_isSecond, TSource& in_value,
                                        SqlData& io_target)
{
    if (in_value.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    // Set before the range checks, so the length holds the interval's size even when the value is
    // then refused.
    io_target.SetConvertedLength(
        static_cast<uint32_t>(in_isSecond ? sizeof(ZOVSecondInterval) : sizeof(ZOVSingleFieldInterval)));
    const uint8_t* bytes = ConverterValueAccess::GetSourceBytes(in_value);
    if (CV_EXACT_NUMERIC == in_source)
    {
        // The exact numeric is used in place through a reference, whereas the structure below is
        // read into a local and converted first.
        return FromExact(*reinterpret_cast<const ZOVExactNumericType*>(bytes), in_isSecond, io_target);
    }
    if (CV_NUMERIC_STRUCT == in_source)
    {
        const tagSQL_NUMERIC_STRUCT numeric = ConverterValueAccess::ReadValue<tagSQL_NUMERIC_STRUCT>(bytes);
        ZOVExactNumericType value;
        CExactNumToVAZExactNumCvt::ConvertNumeric(&numeric, static_cast<SQLSCHAR>(numeric.scale), &value,
                                                  nullptr);
        return FromExact(value, in_isSecond, io_target);
    }
    // Just one of these is filled, by the signedness of the source; widening to 64 bits lets one
    // pair of calls serve every width.
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    switch (in_source)
    {
    case CV_SINT8:
        signedValue = ConverterValueAccess::ReadValue<int8_t>(bytes);
        break;
    case CV_SINT16:
        signedValue = ConverterValueAccess::ReadValue<int16_t>(bytes);
        break;
    case CV_SINT32:
        signedValue = ConverterValueAccess::ReadValue<int32_t>(bytes);
        break;
    case CV_SINT64:
        signedValue = ConverterValueAccess::ReadValue<int64_t>(bytes);
        break;
    case CV_UINT8:
        unsignedValue = ConverterValueAccess::ReadValue<uint8_t>(bytes);
        break;
    case CV_UINT16:
        unsignedValue = ConverterValueAccess::ReadValue<uint16_t>(bytes);
        break;
    case CV_UINT32:
        unsignedValue = ConverterValueAccess::ReadValue<uint32_t>(bytes);
        break;
    // Any tag not listed above is read as eight unsigned bytes, so a new narrower type needs its
    // own case.
    default:
        unsignedValue = ConverterValueAccess::ReadValue<uint64_t>(bytes);
        break;
    }
    if (IsSignedIntegerValue(in_source))
    {
        // An int8_t of -128 is widened first, and subtracting its unsigned form from 0 wraps round
        // to 128. The smallest int64_t gives 9223372036854775808, which the leading field check
        // then refuses.
        const bool isNegative = signedValue < 0;
        // The magnitude of the smallest value is taken without overflowing.
        const uint64_t magnitude =
            isNegative ? (0 - static_cast<uint64_t>(signedValue)) : static_cast<uint64_t>(signedValue);
        return FromInteger(magnitude, isNegative, in_isSecond, io_target);
    }
    return FromInteger(unsignedValue, false, in_isSecond, io_target);
}

} // namespace

AutoPtr<ConversionResult> NumberToIntervalCore::Convert(ConverterValue in_source, bool in_isSecond,
                                                        SqlCData& in_value, SqlData& io_target)
{
    // The tag is tested before the value is looked at, so even a NULL source throws here and the
    // target is left untouched.
    if (CV_EXACT_NUMERIC == in_source)
    {
        ThrowRefused(in_isSecond, __LINE__);
    }
    return ConvertNumber(in_source, in_isSecond, in_value, io_target);
}

AutoPtr<ConversionResult> NumberToIntervalCore::Convert(ConverterValue in_source, bool in_isSecond,
                                                        SqlData& in_value, SqlData& io_target)
{
    // The mirror of the other overload: here the NUMERIC structure is refused and the SQL exact
    // numeric goes through.
    if (CV_NUMERIC_STRUCT == in_source)
    {
        ThrowRefused(in_isSecond, __LINE__);
    }
    return ConvertNumber(in_source, in_isSecond, in_value, io_target);
}

} // namespace Support
} // namespace Varav
