/*
 * Describes a query without running it: CreateResultsForMetadata wraps the query's own result
 * columns in a metadata-only result set and returns it as the single entry of a results list.
 */
#include "SQLEngine/Executor/ETree/ETQueryResultFactory.h"

#include "DSI/Client/DSIResults.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/Executor/ETree/ETMetadataResultSet.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETQueryResultFactory::ETQueryResultFactory(AEQuery* in_query, DSIExtExecutorContext* in_context)
    : ETResultFactory(in_query, in_context), m_query(in_query)
{
}

AutoPtr<DSI::IResults> ETQueryResultFactory::CreateResultsForMetadata()
{
    AutoPtr<DSI::IResult> result(new ETMetadataResultSet(m_query->CreateResultSetColumns()));
    AutoPtr<DSI::DSIResults> results(new DSI::DSIResults());
    results->AddResult(result);
    return AutoPtr<DSI::IResults>(results.Detach());
}

} // namespace SQLEngine
} // namespace Varav
