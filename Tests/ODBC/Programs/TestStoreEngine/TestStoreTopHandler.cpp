/*
 * Answers an offered TOP by producing the limited rows itself, or declines it by returning a null
 * result. Passdown first settles whether it can take the offer, from the mode, the kind of table
 * and the form of the limit, and logs the outcome before any rows are built. A taken offer then
 * goes one of two ways: an index-ordered result is asked for a limited version of itself, or row
 * pointers from the table's seed are handed to TestStoreComputedResult.
 */
#include "TestStoreTopHandler.h"

#include "TestStoreComputedResult.h"
#include "TestStoreIndexOrderedResult.h"
#include "TestStoreRowEvaluator.h"

#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Value/AELiteral.h"

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreTopHandler::TestStoreTopHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                                         std::shared_ptr<TestStoreOfferLog> in_log,
                                         SharedPtr<DSIExtResultSet> in_table)
    : m_mode(in_mode), m_log(std::move(in_log)), m_table(in_table)
{
}

SharedPtr<DSIExtResultSet> TestStoreTopHandler::Passdown(AETop* in_top)
{
    const std::string offer = "top " + TestStoreOperationHandlerFactory::NameOf(m_table.Get());
    if (TestStoreOperationHandlerFactory::MODE_THROW == m_mode)
    {
        TestStoreOperationHandlerFactory::Fail(*m_log, offer);
    }
    // In the mode of indexes only, the first rows of an index's order (no copy of a table's rows
    // is asked for).
    TestStoreIndexOrderedResult* ordered = dynamic_cast<TestStoreIndexOrderedResult*>(m_table.Get());
    const bool isIndexes = (TestStoreOperationHandlerFactory::MODE_INDEXES == m_mode);
    // Stays null in the indexes mode, so the code after that mode's return is the only place that
    // may dereference it.
    const std::shared_ptr<const TestStoreSeedTable> table =
        isIndexes ? nullptr : TestStoreRowEvaluator::SeedOf(m_table.Get());
    AEValueExpr* limit = in_top->GetValueExpr();
    uint64_t count = 0;
    bool take = (TestStoreOperationHandlerFactory::MODE_NONE != m_mode) &&
                (TestStoreOperationHandlerFactory::MODE_NO_TOP != m_mode) &&
                (isIndexes ? (nullptr != ordered) : (nullptr != table)) && !in_top->IsPercent() &&
                (AE_NT_LITERAL == limit->GetNodeType());
    if (take)
    {
        const std::string text = limit->GetAsLiteral()->GetLiteralValue().GetAsUTF8();
        // At most nine digits and nothing else, so std::stoull can neither overflow nor meet a
        // sign or a point: "25" is taken, "-1", "1.5" and "1000000000" are refused. "0" is taken
        // and gives no rows.
        take = !text.empty() && (text.size() < 10) &&
               (std::string::npos == text.find_first_not_of("0123456789"));
        count = take ? std::stoull(text) : 0;
    }
    m_log->Add(offer + (take ? " -> taken" : " -> refused"));
    if (!take)
    {
        return SharedPtr<DSIExtResultSet>();
    }
    if (isIndexes)
    {
        return ordered->WithLimit(count);
    }
    std::vector<std::vector<const TestStoreSeedRow*>> rows;
    // Stops at whichever ends first: of five rows, a count of 3 gives rows 0 to 2 and a count of
    // 10 gives all five.
    for (size_t i = 0; (i < table->rows.size()) && (i < count); ++i)
    {
        rows.push_back(std::vector<const TestStoreSeedRow*>(1, &table->rows[i]));
    }
    std::vector<std::pair<size_t, uint16_t>> columns = TestStoreComputedResult::AllColumns(*table);
    if (TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS == m_mode)
    {
        // Leaves the result one column short of the table on purpose in this mode.
        columns.pop_back();
    }
    return TestStoreComputedResult::Build(std::vector<SharedPtr<DSIExtResultSet>>(1, m_table), columns, rows);
}

} // namespace TestStore
} // namespace Varav
