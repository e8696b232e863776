// An aggregate over the distinct non-NULL argument values of a group: the walk over the
// distinct store feeds the same accumulator Acc that the plain node feeds row by row.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETDISTINCTAGGREGATEFNT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETDISTINCTAGGREGATEFNT_H

#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnSettings.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETDistinctAggregateFn.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

template <class Acc> class ETDistinctAggregateFnT : public ETDistinctAggregateFn
{
public:
    ETDistinctAggregateFnT(Support::SharedPtr<ETValueExpr> in_operand,
                           Support::SqlTypeMetadata* in_argumentType, uint32_t in_columnSize,
                           const std::atomic<bool>& in_isCanceled, DSIExtDataEngineContext* in_context,
                           const ETAggrFnSettings& in_settings = ETAggrFnSettings());
    ~ETDistinctAggregateFnT() override;

    Support::varav_wstring GetLogString() const override;
    // The first call of a group walks the distinct values; later ones give the same result.
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    Acc m_accumulator;
};

// Out of the class and not inline: a unit that sees an instance declared extern (see
// ETAggrFnInstances.h) compiles none of it.
template <class Acc>
ETDistinctAggregateFnT<Acc>::ETDistinctAggregateFnT(Support::SharedPtr<ETValueExpr> in_operand,
                                                    Support::SqlTypeMetadata* in_argumentType,
                                                    uint32_t in_columnSize,
                                                    const std::atomic<bool>& in_isCanceled,
                                                    DSIExtDataEngineContext* in_context,
                                                    const ETAggrFnSettings& in_settings)
    : ETDistinctAggregateFn(in_operand, in_argumentType, in_columnSize, in_settings.m_columnMetadata,
                            Acc::GetFunctionID(in_settings), in_isCanceled, in_context),
      m_accumulator(*in_argumentType, in_settings)
{
}

template <class Acc> ETDistinctAggregateFnT<Acc>::~ETDistinctAggregateFnT() {}

template <class Acc> Support::varav_wstring ETDistinctAggregateFnT<Acc>::GetLogString() const
{
    return m_accumulator.GetLogString(true);
}

template <class Acc> bool ETDistinctAggregateFnT<Acc>::RetrieveData(ETDataRequest& io_request)
{
    if (!IsCalculated())
    {
        m_accumulator.Reset();
        while (MoveToNextDistinctValue())
        {
            // A count needs no value: it is not read back.
            Support::SqlData* value =
                Acc::NEEDS_VALUE ? GetDistinctValue() : GetArgumentRequest().GetSqlData();
            m_accumulator.Add(*value);
        }
        SetCalculated();
    }
    return m_accumulator.Retrieve(io_request);
}

} // namespace SQLEngine
} // namespace Varav

#endif
