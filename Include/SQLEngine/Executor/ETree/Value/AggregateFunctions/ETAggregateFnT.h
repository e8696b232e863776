// An aggregate over all non-NULL argument values of a group: each Update folds the row's value
// into the accumulator Acc, which also gives the result. The families (ETSumAggrFn,
// ETMaxAggrFn, ...) are this node over their accumulators; see ETAggrFnInstances.h.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGREGATEFNT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGREGATEFNT_H

#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnSettings.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggregateFn.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

template <class Acc> class ETAggregateFnT : public ETAggregateFn
{
public:
    ETAggregateFnT(Support::SharedPtr<ETValueExpr> in_operand, Support::SqlTypeMetadata* in_argumentType,
                   const ETAggrFnSettings& in_settings = ETAggrFnSettings());
    ~ETAggregateFnT() override;

    Support::varav_wstring GetLogString() const override;
    void Reset() override;
    void Update() override;
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    Acc m_accumulator;
};

// Out of the class and not inline: a unit that sees an instance declared extern (see
// ETAggrFnInstances.h) compiles none of it.
template <class Acc>
ETAggregateFnT<Acc>::ETAggregateFnT(Support::SharedPtr<ETValueExpr> in_operand,
                                    Support::SqlTypeMetadata* in_argumentType,
                                    const ETAggrFnSettings& in_settings)
    : ETAggregateFn(in_operand, in_argumentType, Acc::GetFunctionID(in_settings), SE_SET_QUANTIFIER_ALL),
      m_accumulator(*in_argumentType, in_settings)
{
}

template <class Acc> ETAggregateFnT<Acc>::~ETAggregateFnT() {}

template <class Acc> Support::varav_wstring ETAggregateFnT<Acc>::GetLogString() const
{
    return m_accumulator.GetLogString(false);
}

template <class Acc> void ETAggregateFnT<Acc>::Reset()
{
    m_accumulator.Reset();
}

template <class Acc> void ETAggregateFnT<Acc>::Update()
{
    Support::SqlData* value = FetchArgument();
    if (nullptr != value)
    {
        m_accumulator.Add(*value);
    }
}

template <class Acc> bool ETAggregateFnT<Acc>::RetrieveData(ETDataRequest& io_request)
{
    return m_accumulator.Retrieve(io_request);
}

} // namespace SQLEngine
} // namespace Varav

#endif
