// SUM(argument) and AVG(argument), and their DISTINCT forms, over values of type T: one running
// sum and a count (64 bits); NULL for a group without values. SUM writes the sum; AVG the sum
// over the count, interval averages truncated with the sign of the sum and exact ones rounded
// to the result's scale. See ETRunningSumT for the result type and its checks.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETSUMACCUMULATORT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETSUMACCUMULATORT_H

#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnSettings.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETRunningSumT.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

template <class T, bool IS_AVG> class ETSumOrAvgAccumulatorT
{
public:
    static const bool NEEDS_VALUE = true;

    static SEAggrFunctionID GetFunctionID(const ETAggrFnSettings&)
    {
        return IS_AVG ? SE_AGGR_FN_AVG : SE_AGGR_FN_SUM;
    }

    ETSumOrAvgAccumulatorT(const Support::SqlTypeMetadata& in_argumentType, const ETAggrFnSettings&)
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
        }
        else if (IS_AVG)
        {
            m_sum.WriteAverage(io_request, m_count);
        }
        else
        {
            m_sum.WriteSum(io_request);
        }
        return false;
    }

    Support::varav_wstring GetLogString(bool in_isDistinct) const
    {
        if (ET_SUM_INTERVAL_SECOND == ETSumKindOf<T>::VALUE)
        {
            if (IS_AVG)
            {
                return Support::varav_wstring(in_isDistinct ? L"ETAvgDistinctIntervalSecondAggrFn"
                                                            : L"ETAvgIntervalSecondAggrFn");
            }
            return Support::varav_wstring(in_isDistinct ? L"ETSumDistinctIntervalSecondAggrFn"
                                                        : L"ETSumIntervalSecondAggrFn");
        }
        if (IS_AVG)
        {
            return Support::varav_wstring(in_isDistinct ? L"ETAvgDistinctAggrFn" : L"ETAvgAggrFn");
        }
        return Support::varav_wstring(in_isDistinct ? L"ETSumDistinctAggrFn" : L"ETSumAggrFn");
    }

private:
    ETRunningSumT<T> m_sum;
    uint64_t m_count;
};

template <class T> using ETSumAccumulatorT = ETSumOrAvgAccumulatorT<T, false>;
template <class T> using ETAvgAccumulatorT = ETSumOrAvgAccumulatorT<T, true>;

} // namespace SQLEngine
} // namespace Varav

#endif
