#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETIntegerSum.h"

#include <cmath>

namespace Varav
{
namespace SQLEngine
{

bool ETIntegerSum::GetMagnitude(uint64_t& out_high, uint64_t& out_low) const
{
    const bool isNegative = 0 != (m_high >> 63);
    out_low = m_low;
    out_high = m_high;
    if (isNegative)
    {
        out_low = ~out_low + 1u;
        out_high = ~out_high + ((0u == out_low) ? 1u : 0u);
    }
    return isNegative;
}

double ETIntegerSum::ToDouble() const
{
    uint64_t low = 0;
    uint64_t high = 0;
    const bool isNegative = GetMagnitude(high, low);
    double magnitude = 0;
    if (0 == high)
    {
        magnitude = static_cast<double>(low);
    }
    else
    {
        // The top 64 significant bits, with every bit shifted out folded into the lowest one:
        // it lies far below the double's rounding position, so the conversion rounds once.
        int shift = 0;
        for (uint64_t rest = high; 0 != rest; rest >>= 1)
        {
            ++shift;
        }
        uint64_t top = 0;
        bool sticky = false;
        if (64 == shift)
        {
            top = high;
            sticky = 0 != low;
        }
        else
        {
            top = (high << (64 - shift)) | (low >> shift);
            sticky = 0 != (low & ((uint64_t(1) << shift) - 1u));
        }
        if (sticky)
        {
            top |= 1u;
        }
        magnitude = std::ldexp(static_cast<double>(top), shift);
    }
    return isNegative ? -magnitude : magnitude;
}

double ETIntegerSum::DivideToDouble(uint64_t in_divisor) const
{
    uint64_t low = 0;
    uint64_t high = 0;
    const bool isNegative = GetMagnitude(high, low);
    // Long division, one bit at a time, of the magnitude followed by 64 bits of fraction: the
    // first 64 significant bits of the quotient are kept, the rest (and the remainder) only
    // tell whether anything follows them, so the conversion rounds once.
    uint64_t remainder = 0;
    uint64_t top = 0;
    int taken = 0;
    int lowestExponent = 0;
    bool sticky = false;
    for (int position = 127; position >= -64; --position)
    {
        uint64_t bit = 0;
        if (position >= 64)
        {
            bit = (high >> (position - 64)) & 1u;
        }
        else if (position >= 0)
        {
            bit = (low >> position) & 1u;
        }
        const bool carry = 0 != (remainder >> 63);
        remainder = (remainder << 1) | bit;
        uint64_t quotientBit = 0;
        if (carry || (remainder >= in_divisor))
        {
            remainder -= in_divisor;
            quotientBit = 1;
        }
        if ((0 == taken) && (0 == quotientBit))
        {
            continue;
        }
        if (taken < 64)
        {
            top = (top << 1) | quotientBit;
            ++taken;
            lowestExponent = position;
        }
        else if (0 != quotientBit)
        {
            sticky = true;
        }
    }
    if (0 == taken)
    {
        return 0;
    }
    if (0 != remainder)
    {
        sticky = true;
    }
    // Room below the kept bits for the sticky bit.
    if (taken < 64)
    {
        top <<= (64 - taken);
        lowestExponent -= (64 - taken);
    }
    if (sticky)
    {
        top |= 1u;
    }
    const double magnitude = std::ldexp(static_cast<double>(top), lowestExponent);
    return isNegative ? -magnitude : magnitude;
}

} // namespace SQLEngine
} // namespace Varav
