/*
 * Base for aggregates over distinct values, which cannot be computed row by row. Update only puts
 * the non-null arguments into a store; afterwards MoveToNextDistinctValue and GetDistinctValue
 * walk through what is left once repeats are dropped. Reset empties the store for the next group
 * and clears both flags.
 */
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETDistinctAggregateFn.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETDistinctValueStore.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDistinctAggregateFn::ETDistinctAggregateFn(SharedPtr<ETValueExpr> in_operand,
                                             SqlTypeMetadata* in_argumentType, uint32_t in_columnSize,
                                             const DSI::DSIColumnMetadata* in_argument,
                                             SEAggrFunctionID in_aggregationType,
                                             const std::atomic<bool>& in_isCanceled,
                                             DSIExtDataEngineContext* in_context)
    : ETAggregateFn(in_operand, in_argumentType, in_aggregationType, SE_SET_QUANTIFIER_DISTINCT),
      m_isCalculated(false), m_hasDistinctValue(false)
{
    m_valueStore.Attach(new ETDistinctValueStore(in_argumentType, in_columnSize, in_argument,
                                                 STORE_BLOCK_SIZE, STORE_RESIDENT_BLOCKS, in_isCanceled,
                                                 in_context));
}

ETDistinctAggregateFn::~ETDistinctAggregateFn() {}

ETNodeType ETDistinctAggregateFn::GetNodeType() const
{
    return ET_NT_DISTINCT_AGGREGATE_FN;
}

void ETDistinctAggregateFn::Reset()
{
    m_valueStore->Reset();
    m_isCalculated = false;
    m_hasDistinctValue = false;
}

void ETDistinctAggregateFn::Update()
{
    SqlData* value = FetchArgument();
    // Nulls are not stored, so they never show up as a distinct value: of 1, null, 1 two cells are
    // stored and one value is visited.
    if (nullptr != value)
    {
        m_valueStore->AppendCell();
        m_valueStore->WriteData(value, 0);
    }
}

bool ETDistinctAggregateFn::MoveToNextDistinctValue()
{
    m_hasDistinctValue = m_valueStore->MoveNext();
    return m_hasDistinctValue;
}

SqlData* ETDistinctAggregateFn::GetDistinctValue()
{
    // Valid only after a move that returned true; before the first move and past the last value
    // this throws.
    if (!m_hasDistinctValue)
    {
        SETHROW_INVALID_OPR_IN("GetDistinctValue", "ETree/Value/ETDistinctAggregateFn");
    }
    // Borrows the request that FetchArgument fills, so the returned value lasts only until the
    // next fetch or the next call here.
    ETDataRequest& request = GetArgumentRequest();
    request.GetSqlData()->SetNull(false);
    m_valueStore->RetrieveValue(request);
    return request.GetSqlData();
}

} // namespace SQLEngine
} // namespace Varav
