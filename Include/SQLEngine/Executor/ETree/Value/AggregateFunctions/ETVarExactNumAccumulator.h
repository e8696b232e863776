// VAR, VAR_POP, STDDEV and STDDEV_POP over NUMERIC and DECIMAL values: the exact sum and sum of
// squares, the result rounded to the result's scale (a standard deviation is the double root
// of that variance, rounded again). Counted in 64 bits.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETVAREXACTNUMACCUMULATOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETVAREXACTNUMACCUMULATOR_H

#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnSettings.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support
namespace SQLEngine
{

class ETDataRequest;

class ETVarExactNumAccumulator
{
public:
    static const bool NEEDS_VALUE = true;

    static SEAggrFunctionID GetFunctionID(const ETAggrFnSettings& in_settings)
    {
        return in_settings.m_isPopulation ? SE_AGGR_FN_VAR_POP : SE_AGGR_FN_VAR;
    }

    ETVarExactNumAccumulator(const Support::SqlTypeMetadata& in_argumentType,
                             const ETAggrFnSettings& in_settings);

    void Reset();
    void Add(Support::SqlData& in_value);
    bool Retrieve(ETDataRequest& io_request) const;
    Support::varav_wstring GetLogString(bool in_isDistinct) const;

private:
    Support::ZOVExactNumericType m_sum;
    Support::ZOVExactNumericType m_sumOfSquares;
    uint64_t m_count;
    bool m_isPopulation;
    bool m_isStdDev;
};

} // namespace SQLEngine
} // namespace Varav

#endif
