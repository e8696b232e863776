// The store's aggregation handler: computes COUNT(*) over a whole table and refuses every other
// aggregation.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREAGGREGATIONHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREAGGREGATIONHANDLER_H

#include "TestStoreOperationHandlerFactory.h"

#include "SQLEngine/DSIExt/IAggregationHandler.h"

namespace Varav
{
namespace TestStore
{

class TestStoreAggregationHandler : public SQLEngine::IAggregationHandler
{
public:
    TestStoreAggregationHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                                std::shared_ptr<TestStoreOfferLog> in_log,
                                Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table);

    Support::SharedPtr<SQLEngine::DSIExtResultSet> Passdown(SQLEngine::AEAggregate* in_aggregate) override;

private:
    TestStoreOperationHandlerFactory::Mode m_mode;
    std::shared_ptr<TestStoreOfferLog> m_log;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_table;
};

} // namespace TestStore
} // namespace Varav

#endif
