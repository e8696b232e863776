// An exact sum of 64-bit integers, signed or unsigned, in two 64-bit words (a 128-bit two's
// complement number), read as the nearest double: one rounding, whatever the order of the
// values and however large the sum.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETINTEGERSUM_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETINTEGERSUM_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETIntegerSum
{
public:
    ETIntegerSum() : m_low(0), m_high(0) {}

    void Reset()
    {
        m_low = 0;
        m_high = 0;
    }

    void Add(int64_t in_value)
    {
        const uint64_t before = m_low;
        m_low += static_cast<uint64_t>(in_value);
        m_high += ((m_low < before) ? 1u : 0u) + ((in_value < 0) ? UINT64_MAX : 0u);
    }

    void Add(uint64_t in_value)
    {
        const uint64_t before = m_low;
        m_low += in_value;
        m_high += (m_low < before) ? 1u : 0u;
    }

    // The sum rounded to the nearest double (ties to even).
    double ToDouble() const;

    // The sum divided by in_divisor (not 0), rounded once to the nearest double.
    double DivideToDouble(uint64_t in_divisor) const;

private:
    // The magnitude in two words, and whether the sum is negative.
    bool GetMagnitude(uint64_t& out_high, uint64_t& out_low) const;

    uint64_t m_low;
    // The upper word, as unsigned arithmetic (wrapping); its top bit is the sign.
    uint64_t m_high;
};

} // namespace SQLEngine
} // namespace Varav

#endif
