// VAR, VAR_POP, STDDEV and STDDEV_POP over integer and approximate values of type T, in double
// by Welford's one-pass method (running mean and sum of squared deviations), counted in 64 bits.
// NULL without values, and for the sample forms with one value. A statistic of finite values
// that leaves the double range is refused ("NumericValueOutOfRange", 22003).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETVARACCUMULATORT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETVARACCUMULATORT_H

#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnSettings.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/varav_wstring.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Varav
{
namespace SQLEngine
{

// Folds a group's values into a count, a mean and a sum of squared deviations, so no value is
// kept. Add updates these together; Retrieve only reads them, so Reset has to come before the next
// group. The settings flags are fixed at construction and choose the divisor, the square root and
// the log name.
template <class T> class ETVarAccumulatorT
{
public:
    static const bool NEEDS_VALUE = true;

    // The standard deviations report the variance's function.
    static SEAggrFunctionID GetFunctionID(const ETAggrFnSettings& in_settings)
    {
        return in_settings.m_isPopulation ? SE_AGGR_FN_VAR_POP : SE_AGGR_FN_VAR;
    }

    ETVarAccumulatorT(const Support::SqlTypeMetadata&, const ETAggrFnSettings& in_settings)
        : m_count(0), m_mean(0), m_sumSqDev(0), m_isFiniteInput(true),
          m_isPopulation(in_settings.m_isPopulation), m_isStdDev(in_settings.m_isStdDev)
    {
    }

    void Reset()
    {
        m_count = 0;
        m_mean = 0;
        m_sumSqDev = 0;
        m_isFiniteInput = true;
    }

    void Add(Support::SqlData& in_value)
    {
        // The buffer is copied as raw bytes, so it must hold a native T; 64-bit integers beyond
        // 2^53 may lose low digits in the conversion to double.
        T raw;
        std::memcpy(&raw, in_value.GetBuffer(), sizeof(raw));
        const double value = static_cast<double>(raw);
        if (!std::isfinite(value))
        {
            // Remembers that a NaN or infinity came in, so that Retrieve passes a non-finite
            // result on instead of refusing it.
            m_isFiniteInput = false;
        }
        // Counted first, because the mean's divisor must include the new value and would be 0 for
        // the first one.
        ++m_count;
        const double delta = value - m_mean;
        m_mean += delta / static_cast<double>(m_count);
        // Uses the old distance (delta) times the distance from the updated mean, so the mean must
        // already have moved. For 2, 4, 9 the mean goes 2, 3, 5 and the sum 0, 2, 26; the sample
        // variance is 26 / 2 = 13.
        m_sumSqDev += delta * (value - m_mean);
    }

    bool Retrieve(ETDataRequest& io_request) const
    {
        // The one-value test also keeps the sample divisor, m_count - 1, from being 0.
        if ((0 == m_count) || (!m_isPopulation && (1 == m_count)))
        {
            io_request.GetSqlData()->SetNull(true);
            return false;
        }
        const uint64_t divisor = m_isPopulation ? m_count : m_count - 1;
        double result = m_sumSqDev / static_cast<double>(divisor);
        if (m_isStdDev)
        {
            result = std::sqrt(result);
        }
        // Finite values can still overflow: 1e200 and -1e200 add 2e400 to the sum, which becomes
        // infinity. The test precedes the write to the buffer.
        if (m_isFiniteInput && !std::isfinite(result))
        {
            ETNumericArithmetic::ThrowOutOfRange("*");
        }
        std::memcpy(io_request.GetSqlData()->GetBuffer(), &result, sizeof(result));
        return false;
    }

    Support::varav_wstring GetLogString(bool in_isDistinct) const
    {
        if (m_isStdDev)
        {
            if (in_isDistinct)
            {
                return Support::varav_wstring(m_isPopulation ? L"ETStdDevDistinctAggrFn - Population"
                                                             : L"ETStdDevDistinctAggrFn - Sample");
            }
            return Support::varav_wstring(m_isPopulation ? L"ETStdDevAggrFn - Population"
                                                         : L"ETStdDevtAggrFn - Sample");
        }
        if (in_isDistinct)
        {
            return Support::varav_wstring(m_isPopulation ? L"ETVarDistinctAggrFn - Population"
                                                         : L"ETVarDistinctAggrFn - Sample");
        }
        return Support::varav_wstring(m_isPopulation ? L"ETVarAggrFn - Population" : L"ETVarAggrFn - Sample");
    }

private:
    uint64_t m_count;
    double m_mean;
    double m_sumSqDev;
    bool m_isFiniteInput;
    bool m_isPopulation;
    bool m_isStdDev;
};

} // namespace SQLEngine
} // namespace Varav

#endif
