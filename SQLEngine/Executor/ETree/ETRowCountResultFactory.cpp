#include "SQLEngine/Executor/ETree/ETRowCountResultFactory.h"

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETRowCountResultFactory::ETRowCountResultFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context,
                                                 bool in_isCumulativeRowCount, bool in_isCumulativeResultSet)
    : ETResultFactory(in_statement, in_context, in_isCumulativeRowCount, in_isCumulativeResultSet)
{
}

AutoPtr<DSI::IResults> ETRowCountResultFactory::CreateResultsForMetadata()
{
    AutoPtr<DSI::IResult> result(
        new DSI::DSISimpleRowCountResult(DSI::DSISimpleRowCountResult::UNKNOWN_ROW_COUNT));
    AutoPtr<DSI::DSIResults> results(new DSI::DSIResults());
    results->AddResult(result);
    return AutoPtr<DSI::IResults>(results.Detach());
}

} // namespace SQLEngine
} // namespace Varav
