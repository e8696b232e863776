#include "TestStoreDataEngine.h"

#include "TestStoreCannedExecutor.h"
#include "TestStoreCatalog.h"
#include "TestStoreCannedResults.h"
#include "TestStoreParamExecutor.h"
#include "TestStoreSleepExecutor.h"
#include "TestStoreStatement.h"

#include "Support/ErrorException.h"

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

AutoPtr<DSI::IQueryExecutor> TestStoreDataEngine::PrepareQuery(const varav_wstring& in_sqlQuery)
{
    uint32_t milliseconds = 0;
    if (TestStoreSleepExecutor::Parse(in_sqlQuery.GetAsUTF8(), milliseconds))
    {
        return AutoPtr<DSI::IQueryExecutor>(new TestStoreSleepExecutor(
            milliseconds, static_cast<TestStoreStatement*>(m_statement)->GetCancelFlag()));
    }
    TestStoreParamQuery paramQuery;
    if (TestStoreParamExecutor::Parse(in_sqlQuery.GetAsUTF8(), paramQuery))
    {
        return AutoPtr<DSI::IQueryExecutor>(new TestStoreParamExecutor(paramQuery));
    }
    const TestStoreCannedQuery query = TestStoreCannedResults::Parse(in_sqlQuery.GetAsUTF8());
    return AutoPtr<DSI::IQueryExecutor>(new TestStoreCannedExecutor(query));
}

DSI::DSIMetadataSource*
TestStoreDataEngine::MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableId,
                                          DSI::DSIMetadataRestrictions& in_restrictions, const varav_wstring&,
                                          const varav_wstring&, bool)
{
    return TestStoreCatalog::MakeSource(in_tableId, in_restrictions, IsODBCVersion3());
}

} // namespace TestStore
} // namespace Varav
