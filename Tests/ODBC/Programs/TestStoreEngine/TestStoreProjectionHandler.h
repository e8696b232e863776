// The store's projection handler: takes a projection whose every item is a plain column of its table.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREPROJECTIONHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREPROJECTIONHANDLER_H

#include "TestStoreOperationHandlerFactory.h"

#include "SQLEngine/DSIExt/IProjectionHandler.h"

namespace Varav
{
namespace TestStore
{

class TestStoreProjectionHandler : public SQLEngine::IProjectionHandler
{
public:
    TestStoreProjectionHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                               std::shared_ptr<TestStoreOfferLog> in_log,
                               Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table);

    Support::AutoPtr<SQLEngine::AETable> Passdown(SQLEngine::AEProject* in_project) override;

private:
    TestStoreOperationHandlerFactory::Mode m_mode;
    std::shared_ptr<TestStoreOfferLog> m_log;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_table;
};

} // namespace TestStore
} // namespace Varav

#endif
