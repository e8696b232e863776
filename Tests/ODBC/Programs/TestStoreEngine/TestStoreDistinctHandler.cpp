/*
 * Takes or refuses an offered DISTINCT: it needs a plain table as operand, with seed rows behind
 * it, and a mode that allows it. Other modes make the call fail or return a column too few, and
 * the log records whether an offer was taken or refused.
 */
#include "TestStoreDistinctHandler.h"

#include "TestStoreComputedResult.h"
#include "TestStoreRowEvaluator.h"

#include "SQLEngine/AETree/Relational/AEDistinct.h"
#include "SQLEngine/AETree/Relational/AETable.h"

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreDistinctHandler::TestStoreDistinctHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                                                   std::shared_ptr<TestStoreOfferLog> in_log)
    : m_mode(in_mode), m_log(std::move(in_log))
{
}

SharedPtr<DSIExtResultSet> TestStoreDistinctHandler::Passdown(AEDistinct* in_distinct)
{
    AERelationalExpr* operand = in_distinct->GetOperand();
    SharedPtr<DSIExtResultSet> source;
    // Any other operand leaves source null, and the offer is still named.
    if (AE_NT_TABLE == operand->GetNodeType())
    {
        source = operand->GetAsTable()->GetTable();
    }
    const std::string offer = "distinct " + TestStoreOperationHandlerFactory::NameOf(source.Get());
    if (TestStoreOperationHandlerFactory::MODE_THROW == m_mode)
    {
        TestStoreOperationHandlerFactory::Fail(*m_log, offer);
    }
    const std::shared_ptr<const TestStoreSeedTable> table = TestStoreRowEvaluator::SeedOf(source.Get());
    const bool take = (TestStoreOperationHandlerFactory::MODE_NONE != m_mode) && (nullptr != table);
    m_log->Add(offer + (take ? " -> taken" : " -> refused"));
    if (!take)
    {
        // The null result is the refusal.
        return SharedPtr<DSIExtResultSet>();
    }
    // These pointers lead into table->rows, so table must be held until the result is built.
    std::vector<const TestStoreSeedRow*> tableRows;
    for (const TestStoreSeedRow& row : table->rows)
    {
        tableRows.push_back(&row);
    }
    std::vector<std::vector<const TestStoreSeedRow*>> rows;
    for (const TestStoreSeedRow* row : TestStoreRowEvaluator::DistinctRows(tableRows, *table))
    {
        // A result row lists one seed row for each source, and there is a single source here.
        rows.push_back(std::vector<const TestStoreSeedRow*>(1, row));
    }
    std::vector<std::pair<size_t, uint16_t>> columns = TestStoreComputedResult::AllColumns(*table);
    if (TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS == m_mode)
    {
        // Drops the last column, so that the result is narrower than the table.
        columns.pop_back();
    }
    return TestStoreComputedResult::Build(std::vector<SharedPtr<DSIExtResultSet>>(1, source), columns, rows);
}

} // namespace TestStore
} // namespace Varav
