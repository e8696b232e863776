// The average of AVG(argument) and AVG(DISTINCT argument) over values of type T: the sum over
// the count (64 bits); NULL for a group without values. Interval averages truncate and take the
// sign of the sum; exact ones are rounded to the result's scale. See ETRunningSumT.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAVGACCUMULATORT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAVGACCUMULATORT_H

#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnSettings.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETRunningSumT.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETAvgAccumulatorT
{
public:
    static const bool NEEDS_VALUE = true;

    static SEAggrFunctionID GetFunctionID(const ETAggrFnSettings&) { return SE_AGGR_FN_AVG; }

    ETAvgAccumulatorT(const Support::SqlTypeMetadata& in_argumentType, const ETAggrFnSettings&)
        : m_sum(in_argumentType.GetPrecision()), m_count(0)
    {
    }

    void Reset()
    {
        m_sum.Reset();
        m_count = 0;
    }

    void Add(Support::SqlData& in_value)
    {
        m_sum.Add(in_value.GetBuffer());
        ++m_count;
    }

    bool Retrieve(ETDataRequest& io_request) const
    {
        if (0 == m_count)
        {
            io_request.GetSqlData()->SetNull(true);
            return false;
        }
        m_sum.WriteAverage(io_request, m_count);
        return false;
    }

    Support::varav_wstring GetLogString(bool in_isDistinct) const
    {
        if (ET_SUM_INTERVAL_SECOND == ETSumKindOf<T>::VALUE)
        {
            return Support::varav_wstring(in_isDistinct ? L"ETAvgDistinctIntervalSecondAggrFn"
                                                        : L"ETAvgIntervalSecondAggrFn");
        }
        return Support::varav_wstring(in_isDistinct ? L"ETAvgDistinctAggrFn" : L"ETAvgAggrFn");
    }

private:
    ETRunningSumT<T> m_sum;
    uint64_t m_count;
};

} // namespace SQLEngine
} // namespace Varav

#endif
