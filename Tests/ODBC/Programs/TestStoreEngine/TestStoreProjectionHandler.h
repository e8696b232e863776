// The store's projection handler: takes a projection whose every item is a plain column of its table;
// in the mode of indexes only, just such a projection under a sort that one of the table's indexes
// delivers, as the table's rows in the index's order (TestStoreIndexOrderedResult).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREPROJECTIONHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREPROJECTIONHANDLER_H

#include "TestStoreOperationHandlerFactory.h"

#include "SQLEngine/DSIExt/IProjectionHandler.h"

#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreProjectionHandler : public SQLEngine::IProjectionHandler
{
public:
    // in_nullCollation (an SQL_NULL_COLLATION code) places the NULL keys of an index order; the
    // switches go to the rows read in that order.
    TestStoreProjectionHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                               std::shared_ptr<TestStoreOfferLog> in_log,
                               Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table,
                               uint32_t in_nullCollation = SQL_NC_LOW,
                               TestStoreSwitches in_switches = TestStoreSwitches());

    Support::AutoPtr<SQLEngine::AETable> Passdown(SQLEngine::AEProject* in_project) override;

private:
    // The mode of indexes only.
    Support::AutoPtr<SQLEngine::AETable> PassdownToIndex(SQLEngine::AEProject* in_project);

    TestStoreOperationHandlerFactory::Mode m_mode;
    std::shared_ptr<TestStoreOfferLog> m_log;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_table;
    uint32_t m_nullCollation;
    TestStoreSwitches m_switches;
};

} // namespace TestStore
} // namespace Varav

#endif
