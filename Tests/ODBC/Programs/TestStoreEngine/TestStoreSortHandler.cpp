/*
 * Answers the engine's offer of a sort over one table: Passdown decides how many leading sort keys
 * the store honours, logs that number and prepares the ordered rows, which GetResult then hands
 * out. In MODE_INDEXES the rows are read through an index; in the other modes that take a sort,
 * pointers to the seed's rows are sorted in memory. Some modes make the answer deliberately fall
 * short, with fewer keys, a missing column or no result. GetResult has something to return only
 * after a Passdown that built or adopted a result.
 */
#include "TestStoreSortHandler.h"

#include "TestStoreComputedResult.h"
#include "TestStoreIndexOrderedResult.h"
#include "TestStoreRowEvaluator.h"
#include "TestStoreTable.h"

#include "SQLEngine/AETree/Relational/AESort.h"

#include <algorithm>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreSortHandler::TestStoreSortHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                                           std::shared_ptr<TestStoreOfferLog> in_log,
                                           SharedPtr<DSIExtResultSet> in_table, uint32_t in_nullCollation,
                                           TestStoreSwitches in_switches)
    : m_mode(in_mode), m_nullCollation(in_nullCollation), m_switches(std::move(in_switches)),
      m_log(std::move(in_log)), m_table(in_table)
{
}

uint16_t TestStoreSortHandler::PassdownToIndex(const std::vector<SESortSpec>& in_specs,
                                               const std::string& in_offer)
{
    std::vector<std::pair<uint16_t, bool>> specs;
    for (const SESortSpec& spec : in_specs)
    {
        specs.push_back(std::make_pair(spec.m_column, spec.m_isAscending));
    }
    // A projection taken for this sort is in its order already.
    const TestStoreIndexOrderedResult* ordered =
        dynamic_cast<const TestStoreIndexOrderedResult*>(m_table.Get());
    // The match is exact in columns, directions and number of keys. A projection ordered by
    // columns 2 and 0 does not match a sort on column 2 alone and goes on to the index lookup.
    if ((nullptr != ordered) && (ordered->GetSpecs() == specs))
    {
        m_result = m_table;
    }
    else
    {
        TestStoreTable* table = dynamic_cast<TestStoreTable*>(m_table.Get());
        std::unique_ptr<TestStoreIndexOrderedResult::Walk> walk;
        if (nullptr != table)
        {
            walk = TestStoreIndexOrderedResult::FindWalk(*table, specs, m_nullCollation);
        }
        // An operand that is not a TestStoreTable never gets a walk, so it is refused here just
        // like a table without a fitting index.
        if (!walk)
        {
            m_log->Add(in_offer + " -> 0");
            return 0;
        }
        walk->m_specs = specs;
        m_result = SharedPtr<DSIExtResultSet>(new TestStoreIndexOrderedResult(m_table, *walk, m_switches));
    }
    m_log->Add(in_offer + " -> " + std::to_string(in_specs.size()) + " by index");
    return static_cast<uint16_t>(in_specs.size());
}

// The count returned is a prefix of the sort keys. A refusal returns 0 and leaves m_result alone.
uint16_t TestStoreSortHandler::Passdown(AESort* in_sort, int32_t& io_sortInfo)
{
    const std::vector<SESortSpec>& specs = in_sort->GetSortSpecs();
    const std::string offer = "sort " + TestStoreOperationHandlerFactory::NameOf(m_table.Get()) + " " +
                              std::to_string(specs.size());
    if (TestStoreOperationHandlerFactory::MODE_THROW == m_mode)
    {
        TestStoreOperationHandlerFactory::Fail(*m_log, offer);
    }
    if (TestStoreOperationHandlerFactory::MODE_INDEXES == m_mode)
    {
        io_sortInfo = 0;
        return PassdownToIndex(specs, offer);
    }
    const std::shared_ptr<const TestStoreSeedTable> table = TestStoreRowEvaluator::SeedOf(m_table.Get());
    bool take = (TestStoreOperationHandlerFactory::MODE_NONE != m_mode) && (nullptr != table);
    // The range test comes first because IsComparableColumn is given columns[m_column]. One
    // unsuitable key refuses the whole sort rather than shortening it.
    for (size_t i = 0; take && (i < specs.size()); ++i)
    {
        take = (specs[i].m_column < table->columns.size()) &&
               TestStoreRowEvaluator::IsComparableColumn(*table->columns[specs[i].m_column]);
    }
    uint16_t honoured = take ? static_cast<uint16_t>(specs.size()) : 0;
    // Three keys become two here. The test for 0 matters because the count is unsigned and would
    // wrap to 65535. A single key drops to 0 while take stays true, so a result is still built, in
    // seed order.
    if (take && (TestStoreOperationHandlerFactory::MODE_FEWER_SORTS == m_mode) && (0 < honoured))
    {
        --honoured;
    }
    m_log->Add(offer + " -> " + std::to_string(honoured));
    if (!take)
    {
        return 0;
    }
    io_sortInfo = 0;
    std::vector<const TestStoreSeedRow*> rows;
    for (const TestStoreSeedRow& row : table->rows)
    {
        rows.push_back(&row);
    }
    // A stable sort keeps rows with equal honoured keys in seed order, so the result is
    // repeatable. The null collation plays no part here, only in the index path.
    std::stable_sort(
        rows.begin(), rows.end(),
        [&specs, table, honoured](const TestStoreSeedRow* in_left, const TestStoreSeedRow* in_right)
        {
            for (uint16_t i = 0; i < honoured; ++i)
            {
                const uint16_t column = specs[i].m_column;
                const int order = TestStoreRowEvaluator::CompareValues(
                    (*in_left)[column].get(), (*in_right)[column].get(), *table->columns[column]);
                if (0 != order)
                {
                    // Descending reverses the whole comparison, so NULLs move to the opposite end
                    // as well.
                    return specs[i].m_isAscending ? (order < 0) : (order > 0);
                }
            }
            return false;
        });
    std::vector<std::vector<const TestStoreSeedRow*>> resultRows;
    for (const TestStoreSeedRow* row : rows)
    {
        resultRows.push_back(std::vector<const TestStoreSeedRow*>(1, row));
    }
    std::vector<std::pair<size_t, uint16_t>> columns = TestStoreComputedResult::AllColumns(*table);
    if (TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS == m_mode)
    {
        columns.pop_back();
    }
    // In MODE_NO_RESULT the count below still claims the sort, while m_result stays as it was.
    if (TestStoreOperationHandlerFactory::MODE_NO_RESULT != m_mode)
    {
        m_result = TestStoreComputedResult::Build(std::vector<SharedPtr<DSIExtResultSet>>(1, m_table),
                                                  columns, resultRows);
    }
    return honoured;
}

SharedPtr<DSIExtResultSet> TestStoreSortHandler::GetResult()
{
    return m_result;
}

} // namespace TestStore
} // namespace Varav
