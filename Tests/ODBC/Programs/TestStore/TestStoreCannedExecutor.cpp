/*
 * Turns a parsed canned query into results. The constructor runs it once, and each later run
 * builds a new set that replaces the old one, so a pointer from GetResults does not outlast the
 * next run.
 */
#include "TestStoreCannedExecutor.h"

namespace Varav
{
namespace TestStore
{

TestStoreCannedExecutor::TestStoreCannedExecutor(const TestStoreCannedQuery& in_query) : m_query(in_query)
{
    Execute();
}

bool TestStoreCannedExecutor::HasResultSet()
{
    // A MULTI is judged by its first part, so COUNT followed by ROWS has no result set here.
    const TestStoreCannedKind kind =
        (CANNED_MULTI == m_query.kind) ? m_query.parts.front().kind : m_query.kind;
    return CANNED_COUNT != kind;
}

void TestStoreCannedExecutor::Execute(Support::IWarningListener*, DSI::IParameterSetIter*, DSI::IParameterSetIter*,
                                       DSI::IParameterSetStatusSet*)
{
    if (m_onExecute)
    {
        m_onExecute();
    }
    std::unique_ptr<DSI::DSIResults> results(new DSI::DSIResults());
    if (CANNED_MULTI == m_query.kind)
    {
        for (const TestStoreCannedQuery& part : m_query.parts)
        {
            Support::AutoPtr<DSI::IResult> result = TestStoreCannedResults::MakeResult(part);
            results->AddResult(result);
        }
    }
    else
    {
        Support::AutoPtr<DSI::IResult> result = TestStoreCannedResults::MakeResult(m_query);
        results->AddResult(result);
    }
    // Replaced last, so an exception while building keeps the earlier results.
    m_results = std::move(results);
}

} // namespace TestStore
} // namespace Varav
