/*
 * Offers an aggregation to a data engine element by element, in list order. Passdown sorts each
 * element by node type and hands it to the matching Set method, and GetResult is asked for the
 * result set only once all elements were accepted. Refusal is all or nothing, while a tree of
 * unexpected shape raises an exception instead.
 */
#include "SQLEngine/DSIExt/DSIExtAbstractAggregationHandler.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kAggregationHandlerPath[] = "DSIExt/DSIExtAbstractAggregationHandler";

} // namespace

SharedPtr<DSIExtResultSet> DSIExtAbstractAggregationHandler::Passdown(AEAggregate* in_aggregate)
{
    if (nullptr == in_aggregate)
    {
        SETHROW_INVALID_ARG();
    }
    AEValueList* list = in_aggregate->GetAggregationList();
    // A missing list counts as empty, in which case the loop is skipped and GetResult is called
    // straight away.
    const uint32_t count = (nullptr == list) ? 0 : list->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        AEValueExpr* element = list->GetElement(i);
        bool accepted = false;
        if (AE_NT_COUNT_STAR_AGGR_FUNCTION == element->GetNodeType())
        {
            AERelationalExpr* operand = in_aggregate->GetOperand();
            // COUNT(*) has no operand of its own to identify what is counted, so the aggregate
            // must sit directly on a table.
            if ((nullptr == operand) || (AE_NT_TABLE != operand->GetNodeType()))
            {
                throw SELogicErrorException(SE_EK_LOGIC_ERROR,
                                            AEPlaceParams(kAggregationHandlerPath, __LINE__));
            }
            accepted = SetCountStarAggregateFn(SE_AGGR_FN_COUNT_STAR);
        }
        else if (AE_NT_CUSTOM_AGGREGATE_FN == element->GetNodeType())
        {
            AECustomAggregateFn* custom = static_cast<AECustomAggregateFn*>(element);
            accepted = SetCustomAggregateFn(custom->GetAggrFnName(), custom->GetOperand(),
                                            SE_SET_QUANTIFIER_DISTINCT == custom->GetSetQuantifier());
        }
        else if (AE_NT_AGGR_FUNCTION == element->GetNodeType())
        {
            AEAggrFunction* function = static_cast<AEAggrFunction*>(element);
            accepted = SetAggregateFn(function->GetFunctionID(), function->GetOperand(),
                                      SE_SET_QUANTIFIER_DISTINCT == function->GetSetQuantifier());
        }
        else
        {
            // Whatever is not an aggregate function is taken for a grouping expression, which
            // makes sense only when the aggregate has a grouping list.
            if (!in_aggregate->HasGroupingList())
            {
                throw SELogicErrorException(SE_EK_LOGIC_ERROR,
                                            AEPlaceParams(kAggregationHandlerPath, __LINE__));
            }
            accepted = SetGroupingExpr(element);
        }
        if (!accepted)
        {
            // Elements before the refused one have already reached the handler. If the third of
            // four is refused, two were accepted and the fourth is never offered.
            return SharedPtr<DSIExtResultSet>();
        }
    }
    return GetResult();
}

// Custom aggregates are refused by default, so one of them in the list stops the whole passdown.
bool DSIExtAbstractAggregationHandler::SetCustomAggregateFn(const varav_wstring&, AEValueExpr*, bool)
{
    return false;
}

} // namespace SQLEngine
} // namespace Varav
