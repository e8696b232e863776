/*
 * Range checks and rounding to whole units for numeric functions. Exact values go through
 * ExactToInteger, which hands its result to CheckExactFits before returning it; 64-bit integers go
 * through ScaleMagnitude as a sign and a magnitude. The two paths report overflow differently: the
 * exact one throws through FailOutOfRange with the function's name, the integer one returns false
 * and leaves the reaction to its caller.
 */
#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <algorithm>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

void ETNumericFnUtils::FailOutOfRange(const wchar_t* in_functionName)
{
    FailOutOfRange(varav_wstring(in_functionName));
}

void ETNumericFnUtils::FailOutOfRange(const varav_wstring& in_functionName)
{
    std::vector<varav_wstring> params;
    params.push_back(in_functionName);
    throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_RANGE_ERROR), params);
}

void ETNumericFnUtils::CheckExactFits(const ZOVExactNumericType& in_value, const SqlTypeMetadata* in_type,
                                      const wchar_t* in_functionName)
{
    // Without a type or a positive precision there is no limit to test against, so every value
    // passes.
    if ((nullptr == in_type) || (in_type->GetPrecision() <= 0))
    {
        return;
    }
    // Precision 5 and scale 2 leave 3 integer digits and a limit of 1000: 999.99 passes, 1000 and
    // -1000 fail. A scale above the precision counts as 0 digits, which gives a limit of 1.
    const int32_t integerDigits =
        std::max<int32_t>(0, static_cast<int32_t>(in_type->GetPrecision()) - in_type->GetScale());
    // No exact value has a thousand digits.
    if (integerDigits > 1000)
    {
        return;
    }
    // The smallest magnitude with one integer digit too many.
    ZOVExactNumericType limit(1);
    limit.MultiplyByTenToThePowerOf(static_cast<int16_t>(integerDigits));
    ZOVExactNumericType negativeLimit(limit);
    negativeLimit.Negate();
    if ((in_value >= limit) || (in_value <= negativeLimit))
    {
        FailOutOfRange(in_functionName);
    }
}

ZOVExactNumericType ETNumericFnUtils::ExactToInteger(const ZOVExactNumericType& in_value, bool in_up,
                                                     const SqlTypeMetadata* in_type,
                                                     const wchar_t* in_functionName)
{
    // An exponent of 0 is already a whole number; it is returned as it came, without the range
    // check.
    if (0 == in_value.m_exponent)
    {
        return in_value;
    }
    // One step toward the wanted side first: cutting then takes off the fraction.
    const bool step = in_value.HasFraction() && (in_up ? !(in_value < 0) : (in_value < 0));
    // Upward, 2.3 becomes 3.3 and is cut to 3, while -2.3 is only cut, to -2. Downward, -2.3
    // becomes -3.3 and is cut to -3.
    ZOVExactNumericType candidate =
        step ? (in_up ? (in_value + 1) : (in_value - ZOVExactNumericType(1))) : in_value;
    candidate.Truncate(0);
    // Checked after the rounding, because the step can add a digit: 99.5 rounded up is 100, which
    // no longer fits two integer digits.
    CheckExactFits(candidate, in_type, in_functionName);
    return candidate;
}

bool ETNumericFnUtils::ScaleMagnitude(bool in_negative, uint64_t in_magnitude, uint32_t in_digits,
                                      bool in_round, uint64_t& out_magnitude)
{
    // 10^20 is more than twice the largest magnitude: every value rounds and truncates to 0.
    if (in_digits > 19)
    {
        out_magnitude = 0;
        return true;
    }
    uint64_t unit = 1;
    for (uint32_t i = 0; i < in_digits; ++i)
    {
        unit *= 10;
    }
    // With 1250 and 2 digits the unit is 100, below is 50 and result is 1200. Rounding gives 1300
    // for the positive value and 1200 for the negative one; truncating gives 1200 for both.
    const uint64_t below = in_magnitude % unit;
    uint64_t result = in_magnitude - below;
    if (in_round)
    {
        const uint64_t above = unit - below;
        // A tie goes toward positive infinity: away from zero above it, toward zero below.
        const bool up = in_negative ? (below > above) : (below >= above);
        if (up)
        {
            // Written as a subtraction so that the test itself cannot wrap. On failure
            // out_magnitude is left untouched.
            if (result > UINT64_MAX - unit)
            {
                return false;
            }
            result += unit;
        }
    }
    out_magnitude = result;
    return true;
}

} // namespace SQLEngine
} // namespace Varav
