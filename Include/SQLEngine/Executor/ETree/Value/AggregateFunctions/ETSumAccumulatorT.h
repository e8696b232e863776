// The sum of SUM(argument) and SUM(DISTINCT argument) over values of type T; NULL for a group
// without values. See ETRunningSumT for the result type and its checks.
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

template <class T> class ETSumAccumulatorT
{
public:
    static const bool NEEDS_VALUE = true;

    static SEAggrFunctionID GetFunctionID(const ETAggrFnSettings&) { return SE_AGGR_FN_SUM; }

    ETSumAccumulatorT(const Support::SqlTypeMetadata& in_argumentType, const ETAggrFnSettings&)
        : m_sum(in_argumentType.GetPrecision()), m_hasValue(false)
    {
    }

    void Reset()
    {
        m_sum.Reset();
        m_hasValue = false;
    }

    void Add(Support::SqlData& in_value)
    {
        m_sum.Add(in_value.GetBuffer());
        m_hasValue = true;
    }

    bool Retrieve(ETDataRequest& io_request) const
    {
        if (!m_hasValue)
        {
            io_request.GetSqlData()->SetNull(true);
            return false;
        }
        m_sum.WriteSum(io_request);
        return false;
    }

    Support::varav_wstring GetLogString(bool in_isDistinct) const
    {
        if (ET_SUM_INTERVAL_SECOND == ETSumKindOf<T>::VALUE)
        {
            return Support::varav_wstring(in_isDistinct ? L"ETSumDistinctIntervalSecondAggrFn"
                                                        : L"ETSumIntervalSecondAggrFn");
        }
        return Support::varav_wstring(in_isDistinct ? L"ETSumDistinctAggrFn" : L"ETSumAggrFn");
    }

private:
    ETRunningSumT<T> m_sum;
    bool m_hasValue;
};

} // namespace SQLEngine
} // namespace Varav

#endif
