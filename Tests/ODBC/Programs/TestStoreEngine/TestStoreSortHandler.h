// The store's sort handler: sorts its table's rows on comparable columns (NULLs first).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESORTHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESORTHANDLER_H

#include "TestStoreOperationHandlerFactory.h"

#include "SQLEngine/DSIExt/ISortHandler.h"

namespace Varav
{
namespace TestStore
{

class TestStoreSortHandler : public SQLEngine::ISortHandler
{
public:
    TestStoreSortHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                         std::shared_ptr<TestStoreOfferLog> in_log,
                         Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table);

    uint16_t Passdown(SQLEngine::AESort* in_sort, int32_t& io_sortInfo) override;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> GetResult() override;

private:
    TestStoreOperationHandlerFactory::Mode m_mode;
    std::shared_ptr<TestStoreOfferLog> m_log;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_table;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_result;
};

} // namespace TestStore
} // namespace Varav

#endif
