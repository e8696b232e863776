// The store's DISTINCT handler: the distinct rows of a store table (NULLs equal).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREDISTINCTHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREDISTINCTHANDLER_H

#include "TestStoreOperationHandlerFactory.h"

#include "SQLEngine/DSIExt/IDistinctHandler.h"

namespace Varav
{
namespace TestStore
{

class TestStoreDistinctHandler : public SQLEngine::IDistinctHandler
{
public:
    TestStoreDistinctHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                             std::shared_ptr<TestStoreOfferLog> in_log);

    Support::SharedPtr<SQLEngine::DSIExtResultSet> Passdown(SQLEngine::AEDistinct* in_distinct) override;

private:
    TestStoreOperationHandlerFactory::Mode m_mode;
    std::shared_ptr<TestStoreOfferLog> m_log;
};

} // namespace TestStore
} // namespace Varav

#endif
