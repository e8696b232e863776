// Takes an aggregation apart for a data engine: every aggregate function and grouping expression
// of the aggregation list is offered in order, and the first one declined ends the take-over.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTABSTRACTAGGREGATIONHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTABSTRACTAGGREGATIONHANDLER_H

#include "SQLEngine/DSIExt/IAggregationHandler.h"
#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class AEValueExpr;

class DSIExtAbstractAggregationHandler : public IAggregationHandler
{
public:
    DSIExtAbstractAggregationHandler() {}

    ~DSIExtAbstractAggregationHandler() override {}

    // Offers the elements of the aggregation list in order; null as soon as one is declined,
    // otherwise GetResult's answer. A COUNT(*) over an operand that is no table, or a grouping
    // expression without a grouping list, throws SELogicErrorException.
    Support::SharedPtr<DSIExtResultSet> Passdown(AEAggregate* in_aggregate) override;

    // The aggregated result set, or null when the data engine gives up.
    virtual Support::SharedPtr<DSIExtResultSet> GetResult() = 0;

    // Each answers whether the data engine takes the element; false declines the aggregation.
    virtual bool SetAggregateFn(SEAggrFunctionID in_fnId, AEValueExpr* in_operand, bool in_isDistinct) = 0;

    // Always called with SE_AGGR_FN_COUNT_STAR.
    virtual bool SetCountStarAggregateFn(SEAggrFunctionID in_fnId) = 0;

    // Declines here.
    virtual bool SetCustomAggregateFn(const Support::varav_wstring& in_fnName, AEValueExpr* in_operand,
                                      bool in_isDistinct);

    virtual bool SetGroupingExpr(AEValueExpr* in_groupingExpr) = 0;

private:
    DSIExtAbstractAggregationHandler(const DSIExtAbstractAggregationHandler&) = delete;
    DSIExtAbstractAggregationHandler& operator=(const DSIExtAbstractAggregationHandler&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
