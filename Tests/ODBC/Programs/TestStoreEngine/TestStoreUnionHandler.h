// The store's union handler: UNION ALL or UNION of two store tables whose columns have the same types.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREUNIONHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREUNIONHANDLER_H

#include "TestStoreOperationHandlerFactory.h"

#include "SQLEngine/DSIExt/IUnionHandler.h"

namespace Varav
{
namespace TestStore
{

class TestStoreUnionHandler : public SQLEngine::IUnionHandler
{
public:
    TestStoreUnionHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                          std::shared_ptr<TestStoreOfferLog> in_log);

    Support::SharedPtr<SQLEngine::DSIExtResultSet> Passdown(SQLEngine::AEUnion* in_union) override;

private:
    TestStoreOperationHandlerFactory::Mode m_mode;
    std::shared_ptr<TestStoreOfferLog> m_log;
};

} // namespace TestStore
} // namespace Varav

#endif
