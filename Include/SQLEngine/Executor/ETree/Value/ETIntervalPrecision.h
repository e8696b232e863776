// The precision rules of interval and timestamp arithmetic, written once: fractional-seconds
// precisions taken into 0 to 9, a fraction moved from one precision to another, and the test of
// a leading field against its leading precision.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINTERVALPRECISION_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINTERVALPRECISION_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETIntervalPrecision
{
public:
    // The digits a fraction may have.
    static constexpr int16_t MAX_FRACTION_DIGITS = 9;

    // A fractional-seconds precision taken into 0 to 9.
    static int16_t ClampFraction(int16_t in_precision);

    // 10 to the power in_exponent, taken into 0 to 9.
    static uint32_t PowerOfTen(int16_t in_exponent);

    // A fraction counted in in_from digits, given in in_to digits (both taken into 0 to 9);
    // dropped digits are cut, not rounded. 5 at precision 1 is 500 at precision 3; 123456 at
    // precision 6 is 123 at precision 3. Computed in 64 bits: any 32-bit fraction fits at any
    // precision.
    static uint64_t RescaleFraction(uint64_t in_fraction, int16_t in_from, int16_t in_to);

    // Throws "LeadingPrecisionExceeded" (22015) with the leading field when it has more digits
    // than in_precision allows.
    static void CheckLeading(uint32_t in_leading, uint32_t in_precision);

    ETIntervalPrecision() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
