/*
 * Computes a UNION of two plain tables in memory, or declines it with a null result. Passdown
 * resolves both operands to seed tables, takes the offer only if their columns match in number and
 * type, and logs the decision before building anything. The rows of both sides are gathered as
 * pointers, reduced to distinct ones unless ALL was given, and passed to TestStoreComputedResult
 * under the left table's columns.
 */
#include "TestStoreUnionHandler.h"

#include "TestStoreComputedResult.h"
#include "TestStoreRowEvaluator.h"

#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

namespace
{

// An operand of another kind, such as a nested union, gives a null pointer instead of an error, so
// the offer can still be named and logged.
SharedPtr<DSIExtResultSet> UnionOperandTable(AERelationalExpr* in_operand)
{
    return (AE_NT_TABLE == in_operand->GetNodeType()) ? in_operand->GetAsTable()->GetTable()
                                                      : SharedPtr<DSIExtResultSet>();
}

} // namespace

TestStoreUnionHandler::TestStoreUnionHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                                             std::shared_ptr<TestStoreOfferLog> in_log)
    : m_mode(in_mode), m_log(std::move(in_log))
{
}

SharedPtr<DSIExtResultSet> TestStoreUnionHandler::Passdown(AEUnion* in_union)
{
    SharedPtr<DSIExtResultSet> leftSource = UnionOperandTable(in_union->GetLeftOperand());
    SharedPtr<DSIExtResultSet> rightSource = UnionOperandTable(in_union->GetRightOperand());
    const std::string offer = "union " + TestStoreOperationHandlerFactory::NameOf(leftSource.Get()) + " " +
                              TestStoreOperationHandlerFactory::NameOf(rightSource.Get());
    if (TestStoreOperationHandlerFactory::MODE_THROW == m_mode)
    {
        TestStoreOperationHandlerFactory::Fail(*m_log, offer);
    }
    const std::shared_ptr<const TestStoreSeedTable> left = TestStoreRowEvaluator::SeedOf(leftSource.Get());
    const std::shared_ptr<const TestStoreSeedTable> right = TestStoreRowEvaluator::SeedOf(rightSource.Get());
    // The equal column count is settled here because the loop below indexes both column lists with
    // the same c.
    bool take = (TestStoreOperationHandlerFactory::MODE_NONE != m_mode) && (nullptr != left) &&
                (nullptr != right) && (left->columns.size() == right->columns.size());
    for (size_t c = 0; take && (c < left->columns.size()); ++c)
    {
        // No value is converted later, so position by position the types must be the same: INTEGER
        // against BIGINT is refused, and so is a signed column against an unsigned one. Column
        // names are not compared.
        take = (left->columns[c]->sqlType == right->columns[c]->sqlType) &&
               (left->columns[c]->isUnsigned == right->columns[c]->isUnsigned);
    }
    m_log->Add(offer + (take ? " -> taken" : " -> refused"));
    if (!take)
    {
        return SharedPtr<DSIExtResultSet>();
    }
    // Left rows come before right rows. The pointers lead into the two seed tables, which left and
    // right keep alive until this method returns.
    std::vector<const TestStoreSeedRow*> bothRows;
    for (const TestStoreSeedTable* table : {left.get(), right.get()})
    {
        for (const TestStoreSeedRow& row : table->rows)
        {
            bothRows.push_back(&row);
        }
    }
    // Runs over the joined list, so a row repeated across the two tables is dropped as well as one
    // repeated within a table: 1, 1 and 1, 2 become 1, 2. The left table can describe the right
    // rows too, as the column types were found equal.
    if (!in_union->IsAllOptPresent())
    {
        bothRows = TestStoreRowEvaluator::DistinctRows(bothRows, *left);
    }
    std::vector<std::vector<const TestStoreSeedRow*>> rows;
    for (const TestStoreSeedRow* row : bothRows)
    {
        rows.push_back(std::vector<const TestStoreSeedRow*>(1, row));
    }
    std::vector<std::pair<size_t, uint16_t>> columns = TestStoreComputedResult::AllColumns(*left);
    if (TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS == m_mode)
    {
        columns.pop_back();
    }
    // One source is enough, since each result row holds a single pointer and rows from the right
    // table are read through the left one's columns.
    return TestStoreComputedResult::Build(std::vector<SharedPtr<DSIExtResultSet>>(1, leftSource), columns,
                                          rows);
}

} // namespace TestStore
} // namespace Varav
