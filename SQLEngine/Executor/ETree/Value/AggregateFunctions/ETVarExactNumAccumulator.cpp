/*
 * Computes a variance or standard deviation over exact numerics, for a population or a sample. Add
 * keeps only a count, a sum and a sum of squares, and Retrieve derives the result from these
 * without changing them, so it can be called between additions. Reset returns all three to zero
 * before a new set of values.
 */
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETVarExactNumAccumulator.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETVarExactNumAccumulator::ETVarExactNumAccumulator(const SqlTypeMetadata&,
                                                   const ETAggrFnSettings& in_settings)
    : m_count(0), m_isPopulation(in_settings.m_isPopulation), m_isStdDev(in_settings.m_isStdDev)
{
}

void ETVarExactNumAccumulator::Reset()
{
    m_count = 0;
    m_sum = ZOVExactNumericType();
    m_sumOfSquares = ZOVExactNumericType();
}

void ETVarExactNumAccumulator::Add(SqlData& in_value)
{
    // The buffer is read as an exact numeric with no null or type test, so the caller must pass
    // only non-null values of that type.
    const ZOVExactNumericType& value = *static_cast<const ZOVExactNumericType*>(in_value.GetBuffer());
    ++m_count;
    m_sum += value;
    m_sumOfSquares += value * value;
}

bool ETVarExactNumAccumulator::Retrieve(ETDataRequest& io_request) const
{
    SqlData* result = io_request.GetSqlData();
    // No values give null, and so does a single value for a sample, where the divisor below would
    // be 1 - 1 = 0.
    if ((0 == m_count) || (!m_isPopulation && (1 == m_count)))
    {
        result->SetNull(true);
        return false;
    }
    const uint64_t divisor = m_isPopulation ? m_count : m_count - 1;
    const int16_t scale = result->GetMetadata()->GetScale();
    // For 2, 4 and 6 the sums are 12 and 56: 56 - 144 / 3 = 8, which gives 8 / 2 = 4 for a sample
    // and 8 / 3 for a population.
    ZOVExactNumericType variance = (m_sumOfSquares - (m_sum * m_sum) / m_count) / divisor;
    // The quotient is cut to 18 places: a spread of zero may come out a hair below it.
    if (variance < ZOVExactNumericType())
    {
        variance = ZOVExactNumericType();
    }
    variance.Round(scale);
    if (m_isStdDev)
    {
        ZOVExactNumericType root;
        root = std::sqrt(variance.GetDouble());
        root.Round(scale);
        variance = root;
    }
    *static_cast<ZOVExactNumericType*>(result->GetBuffer()) = variance;
    return false;
}

varav_wstring ETVarExactNumAccumulator::GetLogString(bool in_isDistinct) const
{
    if (m_isStdDev)
    {
        if (in_isDistinct)
        {
            return varav_wstring(m_isPopulation ? L"ETStdDevDistinctExactNumAggrFn - Population"
                                                : L"ETStdDevDistinctExactNumAggrFn - Sample");
        }
        return varav_wstring(m_isPopulation ? L"ETStdDevExactNumAggrFn - Population"
                                            : L"ETStdDevtAggrFn - Sample");
    }
    if (in_isDistinct)
    {
        return varav_wstring(m_isPopulation ? L"ETVarDistinctExactNumAggrFn - Population"
                                            : L"ETVarDistinctExactNumAggrFn - Sample");
    }
    return varav_wstring(m_isPopulation ? L"ETVarExactNumAggrFn - Population"
                                        : L"ETVarExactNumAggrFn - Sample");
}

} // namespace SQLEngine
} // namespace Varav
