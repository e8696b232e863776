// The base of the aggregates over distinct argument values: Update stores every non-NULL value
// of the group in a distinct value store; the first RetrieveData of a group walks the distinct
// values in ascending order, once each, and the result is kept until the next Reset.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETDISTINCTAGGREGATEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETDISTINCTAGGREGATEFN_H

#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggregateFn.h"
#include "Support/AutoPtr.h"

#include <atomic>
#include <cstdint>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}
namespace SQLEngine
{

class DSIExtDataEngineContext;
class ETDistinctValueStore;

class ETDistinctAggregateFn : public ETAggregateFn
{
public:
    // Row blocks of the value store, and how many stay in memory before blocks spill.
    static constexpr uint32_t STORE_BLOCK_SIZE = 16384;
    static constexpr uint32_t STORE_RESIDENT_BLOCKS = 8;

    ~ETDistinctAggregateFn() override;

    ETNodeType GetNodeType() const override;

    // Starts a group: no values, no result; the inherited Close empties the store through it.
    void Reset() override;
    // Stores the row's argument unless it is NULL.
    void Update() override;

protected:
    // The context is used while the store is built (its NULL collation and behaviour
    // provider), and so is the argument's column description (its collation; null: the
    // default one); the cancel flag is polled during the walk for the node's whole life.
    ETDistinctAggregateFn(Support::SharedPtr<ETValueExpr> in_operand,
                          Support::SqlTypeMetadata* in_argumentType, uint32_t in_columnSize,
                          const DSI::DSIColumnMetadata* in_argument, SEAggrFunctionID in_aggregationType,
                          const std::atomic<bool>& in_isCanceled, DSIExtDataEngineContext* in_context);

    // Moves to the group's next distinct value (the first one at the first call after Reset);
    // false when they are used up. "OperationCanceled" (HY008) when the statement is canceled.
    bool MoveToNextDistinctValue();

    // The current distinct value, whole, in the argument request's data. InvalidOperation when
    // the walk stands on no value.
    Support::SqlData* GetDistinctValue();

    bool IsCalculated() const { return m_isCalculated; }
    void SetCalculated() { m_isCalculated = true; }

private:
    Support::AutoPtr<ETDistinctValueStore> m_valueStore;
    bool m_isCalculated;
    bool m_hasDistinctValue;
};

} // namespace SQLEngine
} // namespace Varav

#endif
