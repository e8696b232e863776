/*
 * Turns a statement's text into an executor by trying a fixed chain of recognisers: sleeps, the
 * two counters, a store-side commit or rollback, parameter statements, and last the canned
 * results. The first match wins, so a new form must not be one that an earlier test already
 * accepts. Preparing a commit or rollback leaves the transaction alone; a callback on the executor
 * ends it at execution. Catalog calls skip this chain and go to the store's catalog.
 */
#include "TestStoreDataEngine.h"

#include "TestStoreCannedExecutor.h"
#include "TestStoreCatalog.h"
#include "TestStoreConnection.h"
#include "TestStoreCannedResults.h"
#include "TestStoreParamExecutor.h"
#include "TestStoreSettings.h"
#include "TestStoreSleepExecutor.h"
#include "TestStoreStatement.h"

#include "Support/ErrorException.h"

#include <sstream>
#include <string>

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
        // The cast is unchecked, so this engine must belong to a TestStoreStatement; the executor
        // works with that statement's own cancel flag.
        return AutoPtr<DSI::IQueryExecutor>(new TestStoreSleepExecutor(
            milliseconds, static_cast<TestStoreStatement*>(m_statement)->GetCancelFlag()));
    }
    if (TestStoreSleepExecutor::IsCountOfSleeps(in_sqlQuery.GetAsUTF8()))
    {
        // The counter is read while preparing, so sleeps begun between prepare and execute are not
        // in the result.
        const TestStoreCannedQuery query = {CANNED_COUNT, TestStoreSleepExecutor::GetSleepsBegun(), {}};
        return AutoPtr<DSI::IQueryExecutor>(new TestStoreCannedExecutor(query));
    }
    if (TestStoreSleepExecutor::IsCountOfWaits(in_sqlQuery.GetAsUTF8()))
    {
        const TestStoreCannedQuery query = {CANNED_COUNT, TestStoreSettings::GetWaitsBegun(), {}};
        return AutoPtr<DSI::IQueryExecutor>(new TestStoreCannedExecutor(query));
    }
    std::istringstream words(in_sqlQuery.GetAsUTF8());
    std::string verb;
    uint32_t count = 0;
    std::string rest;
    // "COMMIT 5" matches and reports 5 rows; "COMMIT", "commit 5" and "COMMIT 5 x" do not, and
    // fall through to the parsers below.
    if ((words >> verb >> count) && !(words >> rest) && (("COMMIT" == verb) || ("ROLLBACK" == verb)))
    {
        const TestStoreCannedQuery query = {CANNED_COUNT, count, {}};
        AutoPtr<TestStoreCannedExecutor> executor(new TestStoreCannedExecutor(query));
        TestStoreConnection* connection =
            dynamic_cast<TestStoreConnection*>(m_statement->GetParentConnection());
        const bool isCommit = ("COMMIT" == verb);
        executor->SetOnExecute(
            [connection, isCommit]()
            {
                // The dynamic_cast gives null for a connection of another class; the count is then
                // still returned, but no transaction is ended.
                if (nullptr != connection)
                {
                    connection->EndTransactionItself(isCommit);
                }
            });
        return AutoPtr<DSI::IQueryExecutor>(executor.Detach());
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
    // The escape, quote and identifier arguments have no effect here; only the table kind, the
    // restrictions and the ODBC version shape the source.
    return TestStoreCatalog::MakeSource(in_tableId, in_restrictions, IsODBCVersion3());
}

} // namespace TestStore
} // namespace Varav
