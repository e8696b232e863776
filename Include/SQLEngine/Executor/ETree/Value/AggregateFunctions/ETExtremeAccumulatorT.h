// MAX (IS_MAX) or MIN over fixed-length values of type T: numbers, exact numerics, dates,
// times, timestamps and intervals; NULL for a group without values. Values compare in the
// order the sort uses, so MAX and MIN agree with ORDER BY whatever the order of the rows: a
// floating-point NaN is above every number and equal to itself. Of equal values the later one
// is kept.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETEXTREMEACCUMULATORT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETEXTREMEACCUMULATORT_H

#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnSettings.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/varav_wstring.h"

#include <cmath>
#include <type_traits>

namespace Varav
{
namespace SQLEngine
{

template <class T, bool IS_MAX> class ETExtremeAccumulatorT
{
public:
    static const bool NEEDS_VALUE = true;

    static SEAggrFunctionID GetFunctionID(const ETAggrFnSettings&)
    {
        return IS_MAX ? SE_AGGR_FN_MAX : SE_AGGR_FN_MIN;
    }

    ETExtremeAccumulatorT(const Support::SqlTypeMetadata&, const ETAggrFnSettings&)
        : m_value(), m_hasValue(false)
    {
    }

    void Reset()
    {
        m_value = T();
        m_hasValue = false;
    }

    void Add(Support::SqlData& in_value)
    {
        const T& value = *static_cast<const T*>(in_value.GetBuffer());
        // MAX keeps its value only when the new one is below it; MIN only when above it.
        if (m_hasValue && (IS_MAX ? Precedes(value, m_value) : Precedes(m_value, value)))
        {
            return;
        }
        m_value = value;
        m_hasValue = true;
    }

    bool Retrieve(ETDataRequest& io_request) const
    {
        if (!m_hasValue)
        {
            io_request.GetSqlData()->SetNull(true);
            return false;
        }
        *static_cast<T*>(io_request.GetSqlData()->GetBuffer()) = m_value;
        return false;
    }

    Support::varav_wstring GetLogString(bool) const
    {
        return Support::varav_wstring(IS_MAX ? L"ETMaxAggrFn" : L"ETMinAggrFn");
    }

private:
    // Strictly below in the sort's order.
    template <class U = T>
    static typename std::enable_if<std::is_floating_point<U>::value, bool>::type Precedes(const U& in_left,
                                                                                          const U& in_right)
    {
        if (std::isnan(in_left))
        {
            return false;
        }
        return std::isnan(in_right) || (in_left < in_right);
    }

    template <class U = T>
    static typename std::enable_if<!std::is_floating_point<U>::value, bool>::type Precedes(const U& in_left,
                                                                                           const U& in_right)
    {
        return in_left < in_right;
    }

    T m_value;
    bool m_hasValue;
};

} // namespace SQLEngine
} // namespace Varav

#endif
