#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETIntegerSum.h"

#include <cmath>

namespace Varav
{
namespace SQLEngine
{

double ETIntegerSum::ToDouble() const
{
    const bool isNegative = 0 != (m_high >> 63);
    uint64_t low = m_low;
    uint64_t high = m_high;
    if (isNegative)
    {
        low = ~low + 1u;
        high = ~high + ((0u == low) ? 1u : 0u);
    }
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

} // namespace SQLEngine
} // namespace Varav
