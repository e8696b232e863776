// The store's TOP handler: the first n rows of its table for an integer literal n (not PERCENT);
// in the mode of indexes only, the first n rows of an index's order and nothing else.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETOPHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETOPHANDLER_H

#include "TestStoreOperationHandlerFactory.h"

#include "SQLEngine/DSIExt/ITopHandler.h"

namespace Varav
{
namespace TestStore
{

class TestStoreTopHandler : public SQLEngine::ITopHandler
{
public:
    TestStoreTopHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                        std::shared_ptr<TestStoreOfferLog> in_log,
                        Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table);

    Support::SharedPtr<SQLEngine::DSIExtResultSet> Passdown(SQLEngine::AETop* in_top) override;

private:
    TestStoreOperationHandlerFactory::Mode m_mode;
    std::shared_ptr<TestStoreOfferLog> m_log;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_table;
};

} // namespace TestStore
} // namespace Varav

#endif
