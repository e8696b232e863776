/*
 * Holds the checked steps for taking floating-point values to integers, to fraction fields and,
 * for special values already turned into words, to narrow or wide text. Nothing is returned as an
 * error: problems are posted to the listener, and the caller has to ask it whether the output was
 * written. An out-of-range post means no usable output, whereas a fractional truncation post comes
 * with a cut value that is stored or returned.
 */
#include "Support/TypedDataWrapper/Conversions/ApproxNumTypesConversion.h"

#include "Support/NumberConverter.h"
#include "Support/varav_wstring.h"

#include "../SqlToCFunctorUtilities.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

// Checks the range first and then cuts toward zero, because casting an out-of-range floating value
// to an integer is undefined behaviour. On NaN or overflow out_value keeps what it had, and
// callers rely on that.
template <typename in_Float, typename in_Integer>
void ApproxNumTypesConversion::ConvertToInt(in_Float in_value, in_Integer& out_value,
                                            IConversionListener& in_listener)
{
    if (NumberConverter::IsNan(in_value))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    // The maximum plus one and the minimum are powers of two, exact in either floating type.
    // Where the floating type cannot hold the maximum itself, no value lies between it and
    // the maximum plus one, so "above the maximum" means "at least the maximum plus one".
    const in_Float limit = std::ldexp(static_cast<in_Float>(1), std::numeric_limits<in_Integer>::digits);
    // For int8_t the limit is 128 and the maximum 127. For int32_t in a float, 2^31 - 1 rounds
    // back to 2^31, so maximum equals limit and the test below switches to "at least the limit".
    const in_Float maximum = limit - 1;
    // Signed types reach down to -limit itself, such as -128 for int8_t. For unsigned types even
    // -0.5 is below the minimum and is refused, not cut to 0.
    const in_Float minimum = std::is_signed<in_Integer>::value ? -limit : static_cast<in_Float>(0);
    // The comparison is made before the fraction is cut, so 127.5 is too large for int8_t although
    // its whole part would fit. Infinity is caught here as well, and its negative by the minimum
    // test.
    if ((maximum == limit) ? (in_value >= limit) : (in_value > maximum))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    if (in_value < minimum)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_SMALL);
        return;
    }
    // A lost fraction is only reported and the conversion goes on: -2.5 is posted with the
    // negative sign and still stores -2.
    if (0 != (in_value - std::floor(in_value)))
    {
        PostFractionalTruncationBySign(in_listener, in_value < 0);
    }
    out_value = static_cast<in_Integer>(std::trunc(in_value));
}

// Returns the fraction of in_magnitude as a count of units of 10^-precision, posting a truncation
// when digits are lost. For 1.25, a precision of 2 gives 25 exactly, while a precision of 1 scales
// to 2.5, posts and returns 2. The magnitude must not be negative, since floor would then yield
// the complement of the fraction: -1.25 would give 0.75.
template <typename in_Float>
uint32_t ApproxNumTypesConversion::CheckFraction(in_Float in_magnitude, int16_t in_precision,
                                                 IConversionListener& in_listener)
{
    // The fraction field holds at most nine digits; an application may ask for more (or a
    // negative count), which would not fit the field.
    const int16_t precision = (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
    const in_Float fraction = in_magnitude - std::floor(in_magnitude);
    const in_Float scaled =
        fraction * static_cast<in_Float>(std::pow(static_cast<in_Float>(10), precision));
    const in_Float whole = std::trunc(scaled);
    if (whole != scaled)
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
    return static_cast<uint32_t>(whole);
}

// Copies a special word whole or not at all, because a part of it would not name the value.
// io_length comes in as the capacity in bytes and goes out as the length without the terminator.
void ApproxNumTypesConversion::ConvertSpecialToChar(const std::string& in_text, void* out_target,
                                                    int32_t& io_length, IConversionListener& in_listener)
{
    const int32_t capacity = io_length;
    const int32_t length = static_cast<int32_t>(in_text.size());
    // The length is set before the checks, so a caller with a null or short buffer still learns
    // what the text needs.
    io_length = length;
    if (nullptr == out_target)
    {
        return;
    }
    // The terminator needs its own byte: a word of three characters is refused at a capacity of 3
    // and fits at 4.
    if (capacity < length + 1)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    std::memcpy(out_target, in_text.c_str(), in_text.size() + 1);
}

// The wide counterpart of ConvertSpecialToChar, with lengths in bytes of the target encoding. The
// byte count takes one code unit per character of in_text.
void ApproxNumTypesConversion::ConvertSpecialToWChar(const varav_wstring& in_text, void* out_target,
                                                     int32_t& io_length, EncodingType in_encoding,
                                                     IConversionListener& in_listener)
{
    const int32_t capacity = CapacityMagnitude(io_length);
    const int32_t unit = CodeUnitSize(in_encoding);
    const int32_t bytes = unit * static_cast<int32_t>(in_text.GetLength());
    io_length = bytes;
    if (nullptr == out_target)
    {
        return;
    }
    // One code unit is kept for the terminator: with two-byte units, a word of three characters
    // takes 6 bytes and needs a capacity of 8.
    if (bytes > capacity - unit)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    bool isTruncated = false;
    GetWStringConverter().ConvertFromWString(in_text, static_cast<unsigned char*>(out_target),
                                             capacity - unit, in_encoding, isTruncated);
    // The terminator is as wide as a code unit, so it is cleared bytewise; the check above left
    // room for it right after the text.
    std::memset(static_cast<unsigned char*>(out_target) + bytes, 0, static_cast<size_t>(unit));
    if (isTruncated)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
}

// The template bodies are in this source file, so each pair of floating and integer type that
// other files call must be instantiated here. The last line has no semicolon because each use of
// the macro supplies it.
#define VARAV_CONVERT_TO_INT(in_Float)                                                                       \
    template void ApproxNumTypesConversion::ConvertToInt<in_Float, int8_t>(in_Float, int8_t&,                \
                                                                           IConversionListener&);            \
    template void ApproxNumTypesConversion::ConvertToInt<in_Float, uint8_t>(in_Float, uint8_t&,              \
                                                                            IConversionListener&);           \
    template void ApproxNumTypesConversion::ConvertToInt<in_Float, int16_t>(in_Float, int16_t&,              \
                                                                            IConversionListener&);           \
    template void ApproxNumTypesConversion::ConvertToInt<in_Float, uint16_t>(in_Float, uint16_t&,            \
                                                                             IConversionListener&);          \
    template void ApproxNumTypesConversion::ConvertToInt<in_Float, int32_t>(in_Float, int32_t&,              \
                                                                            IConversionListener&);           \
    template void ApproxNumTypesConversion::ConvertToInt<in_Float, uint32_t>(in_Float, uint32_t&,            \
                                                                             IConversionListener&);          \
    template void ApproxNumTypesConversion::ConvertToInt<in_Float, int64_t>(in_Float, int64_t&,              \
                                                                            IConversionListener&);           \
    template void ApproxNumTypesConversion::ConvertToInt<in_Float, uint64_t>(in_Float, uint64_t&,            \
                                                                             IConversionListener&);          \
    template uint32_t ApproxNumTypesConversion::CheckFraction<in_Float>(in_Float, int16_t,                   \
                                                                        IConversionListener&)

VARAV_CONVERT_TO_INT(float);
VARAV_CONVERT_TO_INT(double);

#undef VARAV_CONVERT_TO_INT

} // namespace Support
} // namespace Varav
