/*
 * Digit arithmetic for interval values: rescaling a fraction between two precisions and checking
 * the number of digits in the leading field. A fraction precision out of range is pulled into
 * range, whereas a leading field with too many digits throws.
 */
#include "SQLEngine/Executor/ETree/Value/ETIntervalPrecision.h"

#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"
#include "Support/NumberConverter.h"

namespace Varav
{
namespace SQLEngine
{

int16_t ETIntervalPrecision::ClampFraction(int16_t in_precision)
{
    return (in_precision < 0) ? int16_t(0)
                              : ((in_precision > MAX_FRACTION_DIGITS) ? MAX_FRACTION_DIGITS : in_precision);
}

uint32_t ETIntervalPrecision::PowerOfTen(int16_t in_exponent)
{
    static const uint32_t POWERS[] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};
    // The clamp also keeps the index inside the ten entries, so MAX_FRACTION_DIGITS must not
    // exceed 9.
    return POWERS[ClampFraction(in_exponent)];
}

uint64_t ETIntervalPrecision::RescaleFraction(uint64_t in_fraction, int16_t in_from, int16_t in_to)
{
    const int16_t from = ClampFraction(in_from);
    const int16_t to = ClampFraction(in_to);
    // 123 taken from 3 digits to 6 becomes 123000; 123456 taken from 6 to 3 becomes 123, the rest
    // being cut off without rounding. Equal precisions divide by 1.
    if (to > from)
    {
        return in_fraction * PowerOfTen(static_cast<int16_t>(to - from));
    }
    return in_fraction / PowerOfTen(static_cast<int16_t>(from - to));
}

void ETIntervalPrecision::CheckLeading(uint32_t in_leading, uint32_t in_precision)
{
    if (Support::NumberConverter::GetNumberOfDigits<unsigned int>(in_leading) > in_precision)
    {
        ETNumericArithmetic::ThrowLeadingPrecisionExceeded(
            Support::NumberConverter::ConvertUInt32ToWString(in_leading));
    }
}

} // namespace SQLEngine
} // namespace Varav
