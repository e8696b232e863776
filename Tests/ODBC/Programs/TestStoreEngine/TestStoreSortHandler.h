// The store's sort handler: sorts its table's rows on comparable columns (NULLs first); in the
// mode of indexes only, it takes a sort that one of the table's indexes delivers, reading the
// rows in the index's order (TestStoreIndexOrderedResult) without sorting them.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESORTHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESORTHANDLER_H

#include "TestStoreOperationHandlerFactory.h"

#include "SQLEngine/DSIExt/ISortHandler.h"
#include "SQLEngine/DSIExt/SESortSpec.h"

#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreSortHandler : public SQLEngine::ISortHandler
{
public:
    // in_nullCollation (an SQL_NULL_COLLATION code) places the NULL keys of an index order; the
    // switches go to the rows read in that order.
    TestStoreSortHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                         std::shared_ptr<TestStoreOfferLog> in_log,
                         Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table, uint32_t in_nullCollation,
                         TestStoreSwitches in_switches);

    uint16_t Passdown(SQLEngine::AESort* in_sort, int32_t& io_sortInfo) override;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> GetResult() override;

private:
    // The mode of indexes only.
    uint16_t PassdownToIndex(const std::vector<SQLEngine::SESortSpec>& in_specs, const std::string& in_offer);

    TestStoreOperationHandlerFactory::Mode m_mode;
    uint32_t m_nullCollation;
    TestStoreSwitches m_switches;
    std::shared_ptr<TestStoreOfferLog> m_log;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_table;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_result;
};

} // namespace TestStore
} // namespace Varav

#endif
