/*
 * Answers an offered aggregation from the number of rows in the seed table, without reading the
 * rows. Passdown logs the offer with its outcome, then returns either an empty pointer as a
 * refusal or a computed result built on a small seed of its own. The mode given at construction
 * can make it fail, refuse, or return a column too many.
 */
#include "TestStoreAggregationHandler.h"

#include "TestStoreComputedResult.h"
#include "TestStoreRowEvaluator.h"

#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <sqlext.h>

#include <cstring>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreAggregationHandler::TestStoreAggregationHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                                                         std::shared_ptr<TestStoreOfferLog> in_log,
                                                         SharedPtr<DSIExtResultSet> in_table)
    : m_mode(in_mode), m_log(std::move(in_log)), m_table(in_table)
{
}

SharedPtr<DSIExtResultSet> TestStoreAggregationHandler::Passdown(AEAggregate* in_aggregate)
{
    const std::string offer = "aggregate " + TestStoreOperationHandlerFactory::NameOf(m_table.Get());
    if (TestStoreOperationHandlerFactory::MODE_THROW == m_mode)
    {
        TestStoreOperationHandlerFactory::Fail(*m_log, offer);
    }
    const std::shared_ptr<const TestStoreSeedTable> table = TestStoreRowEvaluator::SeedOf(m_table.Get());
    AEValueList* list = in_aggregate->GetAggregationList();
    // The order of the tests matters: the first child is looked at only once the list is known to
    // hold exactly one. A table without a seed, a grouping list or a second aggregate leads to
    // refusal.
    const bool take = (TestStoreOperationHandlerFactory::MODE_NONE != m_mode) && (nullptr != table) &&
                      !in_aggregate->HasGroupingList() && (1 == list->GetChildCount()) &&
                      (AE_NT_COUNT_STAR_AGGR_FUNCTION == list->GetChild(0)->GetNodeType());
    m_log->Add(offer + (take ? " -> taken" : " -> refused"));
    if (!take)
    {
        return SharedPtr<DSIExtResultSet>();
    }
    // COUNT(*) alone: one BIGINT column holding the number of rows.
    std::shared_ptr<TestStoreSeed> shape = std::make_shared<TestStoreSeed>();
    // The result takes the schema and name of the counted table but has a single row: a table of 3
    // rows gives one row holding 3, and an empty table gives one row holding 0.
    std::unique_ptr<TestStoreSeedTable> counted(new TestStoreSeedTable());
    counted->schema = table->schema;
    counted->name = table->name;
    TestStoreSeedRow row;
    // With wrong columns, the count comes twice.
    const int columns = (TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS == m_mode) ? 2 : 1;
    for (int i = 0; i < columns; ++i)
    {
        std::unique_ptr<TestStoreSeedColumn> column(new TestStoreSeedColumn());
        column->name = varav_wstring("COUNT");
        column->sqlType = SQL_BIGINT;
        column->isNullable = false;
        // The metadata is made after type and nullability are set, and the value's buffer is then
        // created from it; the copy below needs that buffer to be a BIGINT's.
        column->metadata = column->MakeMetadata();
        std::unique_ptr<SqlData> value(
            SqlDataFactory::GetInstance().CreateNewSqlData(column->metadata.Get()).Detach());
        const int64_t count = static_cast<int64_t>(table->rows.size());
        std::memcpy(value->GetBuffer(), &count, sizeof(count));
        value->SetNull(false);
        row.push_back(std::move(value));
        counted->columns.push_back(std::move(column));
    }
    counted->rows.push_back(std::move(row));
    shape->m_defaultSchema = table->schema;
    shape->m_tables.push_back(std::move(counted));
    return SharedPtr<DSIExtResultSet>(new TestStoreComputedResult(
        shape, std::vector<TestStoreComputedResult::Origin>(), std::vector<SharedPtr<DSIExtResultSet>>()));
}

} // namespace TestStore
} // namespace Varav
