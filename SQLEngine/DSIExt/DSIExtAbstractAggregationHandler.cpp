#include "SQLEngine/DSIExt/DSIExtAbstractAggregationHandler.h"


#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

SharedPtr<DSIExtResultSet> DSIExtAbstractAggregationHandler::Passdown(AEAggregate*)
{
    SETHROW_INVALID_OPR("Passdown");
}

bool DSIExtAbstractAggregationHandler::SetCustomAggregateFn(const varav_wstring&, AEValueExpr*, bool)
{
    return false;
}

} // namespace SQLEngine
} // namespace Varav
