#include "TestStoreCannedExecutor.h"

namespace Varav
{
namespace TestStore
{

void TestStoreCannedExecutor::Execute(Support::IWarningListener*, DSI::IParameterSetIter*, DSI::IParameterSetIter*,
                                       DSI::IParameterSetStatusSet*)
{
    std::unique_ptr<DSI::DSIResults> results(new DSI::DSIResults());
    Support::AutoPtr<DSI::IResult> result = TestStoreCannedResults::MakeResult(m_query);
    results->AddResult(result);
    m_results = std::move(results);
}

} // namespace TestStore
} // namespace Varav
